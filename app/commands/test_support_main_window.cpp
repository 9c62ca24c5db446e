/*
 * Keeps the fake window behind core_, which owns the parts the accessors hand out, so they last
 * only as long as the TestMainWindow.
 */
#include "commands/test_main_core.h"
#include "commands/test_main_window.h"
#include "commands/window_impl.h"

namespace Kestrin {

class TestWindowCore final : public TestMainCore {
 public:
  Window* GetWindow() override { return window; }
  // Until SetWindow is called there is no manager and the number is 0. The window is borrowed, not
  // owned.
  ViewManager* GetViewManager() override {
    return window != nullptr ? window->GetViewManager() : nullptr;
  }
  int GetWindowId() override { return window != nullptr ? window->GetId() : 0; }

  WindowImpl* window = nullptr;
};

TestMainWindow::TestMainWindow() : core_(std::make_unique<TestWindowCore>()) {}
// Defined here because deleting core_ needs the complete TestWindowCore.
TestMainWindow::~TestMainWindow() = default;

MainCore* TestMainWindow::Core() { return core_.get(); }
QWidget* TestMainWindow::Form() const { return core_->form.get(); }
WindowSession& TestMainWindow::Session() { return core_->session; }
WindowPopupVars& TestMainWindow::PopupVars() { return core_->popupVars; }
ViewEventDispatcher& TestMainWindow::ViewEvents() { return core_->viewEvents; }
void TestMainWindow::SetWindow(WindowImpl* window) { core_->window = window; }

}  // namespace Kestrin
