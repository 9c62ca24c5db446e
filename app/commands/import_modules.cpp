#include "commands/import_modules.h"

#include <algorithm>

namespace Kestrin {
namespace {

std::vector<ImportModule>& Modules() {
  static std::vector<ImportModule> modules;
  return modules;
}

}  // namespace

void AddImportModule(ImportModule module) {
  std::vector<ImportModule>& modules = Modules();
  const auto same = std::find_if(modules.begin(), modules.end(),
                                 [&](const ImportModule& m) { return m.id == module.id; });
  if (same != modules.end()) {
    *same = std::move(module);
  } else {
    modules.push_back(std::move(module));
  }
}

const std::vector<ImportModule>& GetImportModules() { return Modules(); }

const ImportModule* FindImportModule(int id) {
  for (const ImportModule& module : Modules()) {
    if (module.id == id) return &module;
  }
  return nullptr;
}

void ClearImportModules() { Modules().clear(); }

}  // namespace Kestrin
