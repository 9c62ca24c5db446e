/*
 * Reads and changes the table around the caret. GetRichTableContext turns the selected cells, or
 * the caret's cell when no cells are selected, into a rectangle of grid positions, and the
 * operations on cells, rows and columns work on that rectangle. Changes run between BeginEdit and
 * EndEdit so that each can be undone as one step. Inserting, removing and merging shift the
 * document positions, so these operations set the caret again from row and column numbers once the
 * edit is closed.
 */
#include "editor/rich_doc_tables.h"

#include <QTextTable>
#include <algorithm>

#include "editor/rich_utils.h"

namespace Kestrin {
namespace {

// Every selected (or edited) cell of the context, a spanned cell once.
template <class Visit>
void ForContextCells(const RichTableContext& c, Visit visit) {
  for (int r = c.top; r < c.top + c.rows; ++r)
    for (int col = c.left; col < c.left + c.columns; ++col) {
      QTextTableCell cell = c.table->cellAt(r, col);
      // cellAt returns the same spanning cell for each grid position it covers, but its row and
      // column are those of its top left corner. A cell of 2 by 2 is therefore met four times and
      // visited once, and a span that begins outside the rectangle is left out.
      if (!cell.isValid() || cell.row() != r || cell.column() != col) continue;
      visit(cell);
    }
}

// A selection that runs from one cell into another is taken by Qt as the rectangle between them.
// When both corners are the same cell, only its text is selected, and GetRichTableContext then
// falls back to the caret's cell.
void SelectCells(RichDoc& doc, QTextTable* table, int top, int left, int bottom, int right) {
  QTextCursor& caret = doc.Caret();
  caret.setPosition(table->cellAt(top, left).firstPosition());
  caret.setPosition(table->cellAt(bottom, right).lastPosition(), QTextCursor::KeepAnchor);
}

int AlignmentValue(QTextCharFormat::VerticalAlignment alignment) {
  switch (alignment) {
    case QTextCharFormat::AlignMiddle:
      return 2;
    case QTextCharFormat::AlignBottom:
      return 3;
    // Normal, baseline and the remaining alignments count as top.
    default:
      return 1;
  }
}

void SetColumnWidths(QTextTable* table, QTextLength width) {
  // format() returns a copy, so the change takes effect only with setFormat. The vector holds one
  // constraint for each column.
  QTextTableFormat format = table->format();
  format.setColumnWidthConstraints(QVector<QTextLength>(table->columns(), width));
  table->setFormat(format);
}

}  // namespace

bool GetRichTableContext(const RichDoc& doc, RichTableContext& context) {
  QTextTable* table = doc.TableAtCaret();
  if (table == nullptr) return false;
  int top = 0, rows = 0, left = 0, columns = 0;
  doc.Caret().selectedTableCells(&top, &rows, &left, &columns);
  // Without a selection across cells Qt reports no positive counts. The caret's cell then stands
  // in with its full span, so a cell merged over 2 rows and 3 columns gives a context of 2 by 3.
  if (rows <= 0 || columns <= 0) {
    const QTextTableCell cell = table->cellAt(doc.Caret().position());
    if (!cell.isValid()) return false;
    top = cell.row();
    left = cell.column();
    rows = cell.rowSpan();
    columns = cell.columnSpan();
  }
  context = {table, top, left, rows, columns};
  return true;
}

bool CanMergeRichCells(const RichDoc& doc) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return false;
  // A single cell, spanned or not, has nothing to merge with.
  const QTextTableCell cell = c.table->cellAt(c.top, c.left);
  // The product alone is not enough: one cell spanning two columns gives 1 * 2 = 2, yet its spans
  // equal the context and there is nothing to merge. Two single cells give the same product with a
  // column span of 1, and can be merged.
  return c.rows * c.columns > 1 && !(cell.rowSpan() == c.rows && cell.columnSpan() == c.columns);
}

void SelectRichTable(RichDoc& doc) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  SelectCells(doc, c.table, 0, 0, c.table->rows() - 1, c.table->columns() - 1);
}

void SelectRichTableColumns(RichDoc& doc) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  // Keeps the context's columns and stretches them over all rows: with the caret in column 1 of a
  // table of 4 rows, the corners are (0, 1) and (3, 1).
  SelectCells(doc, c.table, 0, c.left, c.table->rows() - 1, c.left + c.columns - 1);
}

void SelectRichTableRows(RichDoc& doc) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  SelectCells(doc, c.table, c.top, 0, c.top + c.rows - 1, c.table->columns() - 1);
}

bool IsRichCellVerticalAlignment(const RichDoc& doc, int value) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return value == 1;
  // 0 marks that no cell has been seen yet, which cannot clash with the values 1 to 3 of
  // AlignmentValue.
  int found = 0;
  bool same = true;
  ForContextCells(c, [&](const QTextTableCell& cell) {
    const int alignment = AlignmentValue(cell.format().verticalAlignment());
    if (found == 0)
      found = alignment;
    else if (found != alignment)
      same = false;
  });
  if (found == 0) return value == 1;
  return same && found == value;
}

bool IsRichTableAutoFit(const RichDoc& doc) {
  QTextTable* table = doc.TableAtCaret();
  if (table == nullptr) return false;
  const QTextLength width = table->format().width();
  // The type is checked as well, since a fixed length of 100 has the same raw value.
  return width.type() == QTextLength::PercentageLength && qFuzzyCompare(width.rawValue(), 100.0);
}

QTextTable* InsertRichTable(RichDoc& doc, int rows, int columns, bool fullWidth, int cellWidth) {
  doc.BeginEdit(RichUndoKind::InsertItem);
  QTextTable* table = doc.InsertTable(rows, columns);
  if (table != nullptr) {
    QTextTableFormat format = table->format();
    format.setBorderBrush(QColor(Qt::gray));
    format.setCellPadding(2);
    // InsertTable already makes the table 100 per cent wide, so only the other case has to change
    // the widths.
    if (!fullWidth) {
      format.setWidth(QTextLength());
      format.setColumnWidthConstraints(QVector<QTextLength>(
          columns,
          cellWidth > 0 ? QTextLength(QTextLength::FixedLength, cellWidth) : QTextLength()));
    }
    table->setFormat(format);
    doc.Caret() = table->cellAt(0, 0).firstCursorPosition();
  }
  // Runs for a null table too, or the edit block opened above would stay open.
  doc.EndEdit();
  return table;
}

namespace {

// The caret's cell and its place in it, put back after rows or columns went in before it.
struct CellPlace {
  int row = 0;
  int column = 0;
  // Counted from the cell's first position, so it stays valid when the cell moves in the document.
  int offset = 0;
};
CellPlace PlaceOf(const RichDoc& doc, QTextTable* table) {
  const QTextTableCell cell = table->cellAt(doc.Caret().position());
  return {cell.row(), cell.column(), doc.Caret().position() - cell.firstPosition()};
}
void Restore(RichDoc& doc, QTextTable* table, const CellPlace& place) {
  const QTextTableCell cell = table->cellAt(place.row, place.column);
  // A place outside the table leaves the caret where it is.
  if (!cell.isValid()) return;
  doc.Caret() = cell.firstCursorPosition();
  // The limit keeps the caret inside the cell should the offset reach beyond its text.
  doc.Caret().setPosition(std::min(cell.firstPosition() + place.offset, cell.lastPosition()));
}

}  // namespace

void InsertRichTableColumns(RichDoc& doc, bool right) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  // Taken before the insertion, while the caret still matches the old row and column numbers.
  CellPlace place = PlaceOf(doc, c.table);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  // As many columns go in as the context holds. With left 1 and columns 2, the new ones start at 3
  // on the right or at 1 on the left; in the second case a caret in column 1 belongs in column 3
  // afterwards.
  c.table->insertColumns(right ? c.left + c.columns : c.left, c.columns);
  doc.EndEdit();
  if (!right) place.column += c.columns;
  Restore(doc, c.table, place);
}

void InsertRichTableRows(RichDoc& doc, bool below) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  CellPlace place = PlaceOf(doc, c.table);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  c.table->insertRows(below ? c.top + c.rows : c.top, c.rows);
  doc.EndEdit();
  // Only rows put in above push the caret's cell down: inserting one above row 2 makes it row 3.
  if (!below) place.row += c.rows;
  Restore(doc, c.table, place);
}

void SetRichCellsColor(RichDoc& doc, const QColor& color) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  doc.BeginEdit(RichUndoKind::ModifyItem);
  ForContextCells(c, [&](QTextTableCell& cell) {
    // The cell's own format is changed and set back, so its other properties survive.
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    if (color.isValid())
      format.setBackground(color);
    else
      format.clearBackground();
    cell.setFormat(format);
  });
  doc.EndEdit();
}

void SetRichCellsVerticalAlignment(RichDoc& doc, int value) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  // The reverse of AlignmentValue; the two must agree, or the alignment set here would not be
  // reported by IsRichCellVerticalAlignment.
  const auto alignment = value == 2   ? QTextCharFormat::AlignMiddle
                         : value == 3 ? QTextCharFormat::AlignBottom
                                      : QTextCharFormat::AlignTop;
  doc.BeginEdit(RichUndoKind::ModifyItem);
  ForContextCells(c, [&](QTextTableCell& cell) {
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setVerticalAlignment(alignment);
    cell.setFormat(format);
  });
  doc.EndEdit();
}

void DeleteRichTable(RichDoc& doc) {
  QTextTable* table = doc.TableAtCaret();
  if (table == nullptr) return;
  QTextCursor& caret = doc.Caret();
  // A table's first and last positions lie inside its frame. One step further out on both sides
  // takes in the frame's boundary marks, so the table itself is removed and not just the text of
  // its cells.
  caret.setPosition(table->firstPosition() - 1);
  caret.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
  doc.BeginEdit(RichUndoKind::Delete);
  caret.removeSelectedText();
  doc.EndEdit();
}

void DeleteRichTableColumns(RichDoc& doc) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  // Decided before BeginEdit, because DeleteRichTable opens its own edit, and because no cell
  // would be left for the caret below.
  if (c.columns >= c.table->columns()) return DeleteRichTable(doc);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  c.table->removeColumns(c.left, c.columns);
  doc.EndEdit();
  // The limit matters when the last columns go: removing columns 2 and 3 of 4 leaves two, and the
  // caret moves to column 1.
  doc.Caret() =
      c.table->cellAt(c.top, std::min(c.left, c.table->columns() - 1)).firstCursorPosition();
}

void DeleteRichTableRows(RichDoc& doc) {
  RichTableContext c;
  if (!GetRichTableContext(doc, c)) return;
  if (c.rows >= c.table->rows()) return DeleteRichTable(doc);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  c.table->removeRows(c.top, c.rows);
  doc.EndEdit();
  // The same limit for rows: removing rows 3 and 4 of 5 leaves three, so the caret goes to row 2.
  doc.Caret() = c.table->cellAt(std::min(c.top, c.table->rows() - 1), c.left).firstCursorPosition();
}

void ToggleRichTableAutoFit(RichDoc& doc) {
  QTextTable* table = doc.TableAtCaret();
  if (table == nullptr) return;
  const bool autoFit = IsRichTableAutoFit(doc);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  if (autoFit) {
    SetColumnWidths(table, QTextLength(QTextLength::FixedLength, kRichTableToggleCellWidth));
    // The format is fetched again after SetColumnWidths; a copy taken earlier would put the old
    // column widths back.
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength());
    table->setFormat(format);
  } else {
    SetColumnWidths(table, QTextLength());
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table->setFormat(format);
  }
  doc.EndEdit();
}

void MergeRichCells(RichDoc& doc) {
  if (!CanMergeRichCells(doc)) return;
  RichTableContext c;
  // Cannot fail here, since CanMergeRichCells has just obtained the same context.
  GetRichTableContext(doc, c);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  c.table->mergeCells(c.top, c.left, c.rows, c.columns);
  doc.EndEdit();
  doc.Caret() = c.table->cellAt(c.top, c.left).firstCursorPosition();
}

bool GetRichCellSpans(const RichDoc& doc, int& rows, int& columns) {
  QTextTable* table = doc.TableAtCaret();
  const QTextTableCell cell =
      table != nullptr ? table->cellAt(doc.Caret().position()) : QTextTableCell();
  // The default cell made for a missing table is invalid too, so one check covers both cases.
  if (!cell.isValid()) return false;
  rows = cell.rowSpan();
  columns = cell.columnSpan();
  return true;
}

bool SplitRichCell(RichDoc& doc, int rows, int columns) {
  QTextTable* table = doc.TableAtCaret();
  if (table == nullptr) return false;
  const QTextTableCell cell = table->cellAt(doc.Caret().position());
  if (!cell.isValid() || (cell.rowSpan() == 1 && cell.columnSpan() == 1)) return false;
  rows = rows < 1 || rows > cell.rowSpan() ? cell.rowSpan() : rows;
  columns = columns < 1 || columns > cell.columnSpan() ? cell.columnSpan() : columns;
  // The place and spans are copied because splitCell changes the spans that the loops below still
  // need.
  const int top = cell.row();
  const int left = cell.column();
  const int rowSpan = cell.rowSpan();
  const int columnSpan = cell.columnSpan();
  doc.BeginEdit(RichUndoKind::ModifyItem);
  // The table splits a cell only into single cells: the parts are merged back from them, their
  // spans as even as the counts allow.
  table->splitCell(top, left, 1, 1);
  for (int i = 0; i < rows; ++i) {
    // Each part ends where the next begins, so there are no gaps or overlaps. A span of 5 rows in
    // 2 parts gives the boundaries 0, 2 and 5, that is heights 2 and 3. As there are no more parts
    // than spanned rows, each has a height of at least 1.
    const int from = top + i * rowSpan / rows;
    const int height = top + (i + 1) * rowSpan / rows - from;
    for (int j = 0; j < columns; ++j) {
      const int start = left + j * columnSpan / columns;
      const int width = left + (j + 1) * columnSpan / columns - start;
      // A part of one cell is already as the split left it; with as many parts as the cell spans,
      // no merge happens at all.
      if (height > 1 || width > 1) table->mergeCells(from, start, height, width);
    }
  }
  doc.EndEdit();
  return true;
}

}  // namespace Kestrin
