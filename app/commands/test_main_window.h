// A main window for tests that only hand the window on: a plain form, a window session, popup
// variables and a view event dispatcher of its own, and the window object the test makes. The
// fake whole window stays in test_support_main_window.cpp, so a test sees only these parts.
#pragma once

#include <memory>

#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"

class QWidget;

namespace Kestrin {

class MainCore;
class TestWindowCore;
class WindowImpl;

class TestMainWindow {
 public:
  TestMainWindow();
  ~TestMainWindow();
  TestMainWindow(const TestMainWindow&) = delete;
  TestMainWindow& operator=(const TestMainWindow&) = delete;

  // The whole window, to hand on.
  MainCore* Core();
  QWidget* Form() const;
  WindowSession& Session();
  WindowPopupVars& PopupVars();
  ViewEventDispatcher& ViewEvents();
  // What the window answers for its window object, views' manager and number; null for none.
  void SetWindow(WindowImpl* window);

 private:
  std::unique_ptr<TestWindowCore> core_;
};

}  // namespace Kestrin
