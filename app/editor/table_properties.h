// The table at the note editor's caret as the table properties dialog shows it, and the page
// statements that confirming the dialog sends.
//
// The editor fills the dialog's values from the caret state the page reported last, lets the
// installed dialog edit them, and sends one statement per property the user changed. Border
// colour, border width and cell colour are sent only when the user changed them too: a
// multi-cell selection with mixed colours keeps them when the dialog is confirmed unchanged.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/color.h"

namespace Kestrin {

struct CaretState;

struct TablePropertiesValues {
  enum class Box { Unchecked, Checked, Mixed };

  bool widthInPoints = false;
  double width = 0;
  bool explicitHeight = false;
  double height = 0;
  // 1 left, 2 center, 3 right, 4 justify.
  int alignment = 1;
  double leftIndent = 0;
  // Color::kNone is the automatic colour; mixed shows no colour at all.
  Color borderColor{Color::kNone};
  bool borderColorMixed = false;
  // 0 when no width of the list is chosen.
  double borderWidth = 0;
  QString rowsLabel;
  Box rowsHeight = Box::Unchecked;
  double rowsHeightSize = 0;
  QString columnsLabel;
  Box columnsWidth = Box::Unchecked;
  double columnsWidthSize = 0;
  bool columnsWidthInPoints = false;
  // 0 none chosen, 1 top, 2 middle, 3 bottom.
  int verticalAlignment = 0;
  bool verticalPadding = false;
  double verticalPaddingSize = 0;
  bool horizontalPadding = false;
  double horizontalPaddingSize = 0;
  Color cellColor{Color::kNone};
  bool cellColorMixed = false;
};

// The border widths the dialog offers, in points.
inline constexpr double kTableBorderWidths[] = {0.5, 0.75, 1.0, 1.5, 2.25, 3.0, 4.5, 6.0};

// Shows the dialog modally over the values; true when it was closed with OK.
using TablePropertiesDialogRunner = std::function<bool(TablePropertiesValues& values)>;

TablePropertiesValues FillTableProperties(const CaretState& caret);
// The statements for what changed between filling and confirming, in the page's order. An
// alignment outside 1 to 4 raises InvalidArgumentException, a vertical alignment outside 1 to 3
// NotImplementedException, before any statement is made.
QStringList CollectTablePropertyStatements(const CaretState& caret,
                                           const TablePropertiesValues& filled,
                                           const TablePropertiesValues& confirmed);

// "top", "middle" or "bottom" for 1 to 3; NotImplementedException otherwise.
QString CellAlignmentWord(int alignment);
// Up to 15 significant digits with "." whatever the locale.
QString FormatTableNumber(double value);

}  // namespace Kestrin
