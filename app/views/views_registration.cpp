/*
 * Hooks the views into the making of main windows: RegisterViews fills a set of parts with
 * factories and gives it to the registry. A window's strip has to exist before its WindowViews is
 * made, because the constructor looks it up in the window and puts the bar on it. Afterwards the
 * window reaches its service and bar through that object, and either can be null.
 */
#include "views/views_registration.h"

#include <memory>

#include "commands/shared_main_core.h"
#include "commands/window_view_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/status_bar_presenter.h"
#include "sessions/sessions_registration.h"
#include "views/view_command_registration.h"
#include "views/view_impl.h"
#include "views/view_lifecycle_service_impl.h"
#include "views/view_utilities.h"
#include "views/views_bar_view_impl.h"

namespace Kestrin {
namespace {

// A window's service and bar; the service stops listening when the window goes.
class WindowViews final : public MainWindowViews {
 public:
  explicit WindowViews(TMain& window) {
    if (auto* strip = dynamic_cast<ViewsTabStrip*>(window.GetViewList()))
      bar_ = std::make_unique<ViewsBarViewImpl>(strip);
    OpenCoreSessions* openSessions = GetOpenCoreSessions();
    SharedMainCore* shared = GetSharedMainCore();
    // The bar is already made at this point, so a window without the shared objects still has its
    // tabs but no service.
    if (openSessions == nullptr || shared == nullptr) return;
    WindowSessionStores& stores = *window.As<WindowViewHost>().GetSessionStores();
    service_ = std::make_unique<ViewLifecycleServiceImpl>(
        openSessions, &stores.GetOutlineSessions(), &stores.GetGroupSessionStores(),
        &stores.GetViewSessions(), &window.Core(), &shared->GetViewIdCounter(),
        window.GetParts().viewFrames);
  }

  ViewLifecycleService* GetLifecycleService() override { return service_.get(); }
  ViewsBarView* GetViewsBar() override { return bar_.get(); }
  // The way back for a double click: the bar posts message 2070 to the window, which calls this
  // with the tab's id. Without a bar or a listener the click is dropped.
  void OnTabDoubleClicked(int tabId) override {
    if (bar_ != nullptr)
      if (ViewsBarViewEventListener* listener = bar_->GetEventListener())
        listener->OnTabDoubleClicked(tabId);
  }
  void ScrollToActiveTab() override {
    if (bar_ != nullptr) bar_->ScrollToActiveTab();
  }

 private:
  // Members are destroyed in reverse order, so the service goes before the bar.
  std::unique_ptr<ViewsBarViewImpl> bar_;
  std::unique_ptr<ViewLifecycleServiceImpl> service_;
};

}  // namespace

void RegisterViews(ProgramRegistry& registry) {
  MainWindowParts parts;
  parts.tabStrip = [](QWidget* parent) -> QTabBar* { return new ViewsTabStrip(parent); };
  parts.viewEditable = &IsViewEditable;
  parts.views = [](TMain& window) -> std::unique_ptr<MainWindowViews> {
    return std::make_unique<WindowViews>(window);
  };
  parts.viewFrames.commands = &RegisterViewCommands;
  registry.Add(std::move(parts));
}

}  // namespace Kestrin
