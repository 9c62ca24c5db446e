#include "editor/insert_table_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(InsertTableDialogTest, DefaultsAndTheWidthRule) {
  EnsureTestApplication();
  TInsertTableDialog dialog;
  EXPECT_EQ(dialog.GetRows(), 2);
  EXPECT_EQ(dialog.GetColumns(), 2);
  EXPECT_TRUE(dialog.IsAutoFitToWindow());
  EXPECT_EQ(dialog.GetColumnWidth(), 200);

  // The spin buttons change the width too; that means a fixed width.
  dialog.GetColumnWidthEdit()->stepUp();
  EXPECT_FALSE(dialog.IsAutoFitToWindow());
  EXPECT_EQ(dialog.GetColumnWidth(), 201);
  // Going back to fit the window keeps the width for the caller.
  dialog.GetAutoFitButton()->click();
  EXPECT_TRUE(dialog.IsAutoFitToWindow());
  EXPECT_EQ(dialog.GetColumnWidth(), 201);
}

TEST(InsertTableDialogTest, EnterConfirmsAndEscCancelsInEverySpinEdit) {
  EnsureTestApplication();
  struct Case {
    Qt::Key key;
    int result;
  };
  for (const Case c :
       {Case{Qt::Key_Return, QDialog::Accepted}, Case{Qt::Key_Escape, QDialog::Rejected}}) {
    for (int edit = 0; edit < 3; ++edit) {
      TInsertTableDialog dialog;
      QSpinBox* spin = edit == 0   ? dialog.GetRowsEdit()
                       : edit == 1 ? dialog.GetColumnsEdit()
                                   : dialog.GetColumnWidthEdit();
      dialog.show();
      spin->setFocus();
      // A typed value counts without leaving the edit first.
      spin->selectAll();
      QTest::keyClicks(spin, "7");
      QTest::keyClick(spin, c.key);
      EXPECT_EQ(dialog.result(), c.result) << edit;
      if (c.result == QDialog::Accepted) {
        EXPECT_EQ(spin->value(), 7) << edit;
      }
    }
  }
}

}  // namespace
}  // namespace Kestrin
