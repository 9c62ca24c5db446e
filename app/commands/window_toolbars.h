// A main window's actions, toolbars and keys: the toolbar layout and its customisation, the
// window's own shortcuts, the actions and their pictures, the state-icon actions, the options
// that follow the settings, and the print components. A window without them does nothing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "commands/main_window_role.h"

class QAction;
class QObject;

namespace Kestrin {

class ImageList;
class ShortcutManager;

class WindowToolbars : public virtual MainWindowRole {
 public:
  // The window's toolbar layout, and taking over another window's.
  virtual QByteArray SaveToolbarLayout() { return {}; }
  virtual void ApplyToolbarLayout(const QByteArray& /*layout*/) {}
  // Into the settings, at the exit.
  virtual void SaveToolbarLayoutAndShortcuts() {}
  virtual void CustomizeToolbars() {}
  // The window's own keys: perspectives, text styles and favourites.
  virtual ShortcutManager* GetShortcutManager() { return nullptr; }
  // Writes the keys of the window's actions that differ from their defaults.
  virtual void SaveCustomShortcuts() {}
  virtual QList<QAction*> GetActionList() { return {}; }
  // The toolbars' pictures; null where the window has none.
  virtual ImageList* GetToolbarImages() { return nullptr; }
  // The caption and picture of one state-icon action ("StateUser1" ... "StateUser24",
  // "StateNone", "StateMore"); the picture is a state number.
  virtual void SetStateIconAction(const QString& /*actionName*/, const QString& /*caption*/,
                                  int /*state*/) {}
  // The per-window parts that follow the settings: the recent-files drop-down, the colour
  // galleries, the search results font and the search field width.
  virtual void ApplyWindowOptions() {}
  // The print components; null where the window has none.
  virtual QObject* GetRichViewPrinter() { return nullptr; }
  virtual QObject* GetComponentPrinter() { return nullptr; }
};

}  // namespace Kestrin
