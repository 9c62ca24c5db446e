#include "widgets/check_combo_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "platform/test_application.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

TEST(CheckComboBoxTest, KeepsTextsItsListLacksAndShowsEveryTickedItem) {
  EnsureTestApplication();
  InstallAccessibleNames(*qApp);
  CheckComboBox box;
  box.SetItems({"Red", "Green", "Blue"});
  box.SetCheckedTexts({"Green", "Purple"});
  // The text the list lacks is an item of its own, ticked, after the list's.
  ASSERT_EQ(box.count(), 4);
  EXPECT_EQ(box.itemText(3), QStringLiteral("Purple"));
  EXPECT_EQ(box.CheckedTexts(), (QStringList{"Green", "Purple"}));
  EXPECT_EQ(box.ShownText(), QStringLiteral("Green, Purple"));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("Green, Purple"));

  // Ticked again, no item is added twice; an untick is kept.
  box.SetCheckedTexts({"Red", "Purple"});
  EXPECT_EQ(box.count(), 4);
  EXPECT_EQ(box.CheckedTexts(), (QStringList{"Red", "Purple"}));

  // In the open list Space toggles the current item and the list stays open.
  box.show();
  box.showPopup();
  QAbstractItemView* list = box.view();
  list->setCurrentIndex(box.model()->index(3, 0));
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(box.CheckedTexts(), (QStringList{"Red"}));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace Kestrin
