// The texts of TreePad nodes as note content: plain text, or TreePad's RTF rewritten where the
// rich-text reader would misread it (the default run format, list tables, hidden links,
// horizontal lines, numbered paragraphs), with the pictures kept in a ".tpz" file beside it.
#pragma once

#include <QByteArray>
#include <QString>

#include "import/convert/rich_document.h"
#include "sessions/note_facade.h"

namespace Kestrin {

struct TreePadNode;

inline constexpr char kTreePadHorizontalRulePlaceholder[] =
    "KestrinTreePadHorizontalRulePlaceholder";

// TreePad's RTF prepared for the reader; a group without its end is left as it is.
QByteArray PrepareTreePadRtf(QByteArray rtf);
// Paragraphs holding the placeholder become "hr" elements; any placeholder left "<hr />".
QByteArray ReplaceTreePadHorizontalRules(const QByteArray& markup);

// One per imported file: its pictures are extracted into a folder of their own, which goes
// with the importer. The RTF of nodes is read with the reader given (borrowed; null: none).
class TreePadNodeContentImporter {
 public:
  TreePadNodeContentImporter(const QString& notebookFileName, const QString& path,
                             RichDocumentReader* reader);
  ~TreePadNodeContentImporter();
  TreePadNodeContentImporter(const TreePadNodeContentImporter&) = delete;
  TreePadNodeContentImporter& operator=(const TreePadNodeContentImporter&) = delete;

  void Import(const NoteFacade& note, const TreePadNode& node);
  // Empty when nothing was extracted.
  const QString& GetExtractionFolder() const { return extractionFolder_; }

 private:
  QString notebookFileName_;
  RichDocumentReader* reader_;
  QString extractionFolder_;
  QString pictureFolder_;
};

}  // namespace Kestrin
