/*
 * Pins the conversions between a shortcut's 16-bit value, its text, its Qt key sequence and the
 * shortcuts of a QAction. A value is one key byte combined with Shift, Ctrl and Alt flags, and
 * zero means no shortcut. Most checks go from a value to the other form and back, so a change in
 * one direction has to be matched in the other. The last test covers the library's own shortcut
 * objects.
 */
#include "settings/shortcut_texts.h"

#include <gtest/gtest.h>

#include <QAction>

#include "api/keyboard_shortcut.h"
#include "base/localization_hook.h"
#include "interop/core_conversions.h"
#include "platform/test_application.h"
#include "settings/shortcut_test_support.h"

namespace Kestrin {
namespace {

TEST(ShortcutTextsTest, FormatAndParse) {
  const struct {
    uint16_t value;
    const char* text;
  } cases[] = {
      {0, ""},
      {kAlt | 115, "Alt+F4"},
      {kCtrl | 46, "Ctrl+Del"},
      {kShift | kCtrl | kAlt | 36, "Shift+Ctrl+Alt+Home"},
      {kCtrl | 188, "Ctrl+#188"},
      {kShift | kCtrl | 'N', "Shift+Ctrl+N"},
      {135, "F24"},
      {kCtrl | '1', "Ctrl+1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatShortcutText(ShortCut(c.value)), QLatin1String(c.text));
    if (c.value != 0) {
      EXPECT_EQ(ParseShortcutText(QLatin1String(c.text)).Value(), c.value) << c.text;
    }
  }
  // The parser takes lower case and another order of modifiers than the Shift, Ctrl, Alt that the
  // formatter writes.
  EXPECT_EQ(ParseShortcutText(QStringLiteral("ctrl+shift+a")).Value(), kShift | kCtrl | 'A');
  EXPECT_EQ(ParseShortcutText(QStringLiteral("alt+f12")).Value(), kAlt | 123);
  // A repeated modifier counts once.
  EXPECT_EQ(ParseShortcutText(QStringLiteral("Ctrl+Ctrl+pgdn")).Value(), kCtrl | 34);
  // Zero is the answer for a name out of range: F24 is the last function key, and a # number must
  // lie in 1 to 255.
  EXPECT_EQ(ParseShortcutKeyName(QStringLiteral("F25")), 0);
  EXPECT_EQ(ParseShortcutKeyName(QStringLiteral("#0")), 0);
  EXPECT_EQ(ParseShortcutKeyName(QStringLiteral("#256")), 0);
  // An unknown key voids the whole shortcut; the Ctrl before it is not kept.
  EXPECT_EQ(ParseShortcutText(QStringLiteral("Ctrl+Nothing")).Value(), 0);
  // The desktop's own key names are the last resort.
  EXPECT_EQ(ParseShortcutKeyName(QStringLiteral("Backspace")), 8);
}

TEST(ShortcutTextsTest, EveryKeyWithEveryModifierRoundTrips) {
  for (int key = 1; key <= 255; ++key) {
    for (uint16_t modifiers = 0; modifiers < 8; ++modifiers) {
      // The three bits of the counter pick the flags, so 5 gives Shift and Alt. Key 0 is left out
      // because it names no key.
      const uint16_t value =
          static_cast<uint16_t>(key | (modifiers & 1 ? kShift : 0) | (modifiers & 2 ? kCtrl : 0) |
                                (modifiers & 4 ? kAlt : 0));
      ASSERT_EQ(ParseShortcutText(FormatShortcutText(ShortCut(value))).Value(), value)
          << FormatShortcutText(ShortCut(value)).toStdString();
    }
  }
}

TEST(ShortcutTextsTest, AllowedKeysAndPerspectives) {
  const struct {
    uint16_t value;
    bool allowed;
  } cases[] = {
      {116, true},
      {'A', false},
      {13, false},
      {0, false},
      {kCtrl | 13, false},
      {kCtrl | 9, false},
      {kCtrl | kShift | 9, false},
      {kAlt | 13, true},
      {kCtrl | 'A', true},
  };
  // Function key 116 passes alone and a letter needs a modifier. Enter (13) and Tab (9) stay
  // refused with Ctrl, while Alt+Enter passes.
  for (const auto& c : cases) EXPECT_EQ(IsShortcutAllowed(ShortCut(c.value)), c.allowed) << c.value;
  EXPECT_EQ(GetPerspectiveShortcut(1).Value(), 0x4031);
  EXPECT_EQ(GetPerspectiveShortcutText(10), QString());
  EXPECT_EQ(GetPerspectiveShortcutText(3),
            QKeySequence(Qt::CTRL | Qt::Key_3).toString(QKeySequence::NativeText));
}

TEST(ShortcutTextsTest, QtKeysAndActions) {
  EnsureTestApplication();
  for (int key = 1; key <= 255; ++key) {
    const QKeySequence sequence =
        ShortcutToKeySequence(ShortCut(static_cast<uint16_t>(key | kCtrl)));
    // Keys without a Qt counterpart give an empty sequence and are passed over; the others must
    // come back unchanged.
    if (!sequence.isEmpty()) {
      EXPECT_EQ(KeySequenceToShortcut(sequence).Value(), key | kCtrl) << key;
    }
  }
  EXPECT_EQ(ShortcutToKeySequence(ShortCut(kCtrl | kShift | 'S')),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  EXPECT_EQ(KeySequenceToShortcut(QKeySequence(Qt::ALT | Qt::Key_F4)).Value(), kAlt | 115);

  QAction action;
  action.setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  // The action's first sequence is its primary shortcut, the rest are secondary.
  EXPECT_EQ(GetActionShortcut(&action).Value(), kCtrl | 'C');
  EXPECT_EQ(GetSecondaryShortcuts(&action), QList<ShortCut>{ShortCut(kCtrl | 45)});
  EXPECT_TRUE(ActionHasShortcut(&action, ShortCut(kCtrl | 45)));
  // A primary of none keeps the secondary key, which Qt still binds.
  SetActionShortcut(&action, ShortCut());
  // None is reported although Qt's first sequence is now Ctrl+Insert, so the primary cannot be
  // read from the action's shortcut list alone.
  EXPECT_TRUE(GetActionShortcut(&action).IsNone());
  EXPECT_EQ(action.shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  EXPECT_TRUE(ActionHasShortcut(&action, ShortCut()));
  // A key without a Qt counterpart is kept as its value.
  SetActionShortcut(&action, ShortCut(kCtrl | 7));
  EXPECT_EQ(GetActionShortcut(&action).Value(), kCtrl | 7);
  SetSecondaryShortcuts(&action, {});
  // The primary has no Qt sequence, so with the secondaries gone Qt has nothing left to bind.
  EXPECT_TRUE(action.shortcuts().isEmpty());
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

TEST(ShortcutTextsTest, LibraryShortcutsForDisplay) {
  InstallResStringHook();  // as the program's start does: the texts lose their context
  EXPECT_EQ(KeyboardShortcutToText(*GetEmptyKeyboardShortcut()), QStringLiteral("(none)"));
  const ShortCut altShiftK = ShortCut::Make(0x4B, true, false, true);
  EXPECT_EQ(KeyboardShortcutToText(*ToCoreKeyboardShortcut(altShiftK)),
            QStringLiteral("Shift+Alt+K"));
}

}  // namespace
}  // namespace Kestrin
