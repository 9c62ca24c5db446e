/*
 * Reads and changes the text and paragraph formatting of the selection, or of the caret when
 * nothing is selected. A query fills the record from the first selected item and lets the others
 * unmark what differs, so the marks left at the end stand for shared values. A paragraph change
 * goes the other way: it works out the look wanted, finds or adds a style with that look in the
 * sheet, and merges that style into the blocks. Named styles are pairs, a text style and a
 * paragraph style under one index. Indent commands act on the list level inside a list and on
 * paragraph indents elsewhere.
 */
#include "editor/rich_doc_formatting.h"

#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <functional>

#include "editor/rich_formatting.h"
#include "editor/rich_utils.h"

namespace Kestrin {
namespace {

// A format without the property yields 0 from intProperty, so unstyled text counts as style 0; the
// same holds for paragraphs below.
int CurrentTextStyle(const RichDoc& doc) {
  return doc.Caret().charFormat().intProperty(kTextStyleProperty);
}
int CurrentParaStyle(const RichDoc& doc) {
  return doc.Caret().blockFormat().intProperty(kParaStyleProperty);
}

// Record alignment codes: 1 left, 2 center, 3 right, 4 justify.
int AlignmentCode(Qt::Alignment alignment) {
  // Tested as flags, since a Qt alignment may hold a vertical part too. Without a horizontal flag
  // the result is 1, left.
  if (alignment & Qt::AlignHCenter) return 2;
  if (alignment & Qt::AlignRight) return 3;
  if (alignment & Qt::AlignJustify) return 4;
  return 1;
}
Qt::Alignment AlignmentOf(int code) {
  switch (code) {
    case 2:
      return Qt::AlignHCenter;
    case 3:
      return Qt::AlignRight;
    case 4:
      return Qt::AlignJustify;
    default:
      return Qt::AlignLeft;
  }
}

// Sets values from the style without marking anything that was not marked before.
void FillFont(const RichTextStyle& s, FontFormatting& f) {
  // The values go into a copy, because setting them on the record directly could mark properties
  // that the caller did not ask for.
  FontFormatting filled = f;
  // An invalid color means no background. NarrowFont maps it the same way, so two styles without a
  // background agree.
  filled.SetBackgroundColor(s.backgroundColor.isValid() ? Color::FromQColor(s.backgroundColor)
                                                        : Color(Color::kNone));
  filled.SetColor(Color::FromQColor(s.color));
  filled.SetName(s.fontName);
  filled.SetSize(s.sizeDoubled / 2);
  filled.SetStyle(FontStyle::Bold, s.bold);
  filled.SetStyle(FontStyle::Italic, s.italic);
  filled.SetStyle(FontStyle::Underline, s.underline);
  filled.SetStyle(FontStyle::Strikeout, s.strikeOut);
  // One signed shift gives both flags: below 0 subscript, above 0 superscript, and 0 neither.
  filled.SetStyle(FontStyle::Subscript, s.verticalShift < 0);
  filled.SetStyle(FontStyle::Superscript, s.verticalShift > 0);
  f.CopyRequestedFrom(filled);
}

// Unmarks what differs between the record's values and the style's.
bool NarrowFont(const RichTextStyle& s, FontFormatting& f) {
  // Marks are only taken away here, and the values stay those of the first item. With bold and
  // size asked for, a bold 12 followed by a bold 10 loses the size and keeps bold; a third run
  // that is not bold leaves nothing marked, and the result is false.
  auto drop = [&f](FontProperty p, bool differs) {
    if (f.HasProperty(p) && differs) f.RemoveProperty(p);
  };
  const Color back =
      s.backgroundColor.isValid() ? Color::FromQColor(s.backgroundColor) : Color(Color::kNone);
  drop(FontProperty::BackgroundColor, f.GetBackgroundColor() != back);
  drop(FontProperty::Bold, f.HasStyle(FontStyle::Bold) != s.bold);
  drop(FontProperty::Color, f.GetColor() != Color::FromQColor(s.color));
  drop(FontProperty::Name, f.GetName() != s.fontName);
  drop(FontProperty::Italic, f.HasStyle(FontStyle::Italic) != s.italic);
  // Halved exactly as in FillFont; a different rounding would make a style differ from its own
  // size.
  drop(FontProperty::Size, f.GetSize() != s.sizeDoubled / 2);
  drop(FontProperty::Strikeout, f.HasStyle(FontStyle::Strikeout) != s.strikeOut);
  drop(FontProperty::Subscript, f.HasStyle(FontStyle::Subscript) != (s.verticalShift < 0));
  drop(FontProperty::Superscript, f.HasStyle(FontStyle::Superscript) != (s.verticalShift > 0));
  drop(FontProperty::Underline, f.HasStyle(FontStyle::Underline) != s.underline);
  return f.HasAnyProperty();
}

// Gives NarrowParagraph the values to compare the remaining paragraphs with. The indent deltas are
// not filled, as a style has no such value.
void FillParagraph(const RichParaStyle& s, ParagraphFormatting& f) {
  // Values only: a property the caller did not ask for stays unmarked.
  const ParagraphFormatting marks = f;
  auto fill = [&](ParagraphProperty p, auto set) {
    if (marks.HasProperty(p)) set();
  };
  fill(ParagraphProperty::Alignment, [&] { f.SetAlignment(AlignmentCode(s.alignment)); });
  fill(ParagraphProperty::FirstIndent, [&] { f.SetFirstIndent(s.firstIndent); });
  fill(ParagraphProperty::LeftIndent, [&] { f.SetLeftIndent(s.leftIndent); });
  fill(ParagraphProperty::RightIndent, [&] { f.SetRightIndent(s.rightIndent); });
  fill(ParagraphProperty::LineSpacing, [&] { f.SetLineSpacing(s.lineSpacing); });
  fill(ParagraphProperty::SpacingBefore, [&] { f.SetSpacingBefore(s.spaceBefore); });
  fill(ParagraphProperty::SpacingAfter, [&] { f.SetSpacingAfter(s.spaceAfter); });
}

bool NarrowParagraph(const RichParaStyle& s, ParagraphFormatting& f) {
  auto drop = [&f](ParagraphProperty p, bool differs) {
    if (f.HasProperty(p) && differs) f.RemoveProperty(p);
  };
  // The record holds the code, not the Qt flags, so the style's alignment is converted before the
  // comparison.
  drop(ParagraphProperty::Alignment, f.GetAlignment() != AlignmentCode(s.alignment));
  drop(ParagraphProperty::LeftIndent, f.GetLeftIndent() != s.leftIndent);
  drop(ParagraphProperty::RightIndent, f.GetRightIndent() != s.rightIndent);
  drop(ParagraphProperty::FirstIndent, f.GetFirstIndent() != s.firstIndent);
  drop(ParagraphProperty::LineSpacing, f.GetLineSpacing() != s.lineSpacing);
  drop(ParagraphProperty::SpacingBefore, f.GetSpacingBefore() != s.spaceBefore);
  drop(ParagraphProperty::SpacingAfter, f.GetSpacingAfter() != s.spaceAfter);
  return f.HasAnyProperty();
}

// The pair name of a text style and a paragraph style.
QString PairName(const RichStyleSheet& sheet, int text, int para) {
  // Styles added for a look alone are not standard and so give no name.
  if (!sheet.TextStyle(text).standard) return QString();
  // A paragraph-level name needs both halves of the pair: if text style 3 is such a style, it has
  // a name in a paragraph of style 3 but none in one of style 0. Other text styles keep their name
  // in any paragraph.
  if (sheet.IsParagraphLevelStyle(text) && para != text) return QString();
  return sheet.TextStyle(text).name;
}

// Visits the selected items (none without a selection).
class SelectedItems final : public RichViewSelectedItemsIterator {
 public:
  // The base class takes a document it may change, hence the cast; the visitors in this file only
  // read it.
  SelectedItems(const RichDoc& doc, std::function<bool(const RichItem&)> visit)
      : RichViewSelectedItemsIterator(const_cast<RichDoc&>(doc)), visit_(std::move(visit)) {}
  bool selection = false;

 protected:
  // Without a selection no item is visited. The callers notice this by a flag of their own and use
  // the styles at the caret instead.
  bool Begin() override {
    selection = doc_.Caret().hasSelection();
    return selection;
  }
  bool Visit(const RichItem& item) override { return visit_(item); }

 private:
  std::function<bool(const RichItem&)> visit_;
};

// The blocks of the selection (table cells of a cell selection included), or the caret's.
std::vector<QTextBlock> SelectedBlocks(const RichDoc& doc) {
  std::vector<QTextBlock> blocks;
  const QTextCursor& caret = doc.Caret();
  const QTextDocument& document = doc.Document();
  // The block that holds the selection's end is included, even if the end is at its first
  // position. Without a selection start and end are equal, which leaves just the caret's block.
  QTextBlock last = document.findBlock(caret.selectionEnd());
  for (QTextBlock block = document.findBlock(caret.selectionStart()); block.isValid();
       block = block.next()) {
    // Stored before the test for the last block, so that this one is in the result too.
    blocks.push_back(block);
    if (block == last) break;
  }
  return blocks;
}

void SetParaStyle(QTextCursor& at, const RichDoc& doc, int style) {
  // Merged, so that the block keeps its list, page break and line.
  at.mergeBlockFormat(doc.BlockFormat(style, true));
}

// Whether some selected paragraph has a left or first indent above 0.
bool HasPositiveIndent(const RichDoc& doc) {
  // The marks ask for these two values; GetRichParagraphFormatting leaves unmarked ones alone.
  ParagraphFormatting f;
  f.AddProperty(ParagraphProperty::LeftIndent);
  f.AddProperty(ParagraphProperty::FirstIndent);
  GetRichParagraphFormatting(doc, f);
  return (f.HasProperty(ParagraphProperty::LeftIndent) && f.GetLeftIndent() > 0) ||
         (f.HasProperty(ParagraphProperty::FirstIndent) && f.GetFirstIndent() > 0);
}

bool InList(const RichDoc& doc) { return doc.ListStyleAtCaret() >= 0; }

// The selection's paragraphs moved to a list of their own at the level.
void SetListLevel(RichDoc& doc, int level) {
  QTextList* list = doc.Caret().currentList();
  if (list == nullptr) return;
  // A copy of the list's format: the bullet or number style carries over, and the items outside
  // the selection stay at their level in the old list.
  QTextListFormat format = list->format();
  // Qt counts list indents from 1 and levels start at 0, so level 2 has indent 3.
  format.setIndent(level + 1);
  doc.BeginEdit(RichUndoKind::Format);
  doc.Caret().createList(format);
  doc.EndEdit();
}

bool ApplyIndentDelta(RichDoc& doc, bool first, int delta) {
  // A delta, not a value, lets paragraphs with different indents keep their distance: 20 and 40
  // moved by 10 become 30 and 50.
  ParagraphFormatting f;
  if (first)
    f.ChangeFirstIndent(delta);
  else
    f.ChangeLeftIndent(delta);
  ApplyRichParagraphFormatting(doc, f);
  return true;
}

}  // namespace

RichCaretItem CurrentRichItem(const RichDoc& doc, bool atSelectionStart) {
  RichCaretItem at;
  // Inside a table the items are gathered from the caret, not from the whole document, so an index
  // is valid only together with the items returned beside it.
  at.items = doc.TableAtCaret() ? RichDoc::ItemsIn(doc.Caret(), QTextCursor()) : doc.Items();
  const int position = atSelectionStart ? doc.Caret().selectionStart() : doc.Caret().position();
  for (int i = 0; i < int(at.items.size()); ++i) {
    const RichItem& item = at.items[size_t(i)];
    // Both ends count as inside and the first match wins, so a caret between two items belongs to
    // the earlier one: with text at 0 to 5 and a picture at 5 to 6, position 5 is the end of the
    // text.
    if (position < item.start || position > item.end) continue;
    // A table matches only right before it; a position after its start is left to the items that
    // follow.
    if (item.kind == RichItemKind::Table && position > item.start) continue;
    at.index = i;
    // Text offsets start at 1: in an item that starts at 10, position 10 gives 1 and position 13
    // gives 4. Other items have just 0 for before and 1 for after.
    at.offset = item.kind == RichItemKind::Text ? position - item.start + 1
                                                : (position == item.start ? 0 : 1);
    break;
  }
  return at;
}

void SelectRichItem(RichDoc& doc, const RichCaretItem& at, int index) {
  // An index outside the items leaves the selection as it was. The positions used below are those
  // of the time the items were gathered, so the text must not have changed since.
  if (index < 0 || index >= int(at.items.size())) return;
  const RichItem& item = at.items[size_t(index)];
  doc.Caret().setPosition(item.start);
  doc.Caret().setPosition(item.end, QTextCursor::KeepAnchor);
}

int FindOrAddParaStyle(RichStyleSheet& sheet, int styleNo, const ParagraphFormatting& f) {
  // A copy, since other paragraphs may use the same style; it also stays valid when push_back
  // below moves the vector's elements.
  RichParaStyle style = sheet.ParaStyle(styleNo);
  // Properties that are not marked keep the value of the starting style, and a marked absolute
  // indent wins over a delta. Deltas stop at 0: an indent of 10 changed by -24 becomes 0.
  if (f.HasProperty(ParagraphProperty::Alignment)) style.alignment = AlignmentOf(f.GetAlignment());
  if (f.HasProperty(ParagraphProperty::FirstIndent))
    style.firstIndent = f.GetFirstIndent();
  else if (f.HasProperty(ParagraphProperty::FirstIndentDelta))
    style.firstIndent = std::max(0, style.firstIndent + f.GetFirstIndentDelta());
  if (f.HasProperty(ParagraphProperty::LeftIndent))
    style.leftIndent = f.GetLeftIndent();
  else if (f.HasProperty(ParagraphProperty::LeftIndentDelta))
    style.leftIndent = std::max(0, style.leftIndent + f.GetLeftIndentDelta());
  if (f.HasProperty(ParagraphProperty::RightIndent)) style.rightIndent = f.GetRightIndent();
  if (f.HasProperty(ParagraphProperty::LineSpacing)) style.lineSpacing = f.GetLineSpacing();
  if (f.HasProperty(ParagraphProperty::SpacingBefore)) style.spaceBefore = f.GetSpacingBefore();
  if (f.HasProperty(ParagraphProperty::SpacingAfter)) style.spaceAfter = f.GetSpacingAfter();
  // The lowest index with the look is taken, so a standard style near the front comes before an
  // added one.
  for (size_t i = 0; i < sheet.paraStyles.size(); ++i) {
    if (!sheet.paraStyles[i].SameLook(style)) continue;
    if (i < sheet.textStyles.size() && sheet.textStyles[i].name.startsWith(QLatin1Char('*')))
      continue;
    return int(i);
  }
  style.standard = false;
  style.name.clear();
  sheet.paraStyles.push_back(style);
  return int(sheet.paraStyles.size()) - 1;
}

QString GetRichStyleName(const RichDoc& doc) {
  const RichStyleSheet& sheet = doc.Styles();
  QString name;
  bool unique = true;
  bool visited = false;
  SelectedItems items(doc, [&](const RichItem& item) {
    if (item.kind != RichItemKind::Text) return true;
    visited = true;
    const QString pair = PairName(sheet, item.textStyle, item.paraStyle);
    if (name.isEmpty()) {
      name = pair;
    } else if (pair != name) {
      unique = false;
      return false;
    }
    return true;
  });
  items.Run();
  // Reached with no selection, or with one that holds no text, such as a single picture.
  if (!visited) name = PairName(sheet, CurrentTextStyle(doc), CurrentParaStyle(doc));
  return unique ? name : QString();
}

void ApplyRichStyle(RichDoc& doc, const QString& name) {
  const RichStyleSheet& sheet = doc.Styles();
  const int index = sheet.FindTextStyleByName(name);
  // An unknown name changes nothing and opens no edit.
  if (index < 0) return;
  const bool paragraphLevel = sheet.IsParagraphLevelStyle(index);
  QTextCursor& caret = doc.Caret();
  doc.BeginEdit(RichUndoKind::Format);
  if (caret.hasSelection()) {
    ApplyTextStyleToSelection(doc, [index](int) { return index; });
    // The paragraphs get the same index as their text; PairName reports a paragraph-level name
    // only when the two agree.
    if (paragraphLevel)
      for (const QTextBlock& block : SelectedBlocks(doc)) {
        QTextCursor at(block);
        SetParaStyle(at, doc, index);
      }
  } else if (paragraphLevel) {
    // Selecting the item moves the caret, so both ends are kept here and put back afterwards.
    const int anchor = caret.anchor();
    const int position = caret.position();
    const RichCaretItem at = CurrentRichItem(doc, true);
    if (at.Item() != nullptr && at.Item()->kind == RichItemKind::Text) {
      SelectRichItem(doc, at, at.index);
      ApplyTextStyleToSelection(doc, [index](int) { return index; });
    }
    // A cursor of its own, so that the caret does not take part in the block change.
    QTextCursor block(caret.block());
    SetParaStyle(block, doc, index);
    caret.setPosition(anchor);
    caret.setPosition(position, QTextCursor::KeepAnchor);
    // Comes after the caret is back in place, because moving a Qt cursor discards the format set
    // for the next typed text. The link target is passed on, so typing inside a link stays in it.
    caret.setCharFormat(doc.CharFormat(index, caret.charFormat().anchorHref()));
  } else {
    // Without a selection this sets only the format of text typed next; existing text keeps its
    // style.
    caret.setCharFormat(doc.CharFormat(index));
  }
  doc.EndEdit();
}

void GetRichFontFormatting(const RichDoc& doc, FontFormatting& f) {
  const RichStyleSheet& sheet = doc.Styles();
  bool first = true;
  SelectedItems items(doc, [&](const RichItem& item) {
    // Pictures and tables have no font to compare, so they neither fill the record nor unmark
    // anything.
    if (item.kind != RichItemKind::Text) return true;
    if (first) {
      FillFont(sheet.TextStyle(item.textStyle), f);
      first = false;
      return true;
    }
    return NarrowFont(sheet.TextStyle(item.textStyle), f);
  });
  items.Run();
  if (first) FillFont(sheet.TextStyle(CurrentTextStyle(doc)), f);
}

void GetRichParagraphFormatting(const RichDoc& doc, ParagraphFormatting& f) {
  const RichStyleSheet& sheet = doc.Styles();
  bool first = true;
  SelectedItems items(doc, [&](const RichItem& item) {
    // Only tables are passed over: a picture stands in a paragraph, so its paragraph style counts,
    // unlike in the font query.
    if (item.kind == RichItemKind::Table) return true;
    if (first) {
      FillParagraph(sheet.ParaStyle(item.paraStyle), f);
      first = false;
      return true;
    }
    return NarrowParagraph(sheet.ParaStyle(item.paraStyle), f);
  });
  items.Run();
  if (first) FillParagraph(sheet.ParaStyle(CurrentParaStyle(doc)), f);
}

void ApplyRichParagraphFormatting(RichDoc& doc, const ParagraphFormatting& f) {
  // Avoids an edit that would change nothing.
  if (!f.HasAnyProperty()) return;
  doc.BeginEdit(RichUndoKind::Format);
  for (const QTextBlock& block : SelectedBlocks(doc)) {
    QTextCursor at(block);
    // Looked up per block from the block's own style, so paragraphs that differ in other
    // properties go on differing in them.
    const int style =
        FindOrAddParaStyle(doc.Styles(), block.blockFormat().intProperty(kParaStyleProperty), f);
    SetParaStyle(at, doc, style);
  }
  doc.EndEdit();
}

bool IncreaseRichIndent(RichDoc& doc, int step) {
  if (InList(doc)) {
    int level = 0;
    doc.ListStyleAtCaret(&level);
    // False tells the caller that nothing changed. The step plays no part in a list, where one
    // call is one level.
    if (level >= kRichMaxListLevel) return false;
    SetListLevel(doc, level + 1);
    return true;
  }
  return ApplyIndentDelta(doc, false, step);
}

bool DecreaseRichIndent(RichDoc& doc, int step) {
  if (InList(doc)) {
    int level = 0;
    doc.ListStyleAtCaret(&level);
    // At the outermost level the next step out is to leave the list altogether.
    if (level <= 0)
      doc.RemoveList();
    else
      SetListLevel(doc, level - 1);
    return true;
  }
  // Checked first, so that a call with no indent to take away opens no edit and returns false.
  if (!HasPositiveIndent(doc)) return false;
  return ApplyIndentDelta(doc, false, -step);
}

bool IncreaseRichFirstIndent(RichDoc& doc, int step) {
  // The first line is indented alone only for a bare caret at the start of a paragraph outside a
  // list; otherwise the command acts on the list level or the left indent.
  if (InList(doc) || doc.Caret().hasSelection() || !IsCaretAtParagraphStart(doc))
    return IncreaseRichIndent(doc, step);
  return ApplyIndentDelta(doc, true, step);
}

bool DecreaseRichFirstIndent(RichDoc& doc, int step) {
  // The same condition as for the increase, so that the two commands undo each other's kind of
  // indent.
  if (InList(doc) || doc.Caret().hasSelection() || !IsCaretAtParagraphStart(doc))
    return DecreaseRichIndent(doc, step);
  if (!HasPositiveIndent(doc)) return false;
  return ApplyIndentDelta(doc, true, -step);
}

}  // namespace Kestrin
