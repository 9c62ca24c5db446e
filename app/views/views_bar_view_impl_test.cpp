/*
 * Runs the bar of views over a live strip in a shown form and checks what comes out: the tabs, the
 * calls logged by the listener and the private messages the form receives. Each test adds tabs
 * through the bar, then sends mouse events or hand-made drag moves to the strip, whose callbacks
 * lead back into the bar. Messages to the form are posted, so a test has to process events before
 * it reads them.
 */
#include "views/views_bar_view_impl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <memory>

#include "api/core_values.h"
#include "mainwindow/private_events.h"
#include "platform/test_application.h"
#include "views/drag_objects.h"

namespace Kestrin {
namespace {

// The bar's form: keeps the private messages it receives.
class MessageForm : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (event->type() == PrivateEventType(TabDoubleClickedEvent) ||
        event->type() == PrivateEventType(UpdateViewTabsEvent)) {
      // A pair is the event's type number and its parameter, so a double click on tab 3 is kept as
      // {2070, 3}. The cast relies on the type check above.
      messages.push_back({static_cast<int>(event->type()),
                          static_cast<int>(static_cast<PrivateMessageEvent*>(event)->parameter)});
      return true;
    }
    return QWidget::event(event);
  }
  std::vector<std::pair<int, int>> messages;
};

// Keeps the calls as text in order of arrival, the moved id before the target, so one comparison
// covers calls, arguments and order. Double clicks are not logged here, since the bar sends those
// to the form.
class PresenterLog : public ViewsBarViewEventListener {
 public:
  void OnTabSelected(int id) override { entries.push_back("selected " + std::to_string(id)); }
  void OnTabMovedAfter(int moved, int target) override {
    entries.push_back("after " + std::to_string(moved) + " " + std::to_string(target));
  }
  void OnTabMovedBefore(int moved, int target) override {
    entries.push_back("before " + std::to_string(moved) + " " + std::to_string(target));
  }
  void OnPlusClicked() override { entries.push_back("plus"); }
  std::vector<std::string> entries;
};

class ViewsBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    form = std::make_unique<MessageForm>();
    form->resize(800, 40);
    // The form owns the strip as its child and is also the strip's window, which is where the bar
    // posts its messages.
    strip = new ViewsTabStrip(form.get());
    strip->setGeometry(0, 0, 800, 30);
    bar = std::make_unique<ViewsBarViewImpl>(strip);
    bar->SetEventListener(&presenter);
    form->show();
  }
  // The bar only borrows the strip, so it has to go before the form deletes that strip.
  void TearDown() override {
    bar.reset();
    form.reset();
  }

  void AddThree() {
    bar->AddTab(1, QStringLiteral("One"), 0, false);
    bar->AddTab(2, QStringLiteral("Two"), 3, false);
    // 16 is kNoColor, so the third tab covers the case without a colour.
    bar->AddTab(3, QStringLiteral("Three"), 16, false);
    QApplication::processEvents();
  }

  // Outside a real drag the application routes drag moves nowhere; the strip gets them directly.
  void Deliver(QEvent& event) { static_cast<QObject*>(strip)->event(&event); }

  QPoint TabCentre(int id) const { return strip->tabRect(strip->FindTab(id)).center(); }

  void DragNotesOver(int id) {
    NotesDragControlObject drag(strip, 1, QStringLiteral("/n.knb"), *GetNullUuid(), 5);
    // The event only points to the data, so the data is declared first and outlives it.
    std::unique_ptr<QMimeData> data(drag.CreateMimeData());
    QDragMoveEvent move(TabCentre(id), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    Deliver(move);
  }

  std::unique_ptr<MessageForm> form;
  ViewsTabStrip* strip = nullptr;
  std::unique_ptr<ViewsBarViewImpl> bar;
  PresenterLog presenter;
};

TEST_F(ViewsBarTest, CaptionsAreCutAt40AndBoldTabsCarryTheWarning) {
  const QString warning =
      QStringLiteral("Warning: This is multi-section notebook and you are in single-section mode!");
  struct Case {
    QString text;
    bool bold;
    QString caption;
    QString hint;
  };
  const QString forty(40, u'a');
  const QString fortyFive(45, u'b');
  const QString fifty(50, u'c');
  // The cut counts 40 characters before anything is added: 45 become 40 and "..", while exactly 40
  // stay whole and need no hint. The star of a bold tab follows the cut, so 50 bold characters end
  // in "..*", and the hint holds the full text, then the warning on its own line.
  const Case cases[] = {
      {fortyFive, false, QString(40, u'b') + QStringLiteral(".."), fortyFive},
      {forty, false, forty, QString()},
      {QStringLiteral("Ten chars!"), true, QStringLiteral("Ten chars!*"), warning},
      {fifty, true, QString(40, u'c') + QStringLiteral("..*"), fifty + u'\n' + warning},
  };
  // Ids follow the order of the cases, so the bold "Ten chars!" is tab 3, which the update after
  // the loop renames.
  int id = 0;
  for (const Case& c : cases) {
    bar->AddTab(++id, c.text, 0, c.bold);
    const int index = strip->FindTab(id);
    EXPECT_EQ(strip->tabText(index), c.caption) << c.text.toStdString();
    EXPECT_EQ(strip->tabToolTip(index), c.hint) << c.text.toStdString();
  }
  // An update keeps the style.
  bar->UpdateTab(3, QStringLiteral("Renamed"), 5);
  EXPECT_EQ(strip->tabText(strip->FindTab(3)), QStringLiteral("Renamed*"));
}

TEST_F(ViewsBarTest, IdsNeighboursAndUnknownIds) {
  EXPECT_EQ(bar->GetActiveTabId(), 0);
  EXPECT_FALSE(bar->GetFirstTabId());
  EXPECT_FALSE(bar->GetLastTabId());
  AddThree();
  // With the plus tab at the end, the last tab and the neighbour of tab 3 show whether it is
  // wrongly counted as a tab with an id.
  bar->SetShowPlusTab(true);
  EXPECT_EQ(bar->GetFirstTabId(), 1u);
  EXPECT_EQ(bar->GetLastTabId(), 3u);
  EXPECT_EQ(bar->GetNextTabId(1), 2u);
  EXPECT_EQ(bar->GetPreviousTabId(3), 2u);
  EXPECT_FALSE(bar->GetPreviousTabId(1));
  EXPECT_FALSE(bar->GetNextTabId(3));
  EXPECT_FALSE(bar->GetNextTabId(42));

  bar->UpdateTab(42, QStringLiteral("x"), 1);
  EXPECT_FALSE(bar->DeleteTab(42));
  EXPECT_EQ(strip->GetTabCount(), 3);
  EXPECT_TRUE(bar->DeleteTab(2));
  EXPECT_EQ(bar->GetNextTabId(1), 3u);

  // The plus tab reports a click and never becomes a tab of the bar.
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier,
                    strip->tabRect(strip->count() - 1).center());
  // The log was not cleared since the start, so this also shows that adding and deleting tabs
  // reported no selection.
  EXPECT_EQ(presenter.entries, (std::vector<std::string>{"plus"}));
  EXPECT_NE(bar->GetActiveTabId(), 0);
}

TEST_F(ViewsBarTest, DoubleClicksAndProgramSelectionsPostTheirMessages) {
  AddThree();
  bar->SelectTab(2);
  EXPECT_EQ(bar->GetActiveTabId(), 2);
  QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, TabCentre(3));
  QApplication::processEvents();
  // Stops the test here on a wrong count, because the next lines index both messages. Exactly two
  // also means that the double click posted nothing besides its own message.
  ASSERT_EQ(form->messages.size(), 2u);
  EXPECT_EQ(form->messages[0], std::make_pair(2087, 0));
  EXPECT_EQ(form->messages[1], std::make_pair(2070, 3));
  // The program's selection is not reported back as the user's.
  for (const std::string& entry : presenter.entries) EXPECT_NE(entry, "selected 2");
}

TEST_F(ViewsBarTest, ATabDragAsksThePresenterAndLeavesTheTabs) {
  AddThree();
  presenter.entries.clear();
  QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, TabCentre(1));
  // Tab 2 is only passed over; the tab under the release is the one that counts.
  QTest::mouseMove(strip, TabCentre(2));
  QTest::mouseMove(strip, TabCentre(3));
  QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, TabCentre(3));
  QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, TabCentre(3));
  QTest::mouseMove(strip, TabCentre(1));
  QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, TabCentre(1));
  std::vector<std::string> moves;
  // Pressing a tab may select it as well, so selections are left out and only the moves are
  // compared.
  for (const std::string& entry : presenter.entries)
    if (entry.rfind("selected", 0) != 0) moves.push_back(entry);
  EXPECT_EQ(moves, (std::vector<std::string>{"after 1 3", "before 3 1"}));
  EXPECT_EQ(strip->GetTabId(0), 1);
  EXPECT_EQ(strip->GetTabId(2), 3);

  // With dragging off, nothing is asked.
  presenter.entries.clear();
  bar->DisableTabDragging();
  QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, TabCentre(1));
  QTest::mouseMove(strip, TabCentre(3));
  QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, TabCentre(3));
  // This drag goes to the right, so with dragging on it would have logged "after 1 3".
  for (const std::string& entry : presenter.entries)
    EXPECT_EQ(entry.rfind("after", 0), std::string::npos);
}

TEST_F(ViewsBarTest, DraggedNotesRestingOverAnInactiveTabSelectIt) {
  AddThree();
  bar->SelectTab(1);
  presenter.entries.clear();

  // Over the active tab nothing happens.
  DragNotesOver(1);
  // Waits 1000 ms, 250 more than the hover time, with the event loop running so that a started
  // timer would have fired.
  QTest::qWait(ViewsBarViewImpl::kDragHoverMilliseconds + 250);
  EXPECT_TRUE(presenter.entries.empty());

  // Moving to another tab starts the wait again.
  DragNotesOver(2);
  QTest::qWait(ViewsBarViewImpl::kDragHoverMilliseconds / 2);
  DragNotesOver(3);
  // 375 ms of the wait over tab 2 have passed. A timer that simply ran on would have about 375 ms
  // left at most, so more than that proves a new start.
  EXPECT_GT(bar->GetDragHoverTimer().remainingTime(), ViewsBarViewImpl::kDragHoverMilliseconds / 2);
  QTest::qWait(ViewsBarViewImpl::kDragHoverMilliseconds + 250);
  // Tab 2 is missing from the log because its wait was cut short.
  EXPECT_EQ(presenter.entries, (std::vector<std::string>{"selected 3"}));
  EXPECT_FALSE(bar->GetDragHoverTimer().isActive());

  // Foreign data is refused and starts nothing.
  QMimeData foreign;
  foreign.setText(QStringLiteral("text"));
  QDragMoveEvent move(TabCentre(2), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  Deliver(move);
  EXPECT_FALSE(move.isAccepted());
  // Tab 2 is not the active tab, so dragged notes at this point would have started the timer.
  EXPECT_FALSE(bar->GetDragHoverTimer().isActive());
}

}  // namespace
}  // namespace Kestrin
