// Two real main windows offscreen over the program's application object, options, sessions and
// hidden application object, with views whose note list selection, editor focus and title the
// test sets, and a notebooks pane whose selection the test sets.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "base/command_args.h"
#include "commands/dialog_test_support.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebooks_navigation.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "commands/window_view_host.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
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

// A note list whose selection the test sets.
class SelectionList final : public NoteListImpl {
 public:
  SelectionList(ViewFrameCore* frame, View* view)
      : NoteListImpl(frame, nullptr, view, NoteListKind::kOutline) {}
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
  QString GetTitle() override { return title; }
  QString title;
  NoteList* GetActiveNoteList() override { return &list; }
  TextEditor* GetTextEditor() override { return &editor; }
  SelectionList list{this, this};
  FocusEditor editor;
};

// The notebooks pane as far as the commands ask it: its selected notebook.
inline SessionId selectedNotebook = 0;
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
  void AddNotebook(SessionId, const QString&, const KestrinCore::Uuid&, const QString&, Color,
                   int) override {}
  void AddSectionGroup(SessionId, const KestrinCore::Uuid&, const QString&,
                       const KestrinCore::Uuid&) override {}
  void AddSection(SessionId, int, const QString&, const KestrinCore::Uuid&, const QString&, Color,
                  int) override {}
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

class TwoWindowsTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    ResetApplicationTerminatingForTest();
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    CreateOptions();
    CreateSharedResources();
    StartSessions();
    MainWindowParts parts;
    parts.notebooks = [](TMain&) -> std::unique_ptr<MainWindowNotebooks> {
      return std::make_unique<SelectionNotebooks>();
    };
    registry_.Add(std::move(parts));
    TSharedMain::Parts shared;
    shared.registry = &registry_;
    shared_ = std::make_unique<TSharedMain>(std::move(shared));
    selectedNotebook = 0;
    for (TMain*& window : windows_) {
      window = CreateMainWindow(&registry_);
      shared_->GetMainForms().Add(&window->Core());
    }
  }
  void TearDown() override {
    for (TMain* window : windows_) {
      shared_->GetMainForms().Remove(&window->Core());
      delete window;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shared_.reset();
    StopSessions();
    DestroySharedResources();
    DestroyOptions();
    theApp = nullptr;
    app_.reset();
    ResetApplicationTerminatingForTest();
  }

  // A notebook joins the open ones, which own it.
  TestCoreSession* AddNotebook() {
    auto* session = new TestCoreSession(++sessionIds_);
    GetOpenCoreSessions()->Add(session);
    return session;
  }
  ListView* AddView(TMain* window, TestCoreSession* session) {
    auto view = std::make_unique<ListView>(window->As<MainWindowRole>().GetWindow(), ++viewIds_,
                                           session, NewId(), &log_);
    ListView* added = view.get();
    window->GetWindowImpl().GetViewManager()->AddView(std::move(view));
    if (window->As<MainWindowRole>().GetWindow()->GetActiveView() == nullptr)
      window->As<MainWindowRole>().GetWindow()->ActivateView(added);
    return added;
  }

  // False once a test of this process ran the exit path outside the event loop: every modal
  // loop then ends at once.
  static bool ModalLoopsRun() {
    bool ran = false;
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&] {
      ran = true;
      probe.quit();
    });
    probe.exec();
    return ran;
  }

  static CommandState State(TMain* window, const std::string& id, CommandArgs* args = nullptr) {
    CommandArgs none;
    return window->As<MainWindowRole>().GetWindow()->GetState(id, args != nullptr ? args : &none);
  }
  static void Run(TMain* window, const std::string& id, CommandArgs* args = nullptr) {
    CommandArgs none;
    window->As<MainWindowRole>().GetWindow()->Execute(id, args != nullptr ? args : &none);
  }
  // Places in the window's history, the last one current.
  static void AddPlaces(TMain* window, int count) {
    for (int i = 0; i < count; ++i) {
      const AutoAppLink link(CreateAppLinkText(QStringLiteral("/nowhere/missing.knb"),
                                               NewId().Get(), QString(),
                                               QStringLiteral("Place %1").arg(i)));
      window->As<WindowViewHost>().GetNavigationHistory()->Add(*link.Get());
    }
  }

  std::unique_ptr<AppImpl> app_;
  ProgramRegistry registry_;
  std::unique_ptr<TSharedMain> shared_;
  TMain* windows_[2] = {nullptr, nullptr};
  ViewLog log_;
  SessionId sessionIds_ = 0;
  int viewIds_ = 0;
};

}  // namespace Kestrin
