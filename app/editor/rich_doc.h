// The rich-text engine's document, without a widget: Qt's text document (text width 800) with
// the engine's style sheet, whose indexes ride on the formats as user properties.
//
// Items, counted in document order at the top level: text runs (one per style, tag and bookmark;
// an empty paragraph holds one empty run), pictures, tables, line breaks and horizontal lines.
// Offsets are 1-based: a text run goes from 1 to its length + 1, every other item from 0 to 1.
// Tags are link targets (anchor hrefs), bookmarks anchor names, a page break the paragraph's
// page-break policy, lists Qt's lists (style 0 bullets, 1 decimal) and tables Qt's tables.
#pragma once

#include <QImage>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "editor/rich_styles.h"

class QTextTable;
class QTextTableCell;

namespace Kestrin {

enum class RichItemKind { Text, Picture, Table, Break, Line };

struct RichItem {
  RichItemKind kind = RichItemKind::Text;
  QString text;
  int textStyle = 0;
  int paraStyle = 0;
  QString tag;
  QString bookmark;
  // Where the item starts and ends in the document.
  int start = 0;
  int end = 0;
  // The first item of its paragraph.
  bool paragraphStart = false;
  QTextTable* table = nullptr;
};

// The kinds of edit the undo captions name.
enum class RichUndoKind { None, Typing, Delete, Paste, Format, InsertItem, ModifyItem, Custom };

// The property indexes the formats carry.
inline constexpr int kTextStyleProperty = QTextFormat::UserProperty + 1;
inline constexpr int kParaStyleProperty = QTextFormat::UserProperty + 2;
inline constexpr int kHorizontalLineProperty = QTextFormat::UserProperty + 3;
// A picture read from a document keeps the bytes it came in and their kind ("png", "jpeg",
// "wmf"), so that writing it again loses nothing and a metafile survives without a renderer.
inline constexpr int kPictureBytesProperty = QTextFormat::UserProperty + 4;
inline constexpr int kPictureKindProperty = QTextFormat::UserProperty + 5;
// The standard text styles a run stands inside, outermost first (a QList<int>), as the page
// writer nests their elements around the run: text both strong and emphasised is one inside
// the other.
inline constexpr int kOuterTextStylesProperty = QTextFormat::UserProperty + 6;
// A picture's description (HTML's "alt", a Word drawing's "descr"), as its source gave it.
inline constexpr int kPictureAltProperty = QTextFormat::UserProperty + 7;

class RichDoc {
 public:
  static constexpr int kTextWidth = 800;

  explicit RichDoc(RichStyleSheet sheet = StandardStyleSheet());
  RichDoc(const RichDoc&) = delete;
  RichDoc& operator=(const RichDoc&) = delete;

  QTextDocument& Document() { return document_; }
  const QTextDocument& Document() const { return document_; }
  RichStyleSheet& Styles() { return styles_; }
  const RichStyleSheet& Styles() const { return styles_; }

  void Clear();
  // The char and block formats of the style indexes.
  QTextCharFormat CharFormat(int textStyle, const QString& tag = QString()) const;
  // A block format leaves out what equals Qt's defaults (margins 0, left aligned, single
  // spacing): Qt reads a paragraph's properties by a linear search, once per paragraph below an
  // edit, so short formats keep typing in a long document fast. A complete one sets every value,
  // for merging over a paragraph that may hold others.
  QTextBlockFormat BlockFormat(int paraStyle, bool complete = false) const;

  // Appending, as the readers and the tests build documents.
  void AddParagraph(const QString& text, int textStyle = 0, int paraStyle = 0);
  // Text added to the last paragraph.
  void AddText(const QString& text, int textStyle = 0, const QString& tag = QString());
  void AddPicture(const QImage& image, bool newParagraph = false);
  // A picture resource name no other picture of this document has, however many readers fill it.
  QString NewPictureName(const QString& prefix);
  void AddLineBreak();
  void AddHorizontalLine();
  QTextTable* AddTable(int rows, int columns);

  // The items at the top level, or of the table cell.
  std::vector<RichItem> Items() const;
  static std::vector<RichItem> ItemsIn(QTextCursor from, QTextCursor to);
  int ItemCount() const { return int(Items().size()); }
  static int FirstOffset(const RichItem& item) { return item.kind == RichItemKind::Text ? 1 : 0; }
  static int LastOffset(const RichItem& item) {
    return item.kind == RichItemKind::Text ? int(item.text.size()) + 1 : 1;
  }
  // The document position of an item offset; -1 when either is out of range.
  int Position(int item, int offset) const;

  QTextCursor& Caret() { return caret_; }
  const QTextCursor& Caret() const { return caret_; }
  // Selects from one item offset to another; false when one is out of range.
  bool SetSelection(int startItem, int startOffset, int endItem, int endOffset);
  // The caret's item and offset (the selection's end); -1 for an empty document.
  void CaretItem(int& item, int& offset) const;

  // The tag of the selection (or the caret's run); setting it makes a link.
  void SetTag(const QString& tag);
  QString TagAt(int item) const;
  // A bookmark at the caret; the names of all of them in order.
  void InsertBookmark(const QString& name);
  QStringList Bookmarks() const;
  bool GoToBookmark(const QString& name);
  // Removes every bookmark, table cells included.
  void RemoveBookmarks();

  bool PageBreakBefore(int item) const;
  void SetPageBreakBefore(int item, bool on);

  // The caret's paragraphs made a list (0 bullets, 1 decimal) at the level, or plain.
  void ApplyList(int listStyle, int level = 0);
  void RemoveList();
  // The list style and level of the caret's paragraph; -1 off a list.
  int ListStyleAtCaret(int* level = nullptr) const;

  // A table at the caret with the program's defaults (border 1, padding 2, width 100%).
  QTextTable* InsertTable(int rows, int columns);
  // The innermost table holding the caret, and its cell; null off a table.
  QTextTable* TableAtCaret() const;

  // Edit blocks: one undo step of a kind. Nested blocks join the outer one.
  void BeginEdit(RichUndoKind kind, const QString& caption = QString());
  void EndEdit();
  RichUndoKind UndoKind() const;
  // The kind of the step Redo would bring back; None without one.
  RichUndoKind RedoKind() const;
  // "&Undo %s" with the kind's name, or "&Undo" for a kind without one.
  QString UndoCaption() const;
  void Undo();
  void Redo();
  // Typed text, as one step of kind typing.
  void InsertText(const QString& text);

  // While held, the document is not laid out: a large insertion is laid out once when the last
  // hold ends (Qt would lay its range out at the end of each edit block, then the widget again
  // up to the caret). Holds nest.
  void HoldLayout();
  void ReleaseLayout();

  QString PlainText() const { return document_.toPlainText(); }
  // More than one item, or one that is not text, or one non-empty text.
  bool HasContent() const;

  // The engine's scratch format: the whole document with its style sheet.
  QByteArray Save() const;
  // Replaces the document; false (the document then empty) when the bytes are not one.
  bool Load(const QByteArray& bytes);
  // The selection in the scratch format, and that format inserted at the caret as one step.
  QByteArray SaveSelection() const;
  bool InsertScratch(const QByteArray& bytes);

 private:
  struct Step {
    RichUndoKind kind;
    QString caption;
    // The document's command count after the step.
    int state;
  };
  const Step* CurrentStep() const;

  QTextDocument document_;
  RichStyleSheet styles_;
  QTextCursor caret_;
  int editDepth_ = 0;
  int layoutHolds_ = 0;
  QSizeF heldPageSize_;
  // The next paragraph added takes the last one, the empty one a new document or a table
  // leaves.
  bool reuseLast_ = true;
  int pictureCount_ = 0;
  std::vector<Step> undoSteps_;
  // The open edit block's kind, taken when the document records its command.
  std::vector<Step> pending_;
};

QString UndoKindName(RichUndoKind kind);

// Holds a document's layout for a scope.
class RichLayoutHold {
 public:
  explicit RichLayoutHold(RichDoc& doc) : doc_(doc) { doc_.HoldLayout(); }
  ~RichLayoutHold() { doc_.ReleaseLayout(); }
  RichLayoutHold(const RichLayoutHold&) = delete;
  RichLayoutHold& operator=(const RichLayoutHold&) = delete;

 private:
  RichDoc& doc_;
};

}  // namespace Kestrin
