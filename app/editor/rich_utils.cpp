/*
 * Works on whole documents in place: it clones them, compacts their style sheets, fits pictures,
 * makes links, answers questions about the caret and walks items and cells. The text is reached in
 * two ways: by stepping through the text blocks, those in table cells included, or through the
 * document's items, where a table is one item whose cells are entered separately. Formats are
 * changed from positions gathered beforehand, because a change can split or join the fragments
 * being walked. Style numbers stored on blocks and characters index the sheet's vectors, so text
 * and sheet must be renumbered together.
 */
#include "editor/rich_utils.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Kestrin {
namespace {

// The page layout rides on the document as dynamic properties, in millimetres.
constexpr char kPageWidth[] = "kestrinPageWidth";
constexpr char kLeftMargin[] = "kestrinLeftMargin";
constexpr char kRightMargin[] = "kestrinRightMargin";
constexpr char kTopMargin[] = "kestrinTopMargin";
constexpr char kBottomMargin[] = "kestrinBottomMargin";

// The items of the caret's innermost cell, or of the main text off a table.
std::vector<RichItem> CaretLevelItems(const RichDoc& doc) {
  if (doc.TableAtCaret()) return RichDoc::ItemsIn(doc.Caret(), QTextCursor());
  return doc.Items();
}

// The caret item of the caret's level and its 1-based offset; -1 when there is none.
int CaretItemAt(const RichDoc& doc, const std::vector<RichItem>& items, int position, int* offset) {
  // The first match wins, so a position shared by two touching items belongs to the earlier one.
  // With items at 0 to 5 and 5 to 9, position 5 gives the first item, and offset 6 if it is text.
  // Callers that want the later item look at the next one themselves.
  for (int i = 0; i < int(items.size()); ++i) {
    const RichItem& item = items[i];
    if (position < item.start || position > item.end) continue;
    // A table matches only in front of it; positions further in belong to its cells.
    if (item.kind == RichItemKind::Table && position > item.start) continue;
    // In text, offset 1 is in front of the first character. Other items know just 0 for before and
    // 1 for after. Without a match the offset is not written.
    if (offset)
      *offset = item.kind == RichItemKind::Text ? position - item.start + 1
                                                : (position == item.start ? 0 : 1);
    return i;
  }
  (void)doc;
  return -1;
}

bool SelectionEmpty(const RichDoc& doc) { return !doc.Caret().hasSelection(); }

template <class Style>
void MarkStandard(std::vector<Style>& styles, size_t count, bool on) {
  for (size_t i = 0; i < styles.size() && i < count; ++i) styles[i].standard = on;
}

}  // namespace

std::unique_ptr<RichEdit> CreateHiddenRichViewEdit(const RichStyleSheet& sheet) {
  auto edit = std::make_unique<RichEdit>(nullptr, sheet);
  edit->resize(800, 800);
  edit->hide();
  return edit;
}

RichEdit* CreateRichViewEditOnPanel(QWidget* panel, const RichStyleSheet& sheet) {
  // The panel becomes the parent and so owns the edit.
  auto* edit = new RichEdit(panel, sheet);
  // A layout the panel already has is used as it is, margins included.
  if (!panel->layout()) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  panel->layout()->addWidget(edit);
  edit->setReadOnly(true);
  // Read-only shows no caret.
  edit->setCursorWidth(0);
  edit->show();
  return edit;
}

RichStyleSheet CloneRichViewStyle(const RichStyleSheet& sheet) { return sheet; }

// Mode 1 copies the selection and mode 2 the whole document. Any other mode, or mode 1 without a
// selection, gives a document with the source's styles and nothing loaded.
std::unique_ptr<RichDoc> CloneRichViewEdit(const RichDoc& source, int mode) {
  auto clone = std::make_unique<RichDoc>(CloneRichViewStyle(source.Styles()));
  if (mode == 1 && source.Caret().hasSelection()) {
    clone->Load(source.SaveSelection());
  } else if (mode == 2) {
    clone->Load(source.Save());
  }
  // Set once more after Load, so the clone ends with the source's sheet whatever loading did to
  // it.
  clone->Styles() = CloneRichViewStyle(source.Styles());
  return clone;
}

void CopyRichViewDocument(const RichDoc& source, RichDoc& target) {
  if (!source.HasContent()) return;
  target.InsertScratch(source.Save());
}

// Drops the styles the text does not use, closes the gaps in the numbering and rewrites the
// numbers stored in the text. It runs in three stages: collect the used numbers, compact both
// vectors into old-to-new maps, then map every block and run. The order matters, as the old
// numbers can be read only through the maps once the vectors have shrunk.
void ResetRichViewStandardStyles(RichDoc& doc) {
  RichStyleSheet& sheet = doc.Styles();
  MarkStandard(sheet.textStyles, 64, false);
  MarkStandard(sheet.paraStyles, 64, false);
  QTextDocument& document = doc.Document();
  // Style 0 counts as used in both sets. It therefore stays number 0 and can stand in for an index
  // without a style.
  std::set<int> usedText{0};
  std::set<int> usedPara{0};
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    usedPara.insert(block.blockFormat().intProperty(kParaStyleProperty));
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (!it.fragment().charFormat().isImageFormat())
        usedText.insert(it.fragment().charFormat().intProperty(kTextStyleProperty));
  }
  // A kept paragraph style still points to its default text style, which must survive even if no
  // run uses it. This needs the finished set of paragraph styles, so it follows the walk.
  for (int para : usedPara)
    if (para >= 0 && para < int(sheet.paraStyles.size()) &&
        sheet.paraStyles[para].defaultTextStyle >= 0)
      usedText.insert(sheet.paraStyles[para].defaultTextStyle);
  // Returns the new number for each old one, with 0 for dropped styles. Of six styles with 0, 2
  // and 5 in use, three are kept and the map is 0, 0, 1, 0, 0, 2.
  auto renumber = [](auto& styles, const std::set<int>& used) {
    std::vector<int> map(styles.size(), 0);
    std::decay_t<decltype(styles)> kept;
    for (int i = 0; i < int(styles.size()); ++i) {
      if (!used.count(i)) continue;
      map[i] = int(kept.size());
      kept.push_back(styles[i]);
    }
    styles = std::move(kept);
    return map;
  };
  const std::vector<int> textMap = renumber(sheet.textStyles, usedText);
  const std::vector<int> paraMap = renumber(sheet.paraStyles, usedPara);
  auto mapped = [](const std::vector<int>& map, int index) {
    return index >= 0 && index < int(map.size()) ? map[index] : 0;
  };
  // The default is a text style's number, so it goes through the text map although it sits in a
  // paragraph style; -1 stays -1.
  for (RichParaStyle& para : sheet.paraStyles)
    if (para.defaultTextStyle >= 0) para.defaultTextStyle = mapped(textMap, para.defaultTextStyle);
  const bool undo = document.isUndoRedoEnabled();
  // Turning undo off also clears the steps recorded so far; undoing one of them would bring back
  // style numbers of the old sheet.
  document.setUndoRedoEnabled(false);
  // One edit block: the layout runs once at the end instead of after every block of a long
  // document.
  QTextCursor batch(&document);
  batch.beginEditBlock();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextCursor at(block);
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(kParaStyleProperty, mapped(paraMap, format.intProperty(kParaStyleProperty)));
    at.setBlockFormat(format);
    QTextCharFormat blockChar = block.charFormat();
    blockChar.setProperty(kTextStyleProperty,
                          mapped(textMap, blockChar.intProperty(kTextStyleProperty)));
    at.setBlockCharFormat(blockChar);
    // The runs are gathered before any is written, because setting a format changes the fragments
    // the iterator steps through.
    std::vector<std::pair<QTextFragment, QTextCharFormat>> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextCharFormat charFormat = it.fragment().charFormat();
      if (charFormat.isImageFormat()) continue;
      charFormat.setProperty(kTextStyleProperty,
                             mapped(textMap, charFormat.intProperty(kTextStyleProperty)));
      runs.emplace_back(it.fragment(), charFormat);
    }
    for (const auto& [fragment, charFormat] : runs) {
      QTextCursor run(&document);
      run.setPosition(fragment.position());
      run.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      run.setCharFormat(charFormat);
    }
  }
  batch.endEditBlock();
  document.setUndoRedoEnabled(undo);
  // Whatever was kept now counts as standard, so IsDocumentStylePair is false for every pair until
  // a flag is cleared again.
  MarkStandard(sheet.textStyles, sheet.textStyles.size(), true);
  MarkStandard(sheet.paraStyles, sheet.paraStyles.size(), true);
}

void SetRichViewPageLayout(RichDoc& doc, double pageWidth, double topMargin, double bottomMargin,
                           double leftMargin, double rightMargin) {
  QTextDocument& document = doc.Document();
  document.setProperty(kPageWidth, pageWidth);
  document.setProperty(kTopMargin, topMargin);
  document.setProperty(kBottomMargin, bottomMargin);
  document.setProperty(kLeftMargin, leftMargin);
  document.setProperty(kRightMargin, rightMargin);
}

std::optional<RichPageLayout> GetRichViewPageLayout(const RichDoc& doc) {
  const QTextDocument& document = doc.Document();
  // The five properties are written together, so the width answers for all of them. A document
  // that was never given a layout yields nullopt, not zeros.
  if (!document.property(kPageWidth).isValid()) return std::nullopt;
  RichPageLayout layout;
  layout.pageWidth = document.property(kPageWidth).toDouble();
  layout.topMargin = document.property(kTopMargin).toDouble();
  layout.bottomMargin = document.property(kBottomMargin).toDouble();
  layout.leftMargin = document.property(kLeftMargin).toDouble();
  layout.rightMargin = document.property(kRightMargin).toDouble();
  return layout;
}

int SetRichViewPageLayoutAndFormat(RichDoc& doc, double pageWidth, double topMargin,
                                   double bottomMargin, double leftMargin, double rightMargin) {
  SetRichViewPageLayout(doc, pageWidth, topMargin, bottomMargin, leftMargin, rightMargin);
  return FitPicturesToPageWidth(doc);
}

int GetPageTextWidth(const RichDoc& doc) {
  const QTextDocument& document = doc.Document();
  // A document without a layout is an A4 page with 20 mm margins.
  const double width =
      document.property(kPageWidth).isValid() ? document.property(kPageWidth).toDouble() : 210.0;
  const double left =
      document.property(kLeftMargin).isValid() ? document.property(kLeftMargin).toDouble() : 20.0;
  const double right =
      document.property(kRightMargin).isValid() ? document.property(kRightMargin).toDouble() : 20.0;
  constexpr double kPixelsPerMillimetre = 96.0 / 25.4;
  // Millimetres become pixels at 96 to the inch. The defaults leave 210 - 20 - 20 = 170 mm, which
  // is 642 pixels after truncation; a document margin of 4 on both sides makes it 634.
  return int((width - left - right) * kPixelsPerMillimetre) - 2 * int(document.documentMargin());
}

int FitPicturesToPageWidth(RichDoc& doc) {
  const int pageWidth = GetPageTextWidth(doc);
  // These are the items of the main text. A table is a single item here, so pictures inside its
  // cells keep their size.
  const std::vector<RichItem> items = doc.Items();
  QTextDocument& document = doc.Document();
  for (const RichItem& item : items) {
    if (item.kind != RichItemKind::Picture) continue;
    QTextCursor cursor(&document);
    cursor.setPosition(item.start);
    cursor.setPosition(item.end, QTextCursor::KeepAnchor);
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    if (!format.isValid()) continue;
    const QImage image =
        document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    // A size set on the format goes before the picture's own, so a picture scaled earlier is
    // measured as it is shown.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    // A broken picture has no size to scale from.
    if (width < 1 || height < 1) continue;
    const QTextBlock block = cursor.block();
    const QTextBlockFormat paragraph = block.blockFormat();
    // The width the paragraph itself takes away from the picture. In a list, the left part is the
    // list's level times the indent width: level 2 at 40 takes 80. A negative first-line indent
    // counts as 0, so it never adds room.
    double reserved = 0;
    if (QTextList* list = block.textList()) {
      reserved = list->format().indent() * document.indentWidth() +
                 std::max(0.0, paragraph.textIndent()) + paragraph.rightMargin();
    } else {
      reserved =
          std::max(0.0, paragraph.textIndent()) + paragraph.leftMargin() + paragraph.rightMargin();
    }
    if (reserved + width <= pageWidth) continue;
    // The height follows the width. On a page of 640 with 40 reserved, a picture of 1200 by 800
    // becomes 600 by 400. If less than one pixel is left, the picture keeps its size.
    const double fitted = pageWidth - reserved;
    if (fitted < 1) continue;
    format.setWidth(fitted);
    format.setHeight(qRound(height * fitted / width));
    // This changes only the format and no text, so the positions of the remaining items stay
    // valid.
    cursor.setCharFormat(format);
  }
  // The result is the number of items in the document, not of the pictures resized.
  return doc.ItemCount();
}

int ScanRichViewUrls(RichDoc& doc) {
  // The web form must end in a character outside the closing punctuation, so a full stop or
  // bracket behind an address stays out of the link. The mail form needs at least one dot after
  // the "@".
  static const QRegularExpression address(
      QStringLiteral(R"((?:(?:https?|ftp)://|www\.)[^\s<>"]+[^\s<>".,;:!?)\]']|)"
                     R"((?:mailto:)?[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  struct Hit {
    int start;
    int end;
    QString target;
  };
  std::vector<Hit> hits;
  // Every block, those in table cells included.
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Text that already is a link keeps its target. The search runs within one fragment at a
      // time, so a match never crosses a change of format.
      if (fragment.charFormat().isImageFormat() || !fragment.charFormat().anchorHref().isEmpty())
        continue;
      // Every address holds "://", "www." or "@"; most text holds none, and the scanner is slow.
      const QString text = fragment.text();
      if (!text.contains(QLatin1Char('@')) && !text.contains(QLatin1String("://")) &&
          !text.contains(QLatin1String("www."), Qt::CaseInsensitive))
        continue;
      auto match = address.globalMatch(text);
      while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        // The tag is the text found; a mail address without a scheme gets one.
        QString target = found.captured();
        if (!target.contains(QStringLiteral("://")) &&
            !target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) &&
            !target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
          target.prepend(QStringLiteral("mailto:"));
        // Offsets in the fragment become document positions: a match from 4 to 9 in a fragment at
        // 10 is stored as 14 to 19.
        hits.push_back({fragment.position() + int(found.capturedStart()),
                        fragment.position() + int(found.capturedEnd()), target});
      }
    }
  }
  // Leaving before BeginEdit means a document without addresses gets no edit at all.
  if (hits.empty()) return 0;
  doc.BeginEdit(RichUndoKind::Format);
  for (const Hit& hit : hits) {
    QTextCursor cursor(&doc.Document());
    cursor.setPosition(hit.start);
    cursor.setPosition(hit.end, QTextCursor::KeepAnchor);
    // The format is replaced, not merged, so the address takes the look of text style 1, the
    // template's hyperlink. Lengths do not change, and later hits stay in place.
    cursor.setCharFormat(doc.CharFormat(1, hit.target));
  }
  doc.EndEdit();
  return int(hits.size());
}

void MoveRichViewCaretToStart(RichDoc& doc) { doc.Caret().setPosition(0); }

void MoveRichViewCaretToEnd(RichDoc& doc) {
  const std::vector<RichItem> items = doc.Items();
  if (items.empty()) return;
  const int last = int(items.size()) - 1;
  // Start and end are the same place, which sets a bare caret and drops any selection.
  doc.SetSelection(last, RichDoc::LastOffset(items[last]), last, RichDoc::LastOffset(items[last]));
}

void SelectPenultimateItem(RichDoc& doc) {
  const std::vector<RichItem> items = doc.Items();
  // With fewer than two items the selection stays as it was.
  if (items.size() < 2) return;
  const int item = int(items.size()) - 2;
  doc.SetSelection(item, RichDoc::FirstOffset(items[item]), item, RichDoc::LastOffset(items[item]));
}

bool IsCaretInTable(const RichDoc& doc) { return doc.TableAtCaret() != nullptr; }

bool IsCaretAtLinkStart(const RichDoc& doc) {
  if (!SelectionEmpty(doc)) return false;
  const std::vector<RichItem> items = CaretLevelItems(doc);
  int offset = 0;
  const int item = CaretItemAt(doc, items, doc.Caret().position(), &offset);
  if (item < 0) return false;
  // At a boundary the caret counts in the next item when that one is the link.
  if (offset == RichDoc::LastOffset(items[item]) && item + 1 < int(items.size()) &&
      items[item + 1].start == items[item].end && !items[item + 1].paragraphStart)
    return !items[item + 1].tag.isEmpty();
  // In front of a text item the offset is 1, in front of a picture 0; 2 is already behind the
  // first character.
  return !items[item].tag.isEmpty() && offset < 2;
}

bool IsCaretBeforeLink(const RichDoc& doc) {
  if (!SelectionEmpty(doc)) return false;
  const std::vector<RichItem> items = CaretLevelItems(doc);
  int offset = 0;
  const int item = CaretItemAt(doc, items, doc.Caret().position(), &offset);
  if (item < 0 || item + 1 >= int(items.size())) return false;
  // Unlike IsCaretAtLinkStart, this does not ask whether the next item opens a new paragraph: a
  // caret at the end of one paragraph counts when the next begins with a link.
  return offset >= RichDoc::LastOffset(items[item]) && !items[item + 1].tag.isEmpty();
}

bool IsCaretAtLinkEnd(const RichDoc& doc) {
  if (!SelectionEmpty(doc)) return false;
  const std::vector<RichItem> items = CaretLevelItems(doc);
  int offset = 0;
  const int item = CaretItemAt(doc, items, doc.Caret().position(), &offset);
  if (item < 0 || items[item].tag.isEmpty()) return false;
  // For a text of 5 characters the end is offset 6. A tag alone is not enough, as the item's text
  // style must be a hyperlink too.
  return offset == int(items[item].text.size()) + 1 &&
         doc.Styles().TextStyle(items[item].textStyle).hyperlink;
}

bool IsCaretAtLineStart(const RichDoc& doc) {
  const QTextCursor& caret = doc.Caret();
  const QTextBlock block = caret.block();
  const int inBlock = caret.position() - block.position();
  QTextLayout* layout = block.layout();
  // Before the block is laid out there are no lines to ask, so only the start of the paragraph
  // counts.
  if (!layout || layout->lineCount() == 0) return inBlock == 0;
  // These are the lines as wrapped: if the second line begins at character 40, a caret at 40 is at
  // a line start.
  return layout->lineForTextPosition(inBlock).textStart() == inBlock;
}

// A selection is accepted, unlike in the link queries, and is judged by where it starts.
bool IsCaretAtParagraphStart(const RichDoc& doc) {
  const std::vector<RichItem> items = CaretLevelItems(doc);
  int offset = 0;
  const int item = CaretItemAt(doc, items, doc.Caret().selectionStart(), &offset);
  if (item < 0) return false;
  // A list item's marker is no item here: its first item starts the paragraph.
  return offset <= RichDoc::FirstOffset(items[item]) && items[item].paragraphStart;
}

int GetListKind(const RichDoc& doc) {
  const int style = doc.ListStyleAtCaret();
  if (style < 0) return 0;
  // No list gives 0, list style 1 gives 2, and all other styles give 1.
  return style == 1 ? 2 : 1;
}

void ForEachCell(QTextTable* table, const CellVisit& visit) {
  if (!table) return;
  bool first = true;
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      // cellAt returns a merged cell for each grid place it covers. Accepting it only at its own
      // row and column visits it once: a cell over columns 0 and 1 is taken at 0 and skipped at 1.
      if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
      if (!visit(cell, first)) return;
      first = false;
    }
}

void ForEachSelectedCell(const RichDoc& doc, QTextTable* table, const CellVisit& visit) {
  if (!table) return;
  int top = 0, left = 0, rows = 0, columns = 0;
  const QTextCursor& caret = doc.Caret();
  // The rectangle comes from the caret, so the table passed in has to be the one the caret is in.
  caret.selectedTableCells(&top, &rows, &left, &columns);
  if (rows <= 0 || columns <= 0) {
    // No cell selection: the cell being edited.
    const QTextTableCell cell = table->cellAt(caret);
    if (!cell.isValid()) return;
    top = cell.row();
    left = cell.column();
    rows = columns = 1;
  }
  bool first = true;
  for (int r = top; r < top + rows; ++r)
    for (int c = left; c < left + columns; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      // A merged cell is visited only if its top left place lies within the rectangle.
      if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
      if (!visit(cell, first)) return;
      first = false;
    }
}

// Goes depth first: a table is visited as an item, then its cells row by row, with nested tables
// handled by the same recursion. The first false from Visit ends the whole walk.
bool RichViewItemsIterator::VisitAll(const std::vector<RichItem>& items) {
  for (const RichItem& item : items) {
    if (!Visit(item)) return false;
    if (item.kind != RichItemKind::Table) continue;
    // ForEachCell returns nothing, so this flag carries a stop inside a cell out to the levels
    // above.
    bool going = true;
    ForEachCell(item.table, [&](const QTextTableCell& cell, bool) {
      going = VisitAll(RichDoc::ItemsIn(cell.firstCursorPosition(), QTextCursor()));
      return going;
    });
    if (!going) return false;
  }
  return true;
}

void RichViewItemsIterator::Run() {
  // A false from Begin skips the items, but End still runs.
  if (Begin()) VisitAll(doc_.Items());
  End();
}

void RichViewSelectedItemsIterator::Run() {
  const QTextCursor& caret = doc_.Caret();
  QTextTable* table = doc_.TableAtCaret();
  int top = 0, rows = 0, left = 0, columns = 0;
  caret.selectedTableCells(&top, &rows, &left, &columns);
  // End runs on every way out, here as well as after either kind of selection.
  if (!Begin()) {
    End();
    return;
  }
  // With cells selected, each is walked in full; the item offsets below matter only for a
  // selection in running text.
  if (table && rows > 0 && columns > 0) {
    ForEachSelectedCell(doc_, table, [&](const QTextTableCell& cell, bool) {
      return VisitAll(RichDoc::ItemsIn(cell.firstCursorPosition(), QTextCursor()));
    });
    End();
    return;
  }
  const std::vector<RichItem> items = CaretLevelItems(doc_);
  int startOffset = 0;
  int endOffset = 0;
  int start = CaretItemAt(doc_, items, caret.selectionStart(), &startOffset);
  int end = CaretItemAt(doc_, items, caret.selectionEnd(), &endOffset);
  if (start >= 0 && end >= 0 && caret.hasSelection()) {
    // A selection touching an item only at its edge leaves that item out.
    if (startOffset >= RichDoc::LastOffset(items[start])) ++start;
    if (endOffset <= RichDoc::FirstOffset(items[end])) --end;
    // The end found as the earlier of two touching items may need the next one.
    while (end + 1 < int(items.size()) && items[end + 1].start < caret.selectionEnd()) ++end;
  }
  // Without a selection both ends find the same item, so the one at the caret is visited. If the
  // adjusted ends have crossed, or no item was found, nothing is.
  if (start >= 0 && end >= start)
    VisitAll(std::vector<RichItem>(items.begin() + start, items.begin() + end + 1));
  End();
}

namespace {

constexpr int kEmphasisStyle = 7;
constexpr int kStrongStyle = 8;
// Heading 1; the six heading pairs follow one another.
constexpr int kFirstHeadingStyle = 13;
constexpr int kHeadingLevels = 6;
// Twice the points, as in sizeDoubled: heading 1 has 24 points, heading 6 has 8.
constexpr int kHeadingSizesDoubled[kHeadingLevels] = {48, 36, 28, 24, 20, 16};

// The standard pairs the note conversion turns into elements, named and given a look of their
// own: a pair that looks like normal text is written as normal text.
void NameSemanticStyles(RichStyleSheet& sheet) {
  // Indexes up to 18 are used unchecked; ApplySemanticStyles makes sure beforehand that there are
  // 63 styles of each kind.
  RichTextStyle& emphasis = sheet.textStyles[kEmphasisStyle];
  emphasis.name = QStringLiteral("Emphasis");
  emphasis.italic = true;
  RichTextStyle& strong = sheet.textStyles[kStrongStyle];
  strong.name = QStringLiteral("Strong");
  strong.bold = true;
  for (int level = 1; level <= kHeadingLevels; ++level) {
    // Levels 1 to 6 take pairs 13 to 18. They lie below kFirstCustomPair, so no pair given to a
    // document's own style is overwritten.
    const int index = kFirstHeadingStyle + level - 1;
    RichTextStyle& text = sheet.textStyles[index];
    text.name = QStringLiteral("Heading %1").arg(level);
    text.bold = true;
    text.sizeDoubled = kHeadingSizesDoubled[level - 1];
    RichParaStyle& para = sheet.paraStyles[index];
    para.name = text.name;
    para.outlineLevel = level;
    // The default text style makes the pair a paragraph-level style, as IsParagraphLevelStyle
    // tests it.
    para.defaultTextStyle = index;
  }
}

// What a bold or italic run becomes: the standard style it takes (-1 keeps its own look) and
// the standard styles it stands inside. Only bold or only italic is Strong or Emphasis; both are
// Emphasis inside Strong; with an underline, a background and the like the run keeps its look
// inside Strong, Emphasis or both. Links keep theirs.
struct SemanticRun {
  int style = -1;
  QList<int> outer;
};

// No value means the run is left alone, whereas a style of -1 still records the outer styles.
// Plain bold gives 8 with nothing outside, bold italic gives 7 inside 8, and bold with an
// underline gives -1 inside 8.
std::optional<SemanticRun> SemanticTextStyle(const RichTextStyle& look) {
  if (look.hyperlink || (!look.bold && !look.italic)) return std::nullopt;
  SemanticRun run;
  if (look.underline || look.strikeOut || look.verticalShift != 0 ||
      look.backgroundColor.isValid()) {
    if (look.bold) run.outer << kStrongStyle;
    if (look.italic) run.outer << kEmphasisStyle;
    return run;
  }
  run.style = look.italic ? kEmphasisStyle : kStrongStyle;
  if (look.bold && look.italic) run.outer << kStrongStyle;
  return run;
}

}  // namespace

// Moves headings and bold or italic text onto the standard pairs that NameSemanticStyles sets up.
// It first walks the document and decides everything from the untouched copy of the sheet, then
// writes the style numbers. A sheet with fewer than 63 styles of either kind leaves the document
// unchanged.
void ApplySemanticStyles(RichDoc& doc) {
  RichStyleSheet& sheet = doc.Styles();
  if (int(sheet.textStyles.size()) < kStandardStylePairs ||
      int(sheet.paraStyles.size()) < kStandardStylePairs)
    return;
  // The looks as read, before the standard pairs change.
  const RichStyleSheet read = sheet;
  NameSemanticStyles(sheet);
  struct Change {
    int from;
    int to;
    SemanticRun run;
  };
  std::vector<Change> runs;
  std::vector<std::pair<int, int>> headings;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next()) {
    const int level =
        read.ParaStyle(block.blockFormat().intProperty(kParaStyleProperty)).outlineLevel;
    // A list item is not made a heading, whatever outline level its paragraph style has.
    const bool heading = level >= 1 && level <= kHeadingLevels && block.textList() == nullptr;
    if (heading) headings.emplace_back(block.position(), kFirstHeadingStyle + level - 1);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.charFormat().isImageFormat()) continue;
      const int textStyle = fragment.charFormat().intProperty(kTextStyleProperty);
      std::optional<SemanticRun> run;
      if (heading)
        run = SemanticRun{kFirstHeadingStyle + level - 1, {}};
      else if (!IsDocumentStylePair(read, textStyle))
        // Text in the document's own style keeps it.
        run = SemanticTextStyle(read.TextStyle(textStyle));
      if (run) runs.push_back({fragment.position(), fragment.position() + fragment.length(), *run});
    }
  }
  // Only formats change from here on, so the positions gathered above remain right to the end.
  QTextCursor cursor(&doc.Document());
  for (const auto& [position, style] : headings) {
    cursor.setPosition(position);
    QTextBlockFormat format;
    format.setProperty(kParaStyleProperty, style);
    // Merging sets the style number alone; alignment, indents and the block's other properties
    // stay.
    cursor.mergeBlockFormat(format);
  }
  for (const Change& change : runs) {
    cursor.setPosition(change.from);
    cursor.setPosition(change.to, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    // With -1 the property is left out of the merge, so the run keeps the style number it has.
    if (change.run.style >= 0) format.setProperty(kTextStyleProperty, change.run.style);
    if (!change.run.outer.isEmpty())
      format.setProperty(kOuterTextStylesProperty, QVariant::fromValue(change.run.outer));
    cursor.mergeCharFormat(format);
  }
}

}  // namespace Kestrin
