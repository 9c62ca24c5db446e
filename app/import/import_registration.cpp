#include "import/import_registration.h"

#include "import/convert/clipboard_formats.h"
#include "import/importers/import_entries.h"
#include "import/note_import_services.h"

namespace Kestrin {

void RegisterImport(ProgramRegistry& registry) {
  registry.AddStartUp(RegisterProgramClipboardFormats);
  registry.AddStartUp(RegisterImportModules);
  RegisterNoteImportServices(registry);
}

}  // namespace Kestrin
