// A main window for tests of the window objects: a plain form, a window session, a view event
// dispatcher and containers that the test may set.
#pragma once

#include <QWidget>
#include <memory>

#include "commands/main_core.h"
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "sessions/view.h"

namespace Kestrin {

class TestMainCore : public MainCore {
 public:
  TestMainCore() : form(std::make_unique<QWidget>()) {}
  QWidget* GetForm() override { return form.get(); }
  void Show() override {
    form->showNormal();
    ++shows;
  }
  WindowSession* GetWindowSession() override { return &session; }
  FormVisibilityManager* GetVisibilityManager() override { return nullptr; }
  ViewEventDispatcher* GetViewEventDispatcher() override { return &viewEvents; }
  WindowPopupVars* GetPopupVars() override { return &popupVars; }
  void HidePopupEditors() override { ++popupHides; }
  CommandContainer* GetActiveAttributesContainer() override { return attributes; }
  CommandContainer* GetFocusedTextEditorContainer() override { return editor; }
  bool IsViewInputSuspended() override { return viewInputSuspended; }

  std::unique_ptr<QWidget> form;
  WindowSession session;
  ViewEventDispatcher viewEvents;
  WindowPopupVars popupVars;
  CommandContainer* attributes = nullptr;
  CommandContainer* editor = nullptr;
  bool viewInputSuspended = false;
  int shows = 0;
  int popupHides = 0;
};

}  // namespace Kestrin
