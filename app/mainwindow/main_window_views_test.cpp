/*
 * Drives the three views over real widgets and checks what their listeners hear and what the
 * widgets then show. Time for the notebook button comes from a variable that the tests move by
 * hand, so nothing waits for a real double-click interval. Scale is 1.0 wherever a view takes one,
 * so design lengths and pixels are the same numbers.
 */
#include "mainwindow/main_window_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Keeps the calls in order in one list, so an extra or missing call fails the comparison as well
// as a wrong one.
class ClickListener : public ActiveNotebookViewEventListener {
 public:
  void OnClick() override { heard << QStringLiteral("click"); }
  void OnDoubleClick() override { heard << QStringLiteral("double"); }
  QStringList heard;
};

class ActiveNotebookViewTest : public ::testing::Test {
 protected:
  ActiveNotebookViewTest() {
    EnsureTestApplication();
    // The view writes its leading space into this layout's left margin.
    auto* layout = new QHBoxLayout(&panel_);
    layout->addWidget(new QWidget(&panel_));
    // A child of the panel but not in its layout, so the margin has to keep room for it.
    button_ = new QToolButton(&panel_);
    view_ =
        std::make_unique<ActiveNotebookViewImpl>(button_, &panel_, 1.0, [this] { return now_; });
    view_->SetListener(&listener_);
  }

  QWidget panel_;
  QToolButton* button_;
  qint64 now_ = 1000;
  ClickListener listener_;
  // Declared last to be destroyed first. The button is the view's parent and would delete it along
  // with the panel if the view were still there.
  std::unique_ptr<ActiveNotebookViewImpl> view_;
};

TEST_F(ActiveNotebookViewTest, TellsClicksFromDoubleClicks) {
  const int interval = QApplication::doubleClickInterval();
  enum Step { Press, DropDown, Move, Wait };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    QStringList heard;
  };
  const Case cases[] = {
      // The second press closed the list the first drop-down opened: no press of its own.
      {"quick second drop-down", {Press, DropDown, DropDown}, {"click", "double"}},
      {"mouse moved between", {Press, DropDown, Move, DropDown}, {"click", "click"}},
      {"second press between", {Press, DropDown, Press, DropDown}, {"click", "click"}},
      {"too slow", {Press, DropDown, Wait, DropDown}, {"click", "click"}},
  };
  for (const Case& c : cases) {
    listener_.heard.clear();
    // A new view per case starts with no press, drop-down or mouse position left from the case
    // before.
    view_ =
        std::make_unique<ActiveNotebookViewImpl>(button_, &panel_, 1.0, [this] { return now_; });
    view_->SetListener(&listener_);
    int x = 0;
    for (Step step : c.steps) {
      // Each step gets its own time, since the view compares press and drop-down strictly. The
      // first case presses at 1010 and drops down at 1020 and 1030.
      now_ += 10;
      if (step == Press) view_->OnMousePress();
      if (step == DropDown) view_->OnDropDown();
      // The growing x makes each move a real change of position, which the view would otherwise
      // ignore.
      if (step == Move) view_->OnMouseMove(QPoint(++x, 5));
      // Puts the next drop-down a full interval and more after the press, past the limit.
      if (step == Wait) now_ += interval;
    }
    EXPECT_EQ(listener_.heard, c.heard) << c.name;
  }
}

TEST_F(ActiveNotebookViewTest, ElidesLongNamesShowsAmpersandsAndKeepsTheLeadingSpace) {
  view_->SetCaption(QStringLiteral("Tom & Jerry"));
  EXPECT_EQ(button_->text(), QStringLiteral("Tom && Jerry"));
  const int width = button_->width();
  // The width holds the single ampersand that is drawn, while the button's text holds two.
  EXPECT_EQ(view_->GetLeadingSpace(), width + kTabsLeadingSpace);
  EXPECT_EQ(panel_.layout()->contentsMargins().left(), width + kTabsLeadingSpace);

  // 200 wide letters cannot fit into 200 pixels, so the text must end in an ellipsis. It has no
  // ampersand, so the button's text can be measured as it stands.
  view_->SetCaption(QString(200, QLatin1Char('W')));
  EXPECT_TRUE(button_->text().endsWith(QChar(0x2026)));
  EXPECT_LE(button_->fontMetrics().horizontalAdvance(button_->text()), kNotebookCaptionWidth);

  view_->SetVisible(false);
  EXPECT_FALSE(view_->IsVisible());
  EXPECT_EQ(view_->GetLeadingSpace(), kTabsLeadingSpace);
}

TEST(NoteBacklinksPaneViewTest, ShowsHidesAndKeepsItsWidthForASizeOfZero) {
  EnsureTestApplication();
  QMainWindow window;
  window.setCentralWidget(new QWidget(&window));
  auto* dock = new QDockWidget(&window);
  auto* panel = new QLabel(dock);
  dock->setWidget(panel);
  window.addDockWidget(Qt::RightDockWidgetArea, dock);
  window.resize(800, 500);
  // The main window lays out its docks once it is shown, and the width checks below rest on that.
  window.show();
  int relayouts = 0;
  std::vector<bool> frame;
  // Made after the window and the captured variables, so it is gone before the dock that is its
  // parent and before what its callbacks write to.
  NoteBacklinksPaneViewImpl view(
      dock, panel, 1.0, [&] { ++relayouts; }, [&](bool visible) { frame.push_back(visible); });
  view.SetVisible(false);
  EXPECT_FALSE(view.IsVisible());
  view.SetVisible(true);
  EXPECT_TRUE(view.IsVisible());
  EXPECT_EQ(relayouts, 2);
  EXPECT_EQ(frame, (std::vector<bool>{false, true}));

  view.SetSize(240);
  // The layout may apply the new width only when its events are handled.
  QApplication::processEvents();
  EXPECT_EQ(view.GetSize(), 240);
  // 0 must leave the 240 from before rather than collapse the pane.
  view.SetSize(0);
  QApplication::processEvents();
  EXPECT_EQ(view.GetSize(), 240);
}

// The two hints differ, so a tooltip shows which of them was asked for.
class LogListener : public StatusBarEventListener {
 public:
  QString GetBackupHint() override { return QStringLiteral("backup"); }
  void OnLogPanelClicked() override { ++clicks; }
  QString GetLogHint() override { return QStringLiteral("log"); }
  int clicks = 0;
};

TEST(StatusBarViewTest, FillsAndHidesItsPanels) {
  EnsureTestApplication();
  QStatusBar bar;
  std::vector<QWidget*> panels;
  // One label for each panel index from 0 to 8.
  for (int i = 0; i < 9; ++i) {
    auto* label = new QLabel(&bar);
    bar.addWidget(label);
    panels.push_back(label);
  }
  // Hidden at first, so the checks that they are shown prove the setters did it.
  panels[4]->hide();
  panels[5]->hide();
  StatusBarViewImpl view(&bar, panels);
  LogListener listener;
  view.SetListener(&listener);

  view.SetReminderCount(2);
  EXPECT_EQ(view.GetPanelText(4), QStringLiteral("Reminders: 2"));
  // True although the bar itself was never shown, because the panel's own state is asked for.
  EXPECT_TRUE(view.IsPanelShown(4));
  view.SetReminderCount(0);
  EXPECT_FALSE(view.IsPanelShown(4));

  view.SetLogCount(5);
  EXPECT_EQ(view.GetPanelText(5), QStringLiteral("5"));
  EXPECT_TRUE(view.IsPanelShown(5));
  view.SetLogCount(0);
  EXPECT_FALSE(view.IsPanelShown(5));

  view.SetNoteCount(7);
  EXPECT_EQ(view.GetPanelText(1), QStringLiteral("Notes in Perspective: 7"));
  view.SetNotePosition(QStringLiteral("Level: 1"));
  view.ClearNotePositionText();
  EXPECT_TRUE(view.GetPanelText(2).isEmpty());
  view.SetBackupRunning(true);
  EXPECT_TRUE(view.IsPanelShown(6));
  EXPECT_TRUE(view.GetPanelText(6).isEmpty());

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The log panel is hidden by now, but sendEvent still delivers to it and so reaches the filter.
  // The same press on panel 3 must not count, which leaves one click.
  QApplication::sendEvent(panels[5], &press);
  QApplication::sendEvent(panels[3], &press);
  EXPECT_EQ(listener.clicks, 1);
  QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(panels[6], &move);
  EXPECT_EQ(panels[6]->toolTip(), QStringLiteral("backup"));

  view.Detach();
  // Would show the bar if Detach had not come before it.
  view.SetVisible(true);
  EXPECT_FALSE(view.IsVisible());
}

}  // namespace
}  // namespace Kestrin
