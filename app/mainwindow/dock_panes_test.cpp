/*
 * Tests how a main window's side docks close, record their widths, share room and keep their
 * order. Each test gets a fresh window from the fixture, shows or hides docks as a session would,
 * and then runs the event loop before it reads any geometry, because layout and the zero-delay
 * timers in the dock code finish only there. Widths are compared in pixels between docks, but
 * divided by the window's scale when they are held against session values or minimums.
 */
#include "mainwindow/dock_panes.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDockWidget>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "base/app_analytics.h"
#include "base/test_commands.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core_test_support.h"
#include "mainwindow/main_window.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

class Tracked : public NullAnalyticsClient {
 public:
  void Track(const AppAnalyticsEvent&) override { ++events; }
  int events = 0;
};

// Session listener that counts notifications.
class SessionCounter : public WindowSessionEventListener {
 public:
  void OnWindowSessionChanged(WindowSession&) override { ++changes; }
  int changes = 0;
};

// Sets the command bucket and the analytics client before the window is created, so the window
// never runs without them. The destructor removes the window's core from the collection while the
// window still exists.
class DockPanesTest : public ::testing::Test {
 protected:
  DockPanesTest() {
    EnsureTestApplication();
    application_.bucket = &bucket_;
    application_.analytics = &client_;
    window_ = CreateMainWindow();
  }
  ~DockPanesTest() override {
    collection_.Remove(&window_->Core());
    delete window_;
  }

  TestSharedMainCore application_;
  MainFormCollection& collection_ = application_.GetMainForms();
  CommandBucket bucket_;
  Tracked client_;
  TMain* window_ = nullptr;
};

TEST_F(DockPanesTest, TheCloseButtonRunsTheToggleOnceAndTheDockStays) {
  // The toggle flips a flag as the session would; the dock itself is left alone.
  bool shown = true;
  auto toggle = std::make_unique<TestCommand>([&](CommandArgs*) { shown = !shown; });
  // The bucket takes ownership on the next line, so the plain pointer for reading the run count is
  // taken first.
  TestCommand* counted = toggle.get();
  bucket_.Add("Window.ToggleTagsPane", std::move(toggle));
  window_->show();
  QDockWidget* tags = window_->GetPaneDock(WindowPane::Tags);
  tags->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));

  // Showing the window may already have tracked events, so only the difference counts.
  const int tracked = client_.events;
  // close() returns false because the event filter ignores the close event and runs the toggle
  // command instead.
  EXPECT_FALSE(tags->close());
  EXPECT_EQ(counted->runs, 1);
  EXPECT_EQ(client_.events, tracked + 1);
  EXPECT_FALSE(shown);
  // The test's command changes only a flag, so a hidden dock here would mean that the close itself
  // had hidden it.
  EXPECT_TRUE(tags->isVisible());
}

TEST_F(DockPanesTest, AResizeStoresTheWidthOnceAndTheMessageLogNothing) {
  WindowSession& session = *window_->As<MainWindowRole>().GetWindowSession();
  window_->resize(1200, 600);
  window_->show();
  QDockWidget* tags = window_->GetPaneDock(WindowPane::Tags);
  QDockWidget* log = window_->GetPaneDock(WindowPane::MessageLog);
  tags->show();
  log->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  window_->resizeDocks({tags}, {240}, Qt::Horizontal);
  QCoreApplication::processEvents();
  // The session stores device-independent pixels: at a scale of 1.5, a dock 240 pixels wide is
  // recorded as 160.
  EXPECT_EQ(session.GetPaneSize(WindowPane::Tags).Value(),
            qRound(tags->width() / window_->GetScaleFactor().Ratio()));
  // Rules out that the comparison above passed with nothing recorded.
  EXPECT_GT(session.GetPaneSize(WindowPane::Tags).Value(), 0);

  // The same width again, as a height change gives: nobody hears of it.
  SessionCounter counter;
  session.AddListener(&counter);
  // Only the height changes. The docks still get resize events and the filter stores the width
  // again, but an equal value must not notify listeners.
  window_->resize(1200, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.changes, 0);
  session.RemoveListener(&counter);
  EXPECT_EQ(session.GetPaneSize(WindowPane::MessageLog).Value(), 0);
  session.RemoveListener(&counter);
}

TEST_F(DockPanesTest, ADockIsNeverNarrowerThanItsMinimumAndAHiddenOnesLayoutIsNotRecorded) {
  WindowSession& session = *window_->As<MainWindowRole>().GetWindowSession();
  window_->resize(1200, 600);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  const double scale = window_->GetScaleFactor().Ratio();
  auto dip = [scale](int pixels) { return qRound(pixels / scale); };
  // The minimums: a readable query box, visible values, and what any pane needs.
  const std::pair<WindowPane, int> minimums[] = {
      {WindowPane::Search, 200}, {WindowPane::Attributes, 180}, {WindowPane::Tags, 100}};
  for (const auto& [pane, minimum] : minimums) {
    QDockWidget* dock = window_->GetPaneDock(pane);
    dock->show();
    QCoreApplication::processEvents();
    // 20 pixels is far below each minimum in the table, so the width that results is the dock's
    // own lower limit.
    window_->resizeDocks({dock}, {20}, Qt::Horizontal);
    QCoreApplication::processEvents();
    EXPECT_GE(dip(dock->width()), minimum) << static_cast<int>(pane);
  }
  QDockWidget* revisions = window_->GetPaneDock(WindowPane::Revisions);
  // Zero stands for no recorded width, so a width recorded by mistake would show below.
  session.SetPaneSize(WindowPane::Revisions, DIP(0));
  // This dock was never shown. The resize event is sent by hand with a width of 30, which the
  // filter would store if it did not check visibility first. sendEvent runs the filters at once,
  // so no event loop pass is needed.
  QResizeEvent layout(QSize(30, 400), revisions->size());
  QCoreApplication::sendEvent(revisions, &layout);
  EXPECT_EQ(session.GetPaneSize(WindowPane::Revisions).Value(), 0);
}

TEST_F(DockPanesTest, APaneOpensAtItsDefaultWidthTakingItsRoomFromTheViewNotItsNeighbour) {
  const double scale = window_->GetScaleFactor().Ratio();
  auto dip = [scale](int pixels) { return qRound(pixels / scale); };
  QDockWidget* attributes = window_->GetPaneDock(WindowPane::Attributes);
  QDockWidget* search = window_->GetPaneDock(WindowPane::Search);
  // Shown with the window, as a notebook's session shows it.
  attributes->show();
  // The window is still hidden here, so the dock gets its opening width only when the form's show
  // event arrives.
  window_->ArrangeRightPanes();
  window_->resize(1400, 600);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  // Lets the timer started by the form's show event give the docks their widths again after the
  // first layout pass; a width read earlier might not be final.
  QCoreApplication::processEvents();
  const int opened = attributes->width();
  EXPECT_GE(dip(opened), 218);

  search->show();
  // Called before events are processed, as the widths just given are remembered only for this turn
  // of the event loop. ArrangeRightPanes uses them in place of geometry the layout has not updated
  // yet.
  window_->ArrangeRightPanes();
  QCoreApplication::processEvents();
  // Exact equality: the new pane's room must come from the view, without a pixel taken from the
  // neighbour.
  EXPECT_EQ(attributes->width(), opened);
  EXPECT_GE(dip(search->width()), 218);
}

TEST_F(DockPanesTest, APaneThatClosesGivesItsNeighboursBackTheWidthsItsOpeningSqueezed) {
  QDockWidget* attributes = window_->GetPaneDock(WindowPane::Attributes);
  QDockWidget* search = window_->GetPaneDock(WindowPane::Search);
  QDockWidget* tags = window_->GetPaneDock(WindowPane::Tags);
  // Lists, as the panes hold, ask for more than the panes' default widths.
  for (QDockWidget* dock : {attributes, search, tags}) dock->setWidget(new QTreeView(dock));
  attributes->show();
  search->show();
  window_->ArrangeRightPanes();
  window_->resize(1400, 600);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  QCoreApplication::processEvents();
  // Taken with two panes open; these are the widths that must come back at the end.
  const int attributesWidth = attributes->width();
  const int searchWidth = search->width();

  // Three panes leave the view too little room: the layout squeezes the two to make room.
  tags->show();
  window_->ArrangeRightPanes();
  QCoreApplication::processEvents();
  // An assertion that stops the test, since without a squeeze the restored widths below would
  // prove nothing.
  ASSERT_LT(attributes->width() + search->width(), attributesWidth + searchWidth);

  // Hiding the dock hands its neighbours the widths stored when it opened; the arranging that
  // follows must carry those over rather than the squeezed ones.
  tags->hide();
  window_->ArrangeRightPanes();
  QCoreApplication::processEvents();
  EXPECT_EQ(attributes->width(), attributesWidth);
  EXPECT_EQ(search->width(), searchWidth);
}

TEST_F(DockPanesTest, TheRightPanesKeepTheirOrderWhateverOrderTheyShowIn) {
  window_->resize(1400, 600);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  // Listed from left to right as they should stand, whatever order they are opened in.
  const WindowPane panes[] = {WindowPane::Tags, WindowPane::Attributes, WindowPane::Revisions,
                              WindowPane::Search};
  auto showInOrder = [&](std::initializer_list<WindowPane> order) {
    // Hides all four first, so the second run does not start with panes left open by the first.
    for (WindowPane pane : panes) window_->GetPaneDock(pane)->hide();
    for (WindowPane pane : order) {
      window_->GetPaneDock(pane)->show();
      window_->ArrangeRightPanes();
    }
    QCoreApplication::processEvents();
    std::vector<int> lefts;
    // Collected in the order of panes, not of opening, so ascending values mean the places are
    // right.
    for (WindowPane pane : panes) lefts.push_back(window_->GetPaneDock(pane)->geometry().left());
    return lefts;
  };
  // Each opens at its own width as far as the view has room, so the widths follow the order of
  // opening; the places' order does not: tags innermost, search at the right edge.
  const std::vector<int> forward = showInOrder(
      {WindowPane::Tags, WindowPane::Attributes, WindowPane::Revisions, WindowPane::Search});
  const std::vector<int> backward = showInOrder(
      {WindowPane::Search, WindowPane::Revisions, WindowPane::Attributes, WindowPane::Tags});
  for (const std::vector<int>& lefts : {forward, backward}) {
    EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end())) << lefts[0] << " " << lefts[3];
    // is_sorted also accepts equal values, so four docks at one position would pass it; this
    // comparison rules that out.
    EXPECT_LT(lefts[0], lefts[3]);
  }
}

}  // namespace
}  // namespace Kestrin
