// A main window object for the pane presenters' tests: its session, an active view or none,
// the listeners it was given, and the commands it was asked to run.
#pragma once

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <string>
#include <vector>

#include "base/command.h"
#include "commands/window.h"
#include "commands/window_session.h"

namespace Kestrin {

class PaneTestWindow : public Window {
 public:
  bool Execute(const std::string& id, CommandArgs*) override {
    commands.push_back(id);
    return true;
  }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  void AddListener(WindowEventListener* listener) override { listeners.push_back(listener); }
  void RemoveListener(WindowEventListener* listener) override { std::erase(listeners, listener); }
  bool IsActive() override { return true; }
  void Activate() override {}
  bool IsMinimized() override { return false; }
  void Minimize() override {}
  void Show() override {}
  void BringToFront() override {}
  int GetId() const override { return 1; }
  WindowSession* GetWindowSession() override { return &session; }
  View* GetActiveView() override { return activeView; }
  std::vector<View*> GetViews() override { return {}; }
  std::vector<View*> GetViewsOfActiveNotebook() override { return {}; }
  View* FindSectionView(CoreSession*, const KestrinCore::Uuid&) override { return nullptr; }
  View* FindView(int) override { return nullptr; }
  void ActivateView(View*) override {}

  // Tells the listeners, as the window does when another view becomes active.
  void ChangeActiveView(View* view) {
    ActiveViewChangedArgs args(this, view, activeView);
    activeView = view;
    for (WindowEventListener* listener : std::vector<WindowEventListener*>(listeners))
      listener->OnActiveViewChanged(args);
  }

  WindowSession session;
  View* activeView = nullptr;
  std::vector<std::string> commands;
  std::vector<WindowEventListener*> listeners;
};

// A dock in a form of its own, shown, as the main window hands one to a pane.
struct PaneTestDock {
  PaneTestDock() {
    dock = new QDockWidget(&form);
    form.addDockWidget(Qt::RightDockWidgetArea, dock);
  }
  QMainWindow form;
  QDockWidget* dock = nullptr;
};

}  // namespace Kestrin
