#include "import/import_registration.h"

#include "import/convert/clipboard_formats.h"
#include "import/note_import_services.h"

namespace Kestrin {

void RegisterImport(ProgramRegistry& registry) {
  registry.AddStartUp(RegisterProgramClipboardFormats);
  RegisterNoteImportServices(registry);
}

}  // namespace Kestrin
