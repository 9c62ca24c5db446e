// The notes of a view as a static web site a browser opens from disk: the tree page (index.html)
// with the outline as a table beside a frame for the note pages, a welcome page, one page per
// note with text, external content or attachments, their pictures and files, the style sheets,
// scripts and images of the program's site template, and the files of a user customization.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "api/entity_manager.h"
#include "base/shared_types.h"

namespace Kestrin {

class ImageList;
class NodeIterator;
class TreeList;
class FrameLists;

class WebSiteGenerator {
 public:
  virtual ~WebSiteGenerator() = default;
  // Errors while writing a page are raised (FileWriteException).
  virtual void Generate() = 0;
  virtual QString GetIndexFile() const = 0;
};

struct WebSiteSource {
  KestrinCore::EntityManager* manager = nullptr;
  QString notebookFileName;
  // The view's tree list: its columns and rows.
  TreeList* tree = nullptr;
  bool showStateIcons = true;
};

using WebSiteProgressFactory = std::function<std::unique_ptr<ProgressIndicator>()>;

std::unique_ptr<WebSiteGenerator> CreateWebSiteGenerator(const WebSiteSource& source,
                                                         NodeIterator* notes, const QString& folder,
                                                         const QString& title,
                                                         const QString& customizationFolder,
                                                         const ImageList* images,
                                                         WebSiteProgressFactory progressFactory);
// Over a view frame: its notebook, current tree and section.
std::unique_ptr<WebSiteGenerator> CreateWebSiteGenerator(FrameLists* owner, NodeIterator* notes,
                                                         const QString& folder,
                                                         const QString& title,
                                                         const QString& customizationFolder,
                                                         const ImageList* images,
                                                         WebSiteProgressFactory progressFactory);

// A stored file name made safe for "files/<rid>/<name>": no folder parts, no "..", no control
// characters; never empty.
QString SafeSiteFileName(const QString& name);

}  // namespace Kestrin
