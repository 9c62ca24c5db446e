/*
 * Rebuilds the data-driven menus of a main window from the current favourites, perspectives and
 * windows. Each builder first removes the items an earlier build marked with kBuiltItemProperty,
 * then adds new ones through MakeItem, so the fixed items of the same menu or bar stay where they
 * are. The perspective builders start from the view in the active frame and leave the menu without
 * built items when there is none. The windows list is worked out by GetWindowMenuEntries, apart
 * from any widget, and BuildWindowsMenu turns its entries into actions. Nothing is cached between
 * builds.
 */
#include "mainwindow/data_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <algorithm>

#include "api/collections.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "base/formatting.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/application_windows.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/favorites_ui_presenter.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

// Title and notebook name are shortened separately, so a long title cannot push the notebook's
// name out of the caption.
constexpr int kWindowSectionTitleLength = 48;
constexpr int kWindowNotebookNameLength = 32;
// The leading space sets the sign off from the caption it is appended to.
constexpr char16_t kEditorModeSign[] = u" \u2922";

// Removes the items a builder added to the widget, keeping everything else in place.
void RemoveBuiltItems(QWidget& widget) {
  // actions() returns a copy of the list, so taking actions off the widget does not disturb the
  // loop. Pointers to the built items of an earlier build are dangling after this.
  for (QAction* action : widget.actions()) {
    if (!action->property(kBuiltItemProperty).toBool()) continue;
    widget.removeAction(action);
    delete action;
  }
}

// The owner becomes the item's parent and deletes it if no rebuild does so first. A negative image
// means the item has none, and the property is then left unset.
QAction* MakeItem(QWidget& owner, const QString& caption, int image) {
  auto* item = new QAction(caption, &owner);
  item->setProperty(kBuiltItemProperty, true);
  if (image >= 0) item->setProperty(kItemImageProperty, image);
  return item;
}

// A separator before the item when it starts a group.
void Append(QWidget& target, QAction* item, bool startsGroup) {
  if (startsGroup) {
    auto* separator = new QAction(&target);
    separator->setSeparator(true);
    // Marked like the items themselves, or separators would pile up with each rebuild.
    separator->setProperty(kBuiltItemProperty, true);
    target.addAction(separator);
  }
  target.addAction(item);
}

// The window's active view frame's view; null without one.
View* FrameView(WindowViewHost& views) {
  ViewFrameCore* frame = views.GetActiveViewFrame();
  return frame == nullptr ? nullptr : frame->GetView();
}

using PerspectiveList =
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>>;

// The handler may be empty; the item is then shown but does nothing when clicked.
void AddPerspectiveItem(QMenu& menu, const QString& caption, const KestrinCore::Uuid& id,
                        bool checked, bool enabled, const PerspectiveHandler& handler) {
  QAction* item = MakeItem(menu, EscapeAmpersands(caption), -1);
  item->setCheckable(true);
  item->setChecked(checked);
  item->setEnabled(enabled);
  // The id is kept as text because the item outlives the list of perspectives the builder read it
  // from. The click turns the text back into an id.
  const QString text = UuidToUnicodeString(id);
  item->setData(text);
  if (handler)
    QObject::connect(item, &QAction::triggered, [handler, text] { handler(*ToCoreUuid(text)); });
  menu.addAction(item);
}

// The window caption of a view for the list of windows.
QString WindowEntryCaption(View* view, bool withNotebook) {
  const QString section = TruncateText(view->GetTitle(), kWindowSectionTitleLength);
  if (!withNotebook) return section;
  return section + QStringLiteral(" - ") +
         TruncateText(view->GetCoreSession()->GetName(), kWindowNotebookNameLength);
}

}  // namespace

// The note test comes first, so a link that passed both tests would get the note image.
int GetFavoriteImageIndex(const QString& link) {
  if (LooksLikeNoteLink(link)) return kNoteLinkImage;
  if (LooksLikeSectionLink(link)) return kSectionLinkImage;
  return kOtherLinkImage;
}

// Menu and bar are filled in one pass, so both get the same favourites in the same order and
// differ in caption length and shortcuts.
void BuildFavoritesMenu(QMenu* menu, QToolBar* bar, const FavoriteHandler& open) {
  // Held back until the end, so that the bar is not repainted for each item removed and added.
  if (bar != nullptr) bar->setUpdatesEnabled(false);
  if (menu != nullptr) RemoveBuiltItems(*menu);
  if (bar != nullptr) RemoveBuiltItems(*bar);
  Options* options = GetOptions();
  // Without options the loop does not run, but the old items are already gone, so the menu and bar
  // end up without favourites.
  const AppFavorites* favorites = options == nullptr ? nullptr : &options->GetFavorites();
  for (int i = 0; favorites != nullptr && i < favorites->GetCount(); ++i) {
    const AppFavorite& favorite = favorites->GetAt(i);
    const QString& link = favorite.GetLink();
    // Skipped without renumbering: if favourite 0 is no link, the first item shown carries index
    // 1, which is what the handler needs to find it in the list.
    if (!IsValidAppLink(link)) continue;
    const QString hint = GetFavoriteLinkTitle(favorite);
    const int image = GetFavoriteImageIndex(link);
    const bool startsGroup = i == 0 || favorite.StartsGroup();
    // Used only within this round, so it may hold the handler by reference. The inner function
    // copies handler and index, because it is called long after this build has returned.
    auto connect = [&open, i](QAction* item) {
      item->setData(i);
      if (open) QObject::connect(item, &QAction::triggered, [open, i] { open(i); });
    };
    if (menu != nullptr) {
      QAction* item = MakeItem(
          *menu, EscapeAmpersands(GetFavoriteCaption(link, kFavoriteMenuCaptionLength)), image);
      item->setToolTip(hint);
      item->setStatusTip(hint);
      // Set on the menu's item alone. Qt treats a key sequence shared by two active actions as
      // ambiguous and triggers neither.
      if (!favorite.GetShortcut().IsNone())
        item->setShortcut(ShortcutToKeySequence(favorite.GetShortcut()));
      connect(item);
      Append(*menu, item, startsGroup);
    }
    if (bar != nullptr) {
      QAction* item = MakeItem(
          *bar, EscapeAmpersands(GetFavoriteCaption(link, kFavoriteBarCaptionLength)), image);
      item->setToolTip(hint);
      connect(item);
      Append(*bar, item, startsGroup);
    }
  }
  if (bar != nullptr) bar->setUpdatesEnabled(true);
}

void BuildPerspectivesMenu(WindowViewHost& views, QMenu& menu, const PerspectiveHandler& apply) {
  RemoveBuiltItems(menu);
  View* view = FrameView(views);
  if (view == nullptr || view->GetCoreSession() == nullptr) return;
  // In a system section group the menu is for information: the default perspective is the one item
  // listed, and it cannot be chosen.
  const bool enabled = !view->IsInSystemSectionGroup();
  const AutoUuid defaultId = view->GetDefaultPerspectiveId();
  const AutoUuid activeId = view->GetActivePerspectiveId();
  const PerspectiveList perspectives(
      view->GetCoreSession()->GetEntityManager()->GetPerspectiveRepository()->FindBySection(
          view->GetSectionId()));
  // The list pointer may be null, which counts as no perspectives.
  for (int32_t i = 0; perspectives && i < perspectives->GetCount(); ++i) {
    KestrinCore::Perspective* perspective = perspectives->Get(i);
    const bool isDefault = UuidEquals(perspective->GetId(), defaultId.Get());
    if (!enabled && !isDefault) continue;
    QString caption = ToUnicodeString(perspective->GetTitle());
    // Added after the title, so a perspective can be both marked as the default and checked as the
    // active one.
    if (isDefault) caption += LoadResString(Reconst::DefaultPerspectiveCaption);
    AddPerspectiveItem(menu, caption, perspective->GetId(),
                       UuidEquals(perspective->GetId(), activeId.Get()), enabled, apply);
  }
}

void BuildPerspectiveTemplatesMenu(WindowViewHost& views, QMenu& menu,
                                   const PerspectiveHandler& create) {
  RemoveBuiltItems(menu);
  View* view = FrameView(views);
  if (view == nullptr || view->GetCoreSession() == nullptr) return;
  // Creating a perspective changes the section, so the view must allow changes as well. Unlike in
  // BuildPerspectivesMenu, the disabled items are still listed.
  const bool enabled = view->CanModify() && !view->IsInSystemSectionGroup();
  const PerspectiveList templates(view->GetCoreSession()
                                      ->GetEntityManager()
                                      ->GetPerspectiveRepository()
                                      ->FindTemplatePerspectives());
  for (int32_t i = 0; templates && i < templates->GetCount(); ++i) {
    KestrinCore::Perspective* perspective = templates->Get(i);
    // Templates with visibility 0 are left out of the menu.
    if (perspective->GetVisibility() == 0) continue;
    AddPerspectiveItem(menu, ToUnicodeString(perspective->GetTitle()), perspective->GetId(), false,
                       enabled, create);
  }
}

// Works in three steps whose order matters: captions are made, then sorted so that equal ones
// meet, then numbered. Numbering before the sort would have no runs to find.
std::vector<WindowMenuEntry> GetWindowMenuEntries() {
  const std::vector<Window*> windows = GetAllWindows();
  // What the captions must tell apart.
  bool notebooksDiffer = false;
  bool sectionsDiffer = false;
  View* first = nullptr;
  // Comparing with the first view is enough: if none differs from it, none differs from another.
  // Windows without a view take no part.
  for (Window* window : windows) {
    View* view = window->GetActiveView();
    if (view == nullptr) continue;
    if (first == nullptr) {
      first = view;
      continue;
    }
    // File paths that differ only in case count as the same notebook.
    if (QString::compare(view->GetCoreSession()->GetFileName(),
                         first->GetCoreSession()->GetFileName(), Qt::CaseInsensitive) != 0)
      notebooksDiffer = true;
    if (!UuidEquals(view->GetSectionId(), first->GetSectionId())) sectionsDiffer = true;
  }
  std::vector<WindowMenuEntry> entries;
  for (Window* window : windows) {
    View* view = window->GetActiveView();
    QString caption;
    if (view == nullptr) {
      caption = LoadResString(Reconst::EmptyWindowCaption);
    } else {
      // The notebook's name is added to all views' captions or to none. Two windows on one section
      // read "Plans" twice and are told apart by number below.
      caption = WindowEntryCaption(view, notebooksDiffer || sectionsDiffer);
      WindowSession* session = window->GetWindowSession();
      // Added before the sort, so "Plans" with the sign and "Plans" without it are different
      // captions and are not numbered together.
      if (session != nullptr && session->IsEditorModeEnabled())
        caption += QString::fromUtf16(kEditorModeSign);
    }
    entries.push_back({caption, window->GetId()});
  }
  std::stable_sort(
      entries.begin(), entries.end(), [](const WindowMenuEntry& a, const WindowMenuEntry& b) {
        // Captions that differ only in case compare as equal here and fall back to the window id,
        // which keeps the order stable from one build to the next.
        const int order = QString::localeAwareCompare(a.caption.toLower(), b.caption.toLower());
        return order != 0 ? order < 0 : a.windowId < b.windowId;
      });
  // Runs of equal captions: ":1" on the first, ":2" and on for the others.
  int run = 1;
  QString previous;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // A copy taken before any suffix is added, so that the next entry is compared with the bare
    // caption.
    const QString caption = entries[i].caption;
    if (i > 0 && caption == previous) {
      // The first of a run is known to need a number only when the second turns up. For three
      // times "Plans", the second entry adds ":1" to the first and ":2" to itself; the third finds
      // run at 2 and adds just ":3".
      if (run == 1) entries[i - 1].caption += QStringLiteral(":1");
      entries[i].caption += QStringLiteral(":%1").arg(++run);
    } else {
      run = 1;
    }
    previous = caption;
  }
  return entries;
}

void BuildWindowsMenu(QMenu& list) {
  RemoveBuiltItems(list);
  // The action groups are children of the menu and not actions, so RemoveBuiltItems does not reach
  // them. Without this, an empty group would stay behind with each rebuild.
  for (QActionGroup* group :
       list.findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly))
    delete group;
  auto* group = new QActionGroup(&list);
  group->setExclusive(true);
  Window* active = GetActiveMainWindow();
  for (const WindowMenuEntry& entry : GetWindowMenuEntries()) {
    QAction* item = MakeItem(list, EscapeAmpersands(entry.caption), -1);
    item->setCheckable(true);
    item->setData(entry.windowId);
    // Compared by id, as an entry holds no window pointer. With no active main window nothing is
    // checked.
    item->setChecked(active != nullptr && active->GetId() == entry.windowId);
    group->addAction(item);
    list.addAction(item);
  }
}

}  // namespace Kestrin
