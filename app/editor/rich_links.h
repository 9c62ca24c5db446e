// Link targets of the engine's documents while they are read and written: app links moved
// between their notebook-relative and absolute forms, and the handler records the readers and
// writers call.
#pragma once

#include <QString>

#include "editor/rich_doc.h"

namespace Kestrin {

// Walks every link of a document (text and pictures, every table cell) and replaces targets.
class RvLinkConverter {
 public:
  virtual ~RvLinkConverter() = default;
  // Whether any target changed.
  bool ConvertLinks(RichDoc& doc);
  virtual QString ConvertLink(const QString& target) = 0;
};

// App links for storing into the notebook: made internal, or relative with relativeLinks.
class RveLinkConverter : public RvLinkConverter {
 public:
  RveLinkConverter(QString notebookFile, bool relativeLinks)
      : notebookFile_(std::move(notebookFile)), relativeLinks_(relativeLinks) {}
  // The direction from the setting "RelativeLinks".
  explicit RveLinkConverter(QString notebookFile);
  QString ConvertLink(const QString& target) override;

 private:
  QString notebookFile_;
  bool relativeLinks_;
};

// The hyperlink-read handler of RTF, Word and pasted documents: app links converted as the
// setting "RelativeLinks" says, other targets unchanged.
struct RveImportEvents {
  QString notebookFile;
  QString ReadHyperlink(const QString& target) const;
};

// The hyperlink-write handler: app links written in their absolute form.
struct RveExportEvents {
  QString text;
  QString notebookFile;
  QString spare;
  QString WriteHyperlink(const QString& tag) const;
};

// The setting "RelativeLinks"; off while no options are loaded.
bool RelativeLinksSetting();

}  // namespace Kestrin
