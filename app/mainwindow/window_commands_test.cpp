// The Window commands as every main window registers them, over real main windows offscreen.
#include "commands/window_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <memory>

#include "base/command_args.h"
#include "commands/dialog_test_support.h"
#include "commands/main_form_collection.h"
#include "commands/notebooks_navigation.h"
#include "commands/test_views.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "platform/test_application.h"
#include "sessions/app_link_utils.h"
#include "sessions/navigation_history.h"
#include "sessions/note_list_impl.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"
#include "widgets/shared_resources.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// A note list whose selection the test sets.
class SelectionList final : public NoteListImpl {
 public:
  SelectionList(ViewFrameCore* frame, View* view) : NoteListImpl(frame, nullptr, view, NoteListKind::kOutline) {}
  int GetSelectionCount() override { return selected; }
  bool IsSingleNoteSelected() override { return selected == 1 && noteRow; }
  bool IsFocusedNodeSelected() override { return selected > 0; }
  int selected = 0;
  bool noteRow = true;
};

class FocusEditor final : public TextEditor {
 public:
  bool Execute(const std::string&, CommandArgs*) override { return false; }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  bool IsActive() override { return false; }
  bool HasSelection() override { return false; }
  QString GetSelectedText() override { return {}; }
  void SetFocus() override { ++focused; }
  StyleFormatter* GetStyleFormatter() override { return nullptr; }
  FontFormatter* GetFontFormatter() override { return nullptr; }
  int focused = 0;
};

class ListView final : public TestView {
 public:
  using TestView::TestView;
  NoteList* GetActiveNoteList() override { return &list; }
  TextEditor* GetTextEditor() override { return &editor; }
  SelectionList list{this, this};
  FocusEditor editor;
};

// The notebooks pane as far as the commands ask it: its selected notebook.
SessionId selectedNotebook = 0;
class SelectionPane final : public NotebooksPaneView {
 public:
  bool IsVisible() const override { return true; }
  void SetVisible(bool) override {}
  std::optional<int> GetSize() const override { return 0; }
  void SetSize(int) override {}
  void SetEventListener(NotebooksPaneViewEventListener*) override {}
  void RefreshColors() override {}
  void SetWidth(int) override {}
  SessionId GetSelectedNotebookId() override { return selectedNotebook; }
  void SelectNotebook(SessionId) override {}
  void SelectSection(int) override {}
  void SelectNeighbourNotebook(SessionId) override {}
  void MoveNotebook(SessionId, unsigned) override {}
  bool IsNotebookAt(const QPoint&) override { return false; }
  bool IsSectionAt(const QPoint&) override { return false; }
  void SetNotebookTitle(SessionId, const QString&) override {}
  void SetNotebookHint(SessionId, const QString&) override {}
  void SetNotebookColor(SessionId, Color, int) override {}
  void BeginUpdate() override {}
  void EndUpdate() override {}
  bool HasSection(int) override { return false; }
  void AddNotebook(SessionId, const QString&, const KestrinCore::Uuid&, const QString&, Color, int) override {}
  void AddSectionGroup(SessionId, const KestrinCore::Uuid&, const QString&, const KestrinCore::Uuid&) override {}
  void AddSection(SessionId, int, const QString&, const KestrinCore::Uuid&, const QString&, Color, int) override {}
  void UpdateSection(int, const QString&, Color, int) override {}
  void MoveSection(int, unsigned) override {}
  void RemoveNotebook(SessionId) override {}
  void RemoveSection(int) override {}
  void ClearNotebook(SessionId) override {}
  bool IsNotebookExpanded(SessionId) override { return false; }
  void SetNotebookExpanded(SessionId, bool) override {}
};

class SelectionNotebooks final : public MainWindowNotebooks {
 public:
  NotebooksPanePresenter* GetPanePresenter() override { return nullptr; }
  NotebooksPaneView* GetPaneView() override { return &pane_; }
  NotebooksPopupPresenter* GetPopupPresenter() override { return nullptr; }
  NotebooksPopupView* GetPopupView() override { return nullptr; }
  QWidget* GetPopup() override { return nullptr; }
  NotebooksBarPresenter* GetBarPresenter() override { return nullptr; }

 private:
  SelectionPane pane_;
};

class WindowCommandsTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    CreateOptions();
    CreateSharedResources();
    StartSessions();
    SetMainFormCollection(&collection_);
    shared_ = std::make_unique<TSharedMain>();
    selectedNotebook = 0;
    SetMainWindowNotebooksFactory([](TMain&) -> std::unique_ptr<MainWindowNotebooks> {
      return std::make_unique<SelectionNotebooks>();
    });
    for (TMain*& window : windows_) {
      window = CreateMainWindow();
      collection_.Add(window);
    }
  }
  void TearDown() override {
    for (TMain* window : windows_) {
      collection_.Remove(window);
      delete window;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMainWindowNotebooksFactory({});
    shared_.reset();
    SetMainFormCollection(nullptr);
    StopSessions();
    DestroySharedResources();
    DestroyOptions();
    theApp = nullptr;
    app_.reset();
  }

  // A notebook joins the open ones, which own it.
  TestCoreSession* AddNotebook() {
    auto* session = new TestCoreSession(++sessionIds_);
    GetOpenCoreSessions()->Add(session);
    return session;
  }
  ListView* AddView(TMain* window, TestCoreSession* session) {
    auto view = std::make_unique<ListView>(window->GetWindow(), ++viewIds_, session, NewId(), &log_);
    ListView* added = view.get();
    window->GetWindowImpl().GetViewManager()->AddView(std::move(view));
    if (window->GetWindow()->GetActiveView() == nullptr) window->GetWindow()->ActivateView(added);
    return added;
  }

  static CommandState State(TMain* window, const std::string& id, CommandArgs* args = nullptr) {
    CommandArgs none;
    return window->GetWindow()->GetState(id, args != nullptr ? args : &none);
  }
  static void Run(TMain* window, const std::string& id, CommandArgs* args = nullptr) {
    CommandArgs none;
    window->GetWindow()->Execute(id, args != nullptr ? args : &none);
  }
  // Places in the window's history, the last one current.
  static void AddPlaces(TMain* window, int count) {
    for (int i = 0; i < count; ++i) {
      const AutoAppLink link(CreateAppLinkText(QStringLiteral("/nowhere/missing.knb"), NewId().Get(), QString(),
                                               QStringLiteral("Place %1").arg(i)));
      window->GetNavigationHistory()->Add(*link.Get());
    }
  }

  std::unique_ptr<AppImpl> app_;
  MainFormCollectionImpl collection_;
  std::unique_ptr<TSharedMain> shared_;
  TMain* windows_[2] = {nullptr, nullptr};
  ViewLog log_;
  SessionId sessionIds_ = 0;
  int viewIds_ = 0;
};

TEST_F(WindowCommandsTest, EveryWindowHasItsOwnCommandsActingOnItsOwnSession) {
  EXPECT_EQ(windows_[0]->GetWindowImpl().GetBucket()->GetCount(), 46);
  const bool before = windows_[1]->GetWindowSession()->IsPaneVisible(WindowPane::Tags);
  Run(windows_[0], "Window.ToggleTagsPane");
  EXPECT_NE(windows_[0]->GetWindowSession()->IsPaneVisible(WindowPane::Tags), before);
  EXPECT_EQ(windows_[1]->GetWindowSession()->IsPaneVisible(WindowPane::Tags), before);
  EXPECT_NE(State(windows_[0], "Window.ToggleTagsPane").IsChecked(),
            State(windows_[1], "Window.ToggleTagsPane").IsChecked());
}

TEST_F(WindowCommandsTest, NextAndPreviousViewWrapAroundTheTabs) {
  TMain* window = windows_[0];
  TestCoreSession* notebook = AddNotebook();
  ListView* first = AddView(window, notebook);
  ListView* second = AddView(window, notebook);
  ListView* last = AddView(window, notebook);
  window->GetWindow()->ActivateView(last);
  Run(window, "Window.NextView");
  EXPECT_EQ(window->GetActiveView(), first);
  Run(window, "Window.PreviousView");
  EXPECT_EQ(window->GetActiveView(), last);
  Run(window, "Window.PreviousView");
  EXPECT_EQ(window->GetActiveView(), second);
  EXPECT_EQ(State(window, "Window.NextView").GetCaption(), "&Next Section");

  TMain* single = windows_[1];
  ListView* only = AddView(single, AddNotebook());
  Run(single, "Window.NextView");
  Run(single, "Window.PreviousView");
  EXPECT_EQ(single->GetActiveView(), only);
}

TEST_F(WindowCommandsTest, SingleSectionModeNamesNotebooksAndHidesTheNotebooksPaneToggle) {
  EXPECT_TRUE(State(windows_[0], "Window.ToggleNotebooksPane").IsVisible());
  GetOptions()->SetDisableMultiSections(true);
  EXPECT_EQ(State(windows_[0], "Window.NextView").GetCaption(), "&Next Notebook");
  EXPECT_EQ(State(windows_[0], "Window.PreviousView").GetCaption(), "&Previous Notebook");
  EXPECT_FALSE(State(windows_[0], "Window.ToggleNotebooksPane").IsVisible());
  // Without a view there is no tab to step from.
  EXPECT_FALSE(State(windows_[0], "Window.NextView").GetEnabled());
}

TEST_F(WindowCommandsTest, SetSearchScopeTakesOnlyTheFourScopes) {
  struct Case {
    std::unique_ptr<CommandArgs> args;
    bool enabled;
  };
  Case cases[7];
  cases[0] = {std::make_unique<CommandArgs>(), false};
  cases[1] = {std::make_unique<IntegerCommandArgs>(0), false};
  cases[2] = {std::make_unique<IntegerCommandArgs>(5), false};
  for (int scope = 1; scope <= 4; ++scope) cases[2 + scope] = {std::make_unique<IntegerCommandArgs>(scope), true};
  for (Case& c : cases)
    EXPECT_EQ(State(windows_[0], "Window.SetSearchScope", c.args.get()).GetEnabled(), c.enabled);
  IntegerCommandArgs three(3);
  Run(windows_[0], "Window.SetSearchScope", &three);
  EXPECT_EQ(GetOptions()->GetSearchArea(), 3);
}

TEST_F(WindowCommandsTest, GoBackMovesOnlyWhenThePlacesAreThereAndAlsoWhenOpeningFails) {
  TMain* window = windows_[0];
  AddView(window, AddNotebook());
  AddPlaces(window, 3);
  NavigationHistory& history = *window->GetNavigationHistory();
  ASSERT_EQ(history.GetCurrentIndex(), 2u);
  EXPECT_EQ(State(window, "Window.GoBack").GetHint(), "Go back to 'Place 1'");
  EXPECT_EQ(State(window, "Window.GoForward").GetHint(), "Go forward one note");
  EXPECT_FALSE(State(window, "Window.GoForward").GetEnabled());

  IntegerCommandArgs three(3);
  Run(window, "Window.GoBack", &three);
  EXPECT_EQ(history.GetCurrentIndex(), 2u);
  // The places' notebook does not exist: the history moves all the same.
  IntegerCommandArgs two(2);
  Run(window, "Window.GoBack", &two);
  EXPECT_EQ(history.GetCurrentIndex(), 0u);
  EXPECT_FALSE(State(window, "Window.GoBack").GetEnabled());
}

TEST_F(WindowCommandsTest, ToggleLastNotesFlipsBetweenTheLastTwoPlaces) {
  TMain* window = windows_[0];
  AddView(window, AddNotebook());
  AddPlaces(window, 3);
  NavigationHistory& history = *window->GetNavigationHistory();
  // At the newest place it goes back.
  ASSERT_TRUE(State(window, "Window.ToggleLastNotes").GetEnabled());
  Run(window, "Window.ToggleLastNotes");
  EXPECT_EQ(history.GetCurrentIndex(), 1u);
  // One place ahead: forward again.
  Run(window, "Window.ToggleLastNotes");
  EXPECT_EQ(history.GetCurrentIndex(), 2u);
}

TEST_F(WindowCommandsTest, ExpandingTheEditorHidesTheSidePanesAndFocusesTheEditor) {
  TMain* window = windows_[0];
  WindowSession& session = *window->GetWindowSession();
  // No view: the mode switches on and no pane is touched.
  session.SetPaneVisible(WindowPane::Tags, true);
  Run(window, "Window.ToggleEditorMode");
  EXPECT_TRUE(session.IsEditorModeEnabled());
  EXPECT_TRUE(session.IsPaneVisible(WindowPane::Tags));
  Run(window, "Window.ToggleEditorMode");
  ASSERT_FALSE(session.IsEditorModeEnabled());

  ListView* view = AddView(window, AddNotebook());
  struct Case {
    int selected;
    bool noteRow;
  };
  for (const Case& c : {Case{0, true}, Case{2, true}, Case{1, false}}) {
    view->list.selected = c.selected;
    view->list.noteRow = c.noteRow;
    Run(window, "Window.ToggleEditorMode");
    EXPECT_FALSE(session.IsEditorModeEnabled()) << c.selected << c.noteRow;
  }

  const WindowPane sides[] = {WindowPane::Attributes, WindowPane::Tags, WindowPane::Revisions, WindowPane::Search};
  for (WindowPane pane : sides) session.SetPaneVisible(pane, true);
  view->list.selected = 1;
  view->list.noteRow = true;
  GetOptions()->SetTipEnabled(QStringLiteral("EditorMode"), false);
  Run(window, "Window.ToggleEditorMode");
  EXPECT_TRUE(session.IsEditorModeEnabled());
  for (WindowPane pane : sides) EXPECT_FALSE(session.IsPaneVisible(pane)) << static_cast<int>(pane);
  EXPECT_EQ(view->editor.focused, 1);
  EXPECT_EQ(State(window, "Window.ToggleEditorMode").GetHint(), "Collapse note editor");

  Run(window, "Window.ToggleEditorMode");
  EXPECT_FALSE(session.IsEditorModeEnabled());
  for (WindowPane pane : sides) EXPECT_FALSE(session.IsPaneVisible(pane));
}

TEST_F(WindowCommandsTest, CloseAllNotebooksAsksOnlyForSeveralUntilAlwaysWasChosen) {
  TMain* window = windows_[0];
  OpenCoreSessions& open = *GetOpenCoreSessions();
  AddNotebook();
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_TRUE(open.IsEmpty());

  AddNotebook();
  AddNotebook();
  QString asked;
  AnswerNextDialog<TTaskDialogForm>([&](TTaskDialogForm& form) {
    asked = form.MessageLabel->text();
    form.CancelButton->click();
  });
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_EQ(asked, "Are you sure you want to close all 2 open notebooks?");
  EXPECT_EQ(open.GetCount(), 2u);

  AnswerNextDialog<TTaskDialogForm>([](TTaskDialogForm& form) {
    form.VerificationCheckBox->setChecked(true);
    form.OkButton->click();
  });
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_TRUE(open.IsEmpty());
  EXPECT_FALSE(GetOptions()->askBeforeClosingMultipleNotebooks);
  AddNotebook();
  AddNotebook();
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_TRUE(open.IsEmpty());
}

TEST_F(WindowCommandsTest, CloseNotebookIsRefusedInEditorMode) {
  TMain* window = windows_[0];
  AddView(window, AddNotebook());
  window->GetWindowSession()->SetEditorModeEnabled(true);
  QString refused;
  AnswerNextDialog<TTaskDialogForm>([&](TTaskDialogForm& form) {
    refused = form.MessageLabel->text();
    form.OkButton->click();
  });
  Run(window, "Window.CloseNotebook");
  EXPECT_TRUE(refused.startsWith("Cannot run this command while note editor is expanded.")) << refused.toStdString();
  EXPECT_EQ(GetOpenCoreSessions()->GetCount(), 1u);
}

TEST_F(WindowCommandsTest, MoveNotebookFollowsTheNotebooksPaneSelection) {
  TMain* window = windows_[0];
  TestCoreSession* first = AddNotebook();
  TestCoreSession* second = AddNotebook();
  EXPECT_FALSE(State(window, "Window.MoveNotebookUp").GetEnabled());
  selectedNotebook = first->GetId();
  EXPECT_FALSE(State(window, "Window.MoveNotebookUp").GetEnabled());
  EXPECT_TRUE(State(window, "Window.MoveNotebookDown").GetEnabled());
  selectedNotebook = second->GetId();
  EXPECT_TRUE(State(window, "Window.MoveNotebookUp").GetEnabled());
  Run(window, "Window.MoveNotebookUp");
  EXPECT_EQ(GetOpenCoreSessions()->GetAt(0), second);
}

TEST_F(WindowCommandsTest, SearchCommandsWaitForTheSearchPane) {
  for (const char* id : {"Window.SearchNotes", "Window.RecentEditsToday", "Window.NextSearchResult",
                         "Window.ReloadSearchResult", "Window.OpenSearchResult"})
    EXPECT_FALSE(State(windows_[0], id).GetEnabled()) << id;
}

}  // namespace
}  // namespace Kestrin
