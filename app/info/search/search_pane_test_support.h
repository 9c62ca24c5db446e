// The pieces the search pane's tests share: the pane's controls in a window of their own, a
// window object that records the commands it is asked to run, and real notebooks.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "base/command.h"
#include "base/fixed_captions.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "info/goto/info_test_notebooks.h"
#include "info/search/search_pane_view_impl.h"

namespace Kestrin {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "search";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// The controls the main window hands to the pane, in a window of their own.
struct SearchPaneWidgets {
  SearchPaneWidgets() {
    dock = new QDockWidget(&host);
    host.addDockWidget(Qt::RightDockWidgetArea, dock);
    auto* content = new QWidget(dock);
    dock->setWidget(content);
    controls.dockSite = dock;
    controls.searchEdit = new QLineEdit(&host);
    host.setCentralWidget(controls.searchEdit);
    controls.paneSearchEdit = new QLineEdit(content);
    controls.searchButton = new QPushButton(content);
    controls.scopeEdit = new QComboBox(content);
    for (int scope = 1; scope <= 4; ++scope)
      controls.scopeEdit->addItem(GetPaneSearchCaption(scope));
    controls.scopeEdit->setCurrentIndex(-1);
    controls.groupButton = new QToolButton(content);
    controls.listParent = content;
    controls.countLabel = new QLabel(content);
    controls.skippedImage = new QLabel(content);
    controls.skippedLabel = new QLabel(content);
    controls.infoPanel = new QLabel(content);
    dock->hide();
  }
  QMainWindow host;
  QDockWidget* dock = nullptr;
  SearchPaneControls controls;
};

// A main window as the presenter sees it: its session, an active view or none, and a log of
// the commands it ran.
class RecordingWindow : public Window {
 public:
  bool Execute(const std::string& id, CommandArgs*) override {
    commands.push_back(id);
    return true;
  }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  void AddListener(WindowEventListener* listener) override { listeners.push_back(listener); }
  void RemoveListener(WindowEventListener*) override {}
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

  WindowSession session;
  View* activeView = nullptr;
  std::vector<std::string> commands;
  std::vector<WindowEventListener*> listeners;
};

}  // namespace Kestrin
