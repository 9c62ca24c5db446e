#include "import/import_registration.h"

#include "import/convert/clipboard_formats.h"

namespace Kestrin {

void RegisterImport(ProgramRegistry& registry) {
  registry.AddStartUp(RegisterProgramClipboardFormats);
}

}  // namespace Kestrin
