// The import modules of this folder, as the import command lists and runs them.
#pragma once

#include <vector>

#include "commands/import_modules.h"

namespace Kestrin {

// Adds the modules whose importers exist to the import command's list.
void RegisterImportModules(ProgramRegistry& registry);
// The installed import plug-ins as modules that run ImportWithPlugin.
std::vector<ImportModule> ListInstalledImportPlugins();

}  // namespace Kestrin
