#include "value_types/keyboard_shortcut_impl.h"
#include "api/object_deleter.h"

#include <memory>

#include <gtest/gtest.h>

#include "api/keyboard_shortcut.h"

namespace KestrinCore {
namespace {

template <class T>
using Owned = DestroyingPtr<T>;

TEST(KeyboardShortcutTest, SharedModifierSetsHoldTheirFlagsAndStayTheSame) {
  struct Case {
    const KeyboardModifiers* (*get)();
    bool alt, control, shift;
  };
  const Case cases[] = {
      {GetEmptyKeyboardModifiers, false, false, false},
      {GetAltKeyboardModifiers, true, false, false},
      {GetAltControlKeyboardModifiers, true, true, false},
      {GetAltControlShiftKeyboardModifiers, true, true, true},
      {GetAltShiftKeyboardModifiers, true, false, true},
      {GetControlKeyboardModifiers, false, true, false},
      {GetControlShiftKeyboardModifiers, false, true, true},
      {GetShiftKeyboardModifiers, false, false, true},
  };
  for (const Case& c : cases) {
    const KeyboardModifiers* m = c.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(c.get(), m);
    EXPECT_EQ(m->IsAlt(), c.alt);
    EXPECT_EQ(m->IsControl(), c.control);
    EXPECT_FALSE(m->IsMeta());
    EXPECT_EQ(m->IsShift(), c.shift);
    EXPECT_EQ(m->IsEmpty(), !c.alt && !c.control && !c.shift);
    Owned<KeyboardModifiers> clone(m->Clone());
    EXPECT_TRUE(clone->Equals(*m));
    EXPECT_NE(clone.get(), m);
  }
  EXPECT_FALSE(GetAltKeyboardModifiers()->Equals(*GetShiftKeyboardModifiers()));
  EXPECT_FALSE(KeyboardModifiersImpl(false, false, true, false).IsEmpty());
}

TEST(KeyboardShortcutTest, EqualityComparesKeyAndAllFourFlags) {
  Owned<KeyboardShortcut> altCtrlA(CreateKeyboardShortcut(65, *GetAltControlKeyboardModifiers()));
  const KeyboardModifiersImpl read(true, true, false, false);
  const KeyboardModifiersImpl readWithMeta(true, true, true, false);
  EXPECT_TRUE(KeyboardShortcutImpl(65, read).Equals(*altCtrlA));
  EXPECT_TRUE(KeyboardShortcutImpl(65, read) == *altCtrlA);
  EXPECT_FALSE(KeyboardShortcutImpl(65, readWithMeta).Equals(*altCtrlA));
  EXPECT_TRUE(KeyboardShortcutImpl(66, read) != *altCtrlA);

  Owned<KeyboardShortcut> clone(altCtrlA->Clone());
  EXPECT_TRUE(clone->Equals(*altCtrlA));
  EXPECT_NE(&clone->GetModifiers(), &altCtrlA->GetModifiers());
  EXPECT_NE(&altCtrlA->GetModifiers(), GetAltControlKeyboardModifiers());

  const KeyboardShortcut& empty = *GetEmptyKeyboardShortcut();
  EXPECT_EQ(GetEmptyKeyboardShortcut(), &empty);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetKey(), 0);
  EXPECT_TRUE(empty.GetModifiers().IsEmpty());
  EXPECT_TRUE(
      Owned<KeyboardShortcut>(CreateKeyboardShortcut(0, *GetShiftKeyboardModifiers()))->IsEmpty());
  EXPECT_TRUE(Owned<KeyboardShortcut>(CreateKeyboardShortcut(0, *GetEmptyKeyboardModifiers()))
                  ->Equals(empty));
}

}  // namespace
}  // namespace KestrinCore
