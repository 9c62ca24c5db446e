/*
 * Runs the presenter with a window object, a form view and an opened notebook, and checks the
 * title, the tray hint, the top panel and the runs of the close command. Events come in three
 * ways: through changes to the window's session, raised on a dispatcher, or posted to the
 * notebook's domain events and delivered. Closing is a test command whose runs are counted, so a
 * test goes on using its window after a close was asked for.
 */
#include "commands/window_form_view.h"

#include <QApplication>

#include <QWidget>

#include "api/domain_events.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/test_commands.h"
#include "commands/test_main_window.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "platform/test_application.h"
#include "sessions/notebook_opening.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

using Kind = KestrinCore::DomainEventKind;

// Keeps the last hint it was given. The fixture shares one tray between its windows, so with two
// windows the hint is that of the last writer.
class TestTraybar : public TraybarView {
 public:
  void SetHint(const QString& text) override { hint = text; }
  QString hint;
};

// One main window with its window objects, its form view and its presenter.
struct TestWindow {
  TestWindow(int id, CoreSessionCollection* sessions, TestTraybar* tray)
      : topPanel(new QWidget(mainCore.Form())),
        window(id, mainCore.Core(), mainCore.Form(), &dispatcher),
        formView(mainCore.Form(), topPanel, [this] { ++restyles; }),
        presenter(&formView, tray, sessions, &window, &mainCore.ViewEvents(), &workspace,
                  &appEvents) {
    close = new TestCommand;
    // The bucket owns the command; close is a borrowed pointer for reading the count.
    window.GetBucket()->Add(CommandIds::Window::CloseWindow, std::unique_ptr<Command>(close));
  }
  // Views are closed while the presenter, the dispatchers and the log they use are still alive.
  // GetViews answers a copy, so closing inside the loop does not disturb it.
  ~TestWindow() {
    for (View* view : window.GetViews()) window.GetViewManager()->CloseView(view);
  }

  TestView* Open(TestCoreSession* session, const KestrinCore::Uuid& section,
                 const QString& caption) {
    auto view = std::make_unique<TestView>(&window, ++lastViewId, session, AutoUuid(section), &log);
    // Set before the view is activated, because activation already makes the presenter compose the
    // caption.
    view->caption = caption;
    TestView* opened = view.get();
    // The view becomes an event source before it is activated, since activation makes the
    // presenter listen to it there.
    mainCore.ViewEvents().AddSource(opened);
    window.GetViewManager()->AddView(std::move(view));
    window.ActivateView(opened);
    return opened;
  }
  QString Caption() const { return mainCore.Form()->windowTitle(); }

  // The order of the members matters: the presenter registers with the window and dispatchers
  // declared above it, and is destroyed before them, so its destructor can still unsubscribe.
  ViewLog log;
  TestMainWindow mainCore;
  QWidget* topPanel;
  WindowEventDispatcher dispatcher;
  ApplicationEventDispatcherImpl appEvents;
  WorkspaceEventDispatcher workspace;
  WindowImpl window;
  WindowFormViewImpl formView;
  WindowFormPresenter presenter;
  TestCommand* close = nullptr;
  // Initialised after the presenter, which is fine as long as the presenter's constructor does not
  // refresh styles.
  int restyles = 0;
  int lastViewId = 0;
};

class WindowFormPresenterTest : public SessionsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SessionsTest::SetUp();
    manager_ = OpenManager(FilePath("Notes.knb"));
    ASSERT_NE(manager_, nullptr);
    // The id 7 reappears in the composed caption as "Notebook 7".
    session_ = new TestCoreSession(7, manager_);
    sessions_.Add(session_);
    section_ = AutoUuid(FirstSection(*manager_)->GetId());
  }
  void TearDown() override {
    // The windows go first: their presenters unsubscribe from the manager's domain events when
    // destroyed.
    windows_.clear();
    manager_->Destroy();
  }

  TestWindow& NewWindow() {
    // Ids start at 1. The windows are held by pointer, so a reference returned earlier stays valid
    // when the vector grows.
    windows_.push_back(
        std::make_unique<TestWindow>(static_cast<int>(windows_.size()) + 1, &sessions_, &tray_));
    return *windows_.back();
  }

  // Posts and delivers in one call, so the test can check the effects right after it.
  void Deliver(Kind kind, const KestrinCore::Uuid& id) {
    manager_->GetDomainEvents()->Post(kind, CreateEntityDomainEventArgs(id, manager_));
    manager_->GetDomainEvents()->Deliver();
  }

  KestrinCore::EntityManager* manager_ = nullptr;
  CoreSessionCollection sessions_;
  TestCoreSession* session_ = nullptr;
  AutoUuid section_;
  TestTraybar tray_;
  std::vector<std::unique_ptr<TestWindow>> windows_;
};

TEST_F(WindowFormPresenterTest, EditorModeMarksTheCaptionAndHidesTheTopPanel) {
  TestWindow& window = NewWindow();
  // A child of a hidden form is never visible, so the checks of the top panel below need the form
  // shown.
  window.mainCore.Form()->show();
  // An empty caption leaves the program's name in the title bar.
  EXPECT_EQ(window.Caption(), QApplication::applicationDisplayName());
  window.Open(session_, section_.Get(), "Work");
  EXPECT_EQ(window.Caption(), "Work");
  // Without the notebooks pane the caption names the notebook.
  window.mainCore.Session().SetPaneVisible(WindowPane::NotebookList, false);
  EXPECT_EQ(window.Caption(), "Work - Notebook 7");
  // Puts the pane back so that the captions below are again without the notebook's name.
  window.mainCore.Session().SetPaneVisible(WindowPane::NotebookList, true);

  window.mainCore.Session().SetEditorModeEnabled(true);
  EXPECT_EQ(window.Caption(), QString(QChar(0x2922)) + " Work");
  EXPECT_EQ(tray_.hint, window.Caption());
  EXPECT_FALSE(window.topPanel->isVisible());

  window.mainCore.Session().SetEditorModeEnabled(false);
  EXPECT_EQ(window.Caption(), "Work");
  EXPECT_TRUE(window.topPanel->isVisible());

  ApplicationThemeChangedEventArgs theme("dark");
  window.appEvents.Raise(&ApplicationEventListener::OnThemeChanged, theme);
  EXPECT_EQ(window.restyles, 1);
  // The presenter still receives the second theme event but ignores it, so the count stays at 1.
  window.presenter.Stop();
  window.appEvents.Raise(&ApplicationEventListener::OnThemeChanged, theme);
  EXPECT_EQ(window.restyles, 1);
}

// Both windows show the same note of the same notebook and hear the same events; editor mode is
// all that separates them.
TEST_F(WindowFormPresenterTest, OnlyAnEditorModeWindowClosesWithWhatItShows) {
  TestWindow& editor = NewWindow();
  TestWindow& normal = NewWindow();
  TestView* shown = editor.Open(session_, section_.Get(), "Work");
  // Can be set after opening, because the presenter asks the view for its note when an event
  // arrives.
  shown->noteId = NewId();
  TestView* other = normal.Open(session_, section_.Get(), "Work");
  other->noteId = shown->noteId;
  editor.mainCore.Session().SetEditorModeEnabled(true);

  Deliver(Kind::NoteRemoved, NewId().Get());  // another note
  EXPECT_EQ(editor.close->runs, 0);
  Deliver(Kind::NoteRemoved, shown->noteId.Get());
  EXPECT_EQ(editor.close->runs, 1);
  EXPECT_EQ(normal.close->runs, 0);

  // A section moved to the deleted items: its caption first, then the window goes.
  KestrinCore::Section* trashed = CreateSection(*manager_, GetDeletedItemsSectionGroupId(), "Old",
                                                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  ASSERT_NE(trashed, nullptr);
  // Opening a second view makes it the active one, so the presenter now compares events with the
  // trashed section.
  TestView* inTrash = editor.Open(session_, trashed->GetId(), "Old");
  const int captions = inTrash->captions;
  Deliver(Kind::SectionOrGroupChanged, trashed->GetId());
  EXPECT_GT(inTrash->captions, captions);
  // One run from the removed note above and one from this section.
  EXPECT_EQ(editor.close->runs, 2);
}

TEST_F(WindowFormPresenterTest, ASectionChangeRenamesOnlyTheWindowsShowingIt) {
  TestWindow& first = NewWindow();
  TestWindow& second = NewWindow();
  TestView* a = first.Open(session_, section_.Get(), "Work");
  TestView* b = second.Open(session_, NewId().Get(), "Home");
  // Changing the field tells nobody; the title follows when an event makes the presenter compose
  // it again. The second window shows another section, so it keeps "Home" although its view would
  // now answer "Garden".
  a->caption = "Projects";
  b->caption = "Garden";
  Deliver(Kind::SectionOrGroupChanged, section_.Get());
  EXPECT_EQ(first.Caption(), "Projects");
  EXPECT_EQ(second.Caption(), "Home");
  EXPECT_EQ(first.close->runs + second.close->runs, 0);
}

TEST_F(WindowFormPresenterTest, AfterTheLastViewClosesTheNotebookIsNoLongerHeard) {
  TestWindow& window = NewWindow();
  TestView* view = window.Open(session_, section_.Get(), "Work");
  window.mainCore.Session().SetEditorModeEnabled(true);
  view->noteId = NewId();
  // Copied because CloseView destroys the view.
  const AutoUuid note = view->noteId;
  window.window.GetViewManager()->CloseView(view);
  EXPECT_FALSE(window.mainCore.Session().IsEditorModeEnabled());
  EXPECT_EQ(window.Caption(), QApplication::applicationDisplayName());
  // Closing the last view switched editor mode off. It must be on again here, or the close command
  // would stay unrun even if the notebook were still heard.
  window.mainCore.Session().SetEditorModeEnabled(true);
  EXPECT_EQ(window.Caption(), QString(QChar(0x2922)) + " ");
  Deliver(Kind::NoteRemoved, note.Get());
  EXPECT_EQ(window.close->runs, 0);
}

TEST_F(WindowFormPresenterTest, AShownNoteMovedToTheTrashClosesAnEditorModeWindow) {
  TestWindow& editor = NewWindow();
  TestView* view = editor.Open(session_, section_.Get(), "Work");
  KestrinCore::Section* trash = CreateSection(*manager_, GetDeletedItemsSectionGroupId(), "Bin",
                                              KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  ASSERT_NE(trash, nullptr);
  // Neither note is moved in this test: the event just reports a change, and the outcome depends
  // on where the note service finds the note.
  KestrinCore::Note* living = AddTopLevelNote(*manager_, section_.Get());
  KestrinCore::Note* binned = AddTopLevelNote(*manager_, trash->GetId());
  ASSERT_EQ(manager_->Flush(), KestrinCore::ErrorCode::Success);
  editor.mainCore.Session().SetEditorModeEnabled(true);

  // A move inside the notebook leaves the window; a move into the trash closes it.
  view->noteId = AutoUuid(living->GetId());
  Deliver(Kind::NoteTreePositionChanged, living->GetId());
  EXPECT_EQ(editor.close->runs, 0);
  view->noteId = AutoUuid(binned->GetId());
  Deliver(Kind::NoteTreePositionChanged, NewId().Get());  // another note
  EXPECT_EQ(editor.close->runs, 0);
  Deliver(Kind::NoteTreePositionChanged, binned->GetId());
  EXPECT_EQ(editor.close->runs, 1);
}

TEST_F(WindowFormPresenterTest, RevisionGroupStepsGoToTheViewsOfTheOtherNotebooks) {
  TestWindow& window = NewWindow();
  // Both sessions share one manager; the handlers compare session ids, so 7 and 8 are enough to
  // tell the notebooks apart.
  TestCoreSession* other = new TestCoreSession(8, manager_);
  sessions_.Add(other);
  TestView* same = window.Open(session_, section_.Get(), "Work");
  TestView* elsewhere = window.Open(other, section_.Get(), "Home");
  const AutoUuid group = NewId();
  // Drops what opening the two views may have logged.
  window.log.entries.clear();
  window.workspace.Raise(&WorkspaceEventListener::OnRevisionGroupRedone,
                         GroupRevisionEventArgs(group.Get(), session_->GetId()));
  window.workspace.Raise(&WorkspaceEventListener::OnRevisionGroupUndone,
                         GroupRevisionEventArgs(group.Get(), other->GetId()));
  // The redo from session 7 reaches the view of session 8, the undo from session 8 the view of
  // session 7. With view ids 1 and 2 that is "redo group 2", then "undo group 1".
  EXPECT_EQ(window.log.entries,
            (std::vector<std::string>{"redo group " + std::to_string(elsewhere->GetId()),
                                      "undo group " + std::to_string(same->GetId())}));
}

TEST_F(WindowFormPresenterTest, AnUnexpectedKindIsAProgrammingError) {
  TestWindow& window = NewWindow();
  // A view has to be open: without one the handler returns before it looks at the kind.
  window.Open(session_, section_.Get(), "Work");
  const std::unique_ptr<KestrinCore::DomainEventArgs> args(CreateEmptyDomainEventArgs());
  EXPECT_THROW(window.presenter.OnDomainEvent(Kind::TagAdded, *args), InvalidArgumentException);
}

}  // namespace
}  // namespace Kestrin
