/*
 * Collects the modules that the registered makers build into one list, finds a module in it by id,
 * and runs one so that an exception ends as a failed result instead of reaching the caller.
 */
#include "commands/import_modules.h"

#include <algorithm>

#include "sessions/scoped_transaction.h"
#include "sessions/view.h"

namespace Kestrin {

std::vector<ImportModule> ImportModulesOf(const ProgramRegistry& registry) {
  std::vector<ImportModule> modules;
  for (const ImportModuleMaker& maker : registry.Items<ImportModuleMaker>()) {
    if (!maker.make) continue;
    ImportModule module = maker.make();
    const auto same = std::find_if(modules.begin(), modules.end(),
                                   [&](const ImportModule& m) { return m.id == module.id; });
    // The newer module takes the earlier one's place: ids 1, 2, 1 give two entries, with the third
    // maker's module first.
    if (same != modules.end()) {
      *same = std::move(module);
    } else {
      modules.push_back(std::move(module));
    }
  }
  return modules;
}

const ImportModule* FindImportModule(const std::vector<ImportModule>& modules, int id) {
  for (const ImportModule& module : modules) {
    // The result points into the caller's vector and is valid only while that vector stays
    // unchanged.
    if (module.id == id) return &module;
  }
  return nullptr;
}

ImportResult RunImportModule(const ImportModule& module, ViewFrameCore& frame, const QString& path,
                             const std::function<void(const QString&)>& showFailure) {
  try {
    return module.run(frame, path);
  } catch (...) {
    // Called inside the handler, while the exception is still the current one.
    const QString message = DescribeImportFailure(frame.GetEntityManager());
    if (showFailure) showFailure(message);
    return ImportResult::kFailed;
  }
}

}  // namespace Kestrin
