// The bars and menus of a main window in one table: each entry is the menu bar, a toolbar, a
// submenu or a pop-up menu with its items in order. An item is an action's name, another entry's
// name (a submenu), "|Text" (a titled separator, "_" standing for a space), or the name of a
// toolbar box or a list that other code fills at run time.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "base/command_table.h"

namespace Kestrin {

struct MenuDef {
  const char* name;
  // A pop-up menu's caption shows nowhere: it is the name a screen reader gives the menu.
  const char* caption;
  const char* items;  // space-separated
  // The freedesktop icon name of a menu that a toolbar shows as a button; empty for none.
  const char* picture = "";
};

std::span<const MenuDef> GetMenuTable();
const MenuDef* FindMenuDef(const QString& name);
// The entry's items, then the actions of the command rows that place themselves in it.
QStringList MenuItems(const MenuDef& def);
QStringList MenuItems(const MenuDef& def, std::span<const CommandRow> commands);

// The toolbars: the bar's entry in the menu table, its caption, the name its layout is stored
// under, whether it shows at start and whether it docks only at the top.
struct ToolbarDef {
  const char* name;
  const char* caption;
  const char* storedName;
  bool visible;
  bool topOnly;
  // Starts a row of its own, so its boxes are not folded away on a screen narrower than the
  // form's design width.
  bool newRow = false;
};

std::span<const ToolbarDef> GetToolbarTable();

}  // namespace Kestrin
