/*
 * Fills the main window's menus whose items are known only at run time, such as recent files,
 * history, note templates, perspectives and colours, and picks the context menu for a click.
 * Install ties fill functions to the moment a menu is about to show, so contents follow the
 * current state; BuildAfterLayoutLoaded makes the search scope and colour items and the buttons'
 * drop-downs ahead of that. Items made here carry a mark, which lets a refill delete them and
 * leave the layout's own items alone. Most choices end in a command that is run with an argument
 * object.
 */
#include "mainwindow/run_time_menus.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "api/entity_manager.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/file_locations.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/notebook_open.h"
#include "commands/notebooks_navigation.h"
#include "commands/window_form.h"
#include "commands/window_panes.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "mainwindow/data_menus.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/private_events.h"
#include "mainwindow/window_messages.h"
#include "platform/tree_list.h"
#include "sessions/navigation_history.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "settings/recent_and_saved_searches.h"
#include "widgets/app_update.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Set on items made by this code; ClearMadeItems goes by it. An item added without the mark would
// stay and show up again beside its successor at the next refill.
const char* const kMadeProperty = "kestrinMadeItem";
const char* const kNotebookExtension = "knb";
constexpr int kNoColor = View::kNoColorCode;

// Search scopes count from 1, so scope n has its caption at index n - 1.
const ResStringRec* const kScopeCaptions[kSearchScopeCount] = {
    &Reconst::SearchAreaSection, &Reconst::SearchAreaNotebook, &Reconst::SearchAreaOpenNotebooks,
    &Reconst::SearchAreaMyNotebooks};

// Accepts a null menu, so callers can pass the result of FindMenu straight on. A shower supplied
// with the window's parts takes the place of the ordinary popup.
void ShowMenu(const ContextMenuShower& shower, QMenu* menu, QPoint global) {
  if (menu == nullptr) return;
  if (shower) {
    shower(menu, global);
  } else {
    menu->popup(global);
  }
}

}  // namespace

// The window is the QObject parent and so deletes this object; window_ is a plain reference that
// relies on it.
MainWindowMenus::MainWindowMenus(TMain& window) : QObject(&window), window_(window) {}

WindowViewHost& MainWindowMenus::Views() const { return window_.As<WindowViewHost>(); }

// The handlers set in AttachSearchPopup capture this object, so they are replaced by empty ones in
// every edit that still exists.
MainWindowMenus::~MainWindowMenus() {
  // The edits may outlive this on the way out: their drop-downs then do nothing.
  for (const QPointer<PopupEdit>& edit : searchPopupEdits_)
    if (edit) {
      edit->SetInitPopup({});
      edit->SetCloseUp({});
    }
  searchPopupList_.reset();
}

void MainWindowMenus::Install() {
  // Looks the menu up now, and a name with no menu is skipped. The fill function is copied into
  // the connection because the parameter is gone when the menu opens; with this object as context,
  // the connection ends with it.
  auto onShow = [this](const char* name, std::function<void(QMenu*)> fill) {
    if (QMenu* menu = window_.FindMenu(QString::fromLatin1(name)))
      QObject::connect(menu, &QMenu::aboutToShow, this, [menu, fill] { fill(menu); });
  };
  onShow("RecentUsedPopupMenu", [this](QMenu* menu) { FillRecentFiles(menu); });
  onShow("HelpSamplesMenuItem", [this](QMenu* menu) { FillSamples(menu); });
  // The samples entry is checked when its parent, the help menu, opens: while it is hidden it
  // cannot be opened, so its own fill could not bring it back.
  if (QMenu* samples = window_.FindMenu(QStringLiteral("HelpSamplesMenuItem"))) {
    ShowSamplesEntry(samples);
    onShow("HelpMenuItem", [this, samples](QMenu*) { ShowSamplesEntry(samples); });
  }
  onShow("ViewToolbarsMeniItem", [this](QMenu* menu) { FillToolbars(menu); });
  onShow("GoBackPopupMenu", [this](QMenu* menu) { FillHistory(menu, true); });
  onShow("GoForwardPopupMenu", [this](QMenu* menu) { FillHistory(menu, false); });
  onShow("ViewSectionColorCodeMenuItem", [this](QMenu* menu) { UpdateSectionColorMenu(menu); });
  onShow("ViewNoteColorCodeMenuItem", [this](QMenu* menu) { UpdateNoteColorMenu(menu); });
  for (const NoteTemplatesMenu& templates : kNoteTemplatesMenus) {
    // The lambda keeps the pointer, not the text, so the command string must live as long as the
    // connection.
    const std::string* command = templates.command;
    onShow(templates.menu, [this, command](QMenu* menu) { FillNoteTemplates(menu, *command); });
  }
  onShow(kNewNoteMenu, [this](QMenu* menu) { FillNewNoteMenu(menu); });
  onShow("ViewActivePerspectiveMenuItem", [this](QMenu* menu) { FillPerspectives(menu); });
  onShow("StatusBarPerspectivePopupMenu", [this](QMenu* menu) { FillPerspectives(menu); });
  onShow("NewPerspectiveFromTemplateMenuItem",
         [this](QMenu* menu) { FillPerspectiveTemplates(menu); });
  onShow("ColumnsShowHideMenuItem", [this](QMenu* menu) { FillColumns(menu); });
  if (QWidget* list = window_.GetNotebookListView()) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, this,
                     [this](QPoint at) { ShowNotebookListMenu(at); });
  }
  if (QToolButton* button = window_.GetActiveNotebookButton()) {
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QWidget::customContextMenuRequested, this, [this, button](QPoint at) {
      ShowActiveNotebookButtonMenu(button->mapToGlobal(at));
    });
  }
  if (QTabBar* strip = window_.GetViewList()) strip->installEventFilter(this);
  // The filter on the window itself is there for the posted NotebookListMenuEvent, which asks for
  // the list's menu at a given point.
  window_.installEventFilter(this);
}

// Returns true for what it has handled, which stops the event there; everything else goes on to
// its target. Of the mouse releases on the strip only the right button's is taken.
bool MainWindowMenus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == PrivateEventType(NotebookListMenuEvent)) {
    ShowNotebookListMenu(static_cast<PointMessageEvent*>(event)->point);
    return true;
  }
  // The type first: the window sends events on as it is destroyed, when it may not be asked.
  if (event->type() == QEvent::MouseButtonRelease && watched == window_.GetViewList()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const QPoint at = mouse->position().toPoint();
      QTabBar* strip = window_.GetViewList();
      // The plus tab stands for no section: it counts as the strip's empty space.
      int tab = strip->tabAt(at);
      if (tab >= 0 && !strip->tabData(tab).isValid()) tab = -1;
      // The menu acts on the active section: the tab clicked becomes it first.
      if (tab >= 0 && tab != strip->currentIndex()) strip->setCurrentIndex(tab);
      // Uses the point of the click rather than the tab's rectangle, so the menu opens under the
      // mouse even if the switch above moved the tabs.
      ShowTabStripMenu(tab >= 0, strip->mapToGlobal(at));
      return true;
    }
  }
  // The menu key and Shift+F10 on the strip: the active section's menu, under its tab.
  if (event->type() == QEvent::ContextMenu && watched == window_.GetViewList() &&
      static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
    // With no current tab, or one that stands for no section, the strip's own menu is shown at its
    // top left corner.
    QTabBar* strip = window_.GetViewList();
    const int tab = strip->currentIndex();
    const bool onTab = tab >= 0 && strip->tabData(tab).isValid();
    ShowTabStripMenu(onTab,
                     strip->mapToGlobal(onTab ? strip->tabRect(tab).bottomLeft() : QPoint()));
    return true;
  }
  return false;
}

void MainWindowMenus::FillToolbars(QMenu* menu) {
  // The bars own their toggles; clearing the menu only takes them off it.
  menu->clear();
  for (QToolBar* bar : window_.GetToolbars()) menu->addAction(bar->toggleViewAction());
}

void MainWindowMenus::ClearMadeItems(QMenu* menu) {
  // actions() returns a copy of the list, so deleting while walking through it is sound; a deleted
  // action leaves its menu by itself.
  for (QAction* action : menu->actions())
    if (action->property(kMadeProperty).toBool()) delete action;
}

// Appends a marked item after what the menu already holds. The menu owns the item, and an empty
// run leaves it without an effect of its own.
QAction* MainWindowMenus::AddItem(QMenu* menu, const QString& text, std::function<void()> run) {
  auto* action = new QAction(text, menu);
  action->setProperty(kMadeProperty, true);
  if (run) QObject::connect(action, &QAction::triggered, this, std::move(run));
  menu->addAction(action);
  return action;
}

void MainWindowMenus::BuildAfterLayoutLoaded() {
  BuildSearchScopeItems();
  BuildColorMenu(window_.FindMenu(QStringLiteral("ViewSectionColorCodeMenuItem")), true);
  BuildColorMenu(window_.FindMenu(QStringLiteral("ViewNoteColorCodeMenuItem")), false);
  AttachNoteTemplateDropDowns();
  // The bar's open button drops down the recent notebooks.
  QAction* open = window_.FindAction(QStringLiteral("FileOpen"));
  QMenu* recent = window_.FindMenu(QStringLiteral("RecentUsedPopupMenu"));
  // Bars without the action yield no button and are passed over. On the others a click still opens
  // a file, and the arrow shows the menu, which is filled by the same about-to-show handler as
  // elsewhere.
  for (QToolBar* bar : window_.GetToolbars())
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(open))) {
      button->setMenu(recent);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void MainWindowMenus::AttachNoteTemplateDropDowns() {
  for (const NoteTemplatesMenu& templates : kNoteTemplatesMenus) {
    QAction* insert = window_.FindAction(QString::fromLatin1(templates.action));
    QMenu* menu = window_.FindMenu(QString::fromLatin1(templates.menu));
    // A template menu needs both its action and its menu; with either missing the other pairs are
    // still attached.
    if (insert == nullptr || menu == nullptr) continue;
    for (QToolBar* bar : window_.GetToolbars())
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(insert))) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
      }
  }
  // The New Note button drops its menu down from its arrow at once; a click beside the arrow
  // makes a plain note, never a held press that may turn into either.
  if (QAction* newNote = window_.FindAction(QString::fromLatin1(kNewNoteButton)))
    for (QToolBar* bar : window_.GetToolbars())
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(newNote)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

// Shows the very same actions in two menus. With templates A and B and a fixed item New, the
// result is A, B, separator, New; without templates the fixed items stand alone.
void MainWindowMenus::FillNewNoteMenu(QMenu* menu) {
  ClearMadeItems(menu);
  // The sibling-note templates, as their own menu lists them, lead the fixed items.
  QMenu* templates = window_.FindMenu(QString::fromLatin1(kNoteTemplatesMenus[0].menu));
  if (templates == nullptr) return;
  // The entries of the last opening go first: a menu deletes only the items no other shows.
  for (QAction* action : menu->actions())
    if (templates->actions().contains(action)) menu->removeAction(action);
  FillNoteTemplates(templates, *kNoteTemplatesMenus[0].command);
  if (templates->actions().isEmpty()) return;
  // With no fixed item the templates are appended and no separator is needed.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  menu->insertActions(first, templates->actions());
  if (first != nullptr) {
    QAction* separator = menu->insertSeparator(first);
    // Marked so that the next opening removes it; otherwise a separator would be added with every
    // opening.
    separator->setProperty(kMadeProperty, true);
  }
}

// Without a filler the menu is emptied; without an active view or session the filler still runs
// and gets a null entity manager.
void MainWindowMenus::FillNoteTemplates(QMenu* menu, const std::string& command) {
  View* view = Views().GetActiveView();
  CoreSession* session = view == nullptr ? nullptr : view->GetCoreSession();
  const NoteListMenuFillers& fillers = window_.GetParts().noteListMenus;
  if (!fillers.noteTemplates) return menu->clear();
  const std::string& id = command;
  // The lambda captures a copy of the command text, so a chosen template does not depend on the
  // caller's string.
  fillers.noteTemplates(*menu, session == nullptr ? nullptr : session->GetEntityManager(),
                        [id](const KestrinCore::Uuid& templateId) {
                          TemplateIdCommandArgs args(templateId);
                          ExecuteCommand(id, &args);
                        });
}

void MainWindowMenus::FillPerspectives(QMenu* menu) {
  BuildPerspectivesMenu(Views(), *menu, [this](const KestrinCore::Uuid& id) {
    // Asked again at the time of the choice: the frame may have gone since the menu was filled.
    if (Views().GetActiveViewFrame() == nullptr) return;
    UuidCommandArgs args(id);
    ExecuteCommand(CommandIds::View::ApplyPerspective, &args);
  });
}

void MainWindowMenus::FillPerspectiveTemplates(QMenu* menu) {
  BuildPerspectiveTemplatesMenu(Views(), *menu, [this](const KestrinCore::Uuid& id) {
    if (Views().GetActiveViewFrame() == nullptr) return;
    UuidCommandArgs args(id);
    ExecuteCommand(CommandIds::View::NewPerspectiveFromTemplate, &args);
  });
}

void MainWindowMenus::FillColumns(QMenu* menu) {
  ViewFrameCore* frame = Views().GetActiveViewFrame();
  const NoteListMenuFillers& fillers = window_.GetParts().noteListMenus;
  if (frame == nullptr || !fillers.columns) return menu->clear();
  // The callback keeps the attribute's id from the filler but not the frame, which it looks up
  // afresh when a column is chosen.
  fillers.columns(*menu, *frame, [this](const KestrinCore::Uuid& attributeId) {
    if (Views().GetActiveViewFrame() == nullptr) return;
    UuidCommandArgs args(attributeId);
    ExecuteCommand(CommandIds::View::TogglePerspectiveAttribute, &args);
  });
}

// A notebook under the point gets the notebook's menu, a section the section's, and anything else,
// or a missing pane, the list's own menu.
void MainWindowMenus::ShowNotebookListMenu(QPoint point) {
  QWidget* list = window_.GetNotebookListView();
  NotebooksPaneView* pane = window_.As<WindowPanes>().GetNotebooksPaneView();
  if (list == nullptr) return;
  const char* name = "NotebookListPopupMenu";
  if (pane != nullptr && pane->IsNotebookAt(point)) {
    name = "NotebookPopupMenu";
  } else if (pane != nullptr && pane->IsSectionAt(point)) {
    name = "ViewPopupMenu";
  }
  auto* scrollArea = qobject_cast<QAbstractScrollArea*>(list);
  // For a scroll area Qt gives the context menu point in the viewport's coordinates, so the
  // viewport has to map it to the screen; mapping through the list itself would shift the menu by
  // its frame.
  QWidget* area = scrollArea != nullptr ? scrollArea->viewport() : list;
  ShowMenu(window_.GetParts().contextMenuShower, window_.FindMenu(QString::fromLatin1(name)),
           area->mapToGlobal(point));
}

// Does nothing while no view frame is active or while the options have the perspectives shown.
void MainWindowMenus::OnPerspectivePanelClicked(QPoint global) {
  if (Views().GetActiveViewFrame() == nullptr || MainWindowOptions().GetShowPerspectives()) return;
  ShowMenu(window_.GetParts().contextMenuShower,
           window_.FindMenu(QStringLiteral("StatusBarPerspectivePopupMenu")), global);
}

void MainWindowMenus::FillRecentFiles(QMenu* menu) {
  ClearMadeItems(menu);
  for (const QString& file : MainWindowOptions().recentFiles) {
    QString caption = file;
    // A single "&" in an action's text marks a shortcut letter and is not shown, so it is doubled:
    // "R&D.knb" becomes "R&&D.knb". OpenRecentFile gets this caption and turns it back.
    caption.replace(u'&', QStringLiteral("&&"));
    AddItem(menu, caption, [this, caption] { OpenRecentFile(caption); });
  }
}

void MainWindowMenus::OpenRecentFile(const QString& caption) {
  QString file = caption;
  file.replace(QStringLiteral("&&"), QStringLiteral("&"));
  if (!QFileInfo::exists(file)) {
    // The list keeps the entry: the file may come back, as on a drive not yet there.
    ShowWindowInformation(window_.GetParts().windowMessages,
                          FormatText(LoadResString(Reconst::ErrorNotebookNotFound), {file}));
    return;
  }
  // Begins after the check for the file, so the message about a missing notebook is shown outside
  // the update; it lasts until the function returns.
  ScopedAppUpdate update(window_.As<WindowForm>().GetClientPanel());
  if (const RecentNotebookOpener& opener = window_.GetParts().recentNotebookOpener) {
    opener(file);
  } else {
    OpenNotebookFile(file, false);
  }
}

// Names are sorted and lose just the last extension: "My.Plan.knb" gives "My.Plan". A folder that
// does not exist gives an empty list.
QStringList MainWindowMenus::SampleNotebookNames() {
  const QDir folder(GetSampleNotebooksFolder());
  const QStringList files =
      folder.entryList({QStringLiteral("*.") + QString::fromLatin1(kNotebookExtension)},
                       QDir::Files | QDir::Hidden, QDir::Name);
  QStringList names;
  for (const QString& file : files) names << QFileInfo(file).completeBaseName();
  return names;
}

void MainWindowMenus::ShowSamplesEntry(QMenu* samples) {
  // An empty submenu only puzzles: the entry is there while the folder holds example notebooks.
  samples->menuAction()->setVisible(!SampleNotebookNames().isEmpty());
}

void MainWindowMenus::FillSamples(QMenu* menu) {
  ClearMadeItems(menu);
  for (const QString& name : SampleNotebookNames())
    AddItem(menu, name, [this, name] { OpenSample(name); });
}

// Puts back the folder and the extension that SampleNotebookNames took off.
void MainWindowMenus::OpenSample(const QString& name) {
  StringCommandArgs path(QDir(GetSampleNotebooksFolder())
                             .filePath(name + u'.' + QString::fromLatin1(kNotebookExtension)));
  ExecuteAndTrackCommand(CommandIds::Application::OpenNotebook, &path);
}

void MainWindowMenus::FillHistory(QMenu* menu, bool back) {
  ClearMadeItems(menu);
  const NavigationHistory& history = *Views().GetNavigationHistory();
  // The current index is also the number of places behind it: at index 2 the back menu has two
  // items, and the second runs GoBack with 2.
  const uint32_t count = back ? history.GetCurrentIndex() : history.GetForwardCount();
  for (uint32_t step = 1; step <= count; ++step) {
    const KestrinCore::AppLink* place = back ? history.GetBack(step) : history.GetForward(step);
    if (place == nullptr) break;
    // A place without a caption is listed by its text.
    QString caption = ToUnicodeString(place->HasCaption() ? place->GetCaption() : place->GetText());
    caption.replace(u'&', QStringLiteral("&&"));
    const int steps = static_cast<int>(step);
    AddItem(menu, caption, [back, steps] {
      IntegerCommandArgs args(steps);
      ExecuteAndTrackCommand(back ? CommandIds::Window::GoBack : CommandIds::Window::GoForward,
                             &args);
    });
  }
}

void MainWindowMenus::BuildSearchScopeItems() {
  const Options& options = MainWindowOptions();
  QMenu* popup = window_.FindMenu(QStringLiteral("SearchPopup"));
  if (popup != nullptr) {
    ClearMadeItems(popup);
    // The old group is a child of the popup and would outlive its items, so it is found by name
    // and deleted; deleting null does nothing when there is none yet.
    delete popup->findChild<QActionGroup*>(QStringLiteral("SearchScopeGroup"),
                                           Qt::FindDirectChildrenOnly);
    auto* group = new QActionGroup(popup);
    group->setObjectName(QStringLiteral("SearchScopeGroup"));
    group->setExclusive(true);
    for (int scope = 1; scope <= kSearchScopeCount; ++scope) {
      QAction* item = AddItem(popup, LoadResString(*kScopeCaptions[scope - 1]), [scope] {
        IntegerCommandArgs args(scope);
        ExecuteAndTrackCommand(CommandIds::Window::SetSearchScope, &args);
      });
      item->setCheckable(true);
      item->setData(scope);
      item->setObjectName(QStringLiteral("SearchScope%1").arg(scope));
      group->addAction(item);
    }
    // Index 0 is the "Search In" title.
    const int current = options.GetSearchArea();
    // As the title takes index 0, scope n sits at index n, and the size test covers a popup with
    // fewer items. Checking an item from code does not emit triggered, so no command is run.
    if (current >= 1 && popup->actions().size() > current)
      popup->actions()[current]->setChecked(true);
  }
  const int current = options.GetSearchArea();
  // The range test protects the caption table: a scope of 2 reads index 1, while 0 would read
  // before the start. The shortcut mark is taken out because a placeholder would show it as a
  // plain "&".
  if (current >= 1 && current <= kSearchScopeCount)
    if (auto* edit = window_.findChild<QLineEdit*>(QStringLiteral("SearchEdit")))
      edit->setPlaceholderText(
          FormatText(LoadResString(Reconst::ToolbarSearchCaption),
                     {LoadResString(*kScopeCaptions[current - 1]).remove(u'&')}));
}

// Takes a text box that is its own popup edit, or a popup edit separate from its box. The second
// kind is the pane's and is remembered, since the focus has to move from one to the other after
// closing.
void MainWindowMenus::AttachSearchPopup(PopupEdit* popupEdit, QLineEdit* textBox) {
  if (popupEdit == nullptr || textBox == nullptr) return;
  searchPopupEdits_ << popupEdit;
  if (popupEdit != textBox) {
    panePopupEdit_ = popupEdit;
    paneSearchEdit_ = textBox;
  }
  popupEdit->SetInitPopup([this, popupEdit, textBox] {
    // One list serves all the edits, so the last one goes before a new one is built, even if the
    // options turn out to be missing. Building it at each opening shows the searches as they are
    // then.
    searchPopupList_.reset();
    Options* options = GetOptions();
    if (options == nullptr || SharedResources == nullptr) return;
    searchPopupList_ = std::make_unique<RecentAndSavedSearchesList>(
        popupEdit, textBox, SharedResources->RecentAndSavedSearchesImages, options->recentSearches,
        options->savedSearches, GetSearchTexts(), window_.GetScaleFactor());
  });
  popupEdit->SetCloseUp([this] {
    searchPopupList_.reset();
    // Whichever drop-down closed, a focus left in the pane's popup edit goes to the pane's box.
    QCoreApplication::postEvent(
        &window_,
        new WidgetsEvent(FocusEditAfterPopupEvent, panePopupEdit_.data(), paneSearchEdit_.data()));
  });
}

void MainWindowMenus::BuildColorMenu(QMenu* menu, bool section) {
  if (menu == nullptr) return;
  ClearMadeItems(menu);
  // Takes away the separators that came with the menu too; the one that belongs before the
  // no-colour entry is made anew below.
  for (QAction* action : menu->actions())
    if (action->isSeparator()) delete action;
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (int code : kColorCodeMenuOrder) {
    if (code == kNoColor) {
      QAction* separator = menu->addSeparator();
      separator->setProperty(kMadeProperty, true);
    }
    QAction* item = AddItem(menu, GetColorCaption(static_cast<unsigned>(code)), [section, code] {
      ColorCodeCommandArgs args(code);
      ExecuteAndTrackCommand(section ? CommandIds::View::SetSectionColorCode
                                     : CommandIds::View::SetNoteBackgroundColorCode,
                             &args);
    });
    item->setCheckable(true);
    // The code is stored in the item so that PressCode can find the item of the current colour
    // later.
    item->setData(code);
    item->setIcon(GetColorCodeSwatch(code));
    group->addAction(item);
  }
}

namespace {

// Tests for checkable first because an item without data reads as 0 and could be taken for colour
// code 0. The exclusive group unchecks the former item; a code with no item leaves the check as it
// was.
void PressCode(QMenu* menu, int code) {
  for (QAction* action : menu->actions())
    if (action->isCheckable() && action->data().toInt() == code) {
      action->setChecked(true);
      return;
    }
}

void EnableAll(QMenu* menu, bool enabled) {
  for (QAction* action : menu->actions()) action->setEnabled(enabled);
}

}  // namespace

void MainWindowMenus::UpdateSectionColorMenu(QMenu* menu) {
  // The no-colour code serves as a sample argument: the command is asked once and its answer holds
  // for the whole menu.
  ColorCodeCommandArgs none(kNoColor);
  const bool enabled =
      GetCommandState(CommandIds::View::SetSectionColorCode, &none, Views().GetWindow())
          .GetEnabled();
  if (enabled)
    if (View* view = Views().GetActiveView()) PressCode(menu, view->GetColorCode());
  EnableAll(menu, enabled);
}

void MainWindowMenus::UpdateNoteColorMenu(QMenu* menu) {
  ViewFrameCore* frame = Views().GetActiveViewFrame();
  View* view = Views().GetActiveView();
  NoteList* list = view == nullptr ? nullptr : view->GetActiveNoteList();
  KestrinCore::EntityManager* manager = frame == nullptr ? nullptr : frame->GetEntityManager();
  // Any missing link, from the frame to the current note, disables the whole menu. The frame's
  // null test has to stand before the call on it at the end.
  if (frame == nullptr || list == nullptr || manager == nullptr || !frame->HasCurrentNote()) {
    EnableAll(menu, false);
    return;
  }
  PressCode(menu,
            NoteFacade::FromNoteId(*manager, list->GetSelectedNoteId()).GetBackgroundColorCode());
  ColorCodeCommandArgs args(kNoColor);
  EnableAll(menu, GetCommandState(CommandIds::View::SetNoteBackgroundColorCode, &args,
                                  Views().GetWindow())
                      .GetEnabled());
}

// Without an active view there is no notebook to act on, so the notebook list's menu takes its
// place.
void MainWindowMenus::ShowActiveNotebookButtonMenu(QPoint global) {
  ShowMenu(window_.GetParts().contextMenuShower,
           window_.FindMenu(Views().GetActiveView() != nullptr
                                ? QStringLiteral("NotebookPopupMenu")
                                : QStringLiteral("NotebookListPopupMenu")),
           global);
}

// Empty space has a menu only while the tabs stand for sections; with notebooks as tabs a click
// there shows nothing.
void MainWindowMenus::ShowTabStripMenu(bool onTab, QPoint global) {
  // With one section shown per notebook the tabs stand for notebooks.
  const bool notebooks = MainWindowOptions().GetDisableMultiSections();
  if (onTab) {
    ShowMenu(window_.GetParts().contextMenuShower,
             window_.FindMenu(notebooks ? QStringLiteral("NotebookPopupMenu")
                                        : QStringLiteral("ViewPopupMenu")),
             global);
  } else if (!notebooks) {
    ShowMenu(window_.GetParts().contextMenuShower,
             window_.FindMenu(QStringLiteral("ViewListPopupMenu")), global);
  }
}

}  // namespace Kestrin
