/*
 * Wraps a Qt text document for an editor: text, pictures, lines and tables are appended or edited
 * at the caret, and the top level is read back as a flat list of items. Style indexes travel as
 * user properties on Qt's formats, written by CharFormat and BlockFormat and recovered when the
 * items are listed. Positions, tags and page breaks are addressed by item index, so those methods
 * rebuild the list from the document instead of keeping a copy. Edits run between BeginEdit and
 * EndEdit, whose kind a handler on the document's undo signal files next to the command count; the
 * undo and redo kinds are looked up from that. The append methods work at the document's end and
 * share reuseLast_, which says whether the last, empty paragraph is still to be filled.
 */
#include "editor/rich_doc.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace Kestrin {
namespace {

// Qt stores an inline image as this one character in the text, so a picture takes exactly one
// document position.
constexpr QChar kObject(0xFFFC);
constexpr QChar kLineSeparator(0x2028);

// Turns one paragraph into items. Formats without the style properties read as index 0, because
// intProperty returns 0 for a property that is not set.
void AddBlockItems(const QTextBlock& block, std::vector<RichItem>& out) {
  const int para = block.blockFormat().intProperty(kParaStyleProperty);
  RichItem first;
  first.paraStyle = para;
  first.paragraphStart = true;
  first.start = block.position();
  first.end = block.position();
  if (block.blockFormat().hasProperty(kHorizontalLineProperty)) {
    first.kind = RichItemKind::Line;
    // A block's length counts its closing separator, so the end excludes it: an empty line
    // paragraph has length 1 and ends where it starts.
    first.end = block.position() + block.length() - 1;
    out.push_back(first);
    return;
  }
  const size_t before = out.size();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat format = fragment.charFormat();
    const QString text = fragment.text();
    RichItem run;
    run.paraStyle = para;
    run.textStyle = format.intProperty(kTextStyleProperty);
    run.tag = format.anchorHref();
    run.bookmark = format.anchorNames().value(0);
    // Emits the text gathered so far as an item ending at offset "at" of the fragment, then
    // empties the text but keeps the styles for the next piece. For a fragment at position 10
    // holding two letters, a picture and two letters, the items span 10-12, 12-13 and 13-15.
    auto flush = [&](int at) {
      if (run.text.isEmpty()) return;
      run.start = fragment.position() + at - int(run.text.size());
      run.end = fragment.position() + at;
      out.push_back(run);
      run.text.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c == kObject || c == kLineSeparator) {
        flush(i);
        // Copied after the flush, so the object inherits styles, tag and bookmark but no text.
        RichItem object = run;
        object.kind = c == kObject ? RichItemKind::Picture : RichItemKind::Break;
        object.start = fragment.position() + i;
        object.end = object.start + 1;
        out.push_back(object);
      } else {
        run.text += c;
      }
    }
    flush(int(text.size()));
  }
  // An empty paragraph has no fragments, so its style and bookmark come from the block's char
  // format. It still yields one item, which keeps it addressable.
  if (out.size() == before) {
    const QTextCharFormat format = block.charFormat();
    first.textStyle = format.intProperty(kTextStyleProperty);
    first.bookmark = format.anchorNames().value(0);
    out.push_back(first);
  } else {
    out[before].paragraphStart = true;
  }
}

// Works for both a frame's and a table cell's iterator. A table becomes a single item and its
// cells are not entered; a frame of another sort adds nothing.
template <class Iterator>
void AddFrameItems(Iterator it, std::vector<RichItem>& out) {
  for (; !it.atEnd(); ++it) {
    if (QTextFrame* frame = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        RichItem item;
        item.kind = RichItemKind::Table;
        item.table = table;
        item.paragraphStart = true;
        // One position is added on both sides of the frame's inner range, so that the item covers
        // the table's own boundary characters as well.
        item.start = table->firstPosition() - 1;
        item.end = table->lastPosition() + 1;
        out.push_back(item);
      }
    } else {
      AddBlockItems(it.currentBlock(), out);
    }
  }
}

// Climbs from the cursor's frame to the root, so inside nested tables the inner one is found
// first.
QTextTable* InnermostTable(const QTextCursor& cursor) {
  for (QTextFrame* frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  return nullptr;
}

}  // namespace

// Kinds without a name here give an empty string, which UndoCaption turns into the bare "&Undo".
QString UndoKindName(RichUndoKind kind) {
  switch (kind) {
    case RichUndoKind::Typing:
      return QStringLiteral("Typing");
    case RichUndoKind::Delete:
      return QStringLiteral("Delete");
    case RichUndoKind::Paste:
      return QStringLiteral("Paste");
    case RichUndoKind::Format:
      return QStringLiteral("Formatting");
    case RichUndoKind::InsertItem:
      return QStringLiteral("Insert");
    case RichUndoKind::ModifyItem:
      return QStringLiteral("Modify");
    default:
      return QString();
  }
}

RichDoc::RichDoc(RichStyleSheet sheet) : styles_(std::move(sheet)), caret_(&document_) {
  document_.setTextWidth(kTextWidth);
  document_.setUndoRedoEnabled(true);
  // Every undo command the document records gets a kind: the open edit block's, else typing.
  QObject::connect(&document_, &QTextDocument::undoCommandAdded, &document_, [this] {
    // The document counts its commands, not its steps: a step records the count after it,
    // and steps at or past the count were undone and are now gone.
    const int available = document_.availableUndoSteps();
    while (!undoSteps_.empty() && undoSteps_.back().state >= available) undoSteps_.pop_back();
    Step step{RichUndoKind::Typing, QString(), available};
    if (editDepth_ > 0 && !pending_.empty()) {
      step.kind = pending_.back().kind;
      step.caption = pending_.back().caption;
      pending_.clear();
    }
    undoSteps_.push_back(step);
  });
  Clear();
}

void RichDoc::Clear() {
  document_.clear();
  // Undo is off while the default styles are set, so a fresh document offers no step that would
  // take them away. Switching it off also drops Qt's own undo stack.
  document_.setUndoRedoEnabled(false);
  QTextCursor cursor(&document_);
  cursor.setBlockFormat(BlockFormat(0));
  cursor.setBlockCharFormat(CharFormat(0));
  document_.setUndoRedoEnabled(true);
  // The recorded counts refer to the stack just dropped, so they must go with it.
  undoSteps_.clear();
  reuseLast_ = true;
  caret_ = QTextCursor(&document_);
  caret_.setCharFormat(CharFormat(0));
}

// Builds the format from the style sheet and stores the index in it, as the index cannot be told
// from the look: two styles may be drawn alike.
QTextCharFormat RichDoc::CharFormat(int textStyle, const QString& tag) const {
  const RichTextStyle& style = styles_.TextStyle(textStyle);
  QTextCharFormat format;
  format.setFontFamilies({style.fontName});
  // Sizes are kept in half points, so a stored 25 becomes 12.5 points.
  format.setFontPointSize(style.sizeDoubled / 2.0);
  format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(style.italic);
  format.setFontUnderline(style.underline);
  format.setFontStrikeOut(style.strikeOut);
  // Only the sign of the shift counts; its amount is not passed on.
  format.setVerticalAlignment(style.verticalShift < 0   ? QTextCharFormat::AlignSubScript
                              : style.verticalShift > 0 ? QTextCharFormat::AlignSuperScript
                                                        : QTextCharFormat::AlignNormal);
  format.setForeground(style.color);
  if (style.backgroundColor.isValid()) format.setBackground(style.backgroundColor);
  format.setProperty(kTextStyleProperty, textStyle);
  if (!tag.isEmpty()) {
    format.setAnchor(true);
    format.setAnchorHref(tag);
  }
  return format;
}

QTextBlockFormat RichDoc::BlockFormat(int paraStyle, bool complete) const {
  const RichParaStyle& style = styles_.ParaStyle(paraStyle);
  // A default style serves as the yardstick for what may be left out. That works only as long as
  // its member defaults equal what Qt assumes for an unset property.
  const RichParaStyle plain;
  QTextBlockFormat format;
  if (complete || style.alignment != plain.alignment) format.setAlignment(style.alignment);
  if (complete || style.firstIndent != plain.firstIndent) format.setTextIndent(style.firstIndent);
  if (complete || style.leftIndent != plain.leftIndent) format.setLeftMargin(style.leftIndent);
  if (complete || style.rightIndent != plain.rightIndent) format.setRightMargin(style.rightIndent);
  if (complete || style.spaceBefore != plain.spaceBefore) format.setTopMargin(style.spaceBefore);
  if (complete || style.spaceAfter != plain.spaceAfter) format.setBottomMargin(style.spaceAfter);
  if (complete || style.lineSpacing != plain.lineSpacing)
    format.setLineHeight(style.lineSpacing, QTextBlockFormat::ProportionalHeight);
  // The index is written even when the rest was left out, since listing the items reads it from
  // here.
  format.setProperty(kParaStyleProperty, paraStyle);
  return format;
}

// Fills the waiting empty paragraph if there is one, else starts a new one. The char format is
// also set on the block, so that an empty text still leaves a paragraph that remembers its text
// style.
void RichDoc::AddParagraph(const QString& text, int textStyle, int paraStyle) {
  QTextCursor cursor(&document_);
  cursor.movePosition(QTextCursor::End);
  if (reuseLast_) {
    cursor.setBlockFormat(BlockFormat(paraStyle));
    cursor.setBlockCharFormat(CharFormat(textStyle));
  } else {
    cursor.insertBlock(BlockFormat(paraStyle), CharFormat(textStyle));
  }
  reuseLast_ = false;
  cursor.insertText(text, CharFormat(textStyle));
}

void RichDoc::AddText(const QString& text, int textStyle, const QString& tag) {
  // Goes through AddParagraph to clear reuseLast_; otherwise the next AddParagraph would take over
  // and restyle the paragraph holding this text.
  if (reuseLast_) AddParagraph(QString(), textStyle);
  QTextCursor cursor(&document_);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text, CharFormat(textStyle, tag));
}

void RichDoc::AddPicture(const QImage& image, bool newParagraph) {
  if (newParagraph || reuseLast_) AddParagraph(QString());
  QTextCursor cursor(&document_);
  cursor.movePosition(QTextCursor::End);
  const QString name = NewPictureName(QStringLiteral("picture"));
  // The image is held as a document resource, and the inserted character refers to it by name
  // only, so both must use the same name.
  document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  format.setWidth(image.width());
  format.setHeight(image.height());
  cursor.insertImage(format);
}

QString RichDoc::NewPictureName(const QString& prefix) {
  // The counter is shared by the prefixes and not reset by Clear: "picture:1" may be followed by
  // "wmf:2", but no number comes twice.
  return prefix + QLatin1Char(':') + QString::number(++pictureCount_);
}

void RichDoc::AddLineBreak() {
  if (reuseLast_) AddParagraph(QString());
  QTextCursor cursor(&document_);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString(kLineSeparator));
}

void RichDoc::AddHorizontalLine() {
  AddParagraph(QString());
  QTextCursor cursor(&document_);
  cursor.movePosition(QTextCursor::End);
  QTextBlockFormat format = cursor.blockFormat();
  // This property makes Qt draw the rule; the engine's own one below is what marks the paragraph
  // as a line item.
  format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
  format.setProperty(kHorizontalLineProperty, true);
  cursor.setBlockFormat(format);
}

QTextTable* RichDoc::AddTable(int rows, int columns) {
  // Settles the waiting paragraph first, so that the table follows it and two tables added in a
  // row have a paragraph between them.
  if (reuseLast_) AddParagraph(QString());
  caret_.movePosition(QTextCursor::End);
  QTextTable* table = InsertTable(rows, columns);
  // A paragraph after the table keeps the next addition out of it.
  QTextCursor after(&document_);
  after.movePosition(QTextCursor::End);
  caret_ = after;
  reuseLast_ = true;
  return table;
}

// Walks the whole top level on each call. Indexes and positions taken from the result hold only
// until the next change to the document, so fetch them again after an edit, and avoid calling this
// in a loop.
std::vector<RichItem> RichDoc::Items() const {
  std::vector<RichItem> items;
  AddFrameItems(document_.rootFrame()->begin(), items);
  return items;
}

std::vector<RichItem> RichDoc::ItemsIn(QTextCursor from, QTextCursor to) {
  std::vector<RichItem> items;
  QTextTable* table = InnermostTable(from);
  if (!table) return items;
  const QTextTableCell cell = table->cellAt(from);
  (void)to;
  AddFrameItems(cell.begin(), items);
  return items;
}

int RichDoc::Position(int item, int offset) const {
  const std::vector<RichItem> items = Items();
  if (item < 0 || item >= int(items.size())) return -1;
  const RichItem& found = items[item];
  if (offset < FirstOffset(found) || offset > LastOffset(found)) return -1;
  // Text offsets start at 1: a run "abc" starting at 10 accepts 1 to 4, which map to positions 10
  // to 13.
  if (found.kind == RichItemKind::Text) return found.start + offset - 1;
  return offset == 0 ? found.start : found.end;
}

bool RichDoc::SetSelection(int startItem, int startOffset, int endItem, int endOffset) {
  // Both ends are resolved before the caret moves, so a failed call leaves the old selection. An
  // end before the start gives a backward selection.
  const int start = Position(startItem, startOffset);
  const int end = Position(endItem, endOffset);
  if (start < 0 || end < 0) return false;
  caret_.setPosition(start);
  caret_.setPosition(end, QTextCursor::KeepAnchor);
  return true;
}

void RichDoc::CaretItem(int& item, int& offset) const {
  item = -1;
  offset = -1;
  const std::vector<RichItem> items = Items();
  const int at = caret_.position();
  for (int i = 0; i < int(items.size()); ++i) {
    const RichItem& found = items[i];
    // The first match wins: with runs at 0-3 and 3-5, a caret at 3 gives item 0, offset 4.
    if (at < found.start || at > found.end) continue;
    // At a boundary of two runs the caret belongs to the earlier one, as typing extends it.
    item = i;
    offset = found.kind == RichItemKind::Text ? at - found.start + 1 : (at == found.start ? 0 : 1);
    // A caret within a cell counts as standing before the table, as cell contents have no items of
    // their own here.
    if (found.kind == RichItemKind::Table && at > found.start && at < found.end) offset = 0;
    return;
  }
}

void RichDoc::SetTag(const QString& tag) {
  // Works on a copy, so that selecting the word does not change the user's selection.
  QTextCursor cursor = caret_;
  if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  BeginEdit(RichUndoKind::Format);
  QTextCharFormat format;
  format.setAnchor(!tag.isEmpty());
  format.setAnchorHref(tag);
  // Merging touches only the link properties, so fonts and style index stay. An empty tag writes
  // an empty target and so removes the link.
  cursor.mergeCharFormat(format);
  EndEdit();
}

QString RichDoc::TagAt(int item) const {
  const std::vector<RichItem> items = Items();
  return item >= 0 && item < int(items.size()) ? items[item].tag : QString();
}

void RichDoc::InsertBookmark(const QString& name) {
  QTextCursor cursor(&document_);
  cursor.setPosition(caret_.selectionStart());
  QTextCharFormat format;
  format.setAnchor(true);
  format.setAnchorNames({name});
  BeginEdit(RichUndoKind::ModifyItem);
  // Length 1 means only the separator: with no character to carry the name, it goes on the block's
  // char format, where listing the items and VisitFormats look for it.
  if (cursor.block().length() == 1) {
    cursor.mergeBlockCharFormat(format);
  } else {
    // At the paragraph's end the last character is marked instead, so the selection does not run
    // over into the next block. For "abc" at 10 and a caret at 13, the marked span is 12-13.
    if (cursor.atBlockEnd()) cursor.movePosition(QTextCursor::PreviousCharacter);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
  }
  EndEdit();
}

namespace {

// Every block's char format (at the block's start, as an empty span) and every run's format
// with its span, in document order. Only positions are handed out: a cursor whose selection is
// set here would be moved by Qt across cell and frame bounds.
template <class Visit>
void VisitFormats(const QTextDocument& document, Visit visit) {
  // Block order runs through table cells too, unlike Items, so bookmarks inside tables are
  // reached.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    visit(block.position(), block.position(), block.charFormat(), true);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      visit(fragment.position(), fragment.position() + fragment.length(), fragment.charFormat(),
            false);
    }
  }
}

}  // namespace

QStringList RichDoc::Bookmarks() const {
  QStringList names;
  VisitFormats(document_, [&](int, int, const QTextCharFormat& format, bool) {
    // A name may sit on several runs, for instance where the style changes inside it; it is listed
    // once, at its first place.
    for (const QString& name : format.anchorNames())
      if (!names.contains(name)) names << name;
  });
  return names;
}

bool RichDoc::GoToBookmark(const QString& name) {
  int found = -1;
  VisitFormats(document_, [&](int start, int, const QTextCharFormat& format, bool) {
    // The walk cannot stop early, so the test on found keeps the first occurrence.
    if (found < 0 && format.anchorNames().contains(name)) found = start;
  });
  if (found < 0) return false;
  caret_.setPosition(found);
  return true;
}

void RichDoc::RemoveBookmarks() {
  // Setting a format splits fragments under the walk: the changes are gathered first and made
  // after it, each on one run of one block.
  struct Change {
    int start;
    int end;
    bool block;
    QTextCharFormat format;
  };
  std::vector<Change> changes;
  VisitFormats(document_, [&](int start, int end, const QTextCharFormat& format, bool block) {
    if (format.anchorNames().isEmpty()) return;
    QTextCharFormat cleared = format;
    cleared.clearProperty(QTextFormat::AnchorName);
    // A run that is also a link stays an anchor; only its name goes.
    if (cleared.anchorHref().isEmpty()) cleared.setAnchor(false);
    changes.push_back({start, end, block, cleared});
  });
  if (changes.empty()) return;
  BeginEdit(RichUndoKind::ModifyItem);
  // Format changes move no text, so the gathered positions stay valid from one change to the next.
  for (const Change& change : changes) {
    const QTextBlock block = document_.findBlock(change.start);
    QTextCursor cursor(block);
    if (change.block) {
      cursor.setBlockCharFormat(change.format);
    } else if (change.end <= block.position() + block.length() - 1) {
      cursor.setPosition(change.start);
      cursor.setPosition(change.end, QTextCursor::KeepAnchor);
      // The format is set, not merged, because a merge can add or replace properties but not take
      // the name away.
      cursor.setCharFormat(change.format);
    }
  }
  EndEdit();
}

bool RichDoc::PageBreakBefore(int item) const {
  const std::vector<RichItem> items = Items();
  if (item < 0 || item >= int(items.size())) return false;
  // The policy belongs to the paragraph, so the items of one paragraph share the answer.
  return document_.findBlock(items[item].start).blockFormat().pageBreakPolicy() &
         QTextFormat::PageBreak_AlwaysBefore;
}

void RichDoc::SetPageBreakBefore(int item, bool on) {
  const std::vector<RichItem> items = Items();
  if (item < 0 || item >= int(items.size())) return;
  QTextCursor cursor(&document_);
  cursor.setPosition(items[item].start);
  // Starts from the paragraph's present format, because setBlockFormat replaces it whole and would
  // otherwise lose style index, margins and list membership.
  QTextBlockFormat format = cursor.blockFormat();
  format.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
  BeginEdit(RichUndoKind::ModifyItem);
  cursor.setBlockFormat(format);
  EndEdit();
}

void RichDoc::ApplyList(int listStyle, int level) {
  QTextListFormat format;
  format.setStyle(listStyle == 1 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
  // Qt's list indent starts at 1, so level 0 is indent 1; ListStyleAtCaret subtracts it again.
  format.setIndent(level + 1);
  BeginEdit(RichUndoKind::Format);
  if (QTextList* list = caret_.currentList()) {
    // Changes the existing list as a whole, including its paragraphs outside the selection.
    list->setFormat(format);
  } else {
    caret_.createList(format);
  }
  EndEdit();
}

void RichDoc::RemoveList() {
  QTextList* list = caret_.currentList();
  if (!list) return;
  BeginEdit(RichUndoKind::Format);
  QTextCursor cursor = caret_;
  const QTextBlock last = document_.findBlock(caret_.selectionEnd());
  for (QTextBlock block = document_.findBlock(caret_.selectionStart()); block.isValid();
       block = block.next()) {
    if (QTextList* in = block.textList()) {
      in->remove(block);
      QTextCursor at(block);
      // Read after the removal, as the earlier format still names the list and setting it would
      // put the paragraph back. Qt passes the list's indent on to the removed block, hence the
      // reset to 0.
      QTextBlockFormat format = at.blockFormat();
      format.setIndent(0);
      at.setBlockFormat(format);
    }
    // Tested after the work, so the selection's last paragraph is included.
    if (block == last) break;
  }
  EndEdit();
}

int RichDoc::ListStyleAtCaret(int* level) const {
  QTextList* list = caret_.currentList();
  if (level) *level = list ? list->format().indent() - 1 : -1;
  if (!list) return -1;
  return list->format().style() == QTextListFormat::ListDecimal ? 1 : 0;
}

QTextTable* RichDoc::InsertTable(int rows, int columns) {
  // Refused before the edit begins, so a bad size leaves document and undo steps alone and callers
  // get null.
  if (rows < 1 || columns < 1) return nullptr;
  QTextTableFormat format;
  format.setBorder(1);
  format.setCellPadding(2);
  format.setCellSpacing(0);
  format.setBorderCollapse(true);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  BeginEdit(RichUndoKind::InsertItem);
  QTextTable* table = caret_.insertTable(rows, columns, format);
  // Cells receive style 0 inside the same edit block, so one undo removes the table together with
  // its formatting.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
      cell.setBlockFormat(BlockFormat(0));
      cell.setBlockCharFormat(CharFormat(0));
    }
  EndEdit();
  caret_ = table->cellAt(0, 0).firstCursorPosition();
  return table;
}

QTextTable* RichDoc::TableAtCaret() const { return InnermostTable(caret_); }

void RichDoc::BeginEdit(RichUndoKind kind, const QString& caption) {
  // Only the outermost call sets the kind and caption: SetTag called inside a paste becomes part
  // of the paste step.
  if (editDepth_++ == 0) {
    // The open block's kind waits on the redo side until the document records the command.
    pending_.assign(1, Step{kind, caption, 0});
    // The block is counted by the document, not by the cursor, so caret_ may be reassigned before
    // EndEdit, as InsertTable does when nested.
    caret_.beginEditBlock();
  }
}

void RichDoc::EndEdit() {
  if (editDepth_ == 0) return;
  // Closed while the depth is still 1: ending the block makes the document signal its command, and
  // the handler takes the pending kind only at a depth above 0. Lowering the depth first would
  // file the step as typing.
  if (editDepth_ == 1) caret_.endEditBlock();
  // Also discards a kind that no command took, when the edit changed nothing.
  if (--editDepth_ == 0) pending_.clear();
}

// Finds the latest step still applied. With states 1, 4 and 6 and 4 commands available, it is the
// one at 4. The pointer refers into undoSteps_, so it must not be kept across an edit.
const RichDoc::Step* RichDoc::CurrentStep() const {
  const int available = document_.availableUndoSteps();
  if (available <= 0) return nullptr;
  for (auto step = undoSteps_.rbegin(); step != undoSteps_.rend(); ++step)
    if (step->state <= available) return &*step;
  return nullptr;
}

RichUndoKind RichDoc::UndoKind() const {
  const Step* step = CurrentStep();
  return step ? step->kind : RichUndoKind::None;
}

RichUndoKind RichDoc::RedoKind() const {
  if (!document_.isRedoAvailable()) return RichUndoKind::None;
  const int available = document_.availableUndoSteps();
  // The first state above the count is the next to redo: with states 1, 4 and 6 and 4 available,
  // the one at 6.
  for (const Step& step : undoSteps_)
    if (step.state > available) return step.kind;
  return RichUndoKind::Typing;
}

QString RichDoc::UndoCaption() const {
  const Step* step = CurrentStep();
  QString name;
  // A caption given to BeginEdit wins over the kind's name.
  if (step) name = step->caption.isEmpty() ? UndoKindName(step->kind) : step->caption;
  return name.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo %1").arg(name);
}

// Passing the caret lets Qt move it to the place the undo changed.
void RichDoc::Undo() { document_.undo(&caret_); }
void RichDoc::Redo() { document_.redo(&caret_); }

void RichDoc::InsertText(const QString& text) {
  BeginEdit(RichUndoKind::Typing);
  // Replaces a selection if there is one, so the removal and the new text are undone together.
  caret_.insertText(text);
  EndEdit();
}

void RichDoc::HoldLayout() {
  // Only the first hold saves the page size; a nested one would save the empty size and the layout
  // would never come back.
  if (layoutHolds_++ > 0) return;
  // Qt's layout skips every change while the page has no size, and lays the whole document out
  // (lazily, from the top) when it gets one back.
  heldPageSize_ = document_.pageSize();
  document_.setPageSize(QSizeF(0, 0));
}

void RichDoc::ReleaseLayout() {
  // A release without a hold is ignored, and only the one matching the first hold restores the
  // size.
  if (layoutHolds_ == 0 || --layoutHolds_ > 0) return;
  document_.setPageSize(heldPageSize_);
}

bool RichDoc::HasContent() const {
  const std::vector<RichItem> items = Items();
  if (items.size() > 1) return true;
  // A cleared document still lists one empty text item, so a count of one is not enough to tell.
  return !items.empty() && (items[0].kind != RichItemKind::Text || !items[0].text.isEmpty());
}

}  // namespace Kestrin
