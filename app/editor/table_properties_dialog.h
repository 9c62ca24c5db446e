// The table properties form: table alignment, indent, width, height and border; minimal row
// height; preferred column width; cell vertical alignment, padding and fill colour. It knows no
// tables: the editor fills it from the caret's table and reads it back (Load, Store).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "commands/modal_dialog.h"
#include "editor/table_properties.h"

namespace Kestrin {

class TFixedPaletteColorGalleryItem;

class TTablePropertiesDialog final : public ModalDialog {
 public:
  explicit TTablePropertiesDialog(QWidget* owner = nullptr);

  // 0 when no width of the list is chosen.
  double GetBorderWidth() const;
  // Chooses the listed width equal to the value; any other value keeps the choice.
  void SetBorderWidth(double width);
  bool IsTableWidthInPoints() const { return TableWidthUnitEdit->currentIndex() > 0; }
  bool IsColumnWidthInPoints() const { return ColumnsWidthUnitEdit->currentIndex() > 0; }
  void SetBorderColor(Color color);
  void SetBorderColorMixed();
  Color GetBorderColor() const { return borderColor_; }
  bool IsBorderColorMixed() const { return borderColorMixed_; }
  void SetCellColor(Color color);
  void SetCellColorMixed();
  Color GetCellColor() const { return cellColor_; }
  bool IsCellColorMixed() const { return cellColorMixed_; }
  TFixedPaletteColorGalleryItem* GetBorderColorGallery() const { return borderGallery_; }
  TFixedPaletteColorGalleryItem* GetCellColorGallery() const { return cellGallery_; }

  void Load(const TablePropertiesValues& values);
  void Store(TablePropertiesValues& values) const;

  QTabWidget* Pages;
  QComboBox* AlignmentEdit;
  QLabel* LeftIndentLabel;
  QDoubleSpinBox* LeftIndentEdit;
  QDoubleSpinBox* TableWidthSizeEdit;
  QComboBox* TableWidthUnitEdit;
  QCheckBox* ExplicitTableHeightEdit;
  QDoubleSpinBox* TableHeightSizeEdit;
  QToolButton* BorderColorEdit;
  QComboBox* BorderWidthEdit;
  QLabel* TableLabel;
  QLabel* RowsLabel;
  QCheckBox* RowsHeightEdit;
  QDoubleSpinBox* RowsHeightSizeEdit;
  QLabel* ColumnsLabel;
  QCheckBox* ColumnsWidthEdit;
  QDoubleSpinBox* ColumnsWidthSizeEdit;
  QComboBox* ColumnsWidthUnitEdit;
  QRadioButton* TopEdit;
  QRadioButton* MiddleEdit;
  QRadioButton* BottomEdit;
  QCheckBox* VerticalPaddingEdit;
  QDoubleSpinBox* VerticalPaddingSizeEdit;
  QCheckBox* HorizontalPaddingEdit;
  QDoubleSpinBox* HorizontalPaddingSizeEdit;
  QToolButton* CellColorEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void UpdateColorEdit(QToolButton* edit, TFixedPaletteColorGalleryItem* gallery, Color color,
                       bool mixed, const QString& automaticCaption);
  static void UnitChanged(QComboBox* unit, QDoubleSpinBox* size);

  TFixedPaletteColorGalleryItem* borderGallery_ = nullptr;
  TFixedPaletteColorGalleryItem* cellGallery_ = nullptr;
  Color borderColor_{Color::kNone};
  Color cellColor_{Color::kNone};
  bool borderColorMixed_ = false;
  bool cellColorMixed_ = false;
  int loadedAlignment_ = 1;
};

// Shows the form over the values; true after OK.
bool RunTablePropertiesDialog(TablePropertiesValues& values);

}  // namespace Kestrin
