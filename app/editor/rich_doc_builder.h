// What the document readers share: a writer that appends paragraphs, runs, pictures, lists and
// tables to an engine document, finding or adding the styles the looks need in its sheet.
//
// Paragraph properties arrive with or after a paragraph's text, as RTF and Word give them: a
// paragraph's look is set when it ends. Cell and table calls nest (a cell may hold a table).
#pragma once

#include <QSize>
#include <QString>
#include <QTextCursor>
#include <map>
#include <vector>

#include "editor/rich_doc.h"

class QTextList;
class QTextTable;

namespace Kestrin {

// The style of the look in the sheet: found from index 0 (not a pair of a document's own named
// style), else added, not standard, under the name of the base style with a "*" before it.
int FindOrAddTextStyle(RichStyleSheet& sheet, const RichTextStyle& look);
int FindOrAddParaStyle(RichStyleSheet& sheet, const RichParaStyle& look);

// The kind of picture the bytes hold ("png", "jpeg", "gif", "bmp", "wmf", "emf"); empty when
// none is known.
QString PictureKindOfBytes(const QByteArray& bytes);
// The picture shown for the bytes: the decoded image, or a grey box of the size for a kind
// this desktop cannot draw (metafiles).
QImage PictureImageOfBytes(const QByteArray& bytes, QSize size);

struct RichParagraphLook {
  RichParaStyle style;
  // -1 off a list, else 0 bullets, 1 decimal; a key tells lists apart.
  int listStyle = -1;
  int listLevel = 0;
  QString listKey;
  bool pageBreakBefore = false;
  // The document's paragraph style by name and the text look it gives; empty for the document's
  // default style. A named body paragraph takes a custom pair of that name (one per name and
  // look, while pairs are free), its runs in that look the pair's text style; a heading or a
  // list item keeps the pairs of its look.
  QString styleName;
  RichTextStyle styleText;
};

class RichDocBuilder {
 public:
  // Appends at the end of the document, in one edit of it that Finish (or the end of the
  // builder) closes: the document lays its text out once then, not at every insertion.
  explicit RichDocBuilder(RichDoc& doc);
  ~RichDocBuilder();
  RichDocBuilder(const RichDocBuilder&) = delete;
  RichDocBuilder& operator=(const RichDocBuilder&) = delete;

  void Text(const QString& text, const RichTextStyle& look, const QString& tag = QString());
  void LineBreak();
  // The picture with its bytes kept; size is its shown size in pixels (the image's when empty).
  // The description is the picture's alternative text; empty for none.
  void Picture(const QByteArray& bytes, QSize size, const QString& description = QString());
  void HorizontalLine();
  // Ends the paragraph with its look; a new one starts.
  void EndParagraph(const RichParagraphLook& look);
  // Gives the open paragraph its look without starting another (the last of a cell or of the
  // document).
  void SetParagraph(const RichParagraphLook& look);
  bool ParagraphEmpty() const;

  void BeginTable();
  void BeginRow();
  void BeginCell(int columnSpan = 1);
  void EndCell(const RichParagraphLook& look);
  void EndTable();

  // The last paragraph's look set, an empty trailing paragraph that a final paragraph end left
  // removed, and open tables closed.
  void Finish(const RichParagraphLook& look);

 private:
  struct Span {
    int row;
    int column;
    int columns;
  };
  struct OpenTable {
    QTextTable* table;
    int row;
    int column;
    // Merged when the table is complete: Qt's cells misbehave when merged while it grows.
    std::vector<Span> spans;
  };
  void ApplyLook(const RichParagraphLook& look);
  // The custom pair of the paragraph's named style; -1 for none.
  int NamedPair(const RichParagraphLook& look);

  RichDoc& doc_;
  void EndEditing();

  QTextCursor cursor_;
  bool editing_ = false;
  std::vector<OpenTable> tables_;
  std::map<std::pair<QString, int>, QTextList*> lists_;
  bool endedByParagraph_ = false;
  // The last look and its style: runs mostly repeat the one before.
  RichTextStyle lastLook_;
  int lastStyle_ = -1;
};

}  // namespace Kestrin
