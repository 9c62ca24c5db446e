/*
 * Implements the commands of a main window and puts them into its bucket. RegisterWindowCommands
 * looks up the window's roles (panes, focus, popups, view host, form) once and hands the commands
 * plain pointers to them; the commands keep no state of their own and ask the session, options or
 * history anew whenever they are queried or run. Several DoExecute bodies use what IsEnabled has
 * tested without testing it again, so they count on being run while enabled. Commands that build
 * on others, such as the editor mode, go through the window by command id.
 */
#include "commands/window_commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "api/core_values.h"
#include "api/section_group.h"
#include "api/section_service.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/private_messages.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/app_link_navigation.h"
#include "commands/application_options.h"
#include "commands/application_windows.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/notebooks_navigation.h"
#include "commands/sections_bar.h"
#include "commands/tip_dialog.h"
#include "commands/window.h"
#include "commands/window_focus.h"
#include "commands/window_form.h"
#include "commands/window_form_view.h"
#include "commands/window_panes.h"
#include "commands/window_popup_vars.h"
#include "commands/window_popups.h"
#include "commands/window_roles.h"
#include "commands/window_search.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/navigation_history.h"
#include "sessions/note_list.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {

// A command overrides just the answers in which it differs: by default it is enabled, visible and
// unchecked, with no caption, hint or image of its own.
bool WindowCommand::IsEnabled(CommandArgs*) { return true; }
bool WindowCommand::IsVisible(CommandArgs*) { return true; }
bool WindowCommand::IsChecked(CommandArgs*) { return false; }
QString WindowCommand::GetCaption(CommandArgs*) { return {}; }
QString WindowCommand::GetHint(CommandArgs*) { return {}; }
bool WindowCommand::DrawImage(CommandArgs*, QImage*) { return false; }
int WindowCommand::GetImageIndex(CommandArgs*) { return -1; }

// May be null, so callers test the result before using it.
WindowSession* InternalWindowCommand::Session() { return window_->GetWindowSession(); }

// Asked for at each use and not stored, as the panes may have no search to give; then the result
// is null.
WindowSearch* SearchPaneCommand::Search() { return panes_->GetWindowSearch(); }

// True also vouches for Search() being non-null, which the commands enabled by it rely on.
bool SearchPaneCommand::HasSearchResults() {
  WindowSearch* search = Search();
  return search != nullptr && search->HasResults();
}

// The session holds the visibility, so the check mark also follows changes made by other means
// than this command.
bool TogglePaneCommand::IsChecked(CommandArgs*) {
  WindowSession* session = Session();
  return session != nullptr && session->IsPaneVisible(pane_);
}

// Showing a pane also moves the focus into it; hiding one asks for no focus change. The pane is
// made visible before it is focused.
void TogglePaneCommand::DoExecute(CommandArgs*) {
  WindowSession* session = Session();
  if (session == nullptr) return;
  const bool show = !session->IsPaneVisible(pane_);
  session->SetPaneVisible(pane_, show);
  if (show) focus_->FocusPane(pane_);
}

bool RecentEditsAbstractCommand::IsEnabled(CommandArgs*) { return Search() != nullptr; }

// Starts a search for the fixed query in the area chosen in the options. The grouping is by update
// time whatever the options say, and the options are not changed. Search() is used untested, as
// IsEnabled requires it.
void RecentEditsAbstractCommand::DoExecute(CommandArgs*) {
  StringCommandArgs query(query_);
  if (query.IsEmpty()) return;
  Options* options = GetOptions();
  if (options == nullptr) return;
  Search()->StartSearch(query.GetValue(), options->GetSearchArea(), kSearchGroupingByUpdated);
}

// Moves the focus to one part of the window: 0 note list, 1 note editor, 2 search box, 3 side
// pane, 4 tag editor. Other numbers do nothing. The frame may be null: parts 2 and 3 do not need
// it, the rest are then skipped.
void FocusViewFramePart(ViewFrameCore* frame, int part, WindowFocus& focus) {
  switch (part) {
    case 0: {
      // Read before the focus is cleared, and used again afterwards, so that the same list is
      // activated.
      if (frame == nullptr) break;
      // Taken away first, so that the list is entered afresh even when it had the focus.
      const NoteListKind kind = frame->GetActiveListKind();
      const bool focused = kind == NoteListKind::kFlatList ? frame->IsFlatListFocused()
                                                           : frame->IsOutlineTreeFocused();
      // Within this statement the name means the focused widget and hides the parameter.
      if (QWidget* focus = QApplication::focusWidget(); focused && focus != nullptr)
        focus->clearFocus();
      frame->ActivateList(kind);
      break;
    }
    case 1: {
      if (frame == nullptr) break;
      NoteList* list = frame->GetView()->GetActiveNoteList();
      // The editor is entered for a single selected note; with none or several selected the focus
      // stays where it is.
      if (list != nullptr && list->GetSelectionCount() == 1 && frame->GetTextEditor() != nullptr)
        frame->FocusNoteEditor();
      break;
    }
    case 2:
      focus.FocusSearch();
      break;
    case 3:
      focus.ActivateSidePane();
      break;
    case 4:
      // Enters a tag editor that is already shown, but does not bring up a hidden one.
      if (frame != nullptr && frame->IsTagEditorVisible()) frame->ShowTagEditor();
      break;
    default:
      break;
  }
}

namespace WindowCommandImplementations {
namespace {

// These must match the case labels of FocusViewFramePart, which are written as bare numbers.
constexpr int kNoteListPart = 0;
constexpr int kNoteEditorPart = 1;
constexpr int kSearchBoxPart = 2;
constexpr int kSidePanePart = 3;
constexpr int kTagEditorPart = 4;

// Asks the window's command container, so a command can learn the state of another by its id
// without holding a pointer to it.
CommandState WindowState(Window* window, const std::string& id) {
  CommandArgs none;
  return window->GetState(id, &none);
}

// Shows the message and answers true while the window is in editor mode.
bool RefusedInEditorMode(Window* window) {
  // Without a session there is no editor mode, so nothing is refused. The refusal holds even when
  // there is no application object to show the message.
  WindowSession* session = window->GetWindowSession();
  if (session == nullptr || !session->IsEditorModeEnabled()) return false;
  if (theApp != nullptr) theApp->ShowInformation(LoadResString(Reconst::ErrorEditorExpanded));
  return true;
}

bool IsMultiSectionsOff() {
  // Without options the answer is false, so sections count as being in use.
  const Options* options = GetOptions();
  return options != nullptr && options->GetDisableMultiSections();
}

// One selected row, and it is the focused one.
bool HasOneSelection(ViewFrameCore* frame) {
  // A true answer means the frame is non-null, which the pane steps below make use of.
  if (frame == nullptr) return false;
  NoteList* list = frame->GetView()->GetActiveNoteList();
  return list != nullptr && list->GetSelectionCount() == 1 && list->IsFocusedNodeSelected();
}

bool IsNoteListFocused(ViewFrameCore* frame) {
  return frame != nullptr && (frame->IsOutlineTreeFocused() || frame->IsFlatListFocused());
}

// A command over the search result under the window's last context menu.
class PopupSearchResultCommand : public SearchPaneCommand {
 public:
  PopupSearchResultCommand(Window* window, WindowPanes* panes, WindowPopups* popups)
      : SearchPaneCommand(window, panes), popups_(popups) {}
  // The popup's text is the link of the result under the menu; it is empty when the menu was
  // opened away from a result.
  bool IsEnabled(CommandArgs*) override {
    WindowPopupVars* popup = popups_->GetPopupVars();
    return HasSearchResults() && popup != nullptr && !popup->text.isEmpty();
  }

 protected:
  // Reads the popup without a null test, so it may be called only where IsEnabled has held.
  QString PopupText() { return popups_->GetPopupVars()->text; }

 private:
  WindowPopups* popups_;
};

// A command over the frame of the window's active view and where the focus is.
class FocusStepCommand : public InternalWindowCommand {
 public:
  FocusStepCommand(Window* window, WindowViewHost* host, WindowFocus* focus)
      : InternalWindowCommand(window), host_(host), focus_(focus) {}

 protected:
  WindowViewHost* host_;
  WindowFocus* focus_;
};

// Focuses the search box and, when the focus was in the note editor, first fills it with the
// selected text. It does not start the search.
class ActivateGlobalSearchCommand final : public SearchPaneCommand {
 public:
  ActivateGlobalSearchCommand(Window* window, WindowPanes* panes, WindowViewHost* host,
                              WindowFocus* focus)
      : SearchPaneCommand(window, panes), host_(host), focus_(focus) {}

 protected:
  void DoExecute(CommandArgs*) override {
    ViewFrameCore* frame = host_->GetActiveViewFrame();
    WindowSearch* search = Search();
    // Asked before FocusSearch moves the focus, after which the editor would no longer count as
    // focused.
    if (frame != nullptr && search != nullptr && frame->IsNoteEditorFocused()) {
      TextEditor* editor = frame->GetTextEditor();
      // Without a selection the box keeps the text it had.
      if (editor != nullptr && editor->HasSelection())
        search->SetSearchText(QuoteSearchText(editor->GetSelectedText()));
    }
    focus_->FocusSearch();
  }

 private:
  WindowViewHost* host_;
  WindowFocus* focus_;
};

// Passes the result's link on to the active view's own command for favorites; without a view
// nothing happens.
class AddSearchResultToFavoritesCommand final : public PopupSearchResultCommand {
 public:
  using PopupSearchResultCommand::PopupSearchResultCommand;

 protected:
  void DoExecute(CommandArgs*) override {
    View* view = window_->GetActiveView();
    if (view == nullptr) return;
    StringCommandArgs link(PopupText());
    view->Execute(CommandIds::View::AddFavorite, &link);
  }
};

class CloseAllNotebooksCommand final : public InternalWindowCommand {
 public:
  using InternalWindowCommand::InternalWindowCommand;
  // Disabled while any notebook is closing, so a second round cannot begin in the middle of the
  // first.
  bool IsEnabled(CommandArgs*) override {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    return sessions != nullptr && !sessions->IsEmpty() && !sessions->IsClosingAny();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    // Comes before the question, so the user is not asked about something that would be refused
    // anyway.
    if (RefusedInEditorMode(window_)) return;
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    Options* options = GetOptions();
    // One open notebook is closed without asking; with three, the question names the count of 3.
    // Without an application object there is nobody to ask, and closing goes ahead.
    if (options != nullptr && options->askBeforeClosingMultipleNotebooks &&
        sessions->GetCount() > 1 && theApp != nullptr) {
      TaskDialog dialog = theApp->CreateOkCancelDialog();
      dialog.SetCaption(LoadResString(Reconst::CloseAllNotebooksDialogCaption))
          .SetIcon(TaskDialog::Information)
          .SetMessage(
              FormatResStringWithCount(Reconst::CloseAllNotebooksQuestion, sessions->GetCount()))
          .SetOkCaption(LoadResString(Reconst::CloseAllNotebooksButtonCaption))
          .SetCancelDefault(1)
          .SetVerification(LoadResString(Reconst::AlwaysCloseAllNotebooksCaption), false);
      // Cancelling leaves the option as it is, even with the box ticked; the box counts only
      // together with OK.
      if (!dialog.Execute()) return;
      if (dialog.IsVerificationChecked()) options->askBeforeClosingMultipleNotebooks = false;
    }
    sessions->CloseAll(std::nullopt);
  }
};

class CloseNotebookCommand final : public InternalWindowCommand {
 public:
  CloseNotebookCommand(Window* window, WindowViewHost* host)
      : InternalWindowCommand(window), host_(host) {}
  bool IsEnabled(CommandArgs*) override {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    return sessions != nullptr && !sessions->IsEmpty();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    View* view = host_->GetActiveView();
    if (view == nullptr || view->GetCoreSession() == nullptr) return;
    if (RefusedInEditorMode(window_)) return;
    // Taken before closing, because the view and its session may be gone afterwards.
    const QString fileName = view->GetCoreSession()->GetFileName();
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    // A notebook that did not close is still open and is not put among the recent files.
    if (sessions == nullptr || !sessions->Close(view->GetCoreSessionId())) return;
    if (Options* options = GetOptions())
      AddToRecentList(fileName, &options->recentFiles, options->GetRecentFilesCount(), false);
  }

 private:
  WindowViewHost* host_;
};

class CloseWindowCommand final : public InternalWindowCommand {
 public:
  CloseWindowCommand(Window* window, MainWindowRole* form)
      : InternalWindowCommand(window), form_(form) {}

 protected:
  // The form closes itself once its event loop runs, so the window outlives the command's body.
  void DoExecute(CommandArgs*) override {
    // The event is made on the heap because postEvent takes it over and Qt deletes it after
    // delivery. Without a form nothing is posted.
    if (QWidget* form = form_->GetForm())
      QCoreApplication::postEvent(form, new QEvent(PrivateEventType(CloseWindowEvent)));
  }

 private:
  MainWindowRole* form_;
};

class CopySearchResultLinkCommand final : public PopupSearchResultCommand {
 public:
  using PopupSearchResultCommand::PopupSearchResultCommand;

 protected:
  // The link goes to the clipboard with its caption passed separately. For a text that is no valid
  // link the clipboard keeps what it had.
  void DoExecute(CommandArgs*) override {
    const QString text = PopupText();
    if (!IsValidAppLink(text)) return;
    CopyLinkToClipboard(RemoveAppLinkCaption(text), GetAppLinkCaption(text));
  }
};

// GoBack and GoForward: n places in one direction, 1 without arguments.
class HistoryStepCommand : public InternalWindowCommand {
 public:
  HistoryStepCommand(Window* window, WindowViewHost* host, bool back)
      : InternalWindowCommand(window), host_(host), back_(back) {}
  // Disabled while the history is suspended, which is the case during a step of this same command.
  // Going back needs an index above 0, going forward at least one place ahead.
  bool IsEnabled(CommandArgs*) override {
    NavigationHistory* history = host_->GetNavigationHistory();
    if (history == nullptr || host_->GetActiveViewFrame() == nullptr || history->IsSuspended())
      return false;
    return back_ ? history->GetCurrentIndex() > 0 : history->GetForwardCount() > 0;
  }
  // Names the place one step away, even though the command can take more steps. At either end of
  // the history it falls back to the general hint.
  QString GetHint(CommandArgs*) override {
    NavigationHistory* history = host_->GetNavigationHistory();
    const KestrinCore::AppLink* place =
        history == nullptr ? nullptr : (back_ ? history->GetBack(1) : history->GetForward(1));
    if (place == nullptr)
      return LoadResString(back_ ? Reconst::GoBackHint : Reconst::GoForwardHint);
    return FormatText(
        LoadResString(back_ ? Reconst::GoBackToNoteHint : Reconst::GoForwardToNoteHint),
        {ToUnicodeString(place->GetCaption())});
  }

 protected:
  void DoExecute(CommandArgs* args) override {
    NavigationHistory* history = host_->GetNavigationHistory();
    if (history == nullptr) return;
    int steps = 1;
    if (auto* count = dynamic_cast<IntegerCommandArgs*>(args);
        count != nullptr && !count->IsEmpty())
      steps = count->GetValue();
    // Zero and negative counts end here, before the conversion to unsigned, in which -1 would
    // become 4294967295.
    if (steps < 1) return;
    const uint32_t n = static_cast<uint32_t>(steps);
    const KestrinCore::AppLink* place = back_ ? history->GetBack(n) : history->GetForward(n);
    if (place == nullptr) return;
    // Turned into text now, as place points to something the history owns and may not outlast the
    // navigation.
    const QString link = AppLinkToText(*place);
    {
      // Keeps the visit from being recorded as a new place. The suspension ends with the block,
      // before the history moves its own position by the same n.
      ScopedNavigationHistorySuspension suspension(*history);
      OpenAppLinkInActiveWindow(link);
    }
    // Also when the place could not be opened (a deleted note): the next step goes on from it.
    if (back_) {
      history->GoBack(n);
    } else {
      history->GoForward(n);
    }
  }

 private:
  WindowViewHost* host_;
  bool back_;
};

class GoBackCommand final : public HistoryStepCommand {
 public:
  GoBackCommand(Window* window, WindowViewHost* host) : HistoryStepCommand(window, host, true) {}
};

class GoForwardCommand final : public HistoryStepCommand {
 public:
  GoForwardCommand(Window* window, WindowViewHost* host)
      : HistoryStepCommand(window, host, false) {}
};

// Steps through the parts in a ring. With one note selected: list, tag editor if visible, note
// editor, search box, side pane if the attributes are shown, and back to the list. Without a
// single selected note the list leads back to itself, as neither editor has a note to show.
class GoNextPaneCommand final : public FocusStepCommand {
 public:
  using FocusStepCommand::FocusStepCommand;

 protected:
  void DoExecute(CommandArgs*) override {
    ViewFrameCore* frame = host_->GetActiveViewFrame();
    const bool frameFocus = focus_->IsViewFrameFocused();
    // False for a null frame, so the branches that test it first may use the frame.
    const bool one = HasOneSelection(frame);
    const bool listFocused = IsNoteListFocused(frame);
    const bool tagEditorVisible = frame != nullptr && frame->IsTagEditorVisible();
    if (frameFocus && listFocused && one && tagEditorVisible) {
      FocusViewFramePart(frame, kTagEditorPart, *focus_);
    } else if (frameFocus && listFocused && one) {
      FocusViewFramePart(frame, kNoteEditorPart, *focus_);
    } else if (frameFocus && one && frame->IsTagEditorFocused()) {
      FocusViewFramePart(frame, kNoteEditorPart, *focus_);
    } else if (frameFocus && frame->IsNoteEditorFocused()) {
      focus_->FocusSearch();
    } else if (focus_->IsSearchEditFocused() &&
               WindowState(window_, CommandIds::Window::ToggleAttributesPane).IsChecked()) {
      focus_->ActivateSidePane();
    } else if (frame != nullptr) {
      // The last resort for any other focus, and the step that closes the ring.
      FocusViewFramePart(frame, kNoteListPart, *focus_);
    }
  }
};

// The way back through the parts. With one note selected and the attributes shown: list, side
// pane, search box, note editor, tag editor if visible, and the list again. The branches are tried
// in order and the first match wins, so their order is part of the behaviour.
class GoPreviousPaneCommand final : public FocusStepCommand {
 public:
  using FocusStepCommand::FocusStepCommand;

 protected:
  void DoExecute(CommandArgs*) override {
    ViewFrameCore* frame = host_->GetActiveViewFrame();
    const bool frameFocus = focus_->IsViewFrameFocused();
    const bool one = HasOneSelection(frame);
    const bool attributesShown =
        WindowState(window_, CommandIds::Window::ToggleAttributesPane).IsChecked();
    const bool tagEditorVisible = frame != nullptr && frame->IsTagEditorVisible();
    // The search box lies in a side pane: asked first, so that the focus leaves it.
    if (focus_->IsSearchEditFocused()) {
      FocusViewFramePart(frame, kNoteEditorPart, *focus_);
    } else if (focus_->IsSidePaneActive()) {
      FocusViewFramePart(frame, kSearchBoxPart, *focus_);
    } else if (frameFocus && one && frame->IsNoteEditorFocused() && !attributesShown) {
      FocusViewFramePart(frame, kSearchBoxPart, *focus_);
    } else if (frameFocus && one && IsNoteListFocused(frame) && attributesShown) {
      FocusViewFramePart(frame, kSidePanePart, *focus_);
    } else if (frameFocus && frame->IsNoteEditorFocused() && tagEditorVisible) {
      FocusViewFramePart(frame, kTagEditorPart, *focus_);
    } else if (frame != nullptr) {
      // Reached from the tag editor, and from any focus the branches above do not cover.
      FocusViewFramePart(frame, kNoteListPart, *focus_);
    }
  }
};

// MoveNotebookUp and MoveNotebookDown: the notebook selected in the notebooks pane.
class MoveNotebookCommand : public InternalWindowCommand {
 public:
  MoveNotebookCommand(Window* window, WindowPanes* panes, bool up)
      : InternalWindowCommand(window), panes_(panes), up_(up) {}
  // Off at the end the notebook would move towards, and when nothing is selected (id 0) or the
  // selected notebook is no longer open.
  bool IsEnabled(CommandArgs*) override {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    const SessionId id = Selected();
    if (sessions == nullptr || id == 0 || !sessions->Contains(id)) return false;
    return up_ ? !sessions->IsFirst(id) : !sessions->IsLast(id);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    // Relies on IsEnabled: index is unsigned, so moving up from 0 would wrap to a huge number.
    // Moving up from 2 gives 1, moving down gives 3.
    const unsigned index = sessions->IndexOf(Selected());
    sessions->Move(index, up_ ? index - 1 : index + 1);
  }

 private:
  // Answers 0 both for a missing pane and, like the pane itself, for no selection.
  SessionId Selected() {
    NotebooksPaneView* pane = panes_->GetNotebooksPaneView();
    return pane == nullptr ? 0 : pane->GetSelectedNotebookId();
  }

  WindowPanes* panes_;
  bool up_;
};

class MoveNotebookDownCommand final : public MoveNotebookCommand {
 public:
  MoveNotebookDownCommand(Window* window, WindowPanes* panes)
      : MoveNotebookCommand(window, panes, false) {}
};

class MoveNotebookUpCommand final : public MoveNotebookCommand {
 public:
  MoveNotebookUpCommand(Window* window, WindowPanes* panes)
      : MoveNotebookCommand(window, panes, true) {}
};

class NextSearchResultCommand final : public SearchPaneCommand {
 public:
  using SearchPaneCommand::SearchPaneCommand;
  bool IsEnabled(CommandArgs*) override { return HasSearchResults(); }

 protected:
  // Needs no null test of its own, since HasSearchResults is true only with a search at hand.
  void DoExecute(CommandArgs*) override { Search()->SelectNextResult(); }
};

class PreviousSearchResultCommand final : public SearchPaneCommand {
 public:
  using SearchPaneCommand::SearchPaneCommand;
  bool IsEnabled(CommandArgs*) override { return HasSearchResults(); }

 protected:
  void DoExecute(CommandArgs*) override { Search()->SelectPreviousResult(); }
};

// NextView and PreviousView: the tab after (before) the active one, wrapping at the ends. The
// tabs are the sections of the active notebook, or the open notebooks with "DisableMultiSections".
class StepViewCommand : public InternalWindowCommand {
 public:
  StepViewCommand(Window* window, WindowPanes* panes, bool next)
      : InternalWindowCommand(window), panes_(panes), next_(next) {}
  bool IsEnabled(CommandArgs*) override { return window_->GetActiveView() != nullptr; }
  // Chosen at every call, so the caption follows the option when it is switched.
  QString GetCaption(CommandArgs*) override {
    if (IsMultiSectionsOff())
      return LoadResString(next_ ? Reconst::NextNotebookCaption : Reconst::PreviousNotebookCaption);
    return LoadResString(next_ ? Reconst::NextSectionCaption : Reconst::PreviousSectionCaption);
  }

 protected:
  // Leaves the step to the bar that shows the tabs when there is one, so the order is the one on
  // the screen. Without a bar the command walks the notebooks or sections itself.
  void DoExecute(CommandArgs*) override {
    View* active = window_->GetActiveView();
    if (active == nullptr) return;
    if (IsMultiSectionsOff()) {
      if (NotebooksBarPresenter* bar = panes_->GetNotebooksBarPresenter()) {
        next_ ? bar->SelectNextNotebook() : bar->SelectPreviousNotebook();
        return;
      }
      StepNotebook(*active);
    } else if (SectionsBarPresenter* bar = panes_->GetSectionsBarPresenter()) {
      next_ ? bar->ActivateNextTab() : bar->ActivatePreviousTab();
    } else {
      StepSection(*active);
    }
  }

 private:
  // Needs at least one tab. Of A, B, C the next after C is A and the one before A is C; a lone tab
  // is its own neighbour. A current tab that is not in the list leads to the first going forward
  // and to the last going back.
  template <class T>
  T Neighbour(const std::vector<T>& tabs, const T& current) const {
    auto at = std::find(tabs.begin(), tabs.end(), current);
    if (at == tabs.end()) return next_ ? tabs.front() : tabs.back();
    if (next_) return std::next(at) == tabs.end() ? tabs.front() : *std::next(at);
    return at == tabs.begin() ? tabs.back() : *std::prev(at);
  }

  void StepSection(View& active) {
    const std::vector<View*> views = window_->GetViewsOfActiveNotebook();
    // Neighbour reads the front or back element, which an empty list does not have.
    if (views.empty()) return;
    window_->ActivateView(Neighbour(views, &active));
  }

  // Collects ids in the order of the open sessions and steps from the active view's notebook. The
  // id is then looked up again, and a notebook no longer found is passed over.
  void StepNotebook(View& active) {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    if (sessions == nullptr || sessions->IsEmpty()) return;
    std::vector<SessionId> notebooks;
    for (unsigned i = 0; i < sessions->GetCount(); ++i)
      notebooks.push_back(sessions->GetAt(i)->GetId());
    CoreSession* target = sessions->GetById(Neighbour(notebooks, active.GetCoreSessionId()));
    if (target != nullptr) ShowNotebookInWindow(target->GetFileName(), *GetNullUuid(), window_);
  }

  WindowPanes* panes_;
  bool next_;
};

class NextViewCommand final : public StepViewCommand {
 public:
  NextViewCommand(Window* window, WindowPanes* panes) : StepViewCommand(window, panes, true) {}
};

class PreviousViewCommand final : public StepViewCommand {
 public:
  PreviousViewCommand(Window* window, WindowPanes* panes) : StepViewCommand(window, panes, false) {}
};

// Serves two command ids, for opening in place and in a new window, which differ only in the flags
// given at registration.
class OpenSearchResultCommand final : public PopupSearchResultCommand {
 public:
  OpenSearchResultCommand(Window* window, WindowPanes* panes, WindowPopups* popups,
                          std::set<int> flags)
      : PopupSearchResultCommand(window, panes, popups), flags_(std::move(flags)) {}

 protected:
  void DoExecute(CommandArgs*) override { Search()->OpenResult(PopupText(), flags_); }

 private:
  std::set<int> flags_;
};

// Asks for a focused result, which is stricter than the stepping commands: having results is not
// enough.
class ReloadSearchResultCommand final : public SearchPaneCommand {
 public:
  using SearchPaneCommand::SearchPaneCommand;
  bool IsEnabled(CommandArgs*) override {
    WindowSearch* search = Search();
    return search != nullptr && search->HasFocusedResult();
  }

 protected:
  void DoExecute(CommandArgs*) override { Search()->ReloadResult(); }
};

class SearchNotesCommand final : public SearchPaneCommand {
 public:
  using SearchPaneCommand::SearchPaneCommand;
  bool IsEnabled(CommandArgs*) override { return Search() != nullptr; }

 protected:
  // Searches for the text now in the search box, with both area and grouping from the options,
  // unlike the recent edits, which fix the grouping.
  void DoExecute(CommandArgs*) override {
    Options* options = GetOptions();
    if (options == nullptr) return;
    WindowSearch* search = Search();
    search->StartSearch(search->GetSearchText(), options->GetSearchArea(),
                        options->GetSearchGrouping());
  }
};

// Toggles the notebooks popup. While the notebooks pane is shown it does nothing, as the list is
// then on screen already.
class SelectNotebookCommand final : public InternalWindowCommand {
 public:
  SelectNotebookCommand(Window* window, WindowPanes* panes, WindowPopups* popups)
      : InternalWindowCommand(window), panes_(panes), popups_(popups) {}

 protected:
  void DoExecute(CommandArgs*) override {
    WindowSession* session = Session();
    if (session != nullptr && session->IsPaneVisible(WindowPane::NotebookList)) return;
    NotebooksPopupView* popup = panes_->GetNotebooksPopupView();
    // A popup that does not exist yet counts as hidden, so the request goes to the popups role to
    // show it.
    if (popup != nullptr && popup->IsVisible()) {
      popup->Hide();
    } else {
      popups_->ShowNotebooksPopup();
    }
  }

 private:
  WindowPanes* panes_;
  WindowPopups* popups_;
};

// The scope comes with the arguments, so one command serves every scope and is enabled only for
// arguments that carry a valid one.
class SetSearchScopeCommand final : public InternalWindowCommand {
 public:
  using InternalWindowCommand::InternalWindowCommand;
  bool IsEnabled(CommandArgs* args) override { return Scope(args) != 0; }

 protected:
  void DoExecute(CommandArgs* args) override {
    if (Options* options = GetOptions()) options->SetSearchArea(Scope(args));
  }

 private:
  // 0 for arguments that hold no scope.
  static int Scope(CommandArgs* args) {
    // The cast gives null for null arguments and for those of another type, so both end as 0.
    auto* scope = dynamic_cast<IntegerCommandArgs*>(args);
    if (scope == nullptr || scope->IsEmpty()) return 0;
    const int value = scope->GetValue();
    // A number outside the known scopes counts as none, which disables the command and keeps it
    // out of the options.
    return value >= kFirstSearchScope && value <= kLastSearchScope ? value : 0;
  }
};

// Registered once for each grouping. The instances behave like radio items, as only the one equal
// to the option is checked. Choosing one stores the option and starts no search here.
class SetSearchGroupingCommand final : public InternalWindowCommand {
 public:
  SetSearchGroupingCommand(Window* window, int grouping)
      : InternalWindowCommand(window), grouping_(grouping) {}
  bool IsChecked(CommandArgs*) override {
    const Options* options = GetOptions();
    return options != nullptr && options->GetSearchGrouping() == grouping_;
  }

 protected:
  void DoExecute(CommandArgs*) override {
    if (Options* options = GetOptions()) options->SetSearchGrouping(grouping_);
  }

 private:
  int grouping_;
};

class SortViewsCommand final : public InternalWindowCommand {
 public:
  SortViewsCommand(Window* window, WindowForm* form, WindowViewHost* host)
      : InternalWindowCommand(window), form_(form), host_(host) {}
  // Follows the visibility of the top panel, not the number of sections.
  bool IsEnabled(CommandArgs*) override {
    WindowFormView* form = form_->GetFormView();
    return form != nullptr && form->IsTopPanelVisible();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    ViewFrameCore* frame = host_->GetActiveViewFrame();
    if (frame == nullptr) return;
    CoreSession* session = frame->GetView()->GetCoreSession();
    if (session == nullptr) return;
    // The sort is committed with this command's id as its action, so it can be undone. Only
    // sections in the user's root group are sorted, which leaves the deleted items alone.
    ScopedTransaction transaction(session);
    session->GetEntityManager()->GetSectionService()->SortSectionsByTitle(
        GetUserRootSectionGroupId());
    transaction.CommitWithUndo(CommandIds::Window::SortViews, QString());
  }

 private:
  WindowForm* form_;
  WindowViewHost* host_;
};

// Switches the window between the normal layout and the expanded editor. The command closes panes
// on the way in and does not bring them back on the way out.
class ToggleEditorModeCommand final : public InternalWindowCommand {
 public:
  using InternalWindowCommand::InternalWindowCommand;
  bool IsChecked(CommandArgs*) override {
    WindowSession* session = Session();
    return session != nullptr && session->IsEditorModeEnabled();
  }
  QString GetHint(CommandArgs* args) override {
    return LoadResString(IsChecked(args) ? Reconst::ExitEditorModeHint
                                         : Reconst::EnterEditorModeHint);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    WindowSession* session = Session();
    if (session == nullptr) return;
    View* view = window_->GetActiveView();
    // Decided once, before anything changes, since the session's answer turns around after
    // SetEditorModeEnabled.
    const bool expanding = !session->IsEditorModeEnabled();
    if (expanding) {
      if (view != nullptr) {
        NoteList* list = view->GetActiveNoteList();
        // The mode is not entered without exactly one note to edit. With no view at all this test
        // is skipped and the mode is still set.
        if (list == nullptr || !list->IsSingleNoteSelected()) return;
      }
      ShowTip(kEditorModeTip);
    }
    session->SetEditorModeEnabled(expanding);
    if (!expanding || view == nullptr) return;
    for (const std::string* pane :
         {&CommandIds::Window::ToggleAttributesPane, &CommandIds::Window::ToggleTagsPane,
          &CommandIds::Window::ToggleRevisionsPane, &CommandIds::Window::ToggleSearchResults}) {
      // These are toggles, so running one for a pane that is closed would open it; only those now
      // checked are run.
      if (WindowState(window_, *pane).IsChecked()) {
        CommandArgs none;
        window_->Execute(*pane, &none);
      }
    }
    // The panes' commands may have run events: the view is looked for again.
    if (View* shown = window_->GetActiveView())
      if (TextEditor* editor = shown->GetTextEditor()) editor->SetFocus();
  }
};

// Jumps back and forth between the last two places. At the newest place it goes back, which leaves
// one place ahead; the next run goes forward to it, and so on.
class ToggleLastNotesCommand final : public InternalWindowCommand {
 public:
  ToggleLastNotesCommand(Window* window, WindowViewHost* host)
      : InternalWindowCommand(window), host_(host) {}
  // With two or more places ahead it is disabled, because a step either way would not lead to the
  // newest place or back from it. With none ahead it needs a place to go back to.
  bool IsEnabled(CommandArgs*) override {
    if (OnePlaceAhead()) return true;
    return !WindowState(window_, CommandIds::Window::GoForward).GetEnabled() &&
           WindowState(window_, CommandIds::Window::GoBack).GetEnabled();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    CommandArgs none;
    // The steps run as the window's own commands, so their rules, such as the suspended history,
    // apply here too.
    if (WindowState(window_, CommandIds::Window::GoForward).GetEnabled()) {
      if (OnePlaceAhead()) window_->Execute(CommandIds::Window::GoForward, &none);
    } else {
      window_->Execute(CommandIds::Window::GoBack, &none);
    }
  }

 private:
  bool OnePlaceAhead() {
    NavigationHistory* history = host_->GetNavigationHistory();
    return history != nullptr && history->GetForwardCount() == 1;
  }

  WindowViewHost* host_;
};

// Works like TogglePaneCommand for the notebook list, but has its own class because it is hidden
// when multiple sections are turned off.
class ToggleNotebooksPaneCommand final : public InternalWindowCommand {
 public:
  ToggleNotebooksPaneCommand(Window* window, WindowFocus* focus)
      : InternalWindowCommand(window), focus_(focus) {}
  bool IsVisible(CommandArgs*) override { return !IsMultiSectionsOff(); }
  bool IsChecked(CommandArgs*) override {
    WindowSession* session = Session();
    return session != nullptr && session->IsPaneVisible(WindowPane::NotebookList);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    WindowSession* session = Session();
    if (session == nullptr) return;
    const bool show = !session->IsPaneVisible(WindowPane::NotebookList);
    session->SetPaneVisible(WindowPane::NotebookList, show);
    if (show) focus_->FocusPane(WindowPane::NotebookList);
  }

 private:
  WindowFocus* focus_;
};

// The state is kept in the options, not in the window. The hint names what a click would do, so it
// reads "hide" while the command is checked.
class ToggleNoteTagsEditorCommand final : public InternalWindowCommand {
 public:
  using InternalWindowCommand::InternalWindowCommand;
  bool IsChecked(CommandArgs*) override {
    const Options* options = GetOptions();
    return options != nullptr && options->GetBoolSetting();
  }
  QString GetHint(CommandArgs* args) override {
    return LoadResString(IsChecked(args) ? Reconst::HideTagEditorHint : Reconst::ShowTagEditorHint);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    // Only the option is written; no frame is touched from here.
    if (Options* options = GetOptions()) options->SetBoolSetting(!options->GetBoolSetting());
  }
};

class ToggleOnTopCommand final : public InternalWindowCommand {
 public:
  using InternalWindowCommand::InternalWindowCommand;
  bool IsChecked(CommandArgs*) override {
    const Options* options = GetOptions();
    return options != nullptr && options->alwaysOnTop;
  }

 protected:
  void DoExecute(CommandArgs*) override {
    Options* options = GetOptions();
    if (options == nullptr) return;
    // The option is changed first and its new value then applied to all windows, so the stored
    // choice and the windows agree.
    options->alwaysOnTop = !options->alwaysOnTop;
    SetAllWindowsTopMost(options->alwaysOnTop);
  }
};

// Like the tag editor command, it flips an option shared by the windows and leaves showing the bar
// to others.
class ToggleStatusBarCommand final : public InternalWindowCommand {
 public:
  using InternalWindowCommand::InternalWindowCommand;
  bool IsChecked(CommandArgs*) override {
    const Options* options = GetOptions();
    return options != nullptr && options->GetShowStatusBar();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    if (Options* options = GetOptions()) options->SetShowStatusBar(!options->GetShowStatusBar());
  }
};

}  // namespace
}  // namespace WindowCommandImplementations

// Gives the bucket ownership of one command object per id. The commands keep plain pointers to the
// window and to the roles found here, so both must live as long as the commands do. A new command
// needs its id added here, or the bucket does not know it.
void RegisterWindowCommands(CommandBucket& bucket, Window& window, MainCore& mainCore) {
  using namespace WindowCommandImplementations;
  namespace Id = CommandIds::Window;
  Window* w = &window;
  WindowForm* form = RoleOf<WindowForm>(&mainCore);
  WindowViewHost* host = RoleOf<WindowViewHost>(&mainCore);
  WindowPanes* panes = RoleOf<WindowPanes>(&mainCore);
  WindowFocus* focus = RoleOf<WindowFocus>(&mainCore);
  WindowPopups* popups = RoleOf<WindowPopups>(&mainCore);
  // For panes that need nothing beyond visibility and focus; the notebooks pane is registered by
  // hand because of its own visibility rule.
  auto pane = [&](const std::string& id, WindowPane which) {
    bucket.Add(id, std::make_unique<TogglePaneCommand>(w, focus, which));
  };
  // For the searches that differ only in their query, so that each needs no class of its own.
  auto recent = [&](const std::string& id, const char* query) {
    bucket.Add(id,
               std::make_unique<RecentEditsAbstractCommand>(w, panes, QString::fromLatin1(query)));
  };
  bucket.Add(Id::ActivateGlobalSearch,
             std::make_unique<ActivateGlobalSearchCommand>(w, panes, host, focus));
  bucket.Add(Id::AddSearchResultToFavorites,
             std::make_unique<AddSearchResultToFavoritesCommand>(w, panes, popups));
  bucket.Add(Id::CloseAllNotebooks, std::make_unique<CloseAllNotebooksCommand>(w));
  bucket.Add(Id::CloseNotebook, std::make_unique<CloseNotebookCommand>(w, host));
  // The form serves here in its role as the main window, the type the command asks for.
  bucket.Add(Id::CloseWindow, std::make_unique<CloseWindowCommand>(w, form));
  bucket.Add(Id::CopySearchResultLink,
             std::make_unique<CopySearchResultLinkCommand>(w, panes, popups));
  bucket.Add(Id::GoBack, std::make_unique<GoBackCommand>(w, host));
  bucket.Add(Id::GoForward, std::make_unique<GoForwardCommand>(w, host));
  bucket.Add(Id::GoNextPane, std::make_unique<GoNextPaneCommand>(w, host, focus));
  bucket.Add(Id::GoPreviousPane, std::make_unique<GoPreviousPaneCommand>(w, host, focus));
  bucket.Add(Id::MoveNotebookDown, std::make_unique<MoveNotebookDownCommand>(w, panes));
  bucket.Add(Id::MoveNotebookUp, std::make_unique<MoveNotebookUpCommand>(w, panes));
  bucket.Add(Id::NextSearchResult, std::make_unique<NextSearchResultCommand>(w, panes));
  bucket.Add(Id::NextView, std::make_unique<NextViewCommand>(w, panes));
  bucket.Add(Id::OpenSearchResult,
             std::make_unique<OpenSearchResultCommand>(w, panes, popups, std::set<int>{0}));
  bucket.Add(Id::OpenSearchResultInNewWindow,
             std::make_unique<OpenSearchResultCommand>(w, panes, popups, std::set<int>{0, 1, 2}));
  bucket.Add(Id::PreviousSearchResult, std::make_unique<PreviousSearchResultCommand>(w, panes));
  bucket.Add(Id::PreviousView, std::make_unique<PreviousViewCommand>(w, panes));
  bucket.Add(Id::ReloadSearchResult, std::make_unique<ReloadSearchResultCommand>(w, panes));
  // The number in the query is the count of days back: day-0 is today, day-1 yesterday, and day-14
  // covers the last two weeks.
  recent(Id::RecentEditsLast14Days, "updated:day-14");
  recent(Id::RecentEditsLast180Days, "updated:day-180");
  recent(Id::RecentEditsLast30Days, "updated:day-30");
  recent(Id::RecentEditsLast7Days, "updated:day-7");
  recent(Id::RecentEditsLast90Days, "updated:day-90");
  recent(Id::RecentEditsToday, "updated:day-0");
  recent(Id::RecentEditsYesterday, "updated:day-1");
  bucket.Add(Id::SearchNotes, std::make_unique<SearchNotesCommand>(w, panes));
  bucket.Add(Id::SelectNotebook, std::make_unique<SelectNotebookCommand>(w, panes, popups));
  bucket.Add(Id::SetSearchScope, std::make_unique<SetSearchScopeCommand>(w));
  // The three groupings share a class and differ in the value they store and compare.
  bucket.Add(Id::SetSectionSearchGrouping,
             std::make_unique<SetSearchGroupingCommand>(w, kSearchGroupingBySection));
  bucket.Add(Id::SetTitleSearchGrouping,
             std::make_unique<SetSearchGroupingCommand>(w, kSearchGroupingByTitle));
  bucket.Add(Id::SetUpdatedSearchGrouping,
             std::make_unique<SetSearchGroupingCommand>(w, kSearchGroupingByUpdated));
  bucket.Add(Id::SortViews, std::make_unique<SortViewsCommand>(w, form, host));
  pane(Id::ToggleAttributesPane, WindowPane::Attributes);
  pane(Id::ToggleBacklinksPane, WindowPane::Backlinks);
  bucket.Add(Id::ToggleEditorMode, std::make_unique<ToggleEditorModeCommand>(w));
  bucket.Add(Id::ToggleLastNotes, std::make_unique<ToggleLastNotesCommand>(w, host));
  pane(Id::ToggleMessageLogPane, WindowPane::MessageLog);
  bucket.Add(Id::ToggleNotebooksPane, std::make_unique<ToggleNotebooksPaneCommand>(w, focus));
  pane(Id::ToggleNoteStructurePane, WindowPane::NoteStructure);
  bucket.Add(Id::ToggleNoteTagsEditor, std::make_unique<ToggleNoteTagsEditorCommand>(w));
  bucket.Add(Id::ToggleOnTop, std::make_unique<ToggleOnTopCommand>(w));
  pane(Id::ToggleRevisionsPane, WindowPane::Revisions);
  pane(Id::ToggleSearchResults, WindowPane::Search);
  bucket.Add(Id::ToggleStatusBar, std::make_unique<ToggleStatusBarCommand>(w));
  pane(Id::ToggleTagsPane, WindowPane::Tags);
}

}  // namespace Kestrin
