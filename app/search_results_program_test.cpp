// The global search pane through the program's real start: a real notebook of two sections
// opens in the first main window, the pane finds a note of the section that is not shown, and a
// click on the result shows that note in the window. The pane's own drop-down of recent
// searches, tag drops, its pictures and hints, and the scope items of the toolbar's menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWebEngineView>
#include <memory>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_panes.h"
#include "commands/window_session.h"
#include "forms/view_frame.h"
#include "info/search/search_pane_presenter.h"
#include "info/search/search_pane_view_impl.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_shared.h"
#include "mainwindow/shared_main.h"
#include "platform/tree_list.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "views/drag_objects.h"
#include "widgets/popup_edit.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace search_results_program_test {

// Filled in while the program runs and checked only after it has ended. The starting values are
// chosen to fail the checks: shownBefore starts true although false is expected, and failure holds
// a text until RunSearch reaches its last line, so a run that stops early cannot pass.
struct Outcome {
  QString failure = QStringLiteral("did not run");
  bool shownBefore = true;
  int openedEvents = 0;
  bool sectionShown = false;
  bool noteSelected = false;
  QString marked;
  QString excerpt;
};

// Counts how often the window reports an opened result. One click has to give exactly one event,
// so a counter is used here and not a flag.
class OpenedListener final : public WindowEventListener {
 public:
  void OnSearchResultOpened(WindowEventArgs&) override { ++opened; }
  int opened = 0;
};

// Stores the text of the failed condition in a variable that has to be called outcome, then leaves
// the function with a plain return. It therefore fits only void functions that have such a
// variable in scope, and not the lambda below that returns a note.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// Runs inside the started program, first writing the notebook file directly and then working
// through the window as a user would. Each CHECK guards the pointers used after it, and results go
// into outcome because the expectations are evaluated once the program has returned.
void RunSearch(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Search.knb"));
  AutoUuid walkId;
  {
    // The handle lives in a block of its own, so it is gone before the program opens the same file
    // below.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    // Makes a section holding a single note. Title and text are set before IndexNote, so that the
    // note is complete when it is indexed for the search.
    auto section = [&](const char* title, const char* note, const char* text) {
      KestrinCore::Section* made =
          CreateSection(manager, GetUserRootSectionGroupId(), QString::fromLatin1(title),
                        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
      KestrinCore::Outline* outline = manager.GetOutline(made->GetId());
      KestrinCore::Note* added = CreateOutlineBuilder(*outline)->AddLastChild(
          outline->GetRoot(), GetDefaultNoteTemplateId());
      added->SetTitle(*ToCoreString(QString::fromLatin1(note)));
      NoteFacade(added, &manager).SetContentUtf8(QByteArray(text));
      IndexNote(*added, manager);
      return added;
    };
    section("Inbox", "Shopping list", "<p>bread</p>");
    // The text holds the searched word twice, once alone and once as the start of a longer word,
    // which lets the check on the marks tell whole words from prefixes. The id is kept outside the
    // block for the comparison with the selected note.
    walkId = AutoUuid(
        section("Trips", "Harbour walk", "<p>Along the harbour, past the harbourmaster.</p>")
            ->GetId());
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  window->activateWindow();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  // From here on the sections come from the session the program opened. The pointers of the first
  // entity manager belong to the block above and are not used again.
  KestrinCore::SectionRepository& sections = *session->GetEntityManager()->GetSectionRepository();
  KestrinCore::Section* inbox = sections.FindByTitle(*ToCoreString(QStringLiteral("Inbox")));
  KestrinCore::Section* trips = sections.FindByTitle(*ToCoreString(QStringLiteral("Trips")));
  CHECK(inbox != nullptr && trips != nullptr);
  View* inboxView =
      window->As<MainWindowRole>().GetWindow()->FindSectionView(session, inbox->GetId());
  CHECK(inboxView != nullptr);
  // Brings Inbox to the front, so the harbour note lies in a section that is not showing. Without
  // this the later check could pass merely because Trips was already active.
  window->As<MainWindowRole>().GetWindow()->ActivateView(inboxView);
  QApplication::processEvents();
  outcome.shownBefore = UuidEquals(
      window->As<MainWindowRole>().GetWindow()->GetActiveView()->GetSectionId(), trips->GetId());

  // The pane shows the search of the notebook; a click on the one result opens it.
  if (!window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Search))
    ExecuteCommand("Window.ToggleSearchResults", nullptr);
  SearchPanePresenter* presenter = window->As<WindowPanes>().GetSearchPanePresenter();
  auto* pane = dynamic_cast<SearchPaneViewImpl*>(window->As<WindowPanes>().GetSearchPaneView());
  CHECK(presenter != nullptr && pane != nullptr);
  // Grouping by section gives a tree of two levels: the first node stands for the section, and its
  // first child is the found note.
  presenter->StartSearch(QStringLiteral("harbour"), kSearchThisNotebook, kGroupBySection);
  QApplication::processEvents();
  TreeListView* list = pane->GetListView();
  TreeList* results = list->GetTreeList();
  TreeListNode* group = results->GetFirstNode();
  CHECK(group != nullptr && group->GetFirstChild() != nullptr);
  TreeListNode* result = group->GetFirstChild();
  // Scrolls the row into view before its rectangle is read, as the click needs a point that lies
  // inside the viewport.
  list->MakeVisible(result);
  outcome.excerpt = pane->ExcerptOf(result);
  const QPoint at = list->GetCellRect(result).center();
  // The listener is a local object that the dispatcher knows by address. It is removed again
  // before the next CHECK, because a return between the two calls would leave the dispatcher with
  // a pointer to a dead object.
  OpenedListener listener;
  GetWindowEventDispatcher().AddSourceListener(window->As<MainWindowRole>().GetWindow(), &listener);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  GetWindowEventDispatcher().RemoveSourceListener(window->As<MainWindowRole>().GetWindow(),
                                                  &listener);
  outcome.openedEvents = listener.opened;
  View* active = window->As<MainWindowRole>().GetWindow()->GetActiveView();
  CHECK(active != nullptr);
  outcome.sectionShown = UuidEquals(active->GetSectionId(), trips->GetId());
  NoteList* notes = active->GetActiveNoteList();
  // A missing note list counts as not selected, which fails the expectation instead of
  // dereferencing null.
  outcome.noteSelected = notes != nullptr && UuidEquals(notes->GetSelectedNoteId(), walkId.Get());

  // The opened note shows the searched word marked where it stands as a whole word.
  auto* frame = dynamic_cast<TViewFrame*>(active->GetFrameCore());
  CHECK(frame != nullptr);
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  CHECK(browser != nullptr);
  // Gives an empty string until the editor exists and is ready, then the texts of all marks joined
  // by a bar. A mark inside the longer word as well would give harbour|harbour, which differs from
  // the expected harbour.
  const QString marks = QStringLiteral(
      "window.editor && editor.isReady() ? Array.prototype.map.call("
      "editor.root_().querySelectorAll('.kx-find-mark'), function (m) { return m.textContent; })"
      ".join('|') : ''");
  // The page loads and marks on its own time, so the script is repeated until it returns some
  // text, for at most 30 seconds. After a timeout the next line reads an empty string and the
  // expectation on marked fails.
  WaitFor([&] { return !RunScript(*browser->page(), marks).toString().isEmpty(); }, 30000);
  outcome.marked = RunScript(*browser->page(), marks).toString();
  // Has to stay the last statement: an empty failure is the sign that every step above was
  // reached.
  outcome.failure.clear();
}

// Runs in the child process of the death test, and its return value becomes that process's exit
// code. A home that cannot be prepared gives 2, which the test reports as a failure because it
// wants 0.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunSearch(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Asserted before the single values, so an early stop shows the condition that failed and not
    // a row of values that were never filled in.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_FALSE(outcome.shownBefore);
    EXPECT_EQ(outcome.openedEvents, 1);
    EXPECT_TRUE(outcome.sectionShown);
    EXPECT_TRUE(outcome.noteSelected);
    EXPECT_EQ(outcome.marked, QStringLiteral("harbour"));
    EXPECT_EQ(outcome.excerpt, QStringLiteral("Along the harbour, past the harbourmaster."));
  });
}

// The program needs a process of its own. The threadsafe style starts the test binary afresh for
// the child rather than continuing from a fork, and std::exit hands the scenario's result to the
// parent.
TEST(SearchResultProgramTest, AClickOnAResultShowsItsNoteWithTheSearchedWordMarked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

// Works like Outcome for the second scenario. The two state image fields start at -2 and -3, so
// their comparison cannot succeed on untouched values.
struct Extras {
  QString failure = QStringLiteral("did not run");
  int scopeItems = 0;
  QList<int> checkedScopes;
  bool dropDownListsRecent = false;
  QString chosenText;
  int resultsAfterChoice = -1;
  bool focusBackInBox = false;
  QString textAfterBoxDrop;
  QString textAfterListDrop;
  int resultsAfterListDrop = -1;
  int groupImage = -2;
  int resultStateImage = -2;
  int expectedStateImage = -3;
  bool picturesGiven = false;
  QString resultHint;
};

#undef CHECK
// The same early return, now writing to a variable called extras. The macro had to be undefined
// first because its body differs.
#define CHECK(condition)                         \
  if (!(condition)) {                            \
    extras.failure = QStringLiteral(#condition); \
    return;                                      \
  }

// Delivers a drag enter and a drop at the middle of the widget straight to its handlers, without a
// real mouse drag. The MIME data stays owned here and outlives both events, which hold just a
// pointer to it.
void DropTags(QWidget* target, const QStringList& tags) {
  const TagDragControlObject drag(nullptr, tags);
  std::unique_ptr<QMimeData> data(drag.CreateMimeData());
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

// Follows the pattern of RunSearch with a notebook of one section and one tagged note, so that
// each search made here can find at most one note. The steps build on each other: the list filled
// by the chosen recent search supplies the row for the pictures and the hint.
void RunExtras(Extras& extras) {
  const QString file = QDir::current().filePath(QStringLiteral("Extras.knb"));
  {
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Trips"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    // The group's picture is expected to have this same number, 4.
    section->SetColorCode(4);
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    KestrinCore::Note* note = CreateOutlineBuilder(*outline)->AddLastChild(
        outline->GetRoot(), GetDefaultNoteTemplateId());
    note->SetTitle(*ToCoreString(QStringLiteral("Harbour walk")));
    NoteFacade(note, &manager).AddTags({QStringLiteral("Coast")});
    IndexNote(*note, manager);
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  // Added before the window is started, so the drop-down has an entry to offer when it is opened
  // further down.
  GetOptions()->recentSearches.Add(QStringLiteral("harbour"));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  window->activateWindow();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  QApplication::processEvents();
  // The command toggles the pane, so it is sent only while the pane is hidden; otherwise it would
  // close it.
  if (!window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Search))
    ExecuteCommand("Window.ToggleSearchResults", nullptr);
  SearchPanePresenter* presenter = window->As<WindowPanes>().GetSearchPanePresenter();
  auto* pane = dynamic_cast<SearchPaneViewImpl*>(window->As<WindowPanes>().GetSearchPaneView());
  CHECK(presenter != nullptr && pane != nullptr);

  // The toolbar's menu lists each scope once; a scope chosen elsewhere is the pressed one.
  IntegerCommandArgs scope(kSearchThisNotebook);
  ExecuteCommand("Window.SetSearchScope", &scope);
  QApplication::processEvents();
  QMenu* scopes = window->FindMenu(QStringLiteral("SearchPopup"));
  CHECK(scopes != nullptr);
  // Entries that cannot be checked or carry no positive number are passed over, since data that
  // was never set reads as 0. The checked ones are collected in a list, so two pressed scopes at
  // once would show up as well.
  for (QAction* item : scopes->actions())
    if (item->isCheckable() && item->data().toInt() > 0) {
      ++extras.scopeItems;
      if (item->isChecked()) extras.checkedScopes << item->data().toInt();
    }

  // Down in the pane's box drops its recent searches down; choosing one searches for it.
  auto* box = window->findChild<QLineEdit*>(QStringLiteral("PaneSearchEdit"));
  auto* popup = window->findChild<PopupEdit*>(QStringLiteral("SearchPopupEdit"));
  CHECK(box != nullptr && popup != nullptr);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  CHECK(popup->IsPopupOpen());
  auto* list = qobject_cast<QTreeWidget*>(popup->GetPopupControl());
  CHECK(list != nullptr);
  // Looks the entry up by its text, because other rows may stand in the list. Making it the
  // current item is what lets the Return key below choose it.
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    if (list->topLevelItem(row)->text(0).trimmed() == QStringLiteral("harbour")) {
      extras.dropDownListsRecent = true;
      list->setCurrentItem(list->topLevelItem(row));
    }
  QTest::keyClick(list, Qt::Key_Return);
  // Several rounds, so that events posted while the choice is being handled are delivered too.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  extras.chosenText = box->text();
  // A drop-down that is still open gives -1, so the expected count of 1 also proves that the
  // choice closed it.
  extras.resultsAfterChoice = popup->IsPopupOpen() ? -1 : presenter->GetResultCount();
  // No focused widget at all is accepted too, because Qt reports none while the application has no
  // active window.
  extras.focusBackInBox =
      QApplication::focusWidget() == nullptr || QApplication::focusWidget() == box;

  // The pictures: a group by its section's colour code, a result by its note's state.
  TreeListView* results = pane->GetListView();
  TreeList* tree = results->GetTreeList();
  TreeListNode* group = tree->GetFirstNode();
  CHECK(group != nullptr && group->GetFirstChild() != nullptr);
  TreeListNode* result = group->GetFirstChild();
  extras.groupImage = tree->GetImageIndex(group);
  extras.resultStateImage = tree->GetStateImageIndex(result);
  CHECK(pane->ResultOf(result) != nullptr);
  // The expected index is worked out from the result behind the row, so the check compares the
  // tree with the data and needs no fixed picture number.
  extras.expectedStateImage = StateToImageIndex(pane->ResultOf(result)->stateImage);
  extras.picturesGiven = SharedResources != nullptr && tree->HasImages() && tree->HasStateImages();

  // Over a result its title and place.
  results->MakeVisible(result);
  const QPoint at = results->GetCellRect(result).center();
  // Sent by hand in place of waiting for the mouse to rest. The event carries the point twice, in
  // viewport and in screen coordinates, and is handled before sendEvent returns, so the tooltip
  // can be read at once.
  QHelpEvent help(QEvent::ToolTip, at, results->viewport()->mapToGlobal(at));
  QApplication::sendEvent(results->viewport(), &help);
  extras.resultHint = QToolTip::isVisible() ? QToolTip::text() : QString();

  // A tag dropped on the box joins its text; dropped on the list it is searched for.
  pane->SetSearchText(QStringLiteral("walk"));
  // The box starts with walk, which has to stay in front after this drop. The drop on the list
  // then has to replace it, which is why both texts are kept.
  DropTags(box, {QStringLiteral("Coast")});
  extras.textAfterBoxDrop = pane->GetSearchText();
  DropTags(results->viewport(), {QStringLiteral("Coast")});
  QApplication::processEvents();
  extras.textAfterListDrop = pane->GetSearchText();
  extras.resultsAfterListDrop = presenter->GetResultCount();
  extras.failure.clear();
}

// The second scenario has the same exit codes as RunScenario, and likewise makes its expectations
// only after the program has returned.
int RunExtrasScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Extras extras;
  const int result = RunRealProgram([&extras] { RunExtras(extras); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(extras.failure, QString());
    EXPECT_EQ(extras.scopeItems, 4);
    EXPECT_EQ(extras.checkedScopes, QList<int>{kSearchThisNotebook});
    EXPECT_TRUE(extras.dropDownListsRecent);
    EXPECT_EQ(extras.chosenText, QStringLiteral("harbour"));
    EXPECT_EQ(extras.resultsAfterChoice, 1);
    EXPECT_TRUE(extras.focusBackInBox);
    EXPECT_EQ(extras.groupImage, 4);
    EXPECT_EQ(extras.resultStateImage, extras.expectedStateImage);
    EXPECT_TRUE(extras.picturesGiven);
    // The title stands on the first line; the second gives the notebook, named after its file
    // Extras.knb, and then the section.
    EXPECT_EQ(extras.resultHint, QStringLiteral("Harbour walk\nExtras » Trips"));
    // Checks the start and the tag's name separately, which leaves open how the tag is written in
    // the search text.
    EXPECT_TRUE(extras.textAfterBoxDrop.startsWith(QStringLiteral("walk ")));
    EXPECT_TRUE(extras.textAfterBoxDrop.contains(QStringLiteral("Coast")));
    EXPECT_FALSE(extras.textAfterListDrop.startsWith(QStringLiteral("walk")));
    EXPECT_TRUE(extras.textAfterListDrop.contains(QStringLiteral("Coast")));
    EXPECT_EQ(extras.resultsAfterListDrop, 1);
  });
}

TEST(SearchPaneProgramTest, ThePanesDropDownTagDropsPicturesAndHintsThroughTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunExtrasScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace search_results_program_test
}  // namespace Kestrin
