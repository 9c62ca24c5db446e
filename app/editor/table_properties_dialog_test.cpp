/*
 * Drives the table properties form with no table behind it, through its public controls and
 * through Load and Store. The first test changes units, border width and alignment and reads the
 * effect on the neighbouring fields; the second loads mixed colours, chooses new ones and stores
 * them. Captions are compared as text, so the suite sets up the application object and the
 * resource string hook first.
 */
#include "editor/table_properties_dialog.h"

#include <gtest/gtest.h>

#include "base/localization_hook.h"
#include "platform/test_application.h"
#include "widgets/fixed_palette_color_gallery.h"

namespace Kestrin {
namespace {

class TablePropertiesDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InstallResStringHook();
  }
};

TEST_F(TablePropertiesDialogTest, WidthUnitsAndTheBorderWidthList) {
  TTablePropertiesDialog dialog;
  EXPECT_EQ(dialog.Pages->tabText(0), "  &Table  ");
  QStringList widths;
  for (int i = 0; i < dialog.BorderWidthEdit->count(); ++i)
    widths << dialog.BorderWidthEdit->itemText(i);
  EXPECT_EQ(widths, QStringList({"0.5 pt", "0.75 pt", "1 pt", "1.5 pt", "2.25 pt", "3 pt", "4.5 pt",
                                 "6 pt"}));
  EXPECT_EQ(dialog.GetBorderWidth(), 0);
  // 2.25 is listed and gets chosen. 2.0 is not, so the second call must leave 2.25 in place,
  // neither rounding to a neighbour nor clearing the choice.
  dialog.SetBorderWidth(2.25);
  dialog.SetBorderWidth(2.0);
  EXPECT_EQ(dialog.GetBorderWidth(), 2.25);

  dialog.TableWidthUnitEdit->setCurrentIndex(1);
  EXPECT_TRUE(dialog.IsTableWidthInPoints());
  dialog.TableWidthSizeEdit->setValue(250);
  // The first unit cuts 250 down to 100. Going back to points leaves 100, as the earlier size is
  // not remembered.
  dialog.TableWidthUnitEdit->setCurrentIndex(0);
  EXPECT_EQ(dialog.TableWidthSizeEdit->value(), 100);
  dialog.TableWidthUnitEdit->setCurrentIndex(1);
  EXPECT_EQ(dialog.TableWidthSizeEdit->value(), 100);

  dialog.AlignmentEdit->setCurrentIndex(1);
  EXPECT_FALSE(dialog.LeftIndentEdit->isEnabled());
  dialog.AlignmentEdit->setCurrentIndex(0);
  EXPECT_TRUE(dialog.LeftIndentEdit->isEnabled());
}

TEST_F(TablePropertiesDialogTest, MixedColoursShowUntilAColourIsChosen) {
  TablePropertiesValues values;
  // A colour comes along with the mixed flag. The flag must win: the caption reads "(Mixed)" and
  // no swatch is marked.
  values.borderColor = Color(0x0000FF);
  values.borderColorMixed = true;
  values.cellColorMixed = true;
  values.alignment = 4;
  TTablePropertiesDialog dialog;
  dialog.Load(values);
  EXPECT_EQ(dialog.BorderColorEdit->text(), "(Mixed)");
  EXPECT_EQ(dialog.CellColorEdit->text(), "(Mixed)");
  EXPECT_EQ(dialog.GetBorderColorGallery()->GetMarkedSwatch(), nullptr);
  dialog.GetBorderColorGallery()->GetSwatches()[13]->click();
  EXPECT_FALSE(dialog.IsBorderColorMixed());
  EXPECT_EQ(dialog.GetBorderColor(), Color(0xFF0000));
  dialog.GetCellColorGallery()->GetAutomaticEntry()->trigger();
  EXPECT_EQ(dialog.CellColorEdit->text(), "None");

  TablePropertiesValues stored;
  dialog.Store(stored);
  EXPECT_FALSE(stored.borderColorMixed);
  EXPECT_EQ(stored.borderColor, Color(0xFF0000));
  EXPECT_TRUE(stored.cellColor.IsNone());
  // A justified table that the list cannot show keeps its alignment.
  EXPECT_EQ(stored.alignment, 4);
}

}  // namespace
}  // namespace Kestrin
