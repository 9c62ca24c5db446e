// For the tests of opening and creating notebooks: the program's start-up of the sessions and
// commands folders over a user of the test's own, an application object, a main window with one
// view per section of every open notebook (made as the notebooks open, as the view service does),
// a status bar and a floating progress panel, notebook files made the library's way, and a script
// that answers the modal dialogs a call shows, in order, and records what they said.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/database_file.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/program_registry.h"
#include "commands/command_routing.h"
#include "commands/commands_registration.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/window_impl.h"
#include "commands/window_session.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "sessions/window_session_stores.h"
#include "settings/options.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {

// Answers modal dialogs as they come: each step takes the dialog that is modal then. A dialog
// that no step expects is cancelled and recorded, so a test never hangs on it.
class DialogScript {
 public:
  template <class Form>
  DialogScript& Then(std::function<void(Form&)> answer) {
    // Made on first use: a fixture member exists before the test's application object does.
    if (!timer_) {
      timer_ = std::make_unique<QTimer>();
      timer_->setInterval(5);
      QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
      timer_->start();
    }
    steps_.push_back([this, answer](QWidget* widget) {
      auto* form = dynamic_cast<Form*>(widget);
      if (form == nullptr) return false;
      // Answered outside the timer's slot: an answer that opens a further modal dialog (a
      // validator's message) blocks, and the timer must go on firing for that one.
      pending_ = true;
      const QPointer<QWidget> guard(widget);
      QTimer::singleShot(0, [this, answer, form, guard] {
        pending_ = false;
        if (!guard.isNull()) answer(*form);
      });
      return true;
    });
    return *this;
  }
  // A task dialog: its message is recorded, then OK or Cancel is clicked.
  DialogScript& Message(bool ok = true) {
    return Then<TTaskDialogForm>([this, ok](TTaskDialogForm& form) {
      // The form shows the message's carriage returns as line feeds.
      messages.push_back(form.MessageLabel->text().replace(u'\n', u'\r'));
      footers.push_back(form.FooterLabel->isVisibleTo(&form) ? form.FooterLabel->text()
                                                             : QString());
      okCaptions.push_back(form.OkButton->text());
      cancelDefault.push_back(form.CancelButton->isDefault());
      (ok ? form.OkButton : form.CancelButton)->click();
    });
  }
  bool Done() const { return steps_.empty(); }

  std::vector<QString> messages;
  std::vector<QString> footers;
  std::vector<QString> okCaptions;
  std::vector<bool> cancelDefault;
  std::vector<std::string> unexpected;

 private:
  void Tick() {
    if (pending_) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (!steps_.empty() && steps_.front()(modal)) {
      steps_.pop_front();
      return;
    }
    unexpected.push_back(modal->metaObject()->className());
    if (auto* task = dynamic_cast<TTaskDialogForm*>(modal)) {
      unexpected.back() += ": " + task->MessageLabel->text().toStdString();
    }
    if (auto* dialog = dynamic_cast<QDialog*>(modal)) dialog->reject();
  }

  std::unique_ptr<QTimer> timer_;
  bool pending_ = false;
  std::deque<std::function<bool(QWidget*)>> steps_;
};

// One view of a notebook's section, or of the notebook alone while it has none.
class SectionView : public View, public ViewFrameCore {
 public:
  SectionView(Window* window, int id, CoreSession* session, const KestrinCore::Uuid& section)
      : window_(window), id_(id), session_(session), section_(section) {}
  bool Execute(const std::string& id, CommandArgs* args) override {
    return container.Execute(id, args);
  }
  CommandState GetState(const std::string& id, CommandArgs* args) override {
    return container.GetState(id, args);
  }
  Window* GetWindow() override { return window_; }
  int GetId() const override { return id_; }
  SessionId GetCoreSessionId() const override { return session_->GetId(); }
  CoreSession* GetCoreSession() override { return session_; }
  const KestrinCore::Uuid& GetSectionId() const override { return section_.Get(); }
  bool IsInSystemSectionGroup() const override { return false; }
  bool IsCreatingFrame() const override { return false; }
  ViewFrameCore* GetFrameCore() override { return this; }
  const KestrinCore::Uuid& GetShownNoteId() const override { return *GetNullUuid(); }
  QString ComposeCaption(bool) override { return session_->GetName(); }
  void SetVisible(bool) override {}
  void ReapplyListMode() override {}
  void CommitPendingEdits() override {}
  bool CanModify() override { return session_->IsEditable(); }
  KestrinCore::Perspective* GetActivePerspective() override { return nullptr; }
  KestrinCore::Perspective* GetDefaultPerspective() override { return nullptr; }
  void SetActivePerspective(KestrinCore::Perspective*) override {}
  ViewSession* GetViewSession() override { return nullptr; }
  View* GetView() override { return this; }
  QWidget* GetParentForm() override { return nullptr; }
  KestrinCore::EntityManager* GetEntityManager() override { return session_->GetEntityManager(); }
  NoteFilter* GetNoteFilter() override { return nullptr; }
  TreeList* GetCurrentNoteTree() override { return nullptr; }
  NoteListKind GetActiveListKind() override { return NoteListKind::kOutline; }
  void ActivateList(NoteListKind) override {}
  void SaveNote() override {}
  void ResetLastShownNote() override {}
  bool CheckNotebookConnection() override { return true; }
  void RebuildOutlineTree() override {}
  void RebuildNoteList(KestrinCore::Perspective&, bool) override {}
  void ScheduleShowNoteText(int) override {}
  void MakeNodeVisible(TreeListNode*) override {}
  TreeListNode* GetTopVisibleNode(TreeList*) override { return nullptr; }

  GenericCommandContainer container;

 private:
  Window* window_;
  int id_;
  CoreSession* session_;
  AutoUuid section_;
};

class NotebookMainCore;

// A main window with a status bar and a floating progress panel, whose views follow the open
// notebooks. The whole window behind it stays in test_support_notebooks.cpp and is handed on as
// MainCore; its form and session are the test's to reach.
class NotebookTestWindow : public OpenCoreSessionsEventListener {
  // First: the members below are made over it.
  std::unique_ptr<NotebookMainCore> core_;

 public:
  NotebookTestWindow();
  ~NotebookTestWindow() override;
  NotebookTestWindow(const NotebookTestWindow&) = delete;
  NotebookTestWindow& operator=(const NotebookTestWindow&) = delete;

  MainCore* Core();
  // Frees the form while the window lives, as when the form goes first.
  void CloseForm();

  void OnCoreSessionOpened(CoreSession* session) override {
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        session->GetEntityManager()->GetSectionRepository()->GetSectionsOfGroup(
            GetUserRootSectionGroupId()));
    if (!sections || sections->GetCount() == 0) {
      AddView(session, *GetNullUuid());
      return;
    }
    for (int32_t i = 0; i < sections->GetCount(); ++i) AddView(session, sections->Get(i)->GetId());
  }
  void OnCoreSessionClosing(CoreSession* session) override {
    for (View* view : window.GetViewManager()->GetViewsOfNotebook(session->GetId())) {
      window.GetViewManager()->CloseView(view);
    }
  }

  // The notebook of the active view, or empty.
  QString ActiveFileName() {
    View* view = window.GetActiveView();
    return view != nullptr ? view->GetCoreSession()->GetFileName() : QString();
  }

  // Null once closed.
  QWidget* form;
  WindowSession& session;
  WindowEventDispatcher dispatcher;
  WindowImpl window;
  // The test's, when it sets them.
  WindowSessionStores* sessionStores = nullptr;
  QStatusBar* statusBar;
  QWidget* statusPanel;
  QLabel* statusLabel;
  QProgressBar* statusBarProgress;
  QWidget* floatPanel;
  QLabel* floatLabel;
  QProgressBar* floatBar;
  int revisionRefreshes = 0;

 private:
  void AddView(CoreSession* session, const KestrinCore::Uuid& section) {
    window.GetViewManager()->AddView(
        std::make_unique<SectionView>(&window, ++lastViewId_, session, section));
  }
  int lastViewId_ = 0;
};

// The sessions and commands folders started as the program starts them, over a home of the
// test's own, with the options and an application object.
class NotebookCommandsTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    CreateOptions();
    GetOptions()->newSectionType = 1;
    GetOptions()->SetShowStatusBar(true);
    GetOptions()->SetFileLocation(kBackupFilesLocation,
                                  folder_.filePath(QStringLiteral("Backups")));
    GetOptions()->SetFileLocation(kNotebooksLocation, folder_.path());
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    RegisterSessions(registry_);
    RegisterCommands(registry_);
    AddToRegistry(registry_);
    registry_.RunStartUp();
    window_ = std::make_unique<NotebookTestWindow>();
    shared_.active = window_->Core();
  }
  void TearDown() override {
    shared_.active = nullptr;
    window_.reset();
    registry_.RunShutDown();
    theApp = nullptr;
    app_.reset();
    DestroyOptions();
  }

  // What a test adds for the folders above, before the start-up runs.
  virtual void AddToRegistry(ProgramRegistry& /*registry*/) {}

  QString FilePath(const QString& name) const { return folder_.filePath(name); }

  // A notebook with one section "Notes", closed again.
  QString MakeNotebook(const QString& name) {
    const QString path = FilePath(name);
    FallibleEntityManagerPtr opened = OpenEntityManager(path);
    EXPECT_TRUE(opened && opened->IsValid());
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    manager->BeginTransaction();
    CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    EXPECT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
    return path;
  }
  static void Protect(const QString& path, const QString& password) {
    FallibleConnectionPtr connected(
        CreateDatabaseFileConnection(ToCoreString(path).get(), GetEmptyString()));
    ASSERT_TRUE(connected && connected->IsValid());
    ConnectionPtr connection(connected->GetValue());
    ASSERT_EQ(ChangeDatabasePassword(connection.get(), ToCoreString(password).get()),
              KestrinCore::ErrorCode::Success);
  }
  // The file format version, as the library's schema tests set it.
  static void SetFormatVersion(const QString& path, int version) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral("PRAGMA user_version = %1").arg(version)});
    ASSERT_TRUE(shell.waitForFinished());
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  }
  static OpenCoreSessions& Sessions() { return *GetOpenCoreSessions(); }

  QTemporaryDir folder_;
  std::unique_ptr<AppImpl> app_;
  ProgramRegistry registry_;
  TestSharedMainCore shared_;
  std::unique_ptr<NotebookTestWindow> window_;
};

}  // namespace Kestrin
