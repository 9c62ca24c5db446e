/*
 * Builds a window's QActions from command table rows and settles which action really holds each
 * key. The rows are taken in order and share one set of held keys, so an earlier row wins a key
 * and a later one only shows it. Shown keys are stored in a property of the action, from which
 * SetActionCaption rebuilds the menu text whenever the caption changes. GetActionCaption cuts that
 * part off again.
 */
#include "mainwindow/main_actions.h"

#include <QActionGroup>
#include <QSet>
#include <QWidget>

#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

// Indexed by the numeric value of ActionCategory, without a range check, so the order here must
// match the enum and a new category needs its name at the same position.
const char* const kCategoryNames[] = {
    "Context", "View", "Tools",  "Web",   "Format", "Edit",      "File",       "Help",
    "Insert",  "Go",   "States", "Table", "Window", "Favorites", "Attachment", "Debug",
};

QStringList SplitKeys(const char* keys) {
  const QString text = QString::fromLatin1(keys);
  // Splitting an empty text would give one empty entry, not an empty list.
  if (text.isEmpty()) return {};
  // A chord is the only entry of its list.
  if (text.count(QLatin1Char(',')) == 1 && text.startsWith(QLatin1String("Ctrl+K, ")))
    return {text};
  // The same separator stands between keys and inside a chord: "F1, Ctrl+H" becomes two keys,
  // while "Ctrl+K, Ctrl+H" was returned whole above. A chord listed beside another key has two
  // commas and would be split into single keys.
  return text.split(QStringLiteral(", "));
}

bool IsChord(const QString& key) { return key.contains(QStringLiteral(", ")); }

QKeySequence ToSequence(const QString& key) {
  if (IsChord(key)) {
    const QStringList chords = key.split(QStringLiteral(", "));
    // Each half is parsed as a key of its own, and the first combination of each makes the two
    // steps of one sequence.
    return QKeySequence(ShortcutToKeySequence(ParseShortcutText(chords[0]))[0],
                        ShortcutToKeySequence(ParseShortcutText(chords[1]))[0]);
  }
  return ShortcutToKeySequence(ParseShortcutText(key));
}

}  // namespace

QString GetActionCategoryName(ActionCategory category) {
  return QString::fromLatin1(kCategoryNames[static_cast<int>(category)]);
}

QList<QKeySequence> DeclaredKeySequences(const CommandRow& def) {
  QList<QKeySequence> sequences;
  const QString primary = QString::fromLatin1(def.primaryKey);
  if (!primary.isEmpty()) sequences << ToSequence(primary);
  for (const QString& key : SplitKeys(def.secondaryKeys)) sequences << ToSequence(key);
  return sequences;
}

void SetActionCaption(QAction* action, const QString& caption) {
  // The shown key comes from the property, so callers pass the bare caption; one that already had
  // the tab part would get it twice.
  const QString shown = action->property(kShownKeyProperty).toString();
  action->setText(shown.isEmpty() ? caption : caption + QLatin1Char('\t') + shown);
}

QString ShortCaption(const QString& caption) {
  QString shown = caption;
  shown.remove(QLatin1Char('&'));
  if (shown.endsWith(QLatin1String("..."))) shown.chop(3);
  return shown;
}

QString GetActionCaption(const QAction* action) {
  const QString text = action->text();
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  // "Help\tF1" gives "Help"; a text without a tab is returned whole.
  return tab < 0 ? text : text.left(tab);
}

QList<QAction*> CreateMainActions(QWidget* owner) {
  return CreateMainActions(owner, GetCommandTable());
}

QList<QAction*> CreateMainActions(QWidget* owner, std::span<const CommandRow> rows) {
  QList<QAction*> actions;
  auto* themes = new QActionGroup(owner);
  themes->setExclusive(true);
  // Every key held so far, with the first chord of each: a key equal to one of them, or a
  // chord that begins with one, is only shown.
  QSet<QKeySequence> held;
  for (const CommandRow& def : rows) {
    // The owner deletes the actions as its children, so the returned list only borrows them.
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(def.name));
    const QString identifier = CommandRowIdentifier(def);
    if (!identifier.isEmpty()) SetActionCommandId(action, identifier);
    // Shown as the hint until a command gives one of its own.
    action->setToolTip(QString::fromLatin1(def.caption).remove(QLatin1Char('&')));

    const QString primary = QString::fromLatin1(def.primaryKey);
    const QStringList secondary = SplitKeys(def.secondaryKeys);
    QStringList shown;
    QList<ShortCut> secondaryKeys;
    if (!primary.isEmpty()) SetActionShortcut(action, ParseShortcutText(primary));
    for (const QString& key : secondary) {
      if (IsChord(key)) {
        // Chords are taken as shown only for now; the loop after the plain keys may turn them into
        // real sequences.
        shown << key;
      } else {
        secondaryKeys << ParseShortcutText(key);
      }
    }
    if (!secondaryKeys.isEmpty()) SetSecondaryShortcuts(action, secondaryKeys);
    QList<QKeySequence> kept;
    // Reads back what the two shortcut calls above have set, so primary and secondary keys pass
    // the same test.
    for (const QKeySequence& sequence : action->shortcuts()) {
      if (held.contains(sequence)) {
        shown << sequence.toString(QKeySequence::NativeText);
      } else {
        kept << sequence;
        // Entered at once, so a key repeated within the same row is caught too.
        held.insert(sequence);
      }
    }
    // Runs after this row's plain keys are in held, so a chord beginning with the action's own key
    // is also only shown. For "Ctrl+K, Ctrl+K" the test looks up the single key Ctrl+K.
    for (const QString& key : secondary)
      if (IsChord(key) && !held.contains(QKeySequence(ToSequence(key)[0]))) {
        // A chord whose first key nobody holds is a real two-key sequence.
        shown.removeAll(key);
        kept << ToSequence(key);
      }
    // Replaces the whole list set earlier, which is what takes the keys held by other actions away
    // from this one.
    action->setShortcuts(kept);
    action->setShortcutContext(Qt::WindowShortcut);
    // Must come before SetActionCaption, which reads the property to build the menu text.
    if (!shown.isEmpty()) action->setProperty(kShownKeyProperty, shown.join(QStringLiteral(", ")));
    SetActionCaption(action, QString::fromLatin1(def.caption));
    // A toolbar button shows the table's caption, however long the command's own grows; the
    // command's text goes to the hint.
    action->setIconText(ShortCaption(QString::fromLatin1(def.caption)));
    const QString picture = QString::fromLatin1(def.picture);
    if (!picture.isEmpty()) action->setIcon(QIcon::fromTheme(picture));
    if (!def.captionShown) action->setPriority(QAction::LowPriority);

    if ((def.flags & kToggle) != 0) action->setCheckable(true);
    if ((def.flags & kThemeGroup) != 0) {
      action->setCheckable(true);
      // The exclusive group keeps at most one theme checked. It is made anew in each call, so
      // windows do not uncheck each other's themes.
      themes->addAction(action);
    }
    if ((def.flags & kHidden) != 0) action->setVisible(false);
    switch (def.binding) {
      case ActionBinding::Command:
      case ActionBinding::StopAutoPaste:
      case ActionBinding::UpdateOnly:
      case ActionBinding::NewNoteButton:
      case ActionBinding::StateIcon:
        action->setEnabled(false);
        break;
      // Other bindings keep the enabled state a new QAction starts with.
      default:
        break;
    }
    owner->addAction(action);
    actions << action;
  }
  return actions;
}

}  // namespace Kestrin
