// Table operations of the engine's documents at the caret: the table holding the caret (the
// innermost one), its selected cells with the edited cell counted as selected, and the changes
// the editors make to it, each one edit.
#pragma once

#include <QColor>

#include "editor/rich_doc.h"

class QTextTable;

namespace Kestrin {

struct RichTableContext {
  QTextTable* table = nullptr;
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
};
// False off a table.
bool GetRichTableContext(const RichDoc& doc, RichTableContext& context);

// Table defaults: border and cell border 1, padding 2, no spacing, grey borders; full width is
// 100 per cent of the text width, the toggle's fixed cell width 200.
inline constexpr int kRichTableToggleCellWidth = 200;

bool CanMergeRichCells(const RichDoc& doc);
void SelectRichTable(RichDoc& doc);
void SelectRichTableColumns(RichDoc& doc);
void SelectRichTableRows(RichDoc& doc);
// 1 top, 2 middle, 3 bottom: whether every selected cell has it; without cells, value 1.
bool IsRichCellVerticalAlignment(const RichDoc& doc, int value);
bool IsRichTableAutoFit(const RichDoc& doc);
// fullWidth: 100 per cent; else each column cellWidth wide (0: automatic) and the table
// automatic. The caret goes into the first cell.
QTextTable* InsertRichTable(RichDoc& doc, int rows, int columns, bool fullWidth, int cellWidth);
void InsertRichTableColumns(RichDoc& doc, bool right);
void InsertRichTableRows(RichDoc& doc, bool below);
// An invalid colour removes the background.
void SetRichCellsColor(RichDoc& doc, const QColor& color);
// Any value but 2 and 3 sets top.
void SetRichCellsVerticalAlignment(RichDoc& doc, int value);
void DeleteRichTable(RichDoc& doc);
// With every column (row) selected, the whole table goes.
void DeleteRichTableColumns(RichDoc& doc);
void DeleteRichTableRows(RichDoc& doc);
void ToggleRichTableAutoFit(RichDoc& doc);
void MergeRichCells(RichDoc& doc);
// The rows and columns the cell at the caret spans; false outside a table.
bool GetRichCellSpans(const RichDoc& doc, int& rows, int& columns);
// The merged cell at the caret split into that many rows and columns of cells (0, or more than
// it spans: as many as it spans); false when it spans one cell.
bool SplitRichCell(RichDoc& doc, int rows = 0, int columns = 0);

}  // namespace Kestrin
