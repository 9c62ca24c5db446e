// The import modules that the import command offers: the module id it dispatches on, the caption
// of the module list, the file filter of the open dialog (empty: no dialog) and the entry
// function, which takes the active view's frame and the chosen path. The folders above add their
// modules' makers to the program registry.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "base/program_registry.h"

namespace Kestrin {

class ViewFrameCore;

// How an import ended. Declined covers the person saying no to a question on the way.
enum class ImportResult { kCommitted, kCancelled, kFailed };

struct ImportModule {
  // 0 for a plug-in.
  int id = 0;
  QString caption;
  QString filter;
  std::function<ImportResult(ViewFrameCore& context, const QString& path)> run;
  // 1 imports notes into a section, 2 whole sections into a notebook.
  int kind = 1;
  // A plug-in's library; empty for a built-in module.
  QString pluginFile;

  ImportModule() = default;
  // A built-in module.
  ImportModule(int id, QString caption, QString filter, decltype(run) run, int kind = 1)
      : id(id),
        caption(std::move(caption)),
        filter(std::move(filter)),
        run(std::move(run)),
        kind(kind) {}
};

// One module as a folder adds it to the registry; made when the import command is, once the
// program's start has set how UI texts load.
struct ImportModuleMaker {
  std::function<ImportModule()> make;
};
// The registry's modules in the order added; a module with an id already listed replaces it.
std::vector<ImportModule> ImportModulesOf(const ProgramRegistry& registry);
// Null when no module has the id.
const ImportModule* FindImportModule(const std::vector<ImportModule>& modules, int id);

// Runs the module as the import command does. A failure that leaves the module (its transaction
// scope has given up what it made) is told through showFailure in the words every import's
// failure has (DescribeImportFailure), and the run has failed.
ImportResult RunImportModule(const ImportModule& module, ViewFrameCore& frame, const QString& path,
                             const std::function<void(const QString&)>& showFailure);

// The installed import plug-ins, found anew on every call (the user installs and removes them
// while the program runs), in the plug-in host's order. The host's folder adds its lister to
// the Application commands' parts; without one there are none.
using PluginImportModuleLister = std::function<std::vector<ImportModule>()>;

}  // namespace Kestrin
