/*
 * Drives the progress indicators against the widgets of a test window and reads those widgets back
 * after each report. The plain kinds write to the status bar or a floating panel; others add
 * cancelling, a turn of the event loop at each step, or the wording of an import or index rebuild.
 * Input is simulated with posted events and timers, which stay queued until an indicator call
 * handles them, so the order of post, sleep and call carries the meaning of a test. The sleeps let
 * a polling interval pass, and destroying an indicator is itself a step under test, because that
 * takes its panel down.
 */
#include "commands/progress_indicators.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "base/held_input_wait.h"
#include "commands/notebook_test_support.h"
#include "commands/window_roles.h"
#include "commands/window_status.h"

namespace Kestrin {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  // Qt drops a destroyed filter object from the widget it watches, so a counter on the stack may
  // go before the widget does.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False passes the event on, so the widget still paints and the counting does not alter what
    // is measured.
    return false;
  }
};

using ProgressIndicatorTest = NotebookCommandsTest;

TEST_F(ProgressIndicatorTest, TheStatusBarKindKeepsItsBarWhenOnlyTheTextChanges) {
  std::unique_ptr<ProgressIndicator> progress = CreateProgressIndicator();
  // The factory chooses the kind. The cast pins that choice, so the checks below do not pass by
  // way of another kind.
  ASSERT_NE(dynamic_cast<StatusBarProgressIndicator*>(progress.get()), nullptr);
  progress->ShowProgress(QStringLiteral("Copying"), 10);
  EXPECT_TRUE(window_->statusPanel->isVisible());
  EXPECT_TRUE(window_->statusBarProgress->isVisible());
  EXPECT_EQ(window_->statusBarProgress->value(), 10);
  // The bar follows the label with a gap of 10: a label 80 wide puts the bar at x = 90.
  EXPECT_EQ(window_->statusBarProgress->x(), window_->statusLabel->width() + 10);
  EXPECT_EQ(window_->statusPanel->width(), window_->statusBar->width());

  // A caption with a count follows the count, and so do the names a screen reader reads.
  progress->ShowProgress(QStringLiteral("Copying: 40 of 100 files"), 40);
  for (const QString& text : {window_->statusLabel->text(), window_->statusLabel->accessibleName(),
                              window_->statusBarProgress->accessibleName()})
    EXPECT_EQ(text, QStringLiteral("Copying: 40 of 100 files"));
  // The longer caption has changed the label's width, so this holds only if the bar is placed
  // again after a change of text.
  EXPECT_EQ(window_->statusBarProgress->x(), window_->statusLabel->width() + 10);
  // ShowText replaces the caption and its accessible name, but leaves the bar visible at the last
  // position, 40.
  progress->ShowText(QStringLiteral("Still copying"));
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Still copying"));
  EXPECT_EQ(window_->statusLabel->accessibleName(), QStringLiteral("Still copying"));
  EXPECT_TRUE(window_->statusBarProgress->isVisible());
  EXPECT_EQ(window_->statusBarProgress->value(), 40);

  // Destruction is what ends the display: the panel is hidden and also gives its width back.
  progress.reset();
  EXPECT_FALSE(window_->statusPanel->isVisible());
  EXPECT_EQ(window_->statusPanel->width(), 0);

  // Text alone shows no bar.
  progress = CreateProgressIndicator();
  progress->ShowText(QStringLiteral("Upgrading notebook.."));
  EXPECT_TRUE(window_->statusPanel->isVisible());
  EXPECT_FALSE(window_->statusBarProgress->isVisible());
}

TEST_F(ProgressIndicatorTest, TheFloatingKindSitsAtTheLowerLeftAndFitsItsText) {
  // The option is set before the factory call, because the kind is settled when the indicator is
  // created.
  GetOptions()->SetShowStatusBar(false);
  std::unique_ptr<ProgressIndicator> progress = CreateProgressIndicator();
  ASSERT_NE(dynamic_cast<FloatProgressIndicator*>(progress.get()), nullptr);
  progress->ShowText(QStringLiteral("Saving"));
  QWidget* panel = window_->floatPanel;
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(window_->floatBar->isVisible());
  // The panel's bottom edge meets the form's: in a form 600 high, a panel 24 high sits at y = 576.
  EXPECT_EQ(panel->pos(), QPoint(0, window_->form->height() - panel->height()));
  const int narrow = panel->width();
  // Without a bar the label is the rightmost part, and the panel ends 4 past it.
  EXPECT_EQ(narrow, window_->floatLabel->x() + window_->floatLabel->width() + 4);

  progress->ShowText(QStringLiteral("Saving a much longer text than before"));
  EXPECT_GT(panel->width(), narrow);
  EXPECT_EQ(panel->width(), window_->floatLabel->x() + window_->floatLabel->width() + 4);
  // Hide takes the panel away but leaves the indicator usable; the ShowProgress below brings the
  // panel back.
  progress->Hide();
  EXPECT_FALSE(panel->isVisible());

  progress->ShowProgress(QStringLiteral("Importing"), 30);
  EXPECT_TRUE(window_->floatBar->isVisible());
  // Once the bar shows, it is the rightmost part, so the width is measured from it and no longer
  // from the label.
  EXPECT_EQ(panel->width(), window_->floatBar->x() + window_->floatBar->width() + 4);
  EXPECT_EQ(panel->y(), window_->form->height() - panel->height());
  progress.reset();
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(ProgressIndicatorTest, OnlyEvenStepsAndThoseAbove90ForceARepaint) {
  // A window that is not exposed gets no paint events, and the counts below would stay at 0.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->form));
  std::unique_ptr<ProgressIndicator> progress = CreateProgressIndicator();
  // The first step makes the panel appear and may paint by itself, so it comes before the counter
  // is installed.
  progress->ShowProgress(QStringLiteral("Copying"), 10);
  const PaintCounter paints(window_->statusBar);
  struct Case {
    int position;
    bool repaints;
  };
  // Below 90 the parity decides: 11, 13 and 89 force nothing, while 12 and 88 do. Above 90 odd
  // steps paint too, as 91 and 93 show.
  for (const Case& c : {Case{11, false}, Case{12, true}, Case{13, false}, Case{88, true},
                        Case{89, false}, Case{90, true}, Case{91, true}, Case{93, true}}) {
    const int before = paints.count;
    // A null text keeps the caption of the earlier step, which the label check below confirms.
    progress->ShowProgress(QString(), c.position);
    EXPECT_EQ(window_->statusBarProgress->value(), c.position);
    EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Copying"));
    // Nothing here turns the event loop, so only paints made inside the ShowProgress call are
    // counted. One step may paint more than once, hence a comparison and not an exact number.
    EXPECT_EQ(paints.count > before, c.repaints) << c.position;
  }
}

TEST_F(ProgressIndicatorTest, NothingShowsWithoutAMainWindow) {
  // With no active window the factory must still return an object that can be called, so callers
  // need no null check.
  shared_.active = nullptr;
  std::unique_ptr<ProgressIndicator> progress = CreateProgressIndicator();
  progress->ShowProgress(QStringLiteral("Copying"), 50);
  EXPECT_FALSE(window_->statusPanel->isVisible());
  // A window that goes while its indicator lives is left alone.
  auto other = std::make_unique<NotebookTestWindow>();
  // Built directly and not through the factory, to tie the indicator to the second window's status
  // role.
  progress = std::make_unique<FloatProgressIndicator>(RoleOf<WindowStatus>(other->Core()));
  progress->ShowText(QStringLiteral("Working"));
  EXPECT_TRUE(other->floatPanel->isVisible());
  // The form goes first; the step and the destruction after it must both cope with the missing
  // window. Getting through them is the whole check.
  other->CloseForm();
  progress->ShowProgress(QStringLiteral("Working"), 60);
  progress.reset();
}

TEST_F(ProgressIndicatorTest, EscCancelsForGoodAndNoOtherInputGetsThrough) {
  auto* button = new QPushButton(QStringLiteral("Other command"), window_->form);
  button->setGeometry(10, 10, 100, 30);
  button->show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

  const std::unique_ptr<CancelableProgressIndicator> progress =
      NewDefaultCancelableProgressIndicator();
  EXPECT_FALSE(progress->IsCancelled());
  const QPointF inside(5, 5);
  // postEvent takes ownership of the event, which is why each one is allocated with new.
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  QCoreApplication::postEvent(window_->form,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  // Waits out the polling interval, so that the next IsCancelled looks at the queue again.
  QThread::msleep(110);
  EXPECT_FALSE(progress->IsCancelled());
  EXPECT_EQ(clicks, 0);

  QCoreApplication::postEvent(window_->form,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  // The release is queued behind the press, so Esc is already up again when the poll runs. A short
  // tap must still count.
  QCoreApplication::postEvent(window_->form,
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  QThread::msleep(110);
  EXPECT_TRUE(progress->IsCancelled());
  // The second call has no new Esc to find: the answer stays true once it has been given.
  EXPECT_TRUE(progress->IsCancelled());
  EXPECT_EQ(clicks, 0);
}

// A menu opens during long work and its keys reach it; Esc there closes the menu and leaves the
// work going.
TEST_F(ProgressIndicatorTest, AMenuTakesItsInputDuringTheWork) {
  class KeyCountingMenu : public QMenu {
   public:
    using QMenu::QMenu;
    int keys = 0;

   protected:
    void keyPressEvent(QKeyEvent* event) override {
      ++keys;
      // The base class still handles the key, so Esc closes the menu as usual while being counted.
      QMenu::keyPressEvent(event);
    }
  };
  KeyCountingMenu menu;
  menu.addAction(QStringLiteral("Entry"));
  auto* edit = new QLineEdit(window_->form);
  const std::unique_ptr<CancelableProgressIndicator> progress =
      NewDefaultCancelableProgressIndicator();
  EXPECT_FALSE(progress->IsCancelled());
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Escape})
    QCoreApplication::postEvent(&menu, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QCoreApplication::postEvent(edit,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  QThread::msleep(60);
  // This one call has to deliver both keys to the menu, giving the count of 2, keep the "a" from
  // the edit, and not read the menu's Esc as a cancel.
  EXPECT_FALSE(progress->IsCancelled());
  EXPECT_EQ(menu.keys, 2);
  EXPECT_TRUE(edit->text().isEmpty());
}

// Work that never asks whether to stop (an export) still lets the loop turn at its steps.
TEST_F(ProgressIndicatorTest, AStepOfTheTurningKindRunsWhatWaits) {
  const std::unique_ptr<ProgressIndicator> progress = NewTurningProgressIndicator();
  bool ran = false;
  // A zero timer fires only when the loop turns. The test never turns it itself, so a set flag
  // proves that ShowProgress did.
  QTimer::singleShot(0, [&ran] { ran = true; });
  progress->ShowProgress(QStringLiteral("Exporting"), 10);
  EXPECT_TRUE(ran);
}

TEST_F(ProgressIndicatorTest, TheCancelableKindShowsAStepAtMostEveryPoll) {
  const std::unique_ptr<CancelableProgressIndicator> progress =
      NewDefaultCancelableProgressIndicator();
  progress->ShowText(QStringLiteral("Importing notes: 1 note ready"));
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Importing notes: 1 note ready"));
  // These 998 texts follow each other within one interval, so the label keeps the first one.
  for (int i = 2; i < 1000; ++i) progress->ShowText(QStringLiteral("step %1").arg(i));
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Importing notes: 1 note ready"));
  QThread::msleep(110);
  progress->ShowText(QStringLiteral("Importing notes: 1000 notes ready"));
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Importing notes: 1000 notes ready"));
}

// The indivisible step runs elsewhere while this thread answers: a timer of this thread is what
// lets the step end, the person's keys do not reach the window (Esc stops nothing), and the bar
// says only that something is busy.
TEST_F(ProgressIndicatorTest, IndivisibleWorkRunsElsewhereWhileTheLoopTurns) {
  auto* edit = new QLineEdit(window_->form);
  edit->show();
  // Written by a timer on this thread and read by the work on another, hence atomic.
  std::atomic<bool> released{false};
  bool sawLongWork = false;
  bool busyBar = false;
  QString shownText;
  // Fires at 50 ms, while the work still waits for the release at 150 ms. The findings go into
  // locals and are checked once the work has returned.
  QTimer::singleShot(50, [&] {
    sawLongWork = IsLongWorkTurnRunning();
    // A QProgressBar whose minimum and maximum are both 0 shows a busy state instead of a
    // position.
    busyBar = window_->statusBarProgress->isVisible() && window_->statusBarProgress->maximum() == 0;
    shownText = window_->statusBarProgress->accessibleName();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Escape})
      QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, "a"));
  });
  QTimer::singleShot(150, [&] { released = true; });
  bool ranElsewhere = false;
  const std::thread::id ui = std::this_thread::get_id();
  const std::unique_ptr<ProgressIndicator> progress = CreateProgressIndicator();
  RunIndivisibleWork(*progress, QStringLiteral("Compacting 'Big'.."), [&] {
    ranElsewhere = std::this_thread::get_id() != ui;
    // The limit keeps a failure from hanging the test: if the loop did not turn, the release would
    // never come, and the work gives up after 5 seconds with the flag still false.
    const QDeadlineTimer limit(5000);
    while (!released && !limit.hasExpired()) QThread::msleep(5);
  });
  EXPECT_TRUE(released);
  EXPECT_TRUE(ranElsewhere);
  EXPECT_TRUE(sawLongWork);
  EXPECT_TRUE(busyBar);
  EXPECT_EQ(shownText, QStringLiteral("Compacting 'Big'.."));
  EXPECT_TRUE(edit->text().isEmpty());
  // The long work state and the panel must both be gone on return, although the indicator itself
  // still lives.
  EXPECT_FALSE(IsLongWorkTurnRunning());
  EXPECT_FALSE(window_->statusPanel->isVisible());
  // A bar that counts again after a busy one counts to 100.
  progress->ShowProgress(QStringLiteral("Copying"), 40);
  EXPECT_EQ(window_->statusBarProgress->maximum(), 100);

  // The kind that wraps another shows the busy bar at once, also right after a step.
  const std::unique_ptr<ProgressIndicator> turning = NewTurningProgressIndicator();
  turning->ShowProgress(QStringLiteral("Exporting"), 50);
  turning->ShowBusy(QStringLiteral("Exporting 'Notes.docx'..."));
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Exporting 'Notes.docx'..."));
  EXPECT_EQ(window_->statusBarProgress->maximum(), 0);

  // An exception thrown by the work must reach the caller on this thread with its type kept.
  EXPECT_THROW(RunIndivisibleWork(*progress, QStringLiteral("Failing"),
                                  [] { throw std::runtime_error("disk gone"); }),
               std::runtime_error);
}

// Each phase shows at once, a count only every 100 ms, and a report lets the loop turn.
TEST_F(ProgressIndicatorTest, TheImportListenerShowsEachPhase) {
  CoreImportProgressIndicator listener;
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  // The first count shows at once as 3. The 4 right after it is held back, but the next phase
  // shows its 2 without any wait because the wording changes.
  listener.NotesCopied(3);
  EXPECT_TRUE(ran);
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Importing notes: 3"));
  listener.NotesCopied(4);
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Importing notes: 3"));
  listener.NotesProcessed(2);
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Processing imported notes: 2"));
  listener.ImportFinished();
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Saving imported notes.."));
}

// A rebuild of the index says its count as it goes, and held Esc stops it.
TEST_F(ProgressIndicatorTest, TheIndexRebuildSaysItsCountAndEscStopsIt) {
  IndexRebuildProgressIndicator progress;
  EXPECT_EQ(window_->statusLabel->text(), QStringLiteral("Reindexing notes.."));
  // Lets the interval pass, so that the first count is not held back behind the opening text.
  QThread::msleep(110);
  // False tells the rebuild to go on, true tells it to stop.
  EXPECT_FALSE(progress.NotesIndexed(300));
  EXPECT_EQ(window_->statusLabel->text(),
            QStringLiteral("Reindexing notes: 300 done (hold ESC to cancel)"));
  QCoreApplication::postEvent(window_->form,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QCoreApplication::postEvent(window_->form,
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  QThread::msleep(110);
  EXPECT_TRUE(progress.NotesIndexed(301));
}

}  // namespace
}  // namespace Kestrin
