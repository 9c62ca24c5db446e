// The import modules of this folder, as the import command lists and runs them.
#pragma once

namespace Kestrin {

// Adds the modules whose importers exist to the import command's list.
void RegisterImportModules();

}  // namespace Kestrin
