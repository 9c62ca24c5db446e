// What the editors share over the engine: hidden, panel and cloned editors, style-sheet resets,
// page layout and picture fitting, picture classes, caret queries, iterators and table walkers.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "editor/rich_doc.h"
#include "editor/rich_edit.h"

class QTextTable;
class QTextTableCell;
class QWidget;

namespace Kestrin {

// A hidden editor of 800 by 800 pixels over a copy of the sheet.
std::unique_ptr<RichEdit> CreateHiddenRichViewEdit(const RichStyleSheet& sheet);
// A read-only editor without a caret filling the panel; the panel owns it.
RichEdit* CreateRichViewEditOnPanel(QWidget* panel, const RichStyleSheet& sheet);
// Mode 0 empty, 1 the source's selection, 2 the whole document; always the source's sheet.
std::unique_ptr<RichDoc> CloneRichViewEdit(const RichDoc& source, int mode);
RichStyleSheet CloneRichViewStyle(const RichStyleSheet& sheet);
// The whole source inserted at the target's caret as one edit.
void CopyRichViewDocument(const RichDoc& source, RichDoc& target);

// The first 64 pairs unmarked, every style no paragraph or text uses deleted (the document
// renumbered), then every remaining style marked standard.
void ResetRichViewStandardStyles(RichDoc& doc);

// The page width and margins in millimetres; the page height is left alone.
void SetRichViewPageLayout(RichDoc& doc, double pageWidth, double topMargin, double bottomMargin,
                           double leftMargin, double rightMargin);
// The layout set on the document, in millimetres; none when none was set.
struct RichPageLayout {
  double pageWidth = 0;
  double topMargin = 0;
  double bottomMargin = 0;
  double leftMargin = 0;
  double rightMargin = 0;
};
std::optional<RichPageLayout> GetRichViewPageLayout(const RichDoc& doc);
int SetRichViewPageLayoutAndFormat(RichDoc& doc, double pageWidth, double topMargin,
                                   double bottomMargin, double leftMargin, double rightMargin);
// The page width less its side margins and the document's own margins, in pixels.
int GetPageTextWidth(const RichDoc& doc);
// Pictures of the main text wider than the page text shrunk to it, keeping their proportions;
// pictures in tables stay. The answer is the document's item count.
int FitPicturesToPageWidth(RichDoc& doc);

// Web and mail addresses in text without a tag made links (text style 1), table cells included,
// as one edit; the number made. Nothing changes when none is found.
int ScanRichViewUrls(RichDoc& doc);

void MoveRichViewCaretToStart(RichDoc& doc);
void MoveRichViewCaretToEnd(RichDoc& doc);
void SelectPenultimateItem(RichDoc& doc);

bool IsCaretInTable(const RichDoc& doc);
bool IsCaretAtLinkStart(const RichDoc& doc);
bool IsCaretBeforeLink(const RichDoc& doc);
bool IsCaretAtLinkEnd(const RichDoc& doc);
bool IsCaretAtLineStart(const RichDoc& doc);
bool IsCaretAtParagraphStart(const RichDoc& doc);
// 0 no list, 1 bulleted, 2 numbered.
int GetListKind(const RichDoc& doc);

// Every existing cell row by row (a spanned cell once), with a first-cell flag, until the
// callback answers false.
using CellVisit = std::function<bool(const QTextTableCell& cell, bool first)>;
void ForEachCell(QTextTable* table, const CellVisit& visit);
// The same for the selected cells, the one being edited counted as selected.
void ForEachSelectedCell(const RichDoc& doc, QTextTable* table, const CellVisit& visit);

// Walks items: tables are visited as items and then entered, every cell whole.
class RichViewItemsIterator {
 public:
  explicit RichViewItemsIterator(RichDoc& doc) : doc_(doc) {}
  virtual ~RichViewItemsIterator() = default;
  virtual void Run();

 protected:
  // False ends the walk.
  virtual bool Visit(const RichItem& item) = 0;
  virtual bool Begin() { return true; }
  virtual void End() {}
  // The items given, tables entered; false when a visit ended the walk.
  bool VisitAll(const std::vector<RichItem>& items);

  RichDoc& doc_;
};

// The selected items: a selection from the end of one item to the start of another counts
// neither; a cell selection visits the selected cells whole.
class RichViewSelectedItemsIterator : public RichViewItemsIterator {
 public:
  using RichViewItemsIterator::RichViewItemsIterator;
  void Run() override;
};

// The readers give every paragraph and run the style of its look. The note conversion knows
// headings, strong and emphasised text by the standard style numbers, so those take them:
// paragraphs of outline levels 1 to 6 (outside lists) become Heading 1 to 6 with all their
// text, bold and italic runs Strong and Emphasis (not the text of the document's own named
// styles).
void ApplySemanticStyles(RichDoc& doc);

}  // namespace Kestrin
