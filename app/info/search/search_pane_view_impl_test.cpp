/*
 * Drives the search pane view from outside, with a fixture that builds it over test widgets and a
 * listener that writes its callbacks down as strings. Where a test compares that journal, it
 * compares the whole list, so an extra, missing or misplaced callback fails it as well as a wrong
 * one.
 */
#include "info/search/search_pane_view_impl.h"

#include <gtest/gtest.h>

#include <QTest>

#include "info/search/search_pane_test_support.h"

namespace Kestrin {
namespace {

// Every event, by name.
struct Journal : SearchPaneViewEventListener {
  void PaneShown() override { events << "shown"; }
  void PaneHidden() override { events << "hidden"; }
  void CloseRequested() override { events << "close"; }
  void SearchRequested() override { events << "search"; }
  void LeaveRequested() override { events << "leave"; }
  void ClearRequested() override { events << "clear"; }
  void ScopeChanged(int scope) override { events << QStringLiteral("scope %1").arg(scope); }
  void ResultPopup(const QString& link, const QString&) override { events << "popup " + link; }
  void OpenRequested(const QString& link, bool) override { events << "open " + link; }
  void TagsDroppedOnSearchBox(const QStringList&) override {}
  void TagsDroppedOnResultList(const QStringList&) override {}
  QStringList events;
};

// The title doubles as the sort key, so b2 added before b1 still has to come out after it. The
// link is made from the title too, so a1 appears in the journal as "open link:a1".
SearchResultNoteProperties Result(const QString& title, const QString& groupKey) {
  SearchResultNoteProperties result;
  result.title = title;
  result.sortKey = title;
  result.link = QStringLiteral("link:") + title;
  result.group.caption = groupKey;
  result.group.key = groupKey;
  result.group.sortKey = groupKey;
  return result;
}

class SearchPaneViewImplTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void SetUp() override {
    // The controls are passed by value, so the view and widgets_ point to the same widgets and a
    // test can press keys on them directly.
    view_ = CreateSearchPaneView(widgets_.controls);
    view_->SetListener(&journal_);
  }
  SearchPaneWidgets widgets_;
  std::unique_ptr<SearchPaneViewImpl> view_;
  Journal journal_;
};

TEST_F(SearchPaneViewImplTest, NextCrossesIntoTheNextGroupAndStopsAtTheVeryLast) {
  view_->BeginUpdate();
  view_->AddResult(Result("b2", "B"));
  view_->AddResult(Result("a1", "A"));
  view_->AddResult(Result("b1", "B"));
  view_->EndUpdate();
  // Groups and results in sort-key order; the first group row has the focus.
  TreeList& list = view_->GetList();
  ASSERT_EQ(list.GetTopCount(), 2);
  EXPECT_EQ(list.GetTopItem(1)->GetItem(0)->GetText(), QStringLiteral("b1"));
  EXPECT_TRUE(view_->IsGroupNode(list.GetFocusedNode()));
  EXPECT_FALSE(view_->HasSelectedResult());

  // From the group row of A the first three steps reach a1, b1 and b2; the fourth finds nothing
  // further, reports nothing and leaves b2 selected.
  for (int i = 0; i < 4; ++i) view_->SelectNextResult();
  EXPECT_EQ(journal_.events, (QStringList{"open link:a1", "open link:b1", "open link:b2"}));
  EXPECT_EQ(view_->GetSelectedResultLink(), QStringLiteral("link:b2"));
  journal_.events.clear();
  view_->SelectPreviousResult();
  view_->SelectPreviousResult();
  view_->SelectPreviousResult();
  EXPECT_EQ(journal_.events, (QStringList{"open link:b1", "open link:a1"}));

  // SortDescending only stores the flag; the empty batch after it is what puts the rows in the new
  // order.
  view_->SortDescending(true);
  view_->BeginUpdate();
  view_->EndUpdate();
  EXPECT_EQ(list.GetTopItem(0)->GetText(), QStringLiteral("B"));
  EXPECT_EQ(list.GetTopItem(0)->GetItem(0)->GetText(), QStringLiteral("b2"));
}

TEST_F(SearchPaneViewImplTest, TheSameVisibilityTwiceTellsTheListenerOnce) {
  view_->SetPaneVisible(true);
  view_->SetPaneVisible(true);
  view_->SetPaneVisible(false);
  view_->SetPaneVisible(false);
  EXPECT_EQ(journal_.events, (QStringList{"shown", "hidden"}));
}

TEST_F(SearchPaneViewImplTest, FocusGoesToTheToolbarBoxWhileThePaneIsHidden) {
  widgets_.host.show();
  // QApplication::focusWidget() answers for the active window, so the host has to be shown and
  // activated before the focus can be compared.
  QApplication::setActiveWindow(&widgets_.host);
  view_->FocusSearchBox();
  EXPECT_EQ(QApplication::focusWidget(), widgets_.controls.searchEdit);
  view_->SetPaneVisible(true);
  view_->FocusSearchBox();
  EXPECT_EQ(QApplication::focusWidget(), widgets_.controls.paneSearchEdit);
}

TEST_F(SearchPaneViewImplTest, KeysAndButtonsReportToTheListener) {
  widgets_.host.show();
  view_->SetPaneVisible(true);
  journal_.events.clear();
  widgets_.controls.searchEdit->setText(QStringLiteral(" plan \r\n"));
  QTest::keyClick(widgets_.controls.searchEdit, Qt::Key_Return);
  // Enter copies the raw text into the other box, spaces and line end included, while
  // GetSearchText gives it trimmed.
  EXPECT_EQ(widgets_.controls.paneSearchEdit->text(), QStringLiteral(" plan \r\n"));
  EXPECT_EQ(view_->GetSearchText(), QStringLiteral("plan"));
  widgets_.controls.paneSearchEdit->setText(QStringLiteral("other"));
  QTest::keyClick(widgets_.controls.paneSearchEdit, Qt::Key_Return);
  EXPECT_EQ(widgets_.controls.searchEdit->text(), QStringLiteral("other"));
  QTest::keyClick(widgets_.controls.paneSearchEdit, Qt::Key_Escape);
  widgets_.controls.scopeEdit->setCurrentIndex(1);
  // The change of index before this is reported as scope 2, so a scope is not the index of its
  // entry. SetPaneScope moves the box without a callback, hence the single scope entry below.
  view_->SetPaneScope(4);
  EXPECT_EQ(view_->GetPaneScope(), 4);
  EXPECT_EQ(journal_.events, (QStringList{"search", "search", "leave", "scope 2"}));
}

}  // namespace
}  // namespace Kestrin
