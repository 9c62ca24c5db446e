/*
 * Runs the copy dialog through one notebook with three choices of section: one with added
 * perspectives, one with its default alone and one with none. It checks that the list, the ticks
 * and the OK button stay in step when an item is ticked by code, by keyboard, or lost through a
 * change of section.
 */
#include "info/perspectives/copy_perspective_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "info/goto/info_test_notebooks.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

using CopyPerspectiveDialogTest = InfoNotebooksTest;

TEST_F(CopyPerspectiveDialogTest, TheListFollowsTheSectionAndGivesTheCheckedIdsInOrder) {
  EnsureTestApplication();
  CoreSession* session = OpenNotebook(QStringLiteral("Copy.knb"));
  ASSERT_NE(session, nullptr);
  const AutoUuid work = AddSection(session, QStringLiteral("Work"));
  const AutoUuid home = AddSection(session, QStringLiteral("Home"));
  const AutoUuid first = AddPerspective(session, work.Get(), QStringLiteral("First"));
  const AutoUuid second = AddPerspective(session, work.Get(), QStringLiteral("Second"));
  TCopyPerspectiveDialog form(nullptr, *Manager(session).GetPerspectiveRepository());
  form.AddSection(work.Get(), QStringLiteral("Work"), 1);
  form.AddSection(home.Get(), QStringLiteral("Home"), 2);
  // An id the notebook does not know stands for a section without perspectives.
  const AutoUuid empty(*ToCoreUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000AB}")));
  form.AddSection(empty.Get(), QStringLiteral("Empty"), 3);
  form.show();

  QListWidget& list = *form.PerspectivesEdit;
  ASSERT_EQ(list.count(), 3);  // the default perspective and the two
  EXPECT_FALSE(form.OkButton->isEnabled());
  // Ticked from the bottom up on purpose: the ids must still come back as First, Second, the order
  // of the rows.
  list.item(2)->setCheckState(Qt::Checked);
  list.item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(form.OkButton->isEnabled());
  EXPECT_EQ(form.GetCheckedPerspectiveIds(), (std::vector<AutoUuid>{first, second}));
  // The person's toggle of a box has two states: ticked, which enables OK, and clear.
  list.item(1)->setCheckState(Qt::Unchecked);
  list.item(2)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(form.OkButton->isEnabled());
  list.setCurrentRow(2);
  list.setFocus();
  for (const Qt::CheckState expected : {Qt::Checked, Qt::Unchecked, Qt::Checked}) {
    // A real key press on the current row goes through the item's flags, which setCheckState would
    // pass by. Three presses end ticked, so Second is the one id left.
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(list.item(2)->checkState(), expected);
    EXPECT_EQ(form.OkButton->isEnabled(), expected == Qt::Checked);
  }
  EXPECT_EQ(form.GetCheckedPerspectiveIds(), std::vector<AutoUuid>{second});

  // Another section: a new list, nothing checked.
  list.item(1)->setCheckState(Qt::Checked);
  // The tick on First is still set at this point; the rebuilt list shows Home's default
  // perspective alone, unticked.
  form.SectionEdit->setCurrentIndex(1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(form.OkButton->isEnabled());
  form.SectionEdit->setCurrentIndex(2);
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(form.OkButton->isEnabled());
}

}  // namespace
}  // namespace Kestrin
