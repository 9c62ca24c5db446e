// Opening a search result through the program's real start: a real notebook of two sections
// opens in the first main window, the global search pane finds a note of the section that is
// not shown, and a click on the result shows that note in the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_routing.h"
#include "bridge/core_strings.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "commands/window_session.h"
#include "forms/view_frame.h"
#include "info/search/search_pane_presenter.h"
#include "info/search/search_pane_view_impl.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_shared.h"
#include "mainwindow/shared_main.h"
#include "platform/tree_list.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"

namespace Kestrin {
namespace {

struct Outcome {
  QString failure = QStringLiteral("did not run");
  bool shownBefore = true;
  int openedEvents = 0;
  bool sectionShown = false;
  bool noteSelected = false;
  QString marked;
};

class OpenedListener final : public WindowEventListener {
 public:
  void OnSearchResultOpened(WindowEventArgs&) override { ++opened; }
  int opened = 0;
};

#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

void RunSearch(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Search.knb"));
  AutoUuid walkId;
  {
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    auto section = [&](const char* title, const char* note, const char* text) {
      KestrinCore::Section* made = CreateSection(manager, GetUserRootSectionGroupId(), QString::fromLatin1(title),
                                                 KestrinCore::PerspectiveType::Tree, *GetNullUuid());
      KestrinCore::Outline* outline = manager.GetOutline(made->GetId());
      KestrinCore::Note* added = CreateOutlineBuilder(*outline)->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
      added->SetTitle(*ToCoreString(QString::fromLatin1(note)));
      NoteFacade(added, &manager).SetContentUtf8(QByteArray(text));
      IndexNote(*added, manager);
      return added;
    };
    section("Inbox", "Shopping list", "<p>bread</p>");
    walkId = AutoUuid(section("Trips", "Harbour walk", "<p>Along the harbour, past the harbourmaster.</p>")->GetId());
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  GetSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  CHECK(windows != nullptr && windows->GetCount() == 1);
  auto* window = dynamic_cast<TMain*>(windows->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  window->activateWindow();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::SectionRepository& sections = *session->GetEntityManager()->GetSectionRepository();
  KestrinCore::Section* inbox = sections.FindByTitle(*ToCoreString(QStringLiteral("Inbox")));
  KestrinCore::Section* trips = sections.FindByTitle(*ToCoreString(QStringLiteral("Trips")));
  CHECK(inbox != nullptr && trips != nullptr);
  View* inboxView = window->GetWindow()->FindSectionView(session, inbox->GetId());
  CHECK(inboxView != nullptr);
  window->GetWindow()->ActivateView(inboxView);
  QApplication::processEvents();
  outcome.shownBefore = UuidEquals(window->GetWindow()->GetActiveView()->GetSectionId(), trips->GetId());

  // The pane shows the search of the notebook; a click on the one result opens it.
  if (!window->GetWindowSession()->IsPaneVisible(WindowPane::Search))
    ExecuteCommand("Window.ToggleSearchResults", nullptr);
  SearchPanePresenter* presenter = window->GetSearchPanePresenter();
  auto* pane = dynamic_cast<SearchPaneViewImpl*>(window->GetSearchPaneView());
  CHECK(presenter != nullptr && pane != nullptr);
  presenter->StartSearch(QStringLiteral("harbour"), kSearchThisNotebook, kGroupBySection);
  QApplication::processEvents();
  TreeListView* list = pane->GetListView();
  TreeList* results = list->GetTreeList();
  TreeListNode* group = results->GetFirstNode();
  CHECK(group != nullptr && group->GetFirstChild() != nullptr);
  TreeListNode* result = group->GetFirstChild();
  list->MakeVisible(result);
  const QPoint at = list->GetCellRect(result).center();
  OpenedListener listener;
  GetWindowEventDispatcher().AddSourceListener(window->GetWindow(), &listener);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  GetWindowEventDispatcher().RemoveSourceListener(window->GetWindow(), &listener);
  outcome.openedEvents = listener.opened;
  View* active = window->GetWindow()->GetActiveView();
  CHECK(active != nullptr);
  outcome.sectionShown = UuidEquals(active->GetSectionId(), trips->GetId());
  NoteList* notes = active->GetActiveNoteList();
  outcome.noteSelected = notes != nullptr && UuidEquals(notes->GetSelectedNoteId(), walkId.Get());

  // The opened note shows the searched word marked where it stands as a whole word.
  auto* frame = dynamic_cast<TViewFrame*>(active->GetFrameCore());
  CHECK(frame != nullptr);
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  CHECK(browser != nullptr);
  const QString marks = QStringLiteral(
      "window.editor && editor.isReady() ? Array.prototype.map.call("
      "editor.root_().querySelectorAll('.kx-find-mark'), function (m) { return m.textContent; })"
      ".join('|') : ''");
  WaitFor([&] { return !RunScript(*browser->page(), marks).toString().isEmpty(); }, 30000);
  outcome.marked = RunScript(*browser->page(), marks).toString();
  outcome.failure.clear();
}

int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunSearch(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_FALSE(outcome.shownBefore);
    EXPECT_EQ(outcome.openedEvents, 1);
    EXPECT_TRUE(outcome.sectionShown);
    EXPECT_TRUE(outcome.noteSelected);
    EXPECT_EQ(outcome.marked, QStringLiteral("harbour"));
  });
}

TEST(SearchResultProgramTest, AClickOnAResultShowsItsNoteWithTheSearchedWordMarked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
