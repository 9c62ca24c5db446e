/*
 * Both the built-in importers and the installed plug-ins are turned into ImportModule values, so
 * that the import command can treat them alike: a caption, a file filter, and a callable that
 * takes the frame and a path. Built-in modules go into the registry as makers that return a copy
 * on each call, while the plug-in list is built anew each time it is asked for.
 */
#include "import/importers/import_entries.h"

#include "commands/import_modules.h"
#include "import/importers/action_outline_import.h"
#include "import/importers/cintanotes_import.h"
#include "import/importers/csv_import.h"
#include "import/importers/enex_import.h"
#include "import/importers/folder_import.h"
#include "import/importers/plugin_import.h"
#include "import/importers/treepad_import.h"
#include "import/importers/vault_import.h"
#include "import/importers/word_outline_import.h"
#include "import/plugins/plugin_host.h"
#include "sessions/view.h"

namespace Kestrin {

std::vector<ImportModule> ListInstalledImportPlugins() {
  std::vector<ImportModule> modules;
  // Every plug-in that imports, and one that does neither.
  for (const PluginInformation& plugin : ListPlugins(-1, 0)) {
    ImportModule module;
    module.caption = plugin.Name;
    // The extension has to bring its own dot: ".abc" ends the filter in "|*.abc". A plug-in
    // without an extension keeps an empty filter.
    if (!plugin.FileExtension.isEmpty())
      module.filter = plugin.FileTypeDescription + QStringLiteral("|*") + plugin.FileExtension;
    module.pluginFile = plugin.FileName;
    module.kind = plugin.Kind;
    // Captured by copy, since the loop's reference ends with the list while the module is run
    // later.
    module.run = [plugin](ViewFrameCore& context, const QString& path) {
      return ImportWithPlugin(context, plugin, path);
    };
    modules.push_back(std::move(module));
  }
  return modules;
}

void RegisterImportModules(ProgramRegistry& registry) {
  // The maker holds its own copy of the module, because the argument is gone when add returns. The
  // registry is captured by reference, which is enough as add is used only within this function.
  const auto add = [&registry](ImportModule module) {
    registry.Add(ImportModuleMaker{[module] { return module; }});
  };
  // The folder modules have no file filter: their importer shows the folder picker.
  add({3, QStringLiteral("Folder (normal)"), QString(), ImportFromFolder});
  add({4, QStringLiteral("Folder (links only)"), QString(), ImportFromFolderVariant});
  add({5, QStringLiteral("Ms Word Outline"),
       QStringLiteral("Ms Word Outlines (*.docx, *.rtf)|*.docx;*.rtf"), ImportWordOutlineFile});
  add({6, QStringLiteral("Delimited (CSV) Text File"),
       QStringLiteral("Delimited (CSV) Text Files (*.csv, *.txt)|*.csv;*.txt"), ImportCsvFile});
  add({7, QStringLiteral("ActionOutline 1.0 - 3.0"),
       QStringLiteral("Action Outline Files (*.ao)|*.ao"), ImportActionOutlineFile});
  add({8, QStringLiteral("TreePad"), QStringLiteral("TreePad Files (*.hjt;*.tpd)|*.hjt;*.tpd"),
       ImportTreePadFile});
  add({9, QStringLiteral("CintaNotes 1.0 - 3.x"),
       QStringLiteral("CintaNotes Notebooks (*.db)|*.db"), ImportCintaNotesFile, 2});
  add({10, QStringLiteral("Evernote (ENEX) Notebook"),
       QStringLiteral("Evernote Notes (*.enex)|*.enex"), ImportEnexFile});
  add({11, QStringLiteral("Vault 1.0 - 2.0"), QStringLiteral("Vault Files (*.vlt)|*.vlt"),
       ImportVaultFile});
}

}  // namespace Kestrin
