/*
 * Converts a 16-bit shortcut value, a key code in the low byte with modifier bits above it, to and
 * from the program's own text, Qt key sequences and the keys kept on an action. Text is read by
 * the fixed rules first and by the desktop's key names when those fail. Getters and setters of an
 * action's keys all pass through ActionKeys and SetActionKeys, which keep the full values in a
 * property beside Qt's own shortcuts. Once that property exists the getters no longer look at Qt's
 * list, so keys must be changed through the setters here. Zero means no key throughout.
 */
#include "settings/shortcut_texts.h"

#include <QAction>
#include <QVariant>
#include <array>
#include <utility>

#include "base/ui_texts.h"
#include "interop/core_conversions.h"

namespace Kestrin {
namespace {

struct KeyName {
  int virtualKey;
  const char* name;
};

// Searched in this order.
constexpr KeyName kKeyNames[] = {
    {8, "BkSp"},  {9, "Tab"},    {27, "Esc"},  {13, "Enter"}, {32, "Space"},
    {33, "PgUp"}, {34, "PgDn"},  {35, "End"},  {36, "Home"},  {37, "Left"},
    {38, "Up"},   {39, "Right"}, {40, "Down"}, {45, "Ins"},   {46, "Del"},
};

constexpr int kFirstFunctionKey = 112;  // F1
constexpr int kFunctionKeyCount = 24;
// Clearing these bits from a value leaves the key code.
constexpr int kModifierBits = ShortCut::kShift | ShortCut::kCtrl | ShortCut::kAlt;
// A key code has to fit the low byte; a larger number would spill into the modifier bits.
constexpr int kMaxVirtualKey = 255;
constexpr int kPerspectiveKeyCount = 9;
const QString kNumberPrefix = QStringLiteral("#");

// The order of the rows fixes the order of the prefixes in formatted text, so Ctrl and Shift
// together always read "Shift+Ctrl+".
constexpr std::pair<uint16_t, const char*> kPrefixes[] = {
    {ShortCut::kShift, "Shift+"}, {ShortCut::kCtrl, "Ctrl+"}, {ShortCut::kAlt, "Alt+"}};

// Full values with modifiers, compared as a whole: 0x6009 is Shift (0x2000) plus Ctrl (0x4000)
// plus Tab (9). Adding Alt to one of them makes a different, allowed value.
constexpr uint16_t kReserved[] = {0x4009, 0x6009, 0x400D};  // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Enter

// Keys outside the letters, digits and function keys.
constexpr std::pair<int, Qt::Key> kQtKeys[] = {
    {8, Qt::Key_Backspace},
    {9, Qt::Key_Tab},
    {12, Qt::Key_Clear},
    {13, Qt::Key_Return},
    {19, Qt::Key_Pause},
    {20, Qt::Key_CapsLock},
    {27, Qt::Key_Escape},
    {32, Qt::Key_Space},
    {33, Qt::Key_PageUp},
    {34, Qt::Key_PageDown},
    {35, Qt::Key_End},
    {36, Qt::Key_Home},
    {37, Qt::Key_Left},
    {38, Qt::Key_Up},
    {39, Qt::Key_Right},
    {40, Qt::Key_Down},
    {41, Qt::Key_Select},
    {42, Qt::Key_Printer},
    {43, Qt::Key_Execute},
    {44, Qt::Key_Print},
    {45, Qt::Key_Insert},
    {46, Qt::Key_Delete},
    {47, Qt::Key_Help},
    {93, Qt::Key_Menu},
    {95, Qt::Key_Sleep},
    {106, Qt::Key_Asterisk},
    {107, Qt::Key_Plus},
    {144, Qt::Key_NumLock},
    {145, Qt::Key_ScrollLock},
    {166, Qt::Key_Back},
    {167, Qt::Key_Forward},
    {168, Qt::Key_Refresh},
    {169, Qt::Key_Stop},
    {170, Qt::Key_Search},
    {171, Qt::Key_Favorites},
    {172, Qt::Key_HomePage},
    {173, Qt::Key_VolumeMute},
    {174, Qt::Key_VolumeDown},
    {175, Qt::Key_VolumeUp},
    {176, Qt::Key_MediaNext},
    {177, Qt::Key_MediaPrevious},
    {178, Qt::Key_MediaStop},
    {179, Qt::Key_MediaPlay},
    {180, Qt::Key_LaunchMail},
    {186, Qt::Key_Semicolon},
    {187, Qt::Key_Equal},
    {188, Qt::Key_Comma},
    {189, Qt::Key_Minus},
    {190, Qt::Key_Period},
    {191, Qt::Key_Slash},
    {192, Qt::Key_QuoteLeft},
    {219, Qt::Key_BracketLeft},
    {220, Qt::Key_Backslash},
    {221, Qt::Key_BracketRight},
    {222, Qt::Key_Apostrophe},
};

// Covers the codes 112 to 135, F1 to F24.
bool IsFunctionKey(int key) {
  return key >= kFirstFunctionKey && key < kFirstFunctionKey + kFunctionKeyCount;
}

// The desktop's own key names, for texts the fixed rules do not read.
ShortCut DesktopTextToShortcut(const QString& text) {
  // Native text may be in the user's language and goes first. Portable text is tried when the
  // native reading gives no key or one without a virtual-key code.
  const QKeySequence native = QKeySequence::fromString(text, QKeySequence::NativeText);
  const ShortCut parsed = KeySequenceToShortcut(native);
  return parsed.IsNone()
             ? KeySequenceToShortcut(QKeySequence::fromString(text, QKeySequence::PortableText))
             : parsed;
}

// Zero doubles as the failure result, so low must be at least 1 for a valid number to be told from
// a refused one.
int ParseNumber(const QString& text, int low, int high) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value >= low && value <= high ? value : 0;
}

// The 16-bit values are kept on the action, so a key without a Qt counterpart is not lost and
// a primary of none can stand before secondary keys; Qt gets the keys it can bind.
const char* const kKeysProperty = "kestrinShortcuts";

QList<ShortCut> ActionKeys(const QAction* action) {
  QList<ShortCut> keys;
  const QVariant stored = action->property(kKeysProperty);
  // An empty stored list is still a valid variant. An action whose keys were cleared therefore
  // reports none, and Qt's list is read just for actions the setters have not touched yet.
  if (stored.isValid()) {
    for (const QVariant& value : stored.toList())
      keys << ShortCut(static_cast<uint16_t>(value.toUInt()));
    return keys;
  }
  for (const QKeySequence& sequence : action->shortcuts()) keys << KeySequenceToShortcut(sequence);
  return keys;
}

void SetActionKeys(QAction* action, QList<ShortCut> keys) {
  // A lone none means no keys at all. A none in front of secondary keys is kept, because it holds
  // the primary's place.
  if (keys.size() == 1 && keys.first().IsNone()) keys.clear();
  QVariantList stored;
  QList<QKeySequence> sequences;
  for (ShortCut key : keys) {
    stored << QVariant(static_cast<uint>(key.Value()));
    // None and keys Qt cannot bind are stored but not passed on. For none followed by Ctrl+Ins the
    // property holds both entries while Qt gets Ctrl+Ins alone, so the positions in the two lists
    // can differ.
    const QKeySequence sequence = ShortcutToKeySequence(key);
    if (!sequence.isEmpty()) sequences << sequence;
  }
  // The property is written first because setShortcuts can emit the action's changed signal, and a
  // slot that reads the keys then must find the new ones.
  action->setProperty(kKeysProperty, stored);
  action->setShortcuts(sequences);
}

}  // namespace

QString FormatShortcutText(ShortCut shortcut) {
  // Modifier bits without a key count as no shortcut and give empty text.
  const int key = shortcut.Value() & ~kModifierBits;
  if (key == 0) return QString();
  QString text;
  for (const auto& [bit, prefix] : kPrefixes)
    if (shortcut.Value() & bit) text += QLatin1String(prefix);
  return text + GetShortcutKeyName(key);
}

QString KeyboardShortcutToText(const KestrinCore::KeyboardShortcut& shortcut) {
  if (shortcut.IsEmpty()) return LoadResString(Reconst::EmptyKeyboardShortcutCaption);
  return FormatShortcutText(ToVclShortCut(shortcut));
}

// Passes over the prefixes repeat until one strips nothing, which allows any order. For
// "ctrl+SHIFT+n" the first pass removes Ctrl, the second Shift, the third nothing; the rest "n"
// becomes 0x4E and the result is 0x604E. A repeated prefix sets the same bit again and does no
// harm.
ShortCut ParseShortcutText(const QString& text) {
  QString rest = text;
  uint16_t modifiers = 0;
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const auto& [bit, prefix] : kPrefixes) {
      const QLatin1String p(prefix);
      if (rest.startsWith(p, Qt::CaseInsensitive)) {
        rest.remove(0, p.size());
        modifiers |= bit;
        stripped = true;
      }
    }
  }
  const int key = ParseShortcutKeyName(rest);
  if (key != 0) return ShortCut(static_cast<uint16_t>(key | modifiers));
  // The desktop gets the whole text, not the stripped rest, since its reading supplies its own
  // modifiers; those collected above are dropped.
  return DesktopTextToShortcut(text);
}

// The named keys come first, then letters and digits, whose code is their character, then function
// keys: 115 gives 115 - 112 + 1, "F4". Any other code becomes a number such as "#188", which
// ParseShortcutKeyName reads back.
QString GetShortcutKeyName(int virtualKey) {
  for (const KeyName& row : kKeyNames)
    if (row.virtualKey == virtualKey) return QLatin1String(row.name);
  if (IsLetterOrDigitKey(virtualKey)) return QString(QChar(virtualKey));
  if (IsFunctionKey(virtualKey))
    return QStringLiteral("F") + QString::number(virtualKey - kFirstFunctionKey + 1);
  return kNumberPrefix + QString::number(virtualKey);
}

int ParseShortcutKeyName(const QString& text) {
  for (const KeyName& row : kKeyNames)
    if (text.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.virtualKey;
  // A single "F" is the letter key, which is why the function key test below asks for more than
  // one character.
  if (text.size() == 1) {
    const int upper = text.at(0).toUpper().unicode();
    if (IsLetterOrDigitKey(upper)) return upper;
  }
  if (text.size() > 1 && text.at(0).toUpper() == QLatin1Char('F')) {
    // "F4" gives 111 + 4 = 115. A number outside 1 to 24 gives 0, and the text goes on to the
    // later rules.
    const int number = ParseNumber(text.mid(1), 1, kFunctionKeyCount);
    if (number != 0) return kFirstFunctionKey - 1 + number;
  }
  if (text.startsWith(kNumberPrefix)) {
    const int number = ParseNumber(text.mid(1), 1, kMaxVirtualKey);
    if (number != 0) return number;
  }
  const ShortCut desktop = DesktopTextToShortcut(text);
  // The caller expects a bare key code to which it adds modifiers itself, so a desktop reading
  // that brings its own modifiers is refused with 0.
  return (desktop.Value() & 0xFF00) == 0 ? desktop.Value() : 0;
}

// Lower-case characters fail here, so text has to be upper-cased before the call.
bool IsLetterOrDigitKey(int virtualKey) {
  return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
}

bool IsShortcutAllowed(ShortCut shortcut) {
  // Without modifier bits the value is the key code itself. F5 passes; a plain letter, Ins and
  // none are refused.
  if ((shortcut.Value() & kModifierBits) == 0) return IsFunctionKey(shortcut.Value());
  for (uint16_t reserved : kReserved)
    if (shortcut.Value() == reserved) return false;
  return true;
}

// For n = 3 this is 0x4000 + 0x30 + 3 = 0x4033, Ctrl+3. The range is not checked: n must stay
// within 0 to 9, as 10 would already leave the digits.
ShortCut GetPerspectiveShortcut(int n) {
  return ShortCut(static_cast<uint16_t>(ShortCut::kCtrl + '0' + n));
}

QString GetPerspectiveShortcutText(int n) {
  if (n >= 10) return QString();
  return ShortcutToKeySequence(GetPerspectiveShortcut(n)).toString(QKeySequence::NativeText);
}

int VirtualKeyToQtKey(int virtualKey) {
  if (IsLetterOrDigitKey(virtualKey)) return virtualKey;  // Qt's letters and digits are ASCII
  // Qt numbers F1 to F24 consecutively, as the virtual-key codes do, so the offset from F1 carries
  // over.
  if (IsFunctionKey(virtualKey)) return Qt::Key_F1 + (virtualKey - kFirstFunctionKey);
  for (const auto& [vk, key] : kQtKeys)
    if (vk == virtualKey) return key;
  return 0;
}

int QtKeyToVirtualKey(int qtKey) {
  if (IsLetterOrDigitKey(qtKey)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeyCount)
    return kFirstFunctionKey + (qtKey - Qt::Key_F1);
  // Qt tells the keypad's Enter from Return and reports Shift+Tab as Backtab. The table has one Qt
  // key per code, so these two are mapped by hand; on the way back 13 becomes Return and 9 becomes
  // Tab.
  if (qtKey == Qt::Key_Enter) return 13;
  if (qtKey == Qt::Key_Backtab) return 9;
  for (const auto& [vk, key] : kQtKeys)
    if (key == qtKey) return vk;
  return 0;
}

// A key without a Qt counterpart gives an empty sequence instead of bare modifiers, and
// SetActionKeys relies on that to leave it out.
QKeySequence ShortcutToKeySequence(ShortCut shortcut) {
  const int key = VirtualKeyToQtKey(shortcut.Key());
  if (shortcut.IsNone() || key == 0) return QKeySequence();
  Qt::KeyboardModifiers modifiers;
  if (shortcut.HasShift()) modifiers |= Qt::ShiftModifier;
  if (shortcut.HasCtrl()) modifiers |= Qt::ControlModifier;
  if (shortcut.HasAlt()) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

ShortCut KeySequenceToShortcut(const QKeySequence& sequence) {
  if (sequence.isEmpty()) return ShortCut();
  // A sequence can hold several chords; those after the first are ignored.
  const QKeyCombination combination = sequence[0];
  const int key = QtKeyToVirtualKey(combination.key());
  // An unmapped key voids the whole shortcut, so no value with modifiers but no key arises.
  if (key == 0) return ShortCut();
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  return ShortCut::Make(static_cast<uint8_t>(key), modifiers & Qt::ShiftModifier,
                        modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier);
}

// For an action without keys value(0) gives a default shortcut, which is none.
ShortCut GetActionShortcut(const QAction* action) { return ActionKeys(action).value(0); }

// Replaces the first entry and leaves the secondary keys alone. Setting none on Ctrl+C, Ctrl+Ins
// leaves none, Ctrl+Ins.
void SetActionShortcut(QAction* action, ShortCut shortcut) {
  QList<ShortCut> keys = ActionKeys(action);
  if (keys.isEmpty())
    keys << shortcut;
  else
    keys[0] = shortcut;
  SetActionKeys(action, keys);
}

QList<ShortCut> GetSecondaryShortcuts(const QAction* action) { return ActionKeys(action).mid(1); }

// Replaces all secondary keys at once. The current primary goes in front even when it is none,
// otherwise the first secondary key would become the primary.
void SetSecondaryShortcuts(QAction* action, const QList<ShortCut>& shortcuts) {
  SetActionKeys(action, QList<ShortCut>{GetActionShortcut(action)} + shortcuts);
}

bool ActionHasShortcut(const QAction* action, ShortCut shortcut) {
  // None equals a missing primary even when secondary keys exist, so a search for the holder of a
  // key has to rule out none beforehand.
  if (GetActionShortcut(action) == shortcut) return true;
  for (ShortCut secondary : GetSecondaryShortcuts(action))
    if (secondary == shortcut) return true;
  return false;
}

}  // namespace Kestrin
