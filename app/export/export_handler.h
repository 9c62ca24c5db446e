// What "View.Export" runs: the module chooser over the view's notes, then one of the exports (a
// document file, a new notebook, a web site, a TreePad file or an export plug-in) and one usage
// event for it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "api/entity_manager.h"
#include "api/import_service.h"
#include "export/import_export_list_dialog.h"

namespace Kestrin {

class ImageList;
class NodeIterator;
class ViewFrameCore;

class ExportHandler {
 public:
  virtual ~ExportHandler() = default;
  // The whole dialogue and export; failures are shown to the user.
  virtual void Run() = 0;
};

// The built-in export modules in list order: 12 document file, 13 notebook, 14 web site,
// 15 TreePad, 16 TreePad Lite.
std::vector<ModuleListEntry> GetBuiltInExportModules();

// Export modules beyond the built-in ones (the plug-ins), listed after them. run gets the
// target file (empty for a module without a file type) and answers whether the session succeeded.
struct ExtraExportModule {
  ModuleListEntry entry;
  std::function<bool(ViewFrameCore& owner, NodeIterator& notes, const QString& target)> run;
};
// Asked each time the chooser opens; an empty function lists none.
using ExtraExportModulesSource = std::function<std::vector<ExtraExportModule>()>;

// The copy into the new notebook, 1 when it went; the program's (an empty function) calls the
// source's export service.
using NotebookExportStep =
    std::function<int(KestrinCore::EntityManager& source, KestrinCore::EntityManager& target,
                      const KestrinCore::Uuid& sectionId, KestrinCore::ImportListener* listener)>;

// images: the tree editor's state icons and task boxes (null leaves them out).
std::unique_ptr<ExportHandler> CreateExportHandler(ViewFrameCore& owner, const ImageList* images,
                                                   ExtraExportModulesSource extraModules = {},
                                                   NotebookExportStep notebookStep = {});
// The view command's entry: a handler over the shared tree-editor images and the installed
// plug-ins that export (found anew each time: the user installs and removes them while the
// program runs), run once.
void RunExportHandler(ViewFrameCore& owner);

// Both paths name one file: the same text after one trailing "/", or the same device and inode
// (a link, "./" or ".." steps, a doubled "/").
bool NameSameFile(const QString& a, const QString& b);
// The typed name as the target of a document export: a rooted name as typed, any other inside
// the folder, with the default extension when it has none.
QString ResolveExportFilePath(const QString& name, const QString& folder,
                              const QString& defaultExtension);

}  // namespace Kestrin
