/*
 * Translates between the caret state reported by the page and the values of the table properties
 * dialog, in both directions. FillTableProperties turns the page's special values for mixed,
 * automatic or absent properties into flags and boxes. CollectTablePropertyStatements later
 * compares the confirmed values with the caret state, or with the filled values where filling
 * replaced what the caret held, and writes one script statement per difference. Nothing is sent
 * from here; the caller gets the list.
 */
#include "editor/table_properties.h"

#include <QLocale>

#include "base/exceptions.h"
#include "base/html_text.h"
#include "editor/browser_utils.h"
#include "editor/chromium_rich_editor_adaptor.h"

namespace Kestrin {
namespace {

// The word goes into a script statement, so a number without a word throws instead of producing an
// empty one.
QString TableAlignmentWord(int alignment) {
  switch (alignment) {
    case 1:
      return QStringLiteral("left");
    case 2:
      return QStringLiteral("center");
    case 3:
      return QStringLiteral("right");
    case 4:
      return QStringLiteral("justify");
    default:
      throw InvalidArgumentException();
  }
}

QString Unit(bool inPoints) { return inPoints ? QStringLiteral("pt") : QStringLiteral("%"); }

// Exact comparison works because each listed width, such as 0.75 or 2.25, has an exact binary
// form.
bool IsListedBorderWidth(double width) {
  for (double listed : kTableBorderWidths) {
    if (listed == width) return true;
  }
  return false;
}

// The indexes count from 0 and the labels from 1: first 0 and last 2 give "Rows 1 - 3 size", while
// 1 and 1 give "Row 2 size".
QString RangeLabel(const char* many, const char* one, int first, int last) {
  if (first != last) return QString::fromLatin1(many).arg(first + 1).arg(last + 1);
  return QString::fromLatin1(one).arg(first + 1);
}

// A colour the user set: defined, and not the one the dialog showed.
bool ColourChanged(Color filled, bool filledMixed, Color confirmed, bool confirmedMixed) {
  // A selection still mixed at OK is never a change. If it was mixed before, any picked colour
  // counts, even one equal to the Color::kNone that stood in for the mixture.
  return !confirmedMixed && (filledMixed || confirmed != filled);
}

}  // namespace

// 0, the value for no chosen alignment, throws too, so callers ask only when there is an alignment
// to send.
QString CellAlignmentWord(int alignment) {
  switch (alignment) {
    case 1:
      return QStringLiteral("top");
    case 2:
      return QStringLiteral("middle");
    case 3:
      return QStringLiteral("bottom");
    default:
      throw NotImplementedException();
  }
}

// Fifteen digits also drop binary rounding noise: 0.1 + 0.2 is written as 0.3.
QString FormatTableNumber(double value) { return QLocale::c().toString(value, 'g', 15); }

TablePropertiesValues FillTableProperties(const CaretState& caret) {
  using Box = TablePropertiesValues::Box;
  TablePropertiesValues v;
  v.widthInPoints = caret.tableWidthInPoints;
  v.width = caret.tableWidth;
  // A reported height of 0 means that the table has no height of its own.
  v.explicitHeight = caret.tableHeight != 0;
  v.height = caret.tableHeight;
  v.alignment = caret.tableAlignment;
  v.leftIndent = caret.tableLeftIndent;
  // Mixed and automatic both end up as Color::kNone, so only the flag tells them apart.
  v.borderColorMixed = caret.tableBorderColor.Value() == kColorNotReported;
  v.borderColor = caret.tableBorderColor.Value() == kColorAutomatic || v.borderColorMixed
                      ? Color(Color::kNone)
                      : caret.tableBorderColor;
  // A width outside the list, say 2 points, becomes 0 for no choice. The collecting step skips 0,
  // so confirming leaves such a border alone.
  v.borderWidth = IsListedBorderWidth(caret.tableBorderWidth) ? caret.tableBorderWidth : 0;

  v.rowsLabel = RangeLabel("Rows %1 - %2 size", "Row %1 size", caret.selectionStartRow,
                           caret.selectionEndRow);
  // The mixed marker is tested before the sign, so it is never taken for a size.
  v.rowsHeight = caret.selectedRowsHeight == kMixedTableValue ? Box::Mixed
                 : caret.selectedRowsHeight > 0               ? Box::Checked
                                                              : Box::Unchecked;
  if (v.rowsHeight == Box::Checked) v.rowsHeightSize = caret.selectedRowsHeight;

  v.columnsLabel = RangeLabel("Columns %1 - %2 size", "Column %1 size", caret.selectionStartColumn,
                              caret.selectionEndColumn);
  v.columnsWidth = caret.selectedColumnsWidth == kMixedTableValue ? Box::Mixed
                   : caret.selectedColumnsWidth > 0               ? Box::Checked
                                                                  : Box::Unchecked;
  // The size and unit are copied only for one common width. Otherwise they keep their defaults, 0
  // and percent.
  if (v.columnsWidth == Box::Checked) {
    v.columnsWidthSize = caret.selectedColumnsWidth;
    v.columnsWidthInPoints = caret.selectedColumnsWidthInPoints;
  }

  v.verticalAlignment = caret.cellsVerticalAlignment;
  // A padding of 0 is a real value and checks the box; -1 or less leaves it unchecked.
  v.verticalPadding = caret.cellsVerticalPadding > -1;
  if (v.verticalPadding) v.verticalPaddingSize = caret.cellsVerticalPadding;
  v.horizontalPadding = caret.cellsHorizontalPadding > -1;
  if (v.horizontalPadding) v.horizontalPaddingSize = caret.cellsHorizontalPadding;
  v.cellColorMixed = caret.cellsColor.Value() == kColorNotReported;
  v.cellColor = v.cellColorMixed ? Color(Color::kNone) : caret.cellsColor;
  return v;
}

// Border colour, border width and cell colour are compared with the filled values, since filling
// may have replaced what the caret reported. The other properties are compared with the caret
// state itself.
QStringList CollectTablePropertyStatements(const CaretState& caret,
                                           const TablePropertiesValues& filled,
                                           const TablePropertiesValues& v) {
  using Box = TablePropertiesValues::Box;
  // Both words are checked before anything is made.
  const QString alignmentWord = TableAlignmentWord(v.alignment);
  // The vertical word is looked up only after a change. An untouched 0 therefore passes, while the
  // lookup would throw for it.
  const bool verticalChanged = v.verticalAlignment != caret.cellsVerticalAlignment;
  const QString verticalWord = verticalChanged ? CellAlignmentWord(v.verticalAlignment) : QString();

  QStringList s;
  if (v.widthInPoints != caret.tableWidthInPoints || v.width != caret.tableWidth) {
    s << QStringLiteral("editor.setCurrentTableWidthByCss('%1%2');")
             .arg(FormatTableNumber(v.width), Unit(v.widthInPoints));
  }
  // An unchecked height, or one of 1 point or less, is sent as an empty string, which clears the
  // CSS height.
  if (v.height != caret.tableHeight || v.explicitHeight != (caret.tableHeight != 0)) {
    if (v.explicitHeight && v.height > 1)
      s << QStringLiteral("editor.setCurrentTableHeightByCss('%1pt');")
               .arg(FormatTableNumber(v.height));
    else
      s << QStringLiteral("editor.setCurrentTableHeightByCss('');");
  }
  // One page call sets both, so changing either sends the alignment and the indent together.
  if (v.alignment != caret.tableAlignment || v.leftIndent != caret.tableLeftIndent) {
    s << QStringLiteral("editor.setCurrentTableAlignmentAndLeftIndentInPt('%1', %2);")
             .arg(alignmentWord, FormatTableNumber(v.leftIndent));
  }
  if (ColourChanged(filled.borderColor, filled.borderColorMixed, v.borderColor,
                    v.borderColorMixed)) {
    s << QStringLiteral("editor.setSelectedTableBorderColor('%1')")
             .arg(ColorToHtmlHex(v.borderColor));
  }
  // 0 means that no listed width is chosen and is never sent as a width.
  if (v.borderWidth != 0 && v.borderWidth != filled.borderWidth) {
    s << QStringLiteral("editor.setSelectedTableBorderWidthInPt('%1')")
             .arg(FormatTableNumber(v.borderWidth));
  }
  // A box left mixed matches neither branch, so rows of different heights keep them. Unchecking
  // sends 0 if the caret reported anything else.
  if (v.rowsHeight == Box::Checked && v.rowsHeightSize != caret.selectedRowsHeight) {
    s << QStringLiteral("editor.setCurrentTableSelectedRowsHeightInPt(%1);")
             .arg(FormatTableNumber(v.rowsHeightSize));
  } else if (v.rowsHeight == Box::Unchecked && caret.selectedRowsHeight != 0) {
    s << QStringLiteral("editor.setCurrentTableSelectedRowsHeightInPt(0);");
  }
  // A changed unit is enough: 50 percent turned into 50 points is sent as '50pt'.
  if (v.columnsWidth == Box::Checked &&
      (v.columnsWidthInPoints != caret.selectedColumnsWidthInPoints ||
       v.columnsWidthSize != caret.selectedColumnsWidth)) {
    s << QStringLiteral("editor.setCurrentTableSelectedColumnsWidthByCss('%1%2');")
             .arg(FormatTableNumber(v.columnsWidthSize), Unit(v.columnsWidthInPoints));
  } else if (v.columnsWidth == Box::Unchecked && caret.selectedColumnsWidth != 0) {
    s << QStringLiteral("editor.setCurrentTableSelectedColumnsWidthByCss('');");
  }
  if (verticalChanged) {
    s << QStringLiteral("editor.setSelectedCellsVerticalAlignment('%1');").arg(verticalWord);
  }
  // An unchecked padding box sends nothing, so the cells keep the padding they have.
  if (v.verticalPadding && v.verticalPaddingSize != caret.cellsVerticalPadding) {
    s << QStringLiteral("editor.setSelectedCellsVerticalPaddingInPt(%1);")
             .arg(FormatTableNumber(v.verticalPaddingSize));
  }
  if (v.horizontalPadding && v.horizontalPaddingSize != caret.cellsHorizontalPadding) {
    s << QStringLiteral("editor.setSelectedCellsHorizontalPaddingInPt(%1);")
             .arg(FormatTableNumber(v.horizontalPaddingSize));
  }
  if (ColourChanged(filled.cellColor, filled.cellColorMixed, v.cellColor, v.cellColorMixed)) {
    s << QStringLiteral("editor.setSelectedCellsColor('%1')").arg(ColorToHtmlHex(v.cellColor));
  }
  return s;
}

}  // namespace Kestrin
