/*
 * Builds the side panes of a main window on request and keeps a table, keyed by window, through
 * which other code reaches their views and presenters. RegisterInfoPanes hands the program a
 * factory for each pane and a host for the popup. A pane object writes raw pointers to its parts
 * into the window's entry when it is built, and takes them out first thing when it is destroyed,
 * so a lookup does not meet a deleted part. The popup belongs to the backlinks pane, and PopupHost
 * finds it through the same table, so its calls do nothing for a window without that pane.
 */
#include "info/panes/info_panes_registration.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/program_registry.h"
#include "commands/app_link_navigation.h"
#include "commands/command_routing.h"
#include "commands/main_window_role.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "commands/window_impl.h"
#include "commands/window_view_host.h"
#include "info/panes/backlinks_frame.h"
#include "info/panes/backlinks_presenter.h"
#include "info/panes/note_backlinks_pane.h"
#include "info/panes/note_structure_pane.h"
#include "info/panes/revisions_pane.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/private_events.h"
#include "panes/note_title_fragment_view_impl.h"
#include "sessions/notebook_session.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace {

// Made on the first call, so it is ready whatever the order in which static objects are set up.
// The entries own nothing, and no lock guards them: callers stay on the UI thread.
std::map<const QWidget*, WindowInfoPanes>& Registry() {
  static std::map<const QWidget*, WindowInfoPanes> panes;
  return panes;
}

// Null while there is no application object, as can happen in tests; NoteBacklinksPanePresenter
// then goes without theme changes.
ApplicationEventDispatcherImpl* ApplicationEvents() {
  return theApp != nullptr ? theApp->GetEventDispatcher() : nullptr;
}

// Panes of one window share an entry and may go in any order, so each clears its own fields and
// the last one erases the entry. With backlinks and revisions open, closing backlinks leaves it
// because revisions is still set; closing revisions then erases it. The popup needs no test of its
// own, as it is set and cleared together with paneFrame. clear is a plain function pointer, so the
// lambdas passed here cannot capture.
void ForgetWindow(const QWidget* window, void (*clear)(WindowInfoPanes&)) {
  auto found = Registry().find(window);
  if (found == Registry().end()) return;
  clear(found->second);
  const WindowInfoPanes& left = found->second;
  if (left.paneFrame == nullptr && left.structure == nullptr && left.revisions == nullptr)
    Registry().erase(found);
}

// The docked list, the popup with its own list, and the presenters of both hosts.
class BacklinksPane final : public MainWindowPane {
 public:
  BacklinksPane(TMain& window, CoreSessionCollection& sessions) : window_(window) {
    NoteBacklinksPaneViewImpl& paneView = window.GetBacklinksPaneView();
    // The panel is the Qt parent and deletes the frame, which is why the destructor leaves it
    // alone.
    frame_ = new TBacklinksFrame(paneView.GetPanel());
    auto* layout = new QVBoxLayout(paneView.GetPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    popup_ = new TNoteBacklinksPopup(&window);
    // Holds this, and both presenters get a copy. They are reset in the destructor, while the pane
    // they call into still exists.
    const BacklinkOpener open = [this](const QString& link, const QString& path,
                                       const KestrinCore::Uuid& noteId) {
      OpenLink(link, path, noteId);
    };
    Options& options = MainWindowOptions();
    // The docked list and the popup list each have their own presenter, with the same sessions,
    // window, options and opener, so they can be active independently.
    paneBacklinks_ = std::make_unique<BacklinksPresenter>(*frame_, sessions, window.GetWindowImpl(),
                                                          options, open);
    popupBacklinks_ = std::make_unique<BacklinksPresenter>(popup_->GetFrame(), sessions,
                                                           window.GetWindowImpl(), options, open);
    // The frame goes with its panel, which may happen while the view still holds this callback.
    // The QPointer turns null then and the call does nothing.
    paneView.SetFrameVisibleCallback([frame = QPointer<TBacklinksFrame>(frame_)](bool visible) {
      if (frame) frame->SetActive(visible);
    });
    // Comes after the callback is set, because this constructor already syncs the view with the
    // window session. If that shows the pane, the frame must hear of it.
    panePresenter_ = std::make_unique<NoteBacklinksPanePresenter>(
        paneView, window.GetWindowImpl(), *window.As<MainWindowRole>().GetWindowSession(),
        ApplicationEvents());
    popupPresenter_ = std::make_unique<NoteBacklinksPopupPresenter>(
        *popup_, *window.As<MainWindowRole>().GetWindowSession());
    // A pane shown before the presenters existed is active at once.
    frame_->SetActive(paneView.IsVisible());
    // Finds the entry another pane of the window has made, or adds an empty one; the fields of the
    // other panes stay as they are.
    WindowInfoPanes& entry = Registry()[&window];
    entry.paneFrame = frame_;
    entry.paneBacklinks = paneBacklinks_.get();
    entry.popup = popup_;
    entry.popupBacklinks = popupBacklinks_.get();
  }
  // The order matters: first the table, so nobody finds the parts any more, then the callback,
  // then the presenters from last made to first, and the popup at the end.
  ~BacklinksPane() override {
    ForgetWindow(&window_, [](WindowInfoPanes& e) {
      e.paneFrame = nullptr;
      e.paneBacklinks = nullptr;
      e.popup = nullptr;
      e.popupBacklinks = nullptr;
    });
    window_.GetBacklinksPaneView().SetFrameVisibleCallback({});
    // Reset by hand because members are destroyed only after this body, when the popup is already
    // deleted. The popup presenter's destructor still calls SetListener on it, and popupBacklinks_
    // refers to its frame.
    popupPresenter_.reset();
    panePresenter_.reset();
    popupBacklinks_.reset();
    paneBacklinks_.reset();
    delete popup_;
  }

  TNoteBacklinksPopup& GetPopup() { return *popup_; }

 private:
  // The popup closes first; a link row's place becomes the note's caret, where the editor opens.
  void OpenLink(const QString& link, const QString& path, const KestrinCore::Uuid& noteId) {
    popup_->Hide();
    // An empty path leaves the note's stored caret alone. If there is no active view, session or
    // notebook, the caret is skipped too, but the link is still opened.
    if (!path.isEmpty())
      if (View* view = window_.As<WindowViewHost>().GetActiveView())
        if (CoreSession* session = view->GetCoreSession())
          if (NotebookSession* notebook = session->GetNotebookSession()) {
            // Set before the link is opened, since the editor takes its caret from here when it
            // opens the note.
            NoteSession& note = notebook->GetNoteSession(noteId);
            note.SetCursorPath(path);
            note.SetCursorOffset(0);
          }
    OpenAppLinkInWindow(link, window_.As<WindowViewHost>());
  }

  TMain& window_;
  // Owned by the panel of the pane view.
  TBacklinksFrame* frame_ = nullptr;
  // Deleted by the destructor, ahead of the main window that is its Qt parent.
  TNoteBacklinksPopup* popup_ = nullptr;
  std::unique_ptr<BacklinksPresenter> paneBacklinks_;
  std::unique_ptr<BacklinksPresenter> popupBacklinks_;
  std::unique_ptr<NoteBacklinksPanePresenter> panePresenter_;
  std::unique_ptr<NoteBacklinksPopupPresenter> popupPresenter_;
};

class NoteStructurePane final : public MainWindowPane {
 public:
  NoteStructurePane(TMain& window, QDockWidget& dock) : window_(window) {
    // The callback keeps a reference to the window, so the window has to outlive the view.
    view_ = std::make_unique<NoteStructurePaneViewImpl>(&dock, window.GetScaleFactor().Ratio(),
                                                        [&window] { window.ArrangeRightPanes(); });
    presenter_ = std::make_unique<NoteStructurePanePresenter>(
        *view_, window.GetWindowImpl(), ApplicationEvents(),
        [](const std::string& id, CommandArgs* args) { ExecuteCommand(id, args); });
    WindowInfoPanes& entry = Registry()[&window];
    entry.structureView = view_.get();
    entry.structure = presenter_.get();
  }
  ~NoteStructurePane() override {
    ForgetWindow(&window_, [](WindowInfoPanes& e) {
      e.structureView = nullptr;
      e.structure = nullptr;
    });
    presenter_.reset();
  }

 private:
  TMain& window_;
  // Declared before the presenter, which refers to it: members go in reverse order, so the view is
  // the last to be destroyed.
  std::unique_ptr<NoteStructurePaneViewImpl> view_;
  std::unique_ptr<NoteStructurePanePresenter> presenter_;
};

class RevisionsPane final : public MainWindowPane {
 public:
  RevisionsPane(TMain& window, QDockWidget& dock, OpenCoreSessions& sessions) : window_(window) {
    view_ = std::make_unique<RevisionsPaneViewImpl>(
        &dock, window.GetScaleFactor().Ratio(), [&window] { window.ArrangeRightPanes(); },
        [] { ExecuteAndTrackCommand(CommandIds::View::ClearRevisions, nullptr); });
    presenter_ = std::make_unique<RevisionsPanePresenter>(
        *view_, sessions, window.GetWindowImpl(), ApplicationEvents(),
        [] { return CreateProgressIndicator(); },
        [](SessionId id) {
          // Posted, not sent, so the form handles it from the event loop after the presenter's
          // call has returned. Qt deletes the event. Without a shared form the notice is dropped.
          if (QObject* shared = GetSharedMainForm())
            QCoreApplication::postEvent(shared, new PrivateMessageEvent(NotebookSessionEvent, id));
        });
    WindowInfoPanes& entry = Registry()[&window];
    entry.revisionsView = view_.get();
    entry.revisions = presenter_.get();
  }
  ~RevisionsPane() override {
    ForgetWindow(&window_, [](WindowInfoPanes& e) {
      e.revisionsView = nullptr;
      e.revisions = nullptr;
    });
    presenter_.reset();
  }

 private:
  TMain& window_;
  std::unique_ptr<RevisionsPaneViewImpl> view_;
  std::unique_ptr<RevisionsPanePresenter> presenter_;
};

// "View.ShowBacklinks" opens the window's popup below the frame's backlinks button.
class PopupHost final : public BacklinksPopupHost {
 public:
  // A window without an entry yields a null popup and so counts as not shown.
  bool IsShown(QWidget* window) override {
    TNoteBacklinksPopup* popup = FindWindowInfoPanes(window).popup;
    return popup != nullptr && popup->IsVisible();
  }
  void Close(QWidget* window) override {
    if (TNoteBacklinksPopup* popup = FindWindowInfoPanes(window).popup) popup->Hide();
  }
  void Open(QWidget* window, ViewFrameCore& frame) override {
    TNoteBacklinksPopup* popup = FindWindowInfoPanes(window).popup;
    // A frame core need not be a widget. If it is not one, there is no place to open at and the
    // popup stays closed.
    auto* form = dynamic_cast<QWidget*>(&frame);
    if (popup == nullptr || form == nullptr) return;
    // Used as it stands when the frame has no backlinks button: the popup then opens at the
    // frame's top-left corner.
    QPoint corner = form->mapToGlobal(QPoint(0, 0));
    for (QPushButton* child : form->findChildren<QPushButton*>())
      if (auto* button = dynamic_cast<BacklinksButton*>(child)) {
        // The point just under the button's left edge: a button 24 pixels high gives (0, 24) in
        // its own coordinates, mapped to the screen. ShowAt may still move the popup to fit.
        corner = button->mapToGlobal(QPoint(0, button->height()));
        break;
      }
    popup->ShowAt(corner.x(), corner.y());
  }
};

}  // namespace

// Returns a copy, whose pointers last only as long as the panes, so look it up again instead of
// keeping it. It uses find, because indexing would add an entry for every widget asked about.
WindowInfoPanes FindWindowInfoPanes(const QWidget* window) {
  const auto found = Registry().find(window);
  return found != Registry().end() ? found->second : WindowInfoPanes{};
}

void RegisterInfoPanes(ProgramRegistry& registry) {
  MainWindowParts parts;
  // The dock goes unused, as the window already has the view this pane fills. BacklinksPane
  // dereferences the window session while it is built, so a window without one gets no pane.
  parts.panes[WindowPane::Backlinks] = [](TMain& window, QDockWidget&) {
    CoreSessionCollection* sessions = GetCoreSessionCollection();
    if (sessions == nullptr || window.As<MainWindowRole>().GetWindowSession() == nullptr)
      return std::unique_ptr<MainWindowPane>();
    return std::unique_ptr<MainWindowPane>(std::make_unique<BacklinksPane>(window, *sessions));
  };
  parts.panes[WindowPane::NoteStructure] = [](TMain& window, QDockWidget& dock) {
    return std::unique_ptr<MainWindowPane>(std::make_unique<NoteStructurePane>(window, dock));
  };
  parts.panes[WindowPane::Revisions] = [](TMain& window, QDockWidget& dock) {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    if (sessions == nullptr) return std::unique_ptr<MainWindowPane>();
    return std::unique_ptr<MainWindowPane>(
        std::make_unique<RevisionsPane>(window, dock, *sessions));
  };
  registry.Add(std::move(parts));
  ViewCommandServices services;
  // The host keeps no state and gets the window with every call, so one serves all windows.
  services.backlinks = std::make_shared<PopupHost>();
  registry.Add(std::move(services));
}

}  // namespace Kestrin
