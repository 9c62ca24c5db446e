// The main window as the rest of the program holds it: every role of MainCore answered from the
// form's parts. The form owns it and hands out only its address; the window's own sources alone
// see the class.
#pragma once

#include <memory>

#include "commands/main_core.h"
#include "mainwindow/main_window.h"

namespace Kestrin {

// Forwards role calls from the rest of the program to one window's form and its parts, so callers
// work with a MainCore and need neither TMain nor its Impl. The core keeps no state of its own,
// just two references into the form that owns it. Control goes from a caller holding the MainCore
// address, through an override here, to the form or to what impl_ points at. The address is handed
// out before the parts exist and stays valid while they are freed, but it dies with the form, so a
// holder must drop it by then.
class MainWindowCore final : public MainCore {
 public:
  // form holds impl and makes it after the core: nothing here is asked before the form's
  // constructor has built what the answer reads.
  MainWindowCore(TMain& form, const std::unique_ptr<TMain::Impl>& impl);

  // Returns the TMain itself as a plain widget. MainWindowOf leads back from this core to the
  // form, and gives null for a core whose form is null or another kind of widget.
  QWidget* GetForm() override;
  void Show() override;
  // The pointer is lent: the window owns its session, so a caller must neither delete it nor keep
  // it after the form is gone.
  WindowSession* GetWindowSession() override;
  FormVisibilityManager* GetVisibilityManager() override;
  ViewEventDispatcher* GetViewEventDispatcher() override;
  WindowPopupVars* GetPopupVars() override;
  // Does nothing for this window, so a caller cannot count on any editor being closed by it;
  // HidePopups is a separate call.
  void HidePopupEditors() override {}
  bool IsViewInputSuspended() override;
  QStatusBar* GetStatusBar() override;
  ProgressControls GetStatusBarProgress() override;
  ProgressControls GetFloatProgress() override;
  QMenu* GetTrayMenu() override;

  Window* GetWindow() override;
  int GetWindowId() override;
  NavigationHistory* GetNavigationHistory() override;
  Window* CloneWindow() override;
  WindowSessionStores* GetSessionStores() override;
  SessionStore<OutlineSession>* GetOutlineSessions() override;
  SessionStore<ViewSession>* GetViewSessions() override;
  ShortcutManager* GetShortcutManager() override;
  WindowFormPresenter* GetFormPresenter() override;
  WindowFormView* GetFormView() override;
  QWidget* FindFindReplaceDialog() override;
  View* GetActiveView() override;
  ViewManager* GetViewManager() override;
  ViewLifecycleService* GetViewLifecycleService() override;
  ViewFrameCore* GetActiveViewFrame() override;
  void SaveCustomShortcuts() override;
  QList<QAction*> GetActionList() override;
  QWidget* GetClientPanel() override;
  // Qt may give a widget a new window id while the program runs, so ask again instead of storing
  // the value.
  WId GetClientPanelHandle() override;
  bool IsViewFrameFocused() override;
  bool IsSidePaneActive() override;
  bool IsSearchEditFocused() override;
  PlainTextEditor* GetFocusedPlainTextEditor() override;
  CommandContainer* GetFocusedTextEditorContainer() override;
  bool IsSearchResultsPaneShown() override;
  bool IsAttributesListActive() override;
  bool HasFocusedAttribute() override;
  void ActivateSidePane() override;
  void FocusAttributesList() override;
  void FocusSearch() override;
  void FocusPane(WindowPane pane) override;
  SearchPanePresenter* GetSearchPanePresenter() override;
  SearchPaneView* GetSearchPaneView() override;
  WindowSearch* GetWindowSearch() override;
  NoteAttributesPanePresenter* GetAttributesPanePresenter() override;
  NoteAttributesPaneView* GetAttributesPaneView() override;
  CommandContainer* GetPaneCommandContainer() override;
  // The pane bucket while the attributes pane holds the focus.
  CommandContainer* GetActiveAttributesContainer() override;
  QWidget* GetVisibleNotebooksPopup() override;
  void ClosePopupsOutside(const QPoint& globalPos, bool leftButton) override;
  void HidePopups() override;
  QWidget* GetNotebooksPopup() override;
  NotebooksBarPresenter* GetNotebooksBarPresenter() override;
  SectionsBarPresenter* GetSectionsBarPresenter() override;
  void RefreshSectionsBar() override;
  NotebooksPanePresenter* GetNotebooksPanePresenter() override;
  NotebooksPaneView* GetNotebooksPaneView() override;
  NotebooksPopupPresenter* GetNotebooksPopupPresenter() override;
  NotebooksPopupView* GetNotebooksPopupView() override;
  void RefreshNotebooksBar() override;
  void ShowNotebooksPopup() override;
  void SetReminderCount(int count) override;
  void PostActivateSectionView(const KestrinCore::Uuid& sectionId) override;
  void PostReopenNotebook(const QString& fileName) override;
  void PostRevisionsRefresh() override;
  void SetStateIconAction(const QString& actionName, const QString& caption, int state) override;
  void SetSpellingSuggestions(const QStringList& suggestions) override;
  QByteArray SaveToolbarLayout() override;
  // Takes the layout as bytes, the form SaveToolbarLayout returns, whereas the TMain method of the
  // same name takes a ToolbarLayout.
  void ApplyToolbarLayout(const QByteArray& layout) override;
  void SaveToolbarLayoutAndShortcuts() override;
  void CustomizeToolbars() override;

 private:
  TMain& form_;
  // Refers to the form's pointer, not to the Impl, because core_ is declared before impl_ and so
  // is constructed while impl_ is not. Binding the reference at that point is fine, but reading
  // through it in the constructor is not. Copying the raw pointer instead would miss the Impl made
  // later. Members are destroyed in reverse order, so swapping the two declarations in TMain would
  // free the core while the parts still hold its address.
  const std::unique_ptr<TMain::Impl>& impl_;
};

}  // namespace Kestrin
