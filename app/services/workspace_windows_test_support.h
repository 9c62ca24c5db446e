// Main windows over real notebooks for the tests of the services that drive windows: the
// program's start-up of the sessions and commands folders over a home of the test's own, the
// hidden application object, and in every main window one view per section of each open
// notebook, made as the window is made and as notebooks open, as the view service does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "commands/main_window_role.h"
#include "commands/notebook_test_support.h"
#include "commands/window_impl.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"

namespace Kestrin {

// A window's views, following the open notebooks.
class SectionViews final : public MainWindowViews, public OpenCoreSessionsEventListener {
 public:
  explicit SectionViews(TMain& window) : window_(window) {
    OpenCoreSessions* open = GetOpenCoreSessions();
    for (unsigned i = 0; i < open->GetCount(); ++i) OnCoreSessionOpened(open->GetAt(i));
    open->AddListener(this);
  }
  ~SectionViews() override {
    if (OpenCoreSessions* open = GetOpenCoreSessions()) open->RemoveListener(this);
  }
  ViewLifecycleService* GetLifecycleService() override { return nullptr; }
  void OnTabDoubleClicked(int) override {}
  void OnCoreSessionOpened(CoreSession* session) override {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        session->GetEntityManager()->GetSectionRepository()->GetSectionsOfGroup(
            GetUserRootSectionGroupId()));
    for (int32_t i = 0; sections && i < sections->GetCount(); ++i)
      window_.GetWindowImpl().GetViewManager()->AddView(
          std::make_unique<SectionView>(window_.As<MainWindowRole>().GetWindow(), ++lastViewId,
                                        session, sections->Get(i)->GetId()));
  }
  // As the view service does, another notebook's view takes over from a closed active one.
  void OnCoreSessionClosing(CoreSession* session) override {
    ViewManager* views = window_.GetWindowImpl().GetViewManager();
    View* active = views->GetActiveView();
    if (active != nullptr && active->GetCoreSessionId() == session->GetId())
      for (View* other : views->GetViews())
        if (other->GetCoreSessionId() != session->GetId()) {
          views->ActivateView(other);
          break;
        }
    for (View* view : views->GetViewsOfNotebook(session->GetId())) views->CloseView(view);
  }
  static inline int lastViewId = 0;

 private:
  TMain& window_;
};

class WorkspaceWindowsTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    CreateOptions();
    GetOptions()->newSectionType = 1;
    GetOptions()->SetFileLocation(kBackupFilesLocation,
                                  folder_.filePath(QStringLiteral("Backups")));
    GetOptions()->SetFileLocation(kNotebooksLocation, folder_.path());
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    RegisterSessions(registry_);
    RegisterCommands(registry_);
    registry_.RunStartUp();
    MainWindowParts parts;
    parts.views = [](TMain& window) -> std::unique_ptr<MainWindowViews> {
      return std::make_unique<SectionViews>(window);
    };
    registry_.Add(std::move(parts));
    TSharedMain::Parts shared;
    shared.registry = &registry_;
    shared_ = std::make_unique<TSharedMain>(std::move(shared));
    first_ = CreateMainWindow(&registry_);
  }
  void TearDown() override {
    // The windows (and their views) go before the notebooks they show.
    FreeMainWindows();
    GetOpenCoreSessions()->CloseAll(std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shared_.reset();
    registry_.RunShutDown();
    theApp = nullptr;
    app_.reset();
    DestroyOptions();
  }

  // A notebook with the sections, closed again.
  QString MakeNotebook(const QString& name,
                       const QStringList& sections = {QStringLiteral("Notes")}) {
    const QString path = folder_.filePath(name);
    FallibleEntityManagerPtr opened = OpenEntityManager(path);
    EXPECT_TRUE(opened && opened->IsValid());
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    manager->BeginTransaction();
    for (const QString& title : sections)
      CreateSection(*manager, GetUserRootSectionGroupId(), title,
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    EXPECT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
    return path;
  }
  static std::vector<TMain*> Windows() {
    std::vector<TMain*> windows;
    for (const MainFormEntry& entry : GetMainFormCollection()->GetAll())
      if (auto* window = MainWindowOf(entry.Get())) windows.push_back(window);
    return windows;
  }
  static OpenCoreSessions& Sessions() { return *GetOpenCoreSessions(); }

  QTemporaryDir folder_;
  std::unique_ptr<AppImpl> app_;
  ProgramRegistry registry_;
  std::unique_ptr<TSharedMain> shared_;
  TMain* first_ = nullptr;
};

}  // namespace Kestrin
