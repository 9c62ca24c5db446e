/*
 * Finds who owns a shortcut key, runs or reassigns it, and keeps the user's changed command keys
 * in a text file. A window's manager searches the global hot keys, commands, favourites,
 * perspectives and text styles in that order, and the first owner found wins. The global manager
 * holds no keys: it asks the active manager about a key and passes changes to all of them. The
 * free functions at the end work on action lists and share one table of defaults, which has to be
 * recorded before custom keys are loaded.
 */
#include "settings/shortcut_manager.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "base/command_ids.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"
#include "platform/string_list.h"
#include "settings/options.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

struct ShortcutInfo {
  ShortCut primary;
  ShortCut secondary;  // the first declared secondary key, or none
};

// One table for all windows, matched by position and not by identifier, so each action list passed
// in must keep the order of the recorded one.
std::vector<ShortcutInfo>& DefaultShortcuts() {
  static std::vector<ShortcutInfo> defaults;
  return defaults;
}

bool defaultsRecorded = false;

// The pointers lead into the options themselves: writing through one changes the stored key.
std::vector<ShortCut*> HotKeys(Options& options) {
  return {&options.activateAppUserShortcut, &options.newNoteUserShortcut,
          &options.autoPasteUserShortcut, &options.quickPasteUserShortcut};
}

QString Owner(const ResStringRec& text, const QString& name) {
  return FormatText(LoadResString(text), {name});
}

// The default of action i; actions past the recorded table have no keys.
ShortcutInfo DefaultOf(qsizetype i) {
  const auto& defaults = DefaultShortcuts();
  return i < static_cast<qsizetype>(defaults.size()) ? defaults[i] : ShortcutInfo{};
}

// A secondary key counts only when one was recorded and the action now has none; a different or
// added one is not seen as a change.
bool IsChanged(const QAction* action, const ShortcutInfo& info) {
  if (GetActionShortcut(action) != info.primary) return true;
  return !info.secondary.IsNone() && GetSecondaryShortcuts(action).isEmpty();
}

// The name ends at the first equals sign; a line without one is all name.
QString NameOf(const QString& line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  return equals < 0 ? line : line.left(equals);
}

}  // namespace

QString GetActionCommandId(const QAction* action) {
  return action->property(kCommandIdProperty).toString();
}

void SetActionCommandId(QAction* action, const QString& identifier) {
  action->setProperty(kCommandIdProperty, identifier);
}

WindowShortcutManager::WindowShortcutManager(ShortcutWindow& window, QWidget* actionOwner,
                                             Options& options)
    : window_(window), actionOwner_(actionOwner), options_(options) {
  // Perspectives are numbered from 1 for the lookup but from 0 in the list, so the key of
  // perspective 1 sits at index 0.
  for (int i = 0; i < kPerspectiveShortcutCount; ++i)
    perspectiveKeys_.push_back(GetPerspectiveShortcut(i + 1));
}

QList<QAction*> WindowShortcutManager::Actions() const { return actionOwner_->actions(); }

bool WindowShortcutManager::IsHotKey(ShortCut shortcut) const {
  for (ShortCut* key : HotKeys(options_))
    if (!key->IsNone() && *key == shortcut) return true;
  return false;
}

QAction* WindowShortcutManager::FindCommand(ShortCut shortcut) const {
  for (QAction* action : Actions())
    if (ActionHasShortcut(action, shortcut)) return action;
  return nullptr;
}

int WindowShortcutManager::FindFavorite(ShortCut shortcut) const {
  const AppFavorites& favorites = options_.GetFavorites();
  for (int i = 0; i < favorites.GetCount(); ++i)
    if (favorites.GetAt(i).GetShortcut() == shortcut) return i;
  return -1;
}

int WindowShortcutManager::FindPerspective(ShortCut shortcut) const {
  for (size_t i = 0; i < perspectiveKeys_.size(); ++i)
    if (perspectiveKeys_[i] == shortcut) return static_cast<int>(i);
  return -1;
}

// The list is handed back with the index because the index means something only in that very list;
// callers read the style's name from it.
int WindowShortcutManager::FindTextStyle(ShortCut shortcut,
                                         std::vector<TextStyleKey>& styles) const {
  styles = window_.ListTextStyleKeys();
  for (size_t i = 0; i < styles.size(); ++i)
    if (styles[i].shortcut == shortcut) return static_cast<int>(i);
  return -1;
}

// A default state means the key is free. When a key is on both a command and a favourite, the
// command is named, since it is checked first.
ShortcutState WindowShortcutManager::CheckShortcut(ShortCut shortcut) {
  if (shortcut.IsNone()) return {};
  if (IsHotKey(shortcut)) return {false, LoadResString(Reconst::ShortcutOwnerGlobalHotkey)};
  if (const QAction* action = FindCommand(shortcut))
    return {false, Owner(Reconst::ShortcutOwnerCommand, action->toolTip())};
  const int favorite = FindFavorite(shortcut);
  if (favorite >= 0)
    return {false, Owner(Reconst::ShortcutOwnerFavorite,
                         window_.GetFavoriteTitle(options_.GetFavorites().GetAt(favorite)))};
  if (FindPerspective(shortcut) >= 0)
    return {false, LoadResString(Reconst::ShortcutOwnerPerspectives)};
  std::vector<TextStyleKey> styles;
  const int style = FindTextStyle(shortcut, styles);
  if (style >= 0) return {false, Owner(Reconst::ShortcutOwnerTextStyle, styles[style].name)};
  return {};
}

// True means the key was used up here. False does not mean it is free: hot keys, commands and
// favourites have owners too, but are not run from here.
bool WindowShortcutManager::HandleShortcut(ShortCut shortcut) {
  if (shortcut.IsNone() || IsHotKey(shortcut)) return false;
  // The action's own shortcut runs it, once its state says it may.
  if (QAction* action = FindCommand(shortcut)) {
    window_.UpdateActionState(action);
    return false;
  }
  if (FindFavorite(shortcut) >= 0) return false;
  const int perspective = FindPerspective(shortcut);
  if (perspective >= 0) {
    // The key is the perspective's whether or not the view has that many.
    window_.Execute(QString::fromStdString(CommandIds::View::ApplyPerspective),
                    QVariant(perspective));
    return true;
  }
  std::vector<TextStyleKey> styles;
  const int style = FindTextStyle(shortcut, styles);
  if (style < 0) return false;
  window_.Execute(QString::fromStdString(CommandIds::Formatting::ApplyStyle),
                  QVariant(styles[style].name));
  return true;
}

// Only the first action with the identifier is changed, and an unknown identifier changes nothing.
// The key is not taken from another owner; RemoveShortcut does that.
void WindowShortcutManager::AssignShortcut(const QString& identifier, ShortCut shortcut) {
  for (QAction* action : Actions()) {
    if (GetActionCommandId(action).compare(identifier, Qt::CaseInsensitive) != 0) continue;
    SetActionShortcut(action, shortcut);
    // Clearing the primary key alone would leave the command reachable by its secondary ones.
    if (shortcut.IsNone()) SetSecondaryShortcuts(action, {});
    return;
  }
}

void WindowShortcutManager::RemoveShortcut(ShortCut shortcut) {
  // An empty key equals that of every owner without one, so going on would rewrite them all for
  // nothing.
  if (shortcut.IsNone()) return;
  for (ShortCut* key : HotKeys(options_))
    if (*key == shortcut) *key = ShortCut();
  for (QAction* action : Actions())
    if (ActionHasShortcut(action, shortcut)) SetActionShortcut(action, ShortCut());
  AppFavorites& favorites = options_.GetFavorites();
  for (int i = 0; i < favorites.GetCount(); ++i) {
    const AppFavorite& favorite = favorites.GetAt(i);
    // Favourites are replaced whole at the same index, which keeps their link, group start and
    // order.
    if (favorite.GetShortcut() == shortcut)
      favorites.SetAt(AppFavorite(favorite.GetLink(), ShortCut(), favorite.StartsGroup()), i);
  }
  // The list is taken once, so the indexes passed on are positions from before the first key was
  // cleared.
  const std::vector<TextStyleKey> styles = window_.ListTextStyleKeys();
  for (size_t i = 0; i < styles.size(); ++i)
    if (styles[i].shortcut == shortcut) window_.ClearTextStyleKey(static_cast<int>(i));
}

// Command keys alone go back to their defaults; hot keys, favourites and text styles keep theirs.
void WindowShortcutManager::ResetShortcuts() { RestoreDefaultShortcuts(Actions()); }

GlobalShortcutManager::GlobalShortcutManager(ActiveManager active, AllManagers all)
    : active_(std::move(active)), all_(std::move(all)) {}

// The active manager is looked up anew at each call; with none, every key is reported as free.
ShortcutState GlobalShortcutManager::CheckShortcut(ShortCut shortcut) {
  ShortcutManager* active = active_();
  return active ? active->CheckShortcut(shortcut) : ShortcutState{};
}

bool GlobalShortcutManager::HandleShortcut(ShortCut shortcut) {
  ShortcutManager* active = active_();
  return active && active->HandleShortcut(shortcut);
}

void GlobalShortcutManager::AssignShortcut(const QString& identifier, ShortCut shortcut) {
  for (ShortcutManager* manager : all_()) manager->AssignShortcut(identifier, shortcut);
}

void GlobalShortcutManager::RemoveShortcut(ShortCut shortcut) {
  if (shortcut.IsNone()) return;
  for (ShortcutManager* manager : all_()) manager->RemoveShortcut(shortcut);
}

void GlobalShortcutManager::ResetShortcuts() {
  for (ShortcutManager* manager : all_()) manager->ResetShortcuts();
}

// The first call decides for the whole run, even with an empty list. Called after
// LoadCustomShortcuts, it would take the user's keys for defaults.
void RecordDefaultShortcuts(const QList<QAction*>& actions) {
  if (defaultsRecorded) return;
  defaultsRecorded = true;
  for (const QAction* action : actions) {
    const QList<ShortCut> secondary = GetSecondaryShortcuts(action);
    // value(0) gives an empty key when the action has no secondary one.
    DefaultShortcuts().push_back({GetActionShortcut(action), secondary.value(0)});
  }
}

// An action beyond the recorded table loses its primary key, as its default is none. A recorded
// secondary key comes back only where the action has none left.
void RestoreDefaultShortcuts(const QList<QAction*>& actions) {
  for (qsizetype i = 0; i < actions.size(); ++i) {
    QAction* action = actions[i];
    const ShortcutInfo info = DefaultOf(i);
    if (GetActionShortcut(action) != info.primary) SetActionShortcut(action, info.primary);
    if (!info.secondary.IsNone() && GetSecondaryShortcuts(action).isEmpty())
      SetSecondaryShortcuts(action, {info.secondary});
  }
}

// Only changes are written, as name=key. With no changes the file is still written, with empty
// text, so that earlier custom keys do not return at the next load.
void SaveCustomShortcuts(const QList<QAction*>& actions, const QString& fileName) {
  QStringList lines;
  for (qsizetype i = 0; i < actions.size(); ++i) {
    const QAction* action = actions[i];
    if (!IsChanged(action, DefaultOf(i))) continue;
    const ShortCut primary = GetActionShortcut(action);
    const QString name = GetActionCommandId(action);
    const QString line =
        name + QLatin1Char('=') + (primary.IsNone() ? NoShortcutText : FormatShortcutText(primary));
    // Set by name: a later action of the same identifier takes the earlier one's line.
    qsizetype existing = -1;
    for (qsizetype j = 0; j < lines.size() && existing < 0; ++j)
      if (NameOf(lines[j]).compare(name, Qt::CaseInsensitive) == 0) existing = j;
    if (existing >= 0)
      lines[existing] = line;
    else
      lines << line;
  }
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  SaveStringListText(lines.join(QStringLiteral("\r\n")), fileName);
}

void LoadCustomShortcuts(const QList<QAction*>& actions, const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return;
  const StringList lines = TextToStringList(LoadStringListText(fileName));
  for (QAction* action : actions) {
    const QString name = GetActionCommandId(action);
    for (const QString& line : lines) {
      if (NameOf(line).compare(name, Qt::CaseInsensitive) != 0) continue;
      const qsizetype equals = line.indexOf(QLatin1Char('='));
      const QString value = equals < 0 ? QString() : line.mid(equals + 1);
      // An empty value leaves the action's keys alone; taking the key away needs the explicit
      // NoShortcutText.
      if (!value.isEmpty()) {
        SetActionShortcut(action, value == NoShortcutText ? ShortCut() : ParseShortcutText(value));
        // A custom key replaces the secondary ones too. An action with a recorded secondary key
        // therefore counts as changed at the next save, even if its primary key is the default.
        SetSecondaryShortcuts(action, {});
      }
      // The first line with the name decides, even when its value was empty.
      break;
    }
  }
}

// Lines are counted as they stand, without matching them to actions; a file that cannot be opened
// counts as 0.
int CountCustomShortcuts(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return static_cast<int>(TextToStringList(LoadStringListText(fileName)).size());
}

}  // namespace Kestrin
