/*
 * Fills one MainWindowParts value with factories and handlers and hands it to the program
 * registry; the window work in them waits until they are called with a window. The notebooks
 * factory makes a WindowNotebooks, which joins views and presenters over the open sessions and
 * takes them down in reverse. The style delegate and the column filler look up the view or tree at
 * each call, so they follow what is current then. Both clip handlers feed one shared inserter.
 */
#include "panes/panes_registration.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "commands/command_routing.h"
#include "commands/main_window_role.h"
#include "commands/progress_indicators.h"
#include "commands/web_clips.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "mainwindow/formatting_controls.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/main_window_views.h"
#include "mainwindow/run_time_menus.h"
#include "panes/developer_note_tools.h"
#include "panes/note_creators.h"
#include "panes/note_list_columns.h"
#include "panes/note_navigation.h"
#include "panes/notebooks_bar_presenter.h"
#include "panes/notebooks_pane_presenter.h"
#include "panes/notebooks_pane_view_impl.h"
#include "panes/notebooks_popup.h"
#include "panes/sections_bar_presenter.h"
#include "panes/tags_pane.h"
#include "panes/text_style_combo_delegate.h"
#include "panes/tree_editor_hint.h"
#include "sessions/core_session.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

// The notebook navigation of one main window; presenters go before their views.
class WindowNotebooks final : public MainWindowNotebooks {
 public:
  // Without the open sessions or the window's core object nothing is built, and the getters then
  // return null. Otherwise the popup and the active notebook's presenter are made in any case,
  // while the pane needs a notebook list and the two bars need a views bar.
  explicit WindowNotebooks(TMain& window) {
    OpenCoreSessions* openSessions = GetOpenCoreSessions();
    if (openSessions == nullptr || window.As<MainWindowRole>().GetWindow() == nullptr) return;
    const double scale = window.GetScaleFactor().Ratio();
    Window* core = window.As<MainWindowRole>().GetWindow();
    WindowSession* session = window.As<MainWindowRole>().GetWindowSession();
    ApplicationEventDispatcherImpl* application =
        theApp != nullptr ? theApp->GetEventDispatcher() : nullptr;
    if (window.GetNotebookList() != nullptr) {
      // The view comes first because the presenter gets a raw pointer to it; the popup below keeps
      // the same order.
      paneView_ = std::make_unique<NotebooksPaneViewImpl>(
          window.GetNotebooksCloseButton(), window.GetNotebooksPaneHeader(),
          window.GetNotebookListPanel(), window.GetNotebookList(), window.GetNotebookListView(),
          window.GetNotebookListSplitter(), scale);
      panePresenter_ = std::make_unique<NotebooksPanePresenterImpl>(
          paneView_.get(), openSessions, core, session,
          window.As<WindowViewHost>().GetViewLifecycleService(),
          [] { return std::make_unique<CoreImportProgressIndicator>(); }, GetOptions(),
          application);
    }
    // The QPointer does not own the popup and turns null if Qt destroys it first, so the delete in
    // the destructor cannot hit it twice.
    popup_ = new TNotebooksPopup(&window, scale);
    popupView_ = std::make_unique<NotebooksPopupViewImpl>(popup_, scale);
    popupPresenter_ = std::make_unique<NotebooksPopupPresenterImpl>(popupView_.get(), openSessions,
                                                                    core, session);
    if (MainWindowViews* views = window.GetMainWindowViews())
      if (ViewsBarView* bar = views->GetViewsBar()) {
        barPresenter_ = std::make_unique<NotebooksBarPresenterImpl>(bar, openSessions, core,
                                                                    GetOptions(), application);
        // The sections bar shares the notebooks bar's view and also needs the session collection;
        // without that the notebooks bar stands alone.
        if (CoreSessionCollection* sessions = GetCoreSessionCollection())
          sectionsBar_ = std::make_unique<SectionsBarPresenterImpl>(
              bar, sessions, core, window.As<WindowViewHost>().GetViewLifecycleService(),
              [](const std::string& id, CommandArgs* args) { ExecuteAndTrackCommand(id, args); },
              GetOptions(), application);
      }
    activePresenter_ = std::make_unique<ActiveNotebookPresenter>(
        &window.GetActiveNotebookView(), openSessions, core, session,
        [](const std::string& id, CommandArgs* args) { ExecuteAndTrackCommand(id, args); },
        GetOptions());
  }

  // The popup is held without ownership, so it needs its own delete, placed after its view, which
  // points to it. When no popup was made the pointer is null and the delete does nothing.
  ~WindowNotebooks() override {
    activePresenter_.reset();
    sectionsBar_.reset();
    barPresenter_.reset();
    popupPresenter_.reset();
    popupView_.reset();
    delete popup_.data();
    panePresenter_.reset();
    paneView_.reset();
  }

  // The objects stay owned here; callers must expect null for a part that the window lacked when
  // this was built.
  NotebooksPanePresenter* GetPanePresenter() override { return panePresenter_.get(); }
  NotebooksPaneView* GetPaneView() override { return paneView_.get(); }
  NotebooksPopupPresenter* GetPopupPresenter() override { return popupPresenter_.get(); }
  NotebooksPopupView* GetPopupView() override { return popupView_.get(); }
  QWidget* GetPopup() override { return popup_; }
  NotebooksBarPresenter* GetBarPresenter() override { return barPresenter_.get(); }
  SectionsBarPresenter* GetSectionsBarPresenter() override { return sectionsBar_.get(); }

 private:
  std::unique_ptr<NotebooksPaneViewImpl> paneView_;
  std::unique_ptr<NotebooksPanePresenterImpl> panePresenter_;
  QPointer<TNotebooksPopup> popup_;
  std::unique_ptr<NotebooksPopupViewImpl> popupView_;
  std::unique_ptr<NotebooksPopupPresenterImpl> popupPresenter_;
  std::unique_ptr<NotebooksBarPresenterImpl> barPresenter_;
  std::unique_ptr<SectionsBarPresenterImpl> sectionsBar_;
  std::unique_ptr<ActiveNotebookPresenter> activePresenter_;
};

// Web clips become notes through the note lists' inserters.
NoteListClipInserter& ClipInserter() {
  // Made on the first clip and kept until the process ends, so the reference stays valid for both
  // handlers.
  static NoteListClipInserter inserter;
  return inserter;
}

// The main windows' menus of note templates and of columns, as the note lists fill them.
NoteListMenuFillers MakeNoteListMenus() {
  NoteListMenuFillers fillers;
  fillers.noteTemplates = [](QMenu& menu, KestrinCore::EntityManager* manager,
                             const MenuIdHandler& chosen) {
    FillNoteTemplatesMenu(menu, manager, chosen);
  };
  fillers.columns = [](QMenu& menu, ViewFrameCore& frame, const MenuIdHandler& chosen) {
    TreeList* tree = frame.GetCurrentNoteTree();
    KestrinCore::EntityManager* manager = frame.GetEntityManager();
    // With no note tree or no open notebook the menu is left empty rather than showing the entries
    // of an earlier fill.
    if (tree == nullptr || manager == nullptr) return menu.clear();
    // The handler is captured by value, so the callback does not depend on this call's reference
    // to it. A column without an attribute id is passed over.
    FillColumnsMenu(menu, *tree, *manager, [chosen](TreeListColumn* column, bool) {
      if (const KestrinCore::Uuid* attributeId = GetColumnAttributeId(column)) chosen(*attributeId);
    });
  };
  return fillers;
}

// The main windows' style boxes show each style of the active view's notebook in its own look.
QAbstractItemDelegate* MakeStyleItemDelegate(TMain& window, QComboBox& box) {
  // Guarded pointers, since the delegate's callbacks run later and the window or the box may be
  // gone by then.
  QPointer<TMain> main(&window);
  QPointer<QComboBox> combo(&box);
  // Each link from window to view, session and entity manager may be missing, and a gap gives no
  // look instead of an error. The search starts from the active view at each call, so switching
  // views needs no new delegate.
  auto lookup = [main, combo](const QString& name) -> std::optional<TextStyleLook> {
    View* view = main ? main->As<WindowViewHost>().GetActiveView() : nullptr;
    CoreSession* session = view != nullptr ? view->GetCoreSession() : nullptr;
    KestrinCore::EntityManager* manager =
        session != nullptr ? session->GetEntityManager() : nullptr;
    if (manager == nullptr || !combo) return std::nullopt;
    try {
      return LookUpTextStyle(*manager, name, combo->font());
    } catch (const std::exception&) {
      // The notebook closed under the view: the name shows plain.
      return std::nullopt;
    }
  };
  auto current = [combo] { return combo ? combo->currentText() : QString(); };
  return new TextStyleComboDelegate(std::move(lookup), std::move(current),
                                    window.GetScaleFactor().Ratio(), &box, kStyleItemHeight);
}

}  // namespace

void RegisterPanes(ProgramRegistry& registry) {
  MainWindowParts parts;
  parts.styleItemDelegate = &MakeStyleItemDelegate;
  parts.noteListMenus = MakeNoteListMenus();
  parts.noteTools = MakeDeveloperNoteTools();
  parts.notebooks = [](TMain& window) -> std::unique_ptr<MainWindowNotebooks> {
    return std::make_unique<WindowNotebooks>(window);
  };
  parts.panes[WindowPane::Tags] = &MakeTagsPane;
  // The clips' notes are made by the note lists' creators.
  parts.fieldsClip = [](MainCore& window, const QString& text) {
    HandleFieldsClip(*RoleOf<WindowViewHost>(&window), ClipInserter(), text);
  };
  parts.jsonClip = [](MainCore& window, const QString& text) {
    HandleJsonClip(*RoleOf<WindowViewHost>(&window), ClipInserter(), text);
  };
  // The parts are moved away here, so every field must be set above.
  registry.Add(std::move(parts));
  registry.AddShutDown(DestroyTreeEditorHint);
}

}  // namespace Kestrin
