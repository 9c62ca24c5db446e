/*
 * Drives the drop-down of a search box through real widgets and synthetic mouse and key events,
 * with one popup edit serving as both popup owner and text box. Opening builds a fresh list over
 * the fixture's own saved and recent lists, so a test fills those, clicks or presses a key, and
 * reads them back together with the visible rows. An Enter in the box counts as one search.
 * Closing and searching wait for the event loop, so a test must process events before it looks at
 * their results.
 */
#include "settings/recent_and_saved_searches.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include "base/localization_hook.h"
#include "base/ui_texts.h"
#include "platform/test_application.h"
#include "settings/options.h"
#include "settings/recent_list.h"
#include "widgets/popup_edit.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

const RecentAndSavedSearchesTexts kTexts{"Save search '%s'", "No recent searches",
                                         "Recent searches:", "Saved searches:"};

class RecentAndSavedSearchesTest : public testing::Test {
 protected:
  // Qt needs an application object before the first widget, and edit_ is made with each fixture,
  // so this runs ahead of them all.
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    CreateSharedResources();
    edit_.resize(300, 24);
    edit_.show();
    QObject::connect(&edit_, &QLineEdit::returnPressed, [this] { ++searches_; });
  }
  // The list keeps a reference to an image list of the shared resources, so it must go before they
  // do.
  void TearDown() override {
    list_.reset();
    DestroySharedResources();
  }

  // Opens the drop-down as its owner does: a fresh list on each opening.
  void Open() {
    // edit_ is passed twice, as the popup edit and as the box searched. On a second opening the
    // new list is built before the assignment frees the previous one.
    edit_.SetInitPopup([this] {
      list_ = std::make_unique<RecentAndSavedSearchesList>(
          &edit_, &edit_, SharedResources->RecentAndSavedSearchesImages, recent_, saved_, kTexts,
          ScaleFactor(1.0));
    });
    edit_.DropDown();
  }
  QTreeWidget* Tree() const { return list_->GetTreeList(); }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) rows << Tree()->topLevelItem(i)->text(0);
    return rows;
  }
  int RowOf(const QString& text) const {
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
      if (Tree()->topLevelItem(i)->text(0) == text) return i;
    return -1;
  }
  // A click as the mouse makes it: press (which focuses the row) and release.
  void Click(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    QTreeWidgetItem* item = Tree()->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    const QPoint at = Tree()->visualItemRect(item).center();
    const QPoint point(Tree()->columnViewportPosition(column) + Tree()->columnWidth(column) / 2,
                       at.y());
    QMouseEvent press(QEvent::MouseButtonPress, point, Tree()->viewport()->mapToGlobal(point),
                      button, button, Qt::NoModifier);
    QApplication::sendEvent(Tree()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, Tree()->viewport()->mapToGlobal(point),
                        button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Tree()->viewport(), &release);
  }
  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Tree(), &press);
  }

  PopupEdit edit_;
  UnicodeStringRecentList recent_{kRecentSearchesMax, true};
  QStringList saved_;
  std::unique_ptr<RecentAndSavedSearchesList> list_;
  int searches_ = 0;
};

TEST_F(RecentAndSavedSearchesTest, RowsOfTheGroups) {
  struct Case {
    QString box;
    QStringList saved;
    QStringList recent;
    QStringList rows;
  };
  // The saved header appears only with a saved entry or the save row below it. The recent header
  // is missing only in the first case, where there is no saved group and the placeholder stands
  // alone.
  const Case cases[] = {
      {"", {}, {}, {"No recent searches"}},
      {"  report ",
       {},
       {},
       {"Saved searches:", "Save search '  report '", "Recent searches:", "No recent searches"}},
      // A text already recent is not offered; neither is one saved in other letter case.
      {"todo", {}, {"todo"}, {"Recent searches:", " todo"}},
      {"Report",
       {"report"},
       {},
       {"Saved searches:", " report", "Recent searches:", "No recent searches"}},
      {"",
       {"a", "b"},
       {"new", "old"},
       {"Saved searches:", " a", " b", "Recent searches:", " new", " old"}},
  };
  for (const Case& c : cases) {
    edit_.setText(c.box);
    saved_ = c.saved;
    recent_.SetItems(c.recent);
    Open();
    EXPECT_EQ(Rows(), c.rows) << c.box.toStdString();
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = Tree()->topLevelItem(i);
      const auto kind = RecentAndSavedSearchesList::GetRowKind(row);
      // Headers and the placeholder span both columns; entries and the save row keep the columns
      // apart.
      EXPECT_EQ(row->isFirstColumnSpanned(), kind != kSearchEntryRow && kind != kSaveRow);
    }
  }
  // "Report" and "report" stay apart in the recent list.
  recent_.SetItems({"report"});
  recent_.Add("Report");
  EXPECT_EQ(recent_.GetCount(), 2);
}

TEST_F(RecentAndSavedSearchesTest, TheSaveRowSavesTheTrimmedText) {
  edit_.setText("  report ");
  Open();
  Click(RowOf("Save search '  report '"), kSearchTextColumn);
  EXPECT_EQ(saved_, QStringList{"report"});
  // The box still holds "  report ", yet the save row is gone: the comparison with the saved
  // entries ignores the outer spaces.
  EXPECT_EQ(Rows(),
            (QStringList{"Saved searches:", " report", "Recent searches:", "No recent searches"}));
  EXPECT_EQ(searches_, 0);
}

TEST_F(RecentAndSavedSearchesTest, TheStarMovesEntriesBetweenTheGroups) {
  saved_ = {"zeta"};
  recent_.SetItems({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "alpha"});
  Open();
  // Saving a recent entry puts it into its sorted place and out of the recent group.
  Click(RowOf(" alpha"), kSearchStarColumn);
  EXPECT_EQ(saved_, (QStringList{"alpha", "zeta"}));
  EXPECT_FALSE(recent_.Contains("alpha"));
  // Unsaving puts it first among the recent ones; the oldest goes once ten are there.
  recent_.Add("r0");
  ASSERT_EQ(recent_.GetCount(), 10);
  // The recent list tells nobody of a change, so after a direct Add the rows are stale until a
  // Refresh.
  list_->Refresh();
  Click(RowOf(" zeta"), kSearchStarColumn);
  EXPECT_EQ(saved_, QStringList{"alpha"});
  EXPECT_EQ(recent_.GetAt(0), "zeta");
  EXPECT_EQ(recent_.GetCount(), 10);
  // Nine were left once alpha had gone, r0 made ten, and zeta then pushed out r9, the last of
  // them.
  EXPECT_FALSE(recent_.Contains("r9"));
  // Space toggles the focused entry and keeps the focus on it.
  Tree()->setCurrentItem(Tree()->topLevelItem(RowOf(" zeta")));
  Key(Qt::Key_Space);
  EXPECT_EQ(saved_, (QStringList{"alpha", "zeta"}));
  // zeta moves from row 3, below the recent header, to row 2 among the saved entries, so the focus
  // has to follow the entry and not the row number.
  EXPECT_EQ(Tree()->currentItem()->text(0), " zeta");
}

TEST_F(RecentAndSavedSearchesTest, ChoosingRunsTheSearchAfterTheEventAndKeepsTheSavedList) {
  saved_ = {"beta", "alpha"};
  saved_.sort(Qt::CaseInsensitive);
  Open();
  ASSERT_TRUE(edit_.IsPopupOpen());
  Click(RowOf(" beta"), kSearchTextColumn);
  EXPECT_EQ(edit_.text(), "beta");
  EXPECT_EQ(searches_, 0);
  QApplication::processEvents();
  EXPECT_EQ(searches_, 1);
  EXPECT_FALSE(edit_.IsPopupOpen());
  EXPECT_EQ(saved_, (QStringList{"alpha", "beta"}));

  // The right button and the right arrow only take the text; Esc only closes.
  Open();
  Click(RowOf(" alpha"), kSearchTextColumn, Qt::RightButton);
  EXPECT_EQ(edit_.text(), "alpha");
  QApplication::processEvents();
  EXPECT_FALSE(edit_.IsPopupOpen());
  Open();
  Tree()->setCurrentItem(Tree()->topLevelItem(RowOf(" beta")));
  Key(Qt::Key_Right);
  Open();
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(edit_.IsPopupOpen());
  EXPECT_EQ(edit_.text(), "beta");
  // The count still stands at the one search of the left click, so neither the right button, the
  // right arrow nor Esc ran another.
  EXPECT_EQ(searches_, 1);
}

TEST_F(RecentAndSavedSearchesTest, TheOwnerHearsEachClosingOnceAndMayFreeTheListThen) {
  int closeUps = 0;
  edit_.SetCloseUp([&] {
    ++closeUps;
    list_.reset();
  });
  recent_.SetItems({"todo"});
  Open();
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  // The second pass lets a closing that was queued twice show up in the count.
  QApplication::processEvents();
  EXPECT_EQ(closeUps, 1);
  EXPECT_FALSE(edit_.IsPopupOpen());
  EXPECT_EQ(edit_.GetPopupControl(), nullptr);
  // Closed by its owner as well as from inside.
  Open();
  edit_.ClosePopup();
  QApplication::processEvents();
  EXPECT_EQ(closeUps, 2);
  EXPECT_EQ(list_, nullptr);
}

TEST_F(RecentAndSavedSearchesTest, TheBoxesTakeTheirTextsFromTheUiTexts) {
  InstallResStringHook();
  const RecentAndSavedSearchesTexts search = GetSearchTexts();
  // The two checks here and the two on the filter texts cover each of the four fields once.
  EXPECT_EQ(search.saveRowFormat, LoadResString(Reconst::AddSearchCaption));
  EXPECT_EQ(search.savedHeader, LoadResString(Reconst::SavedSearchesCaption));
  const RecentAndSavedSearchesTexts filter = GetFilterTexts();
  EXPECT_EQ(filter.emptyRecent, LoadResString(Reconst::NoRecentFiltersCaption));
  EXPECT_EQ(filter.recentHeader, LoadResString(Reconst::RecentFiltersCaption));
}

}  // namespace
}  // namespace Kestrin
