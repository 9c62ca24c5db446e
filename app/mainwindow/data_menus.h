// The menus of a main window that follow data: the favourites (menu and bar), the perspectives
// of the active view's section, the perspective templates of its notebook, the list of open
// windows, and the views the insert-link dialog offers. The window rebuilds them when a menu pops
// up or its bars are reset; each item carries what its click needs (the favourite's index, the
// perspective's id as text, the window id) as its data, and calls the handler it was given.
// UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "api/uuid.h"

class QComboBox;
class QMenu;
class QToolBar;

namespace Kestrin {

class WindowViewHost;

inline constexpr int kFavoriteMenuCaptionLength = 64;
inline constexpr int kFavoriteBarCaptionLength = 32;
inline constexpr int kNoteLinkImage = 69;
inline constexpr int kOtherLinkImage = 70;
inline constexpr int kSectionLinkImage = 136;
// The image index an item shows, kept on the item until the window has pictures for it.
inline constexpr char kItemImageProperty[] = "kestrinImageIndex";
// Marks the items a builder made, so that a rebuild removes exactly those.
inline constexpr char kBuiltItemProperty[] = "kestrinBuiltItem";

// 69 for a note link, 136 for a section link, 70 otherwise.
int GetFavoriteImageIndex(const QString& link);

// The favourite items after "Organize" in the window's "Favorite&s" menu and after "Add" on its
// Favorites bar (either may be null); only valid app links get one, each with its own index in
// the list as its data.
using FavoriteHandler = std::function<void(int index)>;
void BuildFavoritesMenu(QMenu* menu, QToolBar* bar, const FavoriteHandler& open);

// Checkable items with the perspective's (template's) id as text data; the old items go first.
using PerspectiveHandler = std::function<void(const KestrinCore::Uuid& id)>;
// Both list what the views' active frame shows.
void BuildPerspectivesMenu(WindowViewHost& views, QMenu& menu, const PerspectiveHandler& apply);
void BuildPerspectiveTemplatesMenu(WindowViewHost& views, QMenu& menu,
                                   const PerspectiveHandler& create);

struct WindowMenuEntry {
  QString caption;
  int windowId;
};
// Every open window, sorted by caption without case, then window id; equal captions numbered
// ":1", ":2", ...; "[Empty Window]" for a window without a view.
std::vector<WindowMenuEntry> GetWindowMenuEntries();
// The entries as exclusive checkable items with the window id as data, the active window's
// checked.
void BuildWindowsMenu(QMenu& list);

}  // namespace Kestrin
