/*
 * Checks the revisions pane at three levels: the date text, the view, and the presenter over a
 * real notebook. The view tests add rows by hand, then click, double-click or press Enter, and a
 * recording listener shows which of these came out as a request. The last test lets the presenter
 * fill the view from the revisions of an open core session, switching the active view between
 * editable, read-only and none. Objects that the view and presenter borrow are mostly declared
 * before them, so they are destroyed after them.
 */
#include "info/panes/revisions_pane.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include "api/core_values.h"
#include "api/note.h"
#include "api/revision_service.h"
#include "api/section_group.h"
#include "commands/test_views.h"
#include "info/panes/panes_test_support.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

// The calendar day decides the wording, not the time elapsed. With now at 00:00:30 on 5 March,
// 23:59 on 4 March is ninety seconds ago and already reads "Yesterday", while 23:59 on 3 March,
// little more than a day ago, gets its date. The year is added when it differs from that of now,
// and a missing date gives an empty string.
TEST(RevisionsPaneTest, DatesAroundMidnightReadTodayYesterdayOrTheDate) {
  // A fixed locale keeps the month names and the time format independent of the machine that runs
  // the test.
  const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  const QDateTime justAfterMidnight(QDate(2026, 3, 5), QTime(0, 0, 30));
  const auto at = [](int year, int month, int day, int hour, int minute) {
    return std::optional<QDateTime>(QDateTime(QDate(year, month, day), QTime(hour, minute)));
  };
  // The expected times go through the same locale, so the test does not depend on how its short
  // format spells them.
  const QString time2359 = locale.toString(QTime(23, 59), QLocale::ShortFormat);
  const QString time0000 = locale.toString(QTime(0, 0), QLocale::ShortFormat);
  struct Case {
    std::optional<QDateTime> value;
    QString expected;
  } cases[] = {
      {at(2026, 3, 5, 0, 0), "Today, " + time0000},
      {at(2026, 3, 4, 23, 59), "Yesterday, " + time2359},
      {at(2026, 3, 3, 23, 59), "3 Mar " + time2359},
      {at(2025, 12, 31, 23, 59), "31 Dec 2025 " + time2359},
      {std::nullopt, QString()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatRevisionDate(c.value, justAfterMidnight, locale), c.expected);
  // New Year's Day: the last evening of the old year is yesterday, not a date with its year.
  EXPECT_EQ(FormatRevisionDate(at(2025, 12, 31, 23, 59), QDateTime(QDate(2026, 1, 1), QTime(0, 1)),
                               locale),
            "Yesterday, " + time2359);
}

// Records the requests as text in order of arrival, so comparing one vector checks which requests
// came, how often and in what order.
struct RevisionsListener final : RevisionsPaneViewEventListener {
  void OnRefreshRequested() override { events.push_back("refresh"); }
  void OnRevisionClicked(qint64 number) override {
    events.push_back("go " + std::to_string(number));
  }
  std::vector<std::string> events;
};

// Clicks the three columns of five rows, fifteen clicks in all, and expects five requests. The
// refresh row answers in each column, hence "refresh" three times; the undone and applied rows
// answer in the button column alone; the disabled row and the initial state stay silent.
TEST(RevisionsPaneTest, OnlyTheButtonRevertsAndTheRefreshRowRefreshesAnywhere) {
  EnsureTestApplication();
  PaneTestDock dock;
  int clears = 0;
  // The relayout callback is left empty; the last argument counts presses of the clear button.
  RevisionsPaneViewImpl view(dock.dock, 1.0, {}, [&] { ++clears; });
  RevisionsListener listener;
  view.SetListener(&listener);
  view.AddRevision(kRefreshRowNumber, "Refresh To Enable Pane", {}, std::nullopt,
                   RevisionRowKind::kRefresh, "Refresh Notebook");
  view.AddRevision(3, "Edit", ", me", QDateTime::currentDateTime(), RevisionRowKind::kUndone,
                   "Redo");
  view.AddRevision(2, "Edit", ", me", QDateTime::currentDateTime(), RevisionRowKind::kApplied,
                   "Undo");
  view.AddRevision(1, "Edit", ", me", QDateTime::currentDateTime(), RevisionRowKind::kDisabled,
                   "Redo");
  view.AddRevision(0, "Initial State", {}, std::nullopt, RevisionRowKind::kInitialState, {});
  TreeList& tree = view.GetTreeList();
  for (int row = 0; row < tree.GetTopCount(); ++row)
    for (int column : {RevisionsPaneViewImpl::kActionColumn, RevisionsPaneViewImpl::kPreviewColumn,
                       RevisionsPaneViewImpl::kButtonColumn})
      view.ClickRow(tree.GetTopItem(row), column);
  // The order follows the loop: row by row from the top, so revision 3 comes before revision 2.
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{"refresh", "refresh", "refresh", "go 3", "go 2"}));
  // The clear button runs its own callback and does not go through the listener.
  view.GetClearButton()->click();
  EXPECT_EQ(clears, 1);
  // The preview line is the date text followed by the user.
  EXPECT_TRUE(
      tree.GetCellText(tree.GetTopItem(1), tree.GetColumn(RevisionsPaneViewImpl::kPreviewColumn))
          .startsWith(QStringLiteral("Today, ")));
}

// As a person meets the list in a narrow pane: the mark in sight at the right edge, a click on
// its line reverts and one on the preview line under it does not, a double-click anywhere on a
// row and Enter on the chosen row go to it, and rows without a revision stay put.
TEST(RevisionsPaneTest, TheMarkADoubleClickAndEnterGoToARevision) {
  EnsureTestApplication();
  PaneTestDock dock;
  RevisionsPaneViewImpl view(dock.dock, 1.0, {}, {});
  RevisionsListener listener;
  view.SetListener(&listener);
  view.AddRevision(3, "Delete", ", me", QDateTime::currentDateTime(), RevisionRowKind::kUndone,
                   "Redo");
  view.AddRevision(2, "Insert Note", ", me", QDateTime::currentDateTime(),
                   RevisionRowKind::kApplied, "Undo");
  view.AddRevision(0, "Initial State", {}, std::nullopt, RevisionRowKind::kInitialState, {});
  dock.form.resize(400, 300);
  dock.form.show();
  // Squeezes the pane to about 110 pixels, where a button column placed after a wide action column
  // could slide out of sight.
  dock.form.resizeDocks({dock.dock}, {110}, Qt::Horizontal);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock.form));
  TreeListView* list = view.GetListView();
  TreeList& tree = view.GetTreeList();
  QWidget* viewport = list->viewport();
  // Asks for the rectangle at the moment of the call, so it has to be used after the window is
  // shown and the dock resized.
  const auto cell = [&](int row, int column) {
    return list->visualRect(tree.IndexFromNode(tree.GetTopItem(row), column));
  };
  // Row 1 is revision 2, the applied one, so a click on its mark must give "go 2".
  const QRect mark = cell(1, RevisionsPaneViewImpl::kButtonColumn);
  EXPECT_GT(mark.width(), 0);
  EXPECT_LE(mark.right(), viewport->width());
  // The mark has to lie in the right half of the viewport, and the action column still has to be
  // wider than it.
  EXPECT_GE(mark.left(), viewport->width() / 2);
  EXPECT_GT(cell(1, RevisionsPaneViewImpl::kActionColumn).width(), mark.width());

  // Both clicks share the mark's horizontal centre and differ in height: four pixels below the top
  // is the row's first line, two above the bottom is the preview line. One "go 2" therefore means
  // that the second click was ignored.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(mark.center().x(), mark.top() + 4));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(mark.center().x(), mark.bottom() - 2));
  EXPECT_EQ(listener.events, std::vector<std::string>{"go 2"});

  listener.events.clear();
  // Row 0 is revision 3. A single click in the action column does nothing, so the request comes
  // from the double-click, and it must come once. The same gesture on row 2, the initial state,
  // adds no event.
  const QPoint action = cell(0, RevisionsPaneViewImpl::kActionColumn).center();
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, action);
  QTest::mouseDClick(viewport, Qt::LeftButton, {},
                     cell(2, RevisionsPaneViewImpl::kActionColumn).center());
  EXPECT_EQ(listener.events, std::vector<std::string>{"go 3"});

  listener.events.clear();
  list->setFocus();
  // Enter acts on the current row: row 1 gives "go 2", while row 2, the initial state, gives
  // nothing.
  list->setCurrentIndex(tree.IndexFromNode(tree.GetTopItem(1)));
  QTest::keyClick(list, Qt::Key_Return);
  list->setCurrentIndex(tree.IndexFromNode(tree.GetTopItem(2)));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(listener.events, std::vector<std::string>{"go 2"});

  // Filled anew after a revert, the list keeps the row chosen, so the keys go on from there.
  list->setCurrentIndex(tree.IndexFromNode(tree.GetTopItem(1)));
  // The refill follows the order a caller has to keep: BeginUpdate, Clear, the rows, EndUpdate.
  // Revision 3 is gone and 4 is new, and the check compares the revision number of the current
  // row, since the nodes themselves were made anew.
  view.BeginUpdate();
  view.Clear();
  view.AddRevision(4, "Edit", ", me", QDateTime::currentDateTime(), RevisionRowKind::kApplied,
                   "Undo");
  view.AddRevision(2, "Insert Note", ", me", QDateTime::currentDateTime(),
                   RevisionRowKind::kApplied, "Undo");
  view.EndUpdate();
  EXPECT_EQ(RevisionsPaneViewImpl::RowOf(tree.NodeFromIndex(list->currentIndex()))->number, 2);
}

// Lets one view change from editable to read-only while it stays active. Setting the flag notifies
// nobody, so the test has to refresh the presenter afterwards.
class ReadOnlyView final : public TestView {
 public:
  using TestView::TestView;
  bool CanModify() override { return editable; }
  bool editable = true;
};

// Gives each row as its kind's number and its hint, top to bottom: an applied row reads "1 Undo",
// a disabled one "4 Redo", and the initial state "0 " with a trailing space, because its hint is
// empty. Reordering RevisionRowKind changes these strings.
QStringList Kinds(RevisionsPaneViewImpl& view) {
  QStringList kinds;
  for (int i = 0; i < view.GetTreeList().GetTopCount(); ++i) {
    const RevisionRow* row = RevisionsPaneViewImpl::RowOf(view.GetTreeList().GetTopItem(i));
    kinds << QStringLiteral("%1 %2").arg(static_cast<int>(row->kind)).arg(row->hint);
  }
  return kinds;
}

// A real notebook with two revisions: an editable view lists them with their undo buttons, a
// read-only one lists them disabled, and the refresh request posts the notebook's message.
TEST(RevisionsPaneTest, AReadOnlyNotebookListsEveryRevisionDisabled) {
  EnsureTestApplication();
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("Revisions.knb"));
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  ASSERT_TRUE(opened && opened->IsValid());
  KestrinCore::EntityManager* manager = opened->GetValue();
  NotebookSession notebookSession;
  CoreSessionCollection collection;
  OpenCoreSessions open(&collection);
  auto* session = new CoreSessionImpl(collection.NextId(), file, manager, &notebookSession, false,
                                      ProgressFactory());
  open.Add(session);
  const AutoUuid section(CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("S"),
                                       KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                             ->GetId());
  // Starts from an empty history, so that nothing recorded while the section was created adds to
  // the two revisions made below.
  manager->GetRevisionService()->ClearRevisions();
  for (const char* title : {"a", "b"}) {
    // One transaction per note, each committed with undo, so the two notes give two separate
    // revisions.
    ScopedTransaction transaction(session);
    AddTopLevelNote(*manager, section.Get())->SetTitle(*ToCoreString(QString::fromLatin1(title)));
    transaction.CommitWithUndo("Pseudo.EditAttributeValue", QString::fromLatin1(title));
  }

  PaneTestDock dock;
  dock.form.show();
  RevisionsPaneViewImpl view(dock.dock, 1.0, {}, {});
  PaneTestWindow window;
  window.session.SetPaneVisible(WindowPane::Revisions, true);
  std::vector<SessionId> posted;
  // Runs without an application dispatcher or a progress factory, and the poster merely records
  // the session id in place of sending a message.
  RevisionsPanePresenter presenter(view, open, window, nullptr, {},
                                   [&](SessionId id) { posted.push_back(id); });
  ViewLog log;
  // Carries the id and entity manager of the session added to the open sessions, so the active
  // view and the presenter refer to the same notebook.
  TestCoreSession shown(session->GetId(), manager);
  ReadOnlyView active(&window, 1, &shown, section, &log);
  // Making the view active is enough to fill the list; no explicit Refresh comes first.
  window.ChangeActiveView(&active);
  EXPECT_EQ(Kinds(view), (QStringList{"1 Undo", "1 Undo", "0 "}));
  active.editable = false;
  // Both revisions turn from applied to disabled, with the hint "Redo", while the initial state
  // row stays as it was.
  presenter.Refresh();
  EXPECT_EQ(Kinds(view), (QStringList{"4 Redo", "4 Redo", "0 "}));
  presenter.OnRefreshRequested();
  EXPECT_EQ(posted, std::vector<SessionId>{session->GetId()});
  // Without an active view the list is empty, without even the initial state. This also detaches
  // the view before it is destroyed, which happens ahead of the presenter, as it was declared
  // later.
  window.ChangeActiveView(nullptr);
  EXPECT_EQ(view.GetTreeList().GetTopCount(), 0);
}

}  // namespace
}  // namespace Kestrin
