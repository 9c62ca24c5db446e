/*
 * Drives the section picker and the tag picker the way a user does, with keys in the name field,
 * focus moves in the list and button clicks, and then reads the rows, the buttons and the dialog's
 * result. SectionPicker and TagPicker each fill a new dialog with a small fixed tree, so every
 * test starts from the same rows. The dialogs are opened with show(), which returns at once, and
 * the test goes on while they are open. PickerTest makes sure that a QApplication exists before
 * the first widget is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>
#include <string>

#include "api/core_values.h"
#include "api/object_deleter.h"
#include "base/exceptions.h"
#include "info/goto/browse_for_section_dialog.h"
#include "info/goto/browse_for_tag_dialog.h"
#include "interop/auto_uuid.h"
#include "panes/tree_list_utilities.h"

namespace Kestrin {
namespace {

// The random id is an object of its own that is released on return; the caller gets it as a value
// in an AutoUuid.
AutoUuid NewId() {
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(CreateRandomUuid());
  return AutoUuid(*id);
}

class PickerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "pickers";
    static char* argv[] = {name, nullptr};
    // Both suites below are aliases of this class, so this runs once for each of them, and a
    // process may hold just one QApplication. It is left alive for the tests that follow.
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
};

using BrowseForSectionDialogTest = PickerTest;

struct SectionPicker {
  SectionPicker() {
    dialog.AddNotebook(QStringLiteral("Work"), 2, work.Get(), 1);
    dialog.AddNotebook(QStringLiteral("Home"), 16, home.Get(), 2);
    dialog.AddSection(QStringLiteral("Daily notes"), 5, daily.Get(), work.Get(), 1);
    dialog.AddSection(QStringLiteral("Projects"), 5, projects.Get(), work.Get(), 1);
    dialog.AddSection(QStringLiteral("Garden"), 5, garden.Get(), home.Get(), 2);
    // The notebook id is a new one that no AddNotebook call has used, so the section finds no
    // parent row and lands at the top level.
    dialog.AddSection(QStringLiteral("Loose"), 5, loose.Get(), NewId().Get(), 3);
    // The number given with a button is the result the dialog closes with: confirming with Move
    // makes result() 100.
    dialog.SetDefaultButton(QStringLiteral("&Move"), 100);
    dialog.SetSecondaryButton(QStringLiteral("&Copy"), 101);
  }
  // Lists the rows that the filter leaves on screen, from top to bottom; rows in a collapsed
  // branch or filtered out are skipped.
  QStringList Shown() {
    QStringList shown;
    for (TreeListNode* node = dialog.GetList().GetFirstNode(); node; node = node->GetNext())
      if (IsNodeShown(node)) shown << node->GetText();
    return shown;
  }
  // Declared before the dialog, so the ids are ready when the constructor's body fills it.
  AutoUuid work = NewId(), home = NewId(), daily = NewId(), projects = NewId(), garden = NewId(),
           loose = NewId();
  TBrowseForSectionDialog dialog;
};

TEST_F(BrowseForSectionDialogTest, SectionsSitUnderTheirNotebookOrAtTheTop) {
  SectionPicker picker;
  TreeList& list = picker.dialog.GetList();
  // Work, Home and the parentless "Loose". An ASSERT, because the lines below fetch the rows by
  // index.
  ASSERT_EQ(list.GetTopCount(), 3);
  EXPECT_EQ(list.GetTopItem(0)->GetCount(), 2);
  EXPECT_EQ(list.GetTopItem(2)->GetText(), QStringLiteral("Loose"));
  EXPECT_EQ(list.GetImageIndex(list.GetTopItem(0)), 2 + kBrowseNotebookImageOffset);
  // The first section added got the focus, and its notebook opened.
  EXPECT_EQ(list.GetFocusedNode()->GetText(), QStringLiteral("Daily notes"));
  EXPECT_TRUE(list.GetTopItem(0)->IsExpanded());
  EXPECT_EQ(picker.dialog.GetSelectedEntity().GetKind(), BrowseEntity::kSection);
  EXPECT_TRUE(UuidEquals(picker.dialog.GetSelectedEntity().GetId(), picker.daily.Get()));

  picker.dialog.SelectEntity(picker.garden.Get());
  EXPECT_TRUE(UuidEquals(picker.dialog.GetSelectedEntity().GetId(), picker.garden.Get()));
  // The session number is the last argument of AddSection, which was 2 for the sections of Home.
  EXPECT_EQ(picker.dialog.GetSelectedEntity().GetSessionId(), 2u);
}

TEST_F(BrowseForSectionDialogTest, TheFilterKeepsNotebookRowsAndEnablesOnlyForSections) {
  SectionPicker picker;
  picker.dialog.show();
  QLineEdit* edit = picker.dialog.GetNameEdit();
  QTest::keyClicks(edit, QStringLiteral("gar"));
  // Work stays although none of its sections matches: notebook rows are never filtered out. The
  // focus goes to the first row, a notebook, and so the buttons are disabled.
  EXPECT_EQ(picker.Shown(), (QStringList{"Work", "Home", "Garden"}));
  EXPECT_EQ(picker.dialog.GetList().GetFocusedNode()->GetText(), QStringLiteral("Work"));
  EXPECT_FALSE(picker.dialog.GetDefaultButton()->isEnabled());
  // The Down key is sent to the name field but moves the focus in the list, so the user can go on
  // typing. From Work it takes two presses to reach Garden.
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(picker.dialog.GetList().GetFocusedNode()->GetText(), QStringLiteral("Home"));
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(picker.dialog.GetList().GetFocusedNode()->GetText(), QStringLiteral("Garden"));
  EXPECT_TRUE(picker.dialog.GetDefaultButton()->isEnabled());
  EXPECT_TRUE(picker.dialog.GetSecondaryButton()->isEnabled());
  // A widget has the keyboard focus only in an active window, and a test window may never become
  // active; the second half lets the check pass in that case.
  EXPECT_TRUE(edit->hasFocus() || !picker.dialog.isActiveWindow());

  edit->setText(QStringLiteral("nothing like it"));
  EXPECT_EQ(picker.Shown(), (QStringList{"Work", "Home"}));
  EXPECT_FALSE(picker.dialog.GetDefaultButton()->isEnabled());
  EXPECT_FALSE(picker.dialog.GetSecondaryButton()->isEnabled());
  // The focused row is a notebook: no entity to choose.
  picker.dialog.GetList().SetFocusedNode(nullptr);
  // Without a focused row there is nothing to return, and the call throws instead of handing out
  // an empty entity.
  EXPECT_THROW(picker.dialog.GetSelectedEntity(), InvalidOperationException);
}

TEST_F(BrowseForSectionDialogTest, EnterConfirmsOnlyWhileTheDefaultButtonIsEnabled) {
  SectionPicker picker;
  picker.dialog.show();
  QLineEdit* edit = picker.dialog.GetNameEdit();
  // No section matches, so just the notebooks are left, the default button is disabled and Return
  // must leave the dialog open.
  edit->setText(QStringLiteral("zzz"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(picker.dialog.isVisible());
  edit->setText(QStringLiteral("proj"));
  // The rows are now Work, Projects and Home with the focus on Work, so one press reaches Projects
  // and enables the button.
  QTest::keyClick(edit, Qt::Key_Down);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(picker.dialog.isVisible());
  EXPECT_EQ(picker.dialog.result(), 100);
  EXPECT_TRUE(UuidEquals(picker.dialog.GetSelectedEntity().GetId(), picker.projects.Get()));

  picker.dialog.show();
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(picker.dialog.result(), QDialog::Rejected);
}

using BrowseForTagDialogTest = PickerTest;

struct TagPicker {
  // Work > Projects > Alpha, Beta; Work > Archive; Home > projects; Personal.
  TagPicker() {
    const std::pair<const char*, int> tags[] = {{"Work", 12},    {"Projects", 3}, {"Alpha", 1},
                                                {"Beta", 0},     {"Archive", 0},  {"Home", 2},
                                                {"projects", 0}, {"Personal", 0}};
    // All tags are added at the top level first and nested afterwards, because a move needs the
    // rows of both tags. "Projects" and "projects" are two keys in the map, which tells case
    // apart, and so two tags.
    for (const auto& [name, count] : tags) {
      ids.emplace(name, NewId());
      dialog.AddTag(QString::fromUtf8(name), Id(name), count);
    }
    const std::pair<const char*, const char*> nesting[] = {{"Projects", "Work"},
                                                           {"Alpha", "Projects"},
                                                           {"Beta", "Projects"},
                                                           {"Archive", "Work"},
                                                           {"projects", "Home"}};
    for (const auto& [child, parent] : nesting) dialog.MoveTagNode(Id(child), Id(parent));
  }
  // Throws for a name that was not added, so a typing error in a test fails at once.
  const KestrinCore::Uuid& Id(const std::string& name) const { return ids.at(name).Get(); }
  TreeListNode* Node(const std::string& name) const { return dialog.FindTagNode(Id(name)); }
  TreeListNode* NodeByText(const QString& text) const {
    for (TreeListNode* node = dialog.GetList().GetFirstNode(); node; node = node->GetNext())
      if (node->GetText() == text) return node;
    return nullptr;
  }
  // A row that can't be a target is known by its image alone; its text doesn't change.
  QStringList Greyed() const {
    QStringList greyed;
    for (TreeListNode* node = dialog.GetList().GetFirstNode(); node; node = node->GetNext())
      if (dialog.GetImage(node) == kInvalidTargetImage) greyed << node->GetText();
    return greyed;
  }
  std::map<std::string, AutoUuid> ids;
  TBrowseForTagDialog dialog;
};

TEST_F(BrowseForTagDialogTest, RowsAreSortedByNameAndShowTheirNoteCount) {
  TagPicker picker;
  TreeList& list = picker.dialog.GetList();
  QStringList top;
  for (int i = 0; i < list.GetTopCount(); ++i) top << list.GetTopItem(i)->GetText();
  EXPECT_EQ(top, (QStringList{"Home", "Personal", "Work"}));
  TreeListNode* work = picker.Node("Work");
  ASSERT_EQ(work->GetCount(), 2);
  // Archive was added after Projects, so its first place shows the sorting by name.
  EXPECT_EQ(work->GetItem(0)->GetText(), QStringLiteral("Archive"));
  // The count is the 12 given to AddTag, not a sum over the tags below, and it is added for
  // display only: the node's own text stays "Work".
  EXPECT_EQ(picker.dialog.GetDisplayText(work), QStringLiteral("Work (12)"));
  // The unknown parent leaves the tag where it is.
  picker.dialog.MoveTagNode(picker.Id("Personal"), NewId().Get());
  EXPECT_EQ(picker.Node("Personal")->GetParent(), list.GetRoot());
}

TEST_F(BrowseForTagDialogTest, TheMovedTagItsParentSubtreeAndNameClashesAreGreyed) {
  TagPicker picker;
  picker.dialog.ExcludeInvalidTargets(picker.Id("Projects"));
  // For moving Projects, Work is out as its present parent, Projects, Alpha and Beta as the moved
  // subtree, and Home because it already has a "projects", which differs only in case. Archive and
  // Personal remain possible.
  EXPECT_EQ(picker.Greyed(), (QStringList{"Home", "Work", "Projects", "Alpha", "Beta"}));
  TreeList& list = picker.dialog.GetList();
  TreeListNode* work = picker.NodeByText(QStringLiteral("Work"));
  // A greyed row refuses to be selected.
  work->SetSelected(true);
  EXPECT_FALSE(work->IsSelected());
  // Which row has the focus at this point is left open; the check only demands that Work, if it is
  // the one, yields no tag.
  EXPECT_TRUE(picker.dialog.GetSelectedTagId().IsNull() || list.GetFocusedNode() != work);
  // Unlike selecting, focusing a greyed row works, so the dialog has to answer with a null id and
  // a disabled OK button.
  list.SetFocusedNode(work);
  EXPECT_TRUE(picker.dialog.GetSelectedTagId().IsNull());
  EXPECT_FALSE(picker.dialog.GetOkButton()->isEnabled());
  TreeListNode* archive = picker.Node("Archive");
  list.SetFocusedNode(archive);
  EXPECT_TRUE(picker.dialog.GetOkButton()->isEnabled());
  EXPECT_TRUE(UuidEquals(picker.dialog.GetSelectedTagId(), picker.Id("Archive")));
}

TEST_F(BrowseForTagDialogTest, TypingExpandsTheParentsOfMatchesAndClearingCollapses) {
  TagPicker picker;
  picker.dialog.show();
  QTest::keyClicks(picker.dialog.GetNameEdit(), QStringLiteral("alp"));
  QStringList shown;
  for (TreeListNode* node = picker.dialog.GetList().GetFirstNode(); node; node = node->GetNext())
    if (IsNodeShown(node)) shown << node->GetText();
  // Only Alpha matches "alp"; Work and Projects are shown and expanded as the way down to it. The
  // focus still goes to the first row shown, not to the match.
  EXPECT_EQ(shown, (QStringList{"Work", "Projects", "Alpha"}));
  EXPECT_TRUE(picker.Node("Work")->IsExpanded());
  EXPECT_TRUE(picker.Node("Projects")->IsExpanded());
  EXPECT_EQ(picker.dialog.GetList().GetFocusedNode()->GetText(), QStringLiteral("Work"));

  picker.dialog.GetNameEdit()->clear();
  EXPECT_FALSE(picker.Node("Work")->IsExpanded());
  EXPECT_TRUE(picker.Node("Home")->IsVisible());
}

TEST_F(BrowseForTagDialogTest, TheExtraButtonAsksForTheTopLevel) {
  TagPicker picker;
  // isVisibleTo asks whether the button would show along with the dialog. isVisible would be false
  // here in any case, as the dialog isn't open yet.
  EXPECT_FALSE(picker.dialog.GetExtraButton()->isVisibleTo(&picker.dialog));
  picker.dialog.ShowExtraButton(QStringLiteral("Move to &Top Level"));
  picker.dialog.show();
  picker.dialog.GetExtraButton()->click();
  EXPECT_EQ(picker.dialog.result(), kMoveToTopLevelResult);
}

}  // namespace
}  // namespace Kestrin
