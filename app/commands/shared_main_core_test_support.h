// A stand-in for the hidden application object, for tests that run without the real one: it
// registers itself as the process's application object while it lives, as the real one does,
// holds the main windows, their event dispatchers, the skin and the first window's action
// defaults as the real one does, answers which main window is active with what the test sets, and
// records the notifications and tray blinks asked of it. The application bucket and the active
// window's container are what the test sets, and so is the usage client; without a container set,
// the active window's answers.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "commands/shared_main_core.h"
#include "startup/application_session.h"
#include "widgets/skin.h"

namespace Kestrin {

class TestSharedMainCore final : public SharedMainCore {
 public:
  bool IsApplicationForeground() const override { return true; }
  bool IsActiveWindowMinimized() const override { return false; }
  bool IsActiveWindowInTray() const override { return false; }
  void BringActiveWindowToFront() override {}
  void MinimizeActiveWindow() override {}
  void ShowActiveWindow() override {}
  QObject* GetForm() override { return nullptr; }
  MainCore* GetActiveMainForm() const override { return active; }
  // The active skin, as without an application object.
  QString GetSkinName() const override {
    const Skin* skin = GetActiveSkin();
    return skin == nullptr ? QString() : skin->name;
  }
  void SetSkinName(const QString& name) override { SetActiveSkin(CreateBuiltInSkin(name)); }
  void SynchronizeToolbarLayout(WindowToolbars*) override {}
  void CollectActionDefaults(const std::vector<ActionDefault>& actions) override {
    if (defaultsCollected_) return;
    defaultsCollected_ = true;
    for (const ActionDefault& action : actions) {
      if (action.id.isEmpty()) continue;
      if (!action.caption.isEmpty()) captions_.emplace(action.id, action.caption);
      if (action.imageIndex >= 0) images_.emplace(action.id, action.imageIndex);
    }
  }
  QString GetDefaultCaption(const QString& id) const override {
    const auto found = captions_.find(id);
    return found == captions_.end() ? QString() : found->second;
  }
  int GetDefaultImageIndex(const QString& id) const override {
    const auto found = images_.find(id);
    return found == images_.end() ? -1 : found->second;
  }
  ApplicationSession* GetApplicationSession() override { return &session_; }
  NotebookSessionStore* GetNotebookSessions() override { return nullptr; }
  CommandBucket* GetCommandBucket() override { return bucket; }
  CommandContainer* GetActiveCommandContainer() const override {
    return activeContainer ? activeContainer() : SharedMainCore::GetActiveCommandContainer();
  }
  ShortcutManager* GetShortcutManager() override { return nullptr; }
  AppAnalyticsClient* GetAnalyticsClient() override { return analytics; }
  WorkspaceEventDispatcher* GetWorkspaceEventDispatcher() override { return &workspaceEvents_; }
  WindowEventDispatcher* GetWindowEventDispatcher() override { return &windowEvents_; }
  TraybarView* GetTraybarView() override { return nullptr; }
  int NextWindowId() override { return ++windowIds_; }
  int& GetViewIdCounter() override { return viewIds_; }
  QFont GetPrintHeaderFont() const override { return {}; }
  bool GetFirstFlag() const override { return false; }
  void SetFirstFlag(bool) override {}
  bool GetSecondFlag() const override { return false; }
  void RaiseSecondFlag() override {}
  void PostNotification(const QString& title, const QString& text, int kind) override {
    notifications.push_back({title, text, kind});
  }
  void StartTrayNotification() override { ++trayBlinks; }

  struct Notification {
    QString title;
    QString text;
    int kind;
  };
  MainCore* active = nullptr;
  CommandBucket* bucket = nullptr;
  AppAnalyticsClient* analytics = nullptr;
  std::function<CommandContainer*()> activeContainer;
  std::vector<Notification> notifications;
  int trayBlinks = 0;

 private:
  ApplicationSession session_;
  WorkspaceEventDispatcher workspaceEvents_;
  WindowEventDispatcher windowEvents_;
  bool defaultsCollected_ = false;
  std::map<QString, QString> captions_;
  std::map<QString, int> images_;
  int windowIds_ = 0;
  int viewIds_ = 0;
};

}  // namespace Kestrin
