/*
 * Tests the reminder window on two levels. One fixture feeds it made-up rows, reads the result
 * back through the getters and lets lambdas stand in for the application's callbacks. The other
 * joins it to a ReminderService, a presenter and a notebook. There a change to a note reaches the
 * window only after the test moves its clock by the notify delay, which sets off the refill.
 */
#include "services/reminder_window.h"
#include "services/due_reminders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "api/system_attributes.h"
#include "services/test_service_timers.h"
#include "services/test_services.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// AddRow takes the texts by position, so they stand in the order of ReminderColumn: the id is
// entry 5 and the file entry 6, the two that the callbacks hand back as a key.
QStringList Row(const QString& title, const QString& id, const QString& start = QString()) {
  return {title,
          QStringLiteral("Plan"),
          QStringLiteral("1/1/27 9:00"),
          start,
          QString(),
          id,
          QStringLiteral("/n/Plan.knb"),
          QStringLiteral("Work"),
          QStringLiteral("Plan / Work")};
}

class ReminderWindowTest : public testing::Test {
 protected:
  // A QWidget needs a QApplication, and the fixture holds the window as a member, so the
  // application must exist before the first fixture object is built.
  static void SetUpTestSuite() { EnsureServicesApplication(); }
  // Row i gets the title "Note i" and the id "id" followed by i, so Fill(3) gives id0, id1 and id2
  // from top to bottom.
  void Fill(int rows) {
    window.ClearRows();
    for (int i = 0; i < rows; ++i)
      window.AddRow(Row(QStringLiteral("Note %1").arg(i), QStringLiteral("id%1").arg(i)), 0);
    window.UpdateCaption();
  }
  void Select(std::initializer_list<int> rows) {
    // AddRow selects the first row by itself; without this clearing, row 0 would stay in each
    // selection asked for.
    window.GetList()->clearSelection();
    for (int row : rows) window.GetList()->topLevelItem(row)->setSelected(true);
  }
  struct Buttons {
    bool postponeBox, postpone, open, openDismiss, dismiss;
    bool operator==(const Buttons&) const = default;
  };
  // The values fill Buttons by position, so their order must match its members.
  Buttons Enabled() const {
    return {window.GetPostponeBox()->isEnabled(), window.GetPostponeButton()->isEnabled(),
            window.GetOpenButton()->isEnabled(), window.GetOpenDismissButton()->isEnabled(),
            window.GetDismissButton()->isEnabled()};
  }

  TReminderWindow window;
};

TEST_F(ReminderWindowTest, CaptionsLabelsAndButtonsFollowTheRowsAndTheSelection) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("No reminders"));
  EXPECT_EQ(window.GetCountLabel()->text(), QStringLiteral("There are no reminders currently."));
  EXPECT_EQ(Enabled(), (Buttons{false, false, false, false, false}));
  EXPECT_EQ(window.GetPostponeBox()->count(), kPostponeChoiceCount);
  EXPECT_EQ(window.GetPostponeBox()->currentText(), QStringLiteral("5 minutes"));
  EXPECT_FALSE(window.parentWidget());
  EXPECT_TRUE(window.isWindow());

  window.AddRow(Row(QStringLiteral("Tom & Jerry"), QStringLiteral("a")), 0);
  window.UpdateCaption();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("1 reminder"));
  EXPECT_TRUE(window.GetList()->topLevelItem(0)->isSelected());  // the first row added
  EXPECT_EQ(window.GetTitleLabel()->text(), QStringLiteral("Tom & Jerry"));
  // Plain text keeps a title that contains markup from being rendered as rich text.
  EXPECT_EQ(window.GetTitleLabel()->textFormat(), Qt::PlainText);
  // The row's start date is empty, and the details show a word in its place.
  EXPECT_EQ(window.GetStartDateValue()->text(), QStringLiteral("none"));
  EXPECT_EQ(window.GetLocationValue()->text(), QStringLiteral("Plan / Work"));
  EXPECT_EQ(Enabled(), (Buttons{true, true, true, true, true}));
  EXPECT_EQ(window.GetList()->topLevelItem(0)->toolTip(1), QStringLiteral("Tom & Jerry\nWork"));

  Fill(3);
  Select({0, 2});
  EXPECT_EQ(window.windowTitle(), QStringLiteral("3 reminders"));
  EXPECT_EQ(window.GetCountLabel()->text(), QStringLiteral("2 reminders selected"));
  // Opening needs exactly one selected row, while postponing and dismissing work on several.
  EXPECT_EQ(Enabled(), (Buttons{true, true, false, false, true}));
  // A typed text that names no choice cannot postpone.
  window.GetPostponeBox()->setEditText(QStringLiteral("a while"));
  EXPECT_FALSE(window.GetPostponeButton()->isEnabled());
}

TEST_F(ReminderWindowTest, TheNoteColumnTakesTheWidthTheOtherColumnsLeave) {
  Fill(1);
  QTreeWidget* list = window.GetList();
  // The widths go up and then down, so the column has to shrink as well as grow.
  for (const int width : {520, 800, 400}) {
    window.resize(width, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets events still queued after the resize run before the columns are measured.
    QCoreApplication::processEvents();
    const int rest = list->columnWidth(0) + list->columnWidth(2) + list->columnWidth(3);
    EXPECT_EQ(list->columnWidth(1), list->viewport()->width() - rest) << width;
    EXPECT_GT(list->columnWidth(1), 100) << width;
  }
}

TEST_F(ReminderWindowTest, TheNextSelectionIsTheRowBelowElseTheRowAbove) {
  struct Case {
    std::initializer_list<int> selected;
    QString remembered;
  };
  // With rows 0 to 2, selecting row 1 remembers id2 below it. Row 2 is the last, so id1 above it
  // is taken. For a block the row next to it counts: rows 0 and 1 give id2, rows 1 and 2 give id0.
  // With all rows selected nothing is left to remember.
  const Case cases[] = {{{1}, QStringLiteral("id2")},
                        {{2}, QStringLiteral("id1")},
                        {{0, 1}, QStringLiteral("id2")},
                        {{1, 2}, QStringLiteral("id0")},
                        {{0, 1, 2}, QString()}};
  for (const Case& c : cases) {
    Fill(3);
    Select(c.selected);
    window.RememberNextSelection();
    EXPECT_EQ(window.GetRememberedNoteId(), c.remembered);
  }
  // After the refill the remembered row carries the selection.
  Fill(3);
  Select({1});
  window.RememberNextSelection();
  window.ClearRows();
  // Being added first, this row is selected at once; RestoreSelection has to move the selection
  // off it to id2.
  window.AddRow(Row(QStringLiteral("Note 0"), QStringLiteral("id0")), 0);
  window.AddRow(Row(QStringLiteral("Note 2"), QStringLiteral("id2")), 0);
  window.RestoreSelection();
  EXPECT_FALSE(window.GetList()->topLevelItem(0)->isSelected());
  EXPECT_TRUE(window.GetList()->topLevelItem(1)->isSelected());
  // The remembered id is used up by the restore, so it can't steer a later refill.
  EXPECT_TRUE(window.GetRememberedNoteId().isEmpty());
}

TEST_F(ReminderWindowTest, ActionsGoOutThroughTheCallbacksOnlyWhenTheApplicationMayAct) {
  ReminderKeys acted;
  // Neither action below passes -1, so the value shows whether the callback has run.
  int actedMinutes = -1;
  bool actedDismiss = false;
  window.actOnReminders = [&](const ReminderKeys& keys, bool open, bool dismiss, int minutes) {
    EXPECT_FALSE(open);
    acted = keys;
    actedDismiss = dismiss;
    actedMinutes = minutes;
  };
  QString opened;
  window.actOnReminder = [&](const QString&, const QString& id, bool open, bool dismiss, int) {
    EXPECT_TRUE(open);
    opened = id + (dismiss ? QStringLiteral("+dismiss") : QString());
  };
  bool mayAct = false;
  window.canAct = [&] { return mayAct; };
  Fill(3);
  Select({0, 2});
  window.GetPostponeBox()->setCurrentIndex(
      window.GetPostponeBox()->findText(QStringLiteral("1 week")));
  window.Postpone();
  // canAct returned false, so Postpone ended without calling out. The lambda reads mayAct by
  // reference, so the change below takes effect at once.
  EXPECT_TRUE(acted.empty());
  mayAct = true;
  window.Postpone();
  // One week is 7 times 1440 minutes, which is 10080.
  EXPECT_EQ(actedMinutes, 10080);
  // The keys come last row first: rows 0 and 2 were selected, and id2 leads.
  EXPECT_EQ(acted, (ReminderKeys{{QStringLiteral("/n/Plan.knb"), QStringLiteral("id2")},
                                 {QStringLiteral("/n/Plan.knb"), QStringLiteral("id0")}}));
  window.Dismiss();
  EXPECT_TRUE(actedDismiss);
  // Zero minutes marks an action that doesn't postpone, although "1 week" is still chosen in the
  // box.
  EXPECT_EQ(actedMinutes, 0);
  Select({1});
  window.OpenAndDismiss();
  EXPECT_EQ(opened, QStringLiteral("id1+dismiss"));
  // The action itself remembered the row below row 1, ready for the refill that follows a
  // dismissal.
  EXPECT_EQ(window.GetRememberedNoteId(), QStringLiteral("id2"));

  window.show();
  QTest::keyClick(window.GetList(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(window.GetList()->selectedItems().size(), 3);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// The window over real notebooks: the service's due reminders fill it, and dismissing the
// middle of three leaves the selection on the row below once the service has refilled it.
class ReminderWindowRefillTest : public SessionsTest {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }
};

TEST_F(ReminderWindowRefillTest, DismissAndPostponeChangeTheNotesInOneStepAndTheWindowFollows) {
  CoreSessionCollection collection;
  OpenCoreSessions open(&collection);
  // Declared before the service so that it is destroyed after it: a timer's destructor takes
  // itself off the clock's list.
  TestServiceClock clock;
  ReminderService service(&open, clock.Timers());
  TReminderWindow window;
  // Declared last, so it is destroyed first, while the service and the window it refers to still
  // exist.
  ReminderDialogPresenter presenter(
      &service, [&](bool clear) { RefillReminderWindow(window, service, open, clear); });
  window.actOnReminders = [&](const ReminderKeys& keys, bool, bool dismiss, int minutes) {
    ApplyReminderActions(open, keys, false, dismiss, minutes);
  };

  const QString file = FilePath(QStringLiteral("Plan.knb"));
  const SessionId id = collection.NextId();
  open.Add(new CoreSessionImpl(id, file, OpenManager(file), &notebookSession_, false,
                               ProgressFactory()));
  CoreSession* notebook = open.GetById(id);
  KestrinCore::EntityManager* manager = notebook->GetEntityManager();
  {
    ScopedTransaction transaction(notebook);
    for (int i = 0; i < 3; ++i) {
      const NoteFacade note(AddTopLevelNote(*manager, FirstSection(*manager)->GetId()), manager);
      note.SetTitle(QStringLiteral("Note %1").arg(i));
      // DateTime values count days, so 1.0 / 24 is one hour: the notes were due one, two and three
      // hours ago, and all three belong in the window.
      note.SetReminderAt(DateTime(DateTime::Now().Value() - 1.0 / 24 * (i + 1)));
    }
    transaction.Commit();
  }
  // Runs out the service's delay timer; its report goes through the presenter, which fills the
  // window.
  clock.Advance(kReminderNotifyDelayMs);
  ASSERT_EQ(window.GetRowCount(), 3);
  // The rows keep their texts from Qt::UserRole on, and entry 5 is the note id. The row is later
  // recognised by this id, since its index changes from 2 to 1 when the middle row goes.
  const QString below = window.GetList()->topLevelItem(2)->data(0, Qt::UserRole + 5).toString();
  window.GetList()->clearSelection();
  window.GetList()->topLevelItem(1)->setSelected(true);
  window.Dismiss();
  clock.Advance(kReminderNotifyDelayMs);
  ASSERT_EQ(window.GetRowCount(), 2);
  ASSERT_EQ(window.GetList()->selectedItems().size(), 1);
  EXPECT_EQ(window.GetList()->selectedItems().front()->data(0, Qt::UserRole + 5).toString(), below);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("2 reminders"));

  // One week on for both: nothing is due any more, and the window hides itself.
  window.show();
  window.GetList()->selectAll();
  window.GetPostponeBox()->setCurrentIndex(
      window.GetPostponeBox()->findText(QStringLiteral("1 week")));
  window.Postpone();
  clock.Advance(kReminderNotifyDelayMs);
  EXPECT_EQ(window.GetRowCount(), 0);
  EXPECT_FALSE(window.isVisible());
  // The postponed reminders stay with the service although the window no longer lists them. Each
  // is now due seven days on, give or take a minute (1.0 / 1440 of a day), because the wall clock
  // has moved between the action and this check.
  EXPECT_EQ(service.GetAll().size(), 2u);
  for (const Reminder* reminder : service.GetAll())
    EXPECT_NEAR(reminder->due.Value(), DateTime::Now().Value() + 7, 1.0 / 1440);
  open.CloseAll(std::nullopt);
}

}  // namespace
}  // namespace Kestrin
