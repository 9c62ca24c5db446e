// Who holds a key in a main window, and the window's key changes. Five kinds of holder, asked in
// this order: the four user-set system-wide hot keys of the settings, the window's commands (its
// actions: command identifier, hint, primary and secondary keys), the favourites, the fixed
// perspective keys Ctrl+1 to Ctrl+9 and the text styles of the notebook in the active view.
// Changes against the actions' declared keys are kept in "custom_shortcuts.dat": one line per
// changed action, identifier "=" shortcut text or "None", ANSI, CR LF.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/shortcut.h"

class QAction;
class QWidget;

namespace Kestrin {

class AppFavorite;
class Options;

// The command identifier ("Family.Name") an action runs; its hint is its tool tip.
inline constexpr const char* kCommandIdProperty = "kestrinCommandId";
QString GetActionCommandId(const QAction* action);
void SetActionCommandId(QAction* action, const QString& identifier);

struct ShortcutState {
  bool free = true;
  QString holder;  // empty when free
};

class ShortcutManager {
 public:
  virtual ~ShortcutManager() = default;
  virtual ShortcutState CheckShortcut(ShortCut shortcut) = 0;
  // Runs the perspective or text style the key belongs to; true when it ran one.
  virtual bool HandleShortcut(ShortCut shortcut) = 0;
  // The first action of the identifier (ignoring case) gets the key; a key of none also clears
  // its secondary keys. Nothing is saved.
  virtual void AssignShortcut(const QString& identifier, ShortCut shortcut) = 0;
  // Takes the key from every holder but the perspective keys.
  virtual void RemoveShortcut(ShortCut shortcut) = 0;
  virtual void ResetShortcuts() = 0;
};

struct TextStyleKey {
  QString name;
  ShortCut shortcut;
};

// What the manager needs of its main window.
class ShortcutWindow {
 public:
  virtual ~ShortcutWindow() = default;
  // Runs a command with one argument (an integer or a text); true when a command handled it.
  virtual bool Execute(const QString& identifier, const QVariant& argument) = 0;
  // The text styles of the active view's notebook; empty without an active view.
  virtual std::vector<TextStyleKey> ListTextStyleKeys() = 0;
  // Gives the style at that index of the list the empty keyboard shortcut.
  virtual void ClearTextStyleKey(int index) = 0;
  // The title of the item a favourite's app link points to.
  virtual QString GetFavoriteTitle(const AppFavorite& favorite) = 0;
  // Brings the action's state up to date with its command, before its key is matched: a key
  // whose action was never shown in an open menu or a bar must still find it enabled.
  virtual void UpdateActionState(QAction* action) = 0;
};

inline constexpr int kPerspectiveShortcutCount = 9;

class WindowShortcutManager : public ShortcutManager {
 public:
  // The actions are those of actionOwner at the time of each call; nothing is owned.
  WindowShortcutManager(ShortcutWindow& window, QWidget* actionOwner, Options& options);

  ShortcutState CheckShortcut(ShortCut shortcut) override;
  bool HandleShortcut(ShortCut shortcut) override;
  void AssignShortcut(const QString& identifier, ShortCut shortcut) override;
  void RemoveShortcut(ShortCut shortcut) override;
  void ResetShortcuts() override;

 private:
  QList<QAction*> Actions() const;
  int FindPerspective(ShortCut shortcut) const;
  int FindTextStyle(ShortCut shortcut, std::vector<TextStyleKey>& styles) const;
  // The holders that keep HandleShortcut from running anything.
  bool IsHotKey(ShortCut shortcut) const;
  QAction* FindCommand(ShortCut shortcut) const;
  int FindFavorite(ShortCut shortcut) const;

  ShortcutWindow& window_;
  QWidget* actionOwner_;
  Options& options_;
  std::vector<ShortCut> perspectiveKeys_;
};

// The one manager the rest of the program asks: questions go to the active main window's
// manager, changes to the managers of all open main windows, so every window keeps the same
// keys. The window list is taken afresh for every change.
class GlobalShortcutManager : public ShortcutManager {
 public:
  using ActiveManager = std::function<ShortcutManager*()>;
  using AllManagers = std::function<std::vector<ShortcutManager*>()>;
  GlobalShortcutManager(ActiveManager active, AllManagers all);

  // Free, and nothing handled, while no main window is active.
  ShortcutState CheckShortcut(ShortCut shortcut) override;
  bool HandleShortcut(ShortCut shortcut) override;
  void AssignShortcut(const QString& identifier, ShortCut shortcut) override;
  void RemoveShortcut(ShortCut shortcut) override;
  void ResetShortcuts() override;

 private:
  ActiveManager active_;
  AllManagers all_;
};

// The keys the actions were declared with, recorded once per process by the first window (all
// windows have the same actions in the same order).
void RecordDefaultShortcuts(const QList<QAction*>& actions);
void RestoreDefaultShortcuts(const QList<QAction*>& actions);
// Rewrites the whole file (its folder made when missing); no changed action: an empty file.
void SaveCustomShortcuts(const QList<QAction*>& actions, const QString& fileName);
// Nothing happens without the file; lines naming no action are ignored.
void LoadCustomShortcuts(const QList<QAction*>& actions, const QString& fileName);
// The file's lines; 0 when it cannot be opened.
int CountCustomShortcuts(const QString& fileName);

}  // namespace Kestrin
