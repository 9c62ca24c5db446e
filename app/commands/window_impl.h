// The window objects of one main window: WindowImpl, its command container and event source, and
// ViewManagerImpl, which keeps the window's views in the order added, activates one at a time and
// destroys a view when it closes it. Every view must be closed before the window goes.
#pragma once

#include <memory>
#include <vector>

#include "base/command_bucket.h"
#include "base/typed_event_dispatcher.h"
#include "commands/command_routing.h"
#include "commands/window.h"
#include "sessions/view.h"

class QWidget;

namespace Kestrin {

class MainCore;
class WindowFocus;
class WindowForm;
class WindowPopups;
class WindowViewHost;

class ViewManager {
 public:
  virtual ~ViewManager() = default;
  virtual std::vector<View*> GetViews() = 0;
  virtual std::vector<View*> GetViewsOfNotebook(SessionId sessionId) = 0;
  virtual View* FindView(int viewId) = 0;
  virtual View* FindFirstViewOfNotebook(SessionId sessionId) = 0;
  virtual View* FindSectionView(SessionId sessionId, const KestrinCore::Uuid& sectionId) = 0;
  // Takes the view; does not activate it and raises no event.
  virtual void AddView(std::unique_ptr<View> view) = 0;
  // The view is held and not already closing.
  virtual bool CanCloseView(View* view) = 0;
  // Raises the closing event, then destroys the view; closing the last one ends editor mode and
  // raises OnLastViewClosed. Never activates another view.
  virtual void CloseView(View* view) = 0;
  virtual View* GetActiveView() = 0;
  // Nothing for the active view, the one being activated or one still initialising.
  virtual void ActivateView(View* view) = 0;
};

class ViewManagerImpl final : public ViewManager {
 public:
  ViewManagerImpl(WindowViewHost* host, QWidget* clientPanel, Window* window,
                  WindowEventDispatcher* dispatcher);
  ~ViewManagerImpl() override;

  std::vector<View*> GetViews() override;
  std::vector<View*> GetViewsOfNotebook(SessionId sessionId) override;
  View* FindView(int viewId) override;
  View* FindFirstViewOfNotebook(SessionId sessionId) override;
  View* FindSectionView(SessionId sessionId, const KestrinCore::Uuid& sectionId) override;
  void AddView(std::unique_ptr<View> view) override;
  bool CanCloseView(View* view) override;
  void CloseView(View* view) override;
  View* GetActiveView() override { return activeView_; }
  void ActivateView(View* view) override;

 private:
  WindowViewHost* host_;
  QWidget* clientPanel_;
  Window* window_;
  WindowEventDispatcher* dispatcher_;
  View* activeView_ = nullptr;
  View* activatingView_ = nullptr;
  std::vector<std::unique_ptr<View>> views_;
  std::vector<View*> closingViews_;
};

class WindowImpl final : public Window, public CommandBucketHolder {
 public:
  // Adds itself to the dispatcher as a source and removes itself when destroyed.
  WindowImpl(int id, MainCore* mainCore, QWidget* clientPanel, WindowEventDispatcher* dispatcher,
             ActiveWindowSource activeWindow = &ActiveWindowCommandContainer);
  ~WindowImpl() override;
  WindowImpl(const WindowImpl&) = delete;
  WindowImpl& operator=(const WindowImpl&) = delete;

  // Its own Window.* commands, then the attributes pane while its list is active, then the
  // focused plain-text editor, then the active view.
  bool Execute(const std::string& id, CommandArgs* args) override;
  CommandState GetState(const std::string& id, CommandArgs* args) override;

  void AddListener(WindowEventListener* listener) override;
  void RemoveListener(WindowEventListener* listener) override;

  bool IsActive() override;
  void Activate() override;
  bool IsMinimized() override;
  void Minimize() override;
  void Show() override;
  void BringToFront() override;
  int GetId() const override { return id_; }
  WindowSession* GetWindowSession() override;
  View* GetActiveView() override;
  std::vector<View*> GetViews() override;
  std::vector<View*> GetViewsOfActiveNotebook() override;
  View* FindSectionView(CoreSession* session, const KestrinCore::Uuid& sectionId) override;
  View* FindView(int viewId) override;
  void ActivateView(View* view) override;

  CommandBucket* GetBucket() override { return &bucket_; }
  ViewManager* GetViewManager() { return viewManager_.get(); }

 private:
  int id_;
  // The roles of the main window it belongs to.
  WindowForm* form_;
  WindowFocus* focus_;
  WindowPopups* popups_;
  WindowEventDispatcher* dispatcher_;
  ActiveWindowSource activeWindow_;
  std::unique_ptr<ViewManagerImpl> viewManager_;
  CommandBucket bucket_;
};

}  // namespace Kestrin
