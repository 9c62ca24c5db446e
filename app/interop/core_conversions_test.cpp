/*
 * Sends values across the boundary, mostly in both directions, and compares what comes back with
 * what went in. Where the library keeps a shared object, the tests look at identity as well as
 * value: the conversion has to give an equal but separate object. Results are held in owning
 * pointers, or handed to a collection, so nothing made here is left without an owner. The colour
 * test alone needs a running GUI application and asks for it first.
 */
#include "interop/core_conversions.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "api/core_values.h"
#include "api/mixins.h"
#include "base/exceptions.h"
#include "interop/color_utils.h"
#include "interop/core_list.h"
#include "interop/core_set.h"

namespace Kestrin {
namespace {

constexpr uint8_t kKeyK = 0x4B;

// System colours come from the application's palette.
void EnsureGuiApplication() {
  // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
  // and not locals. Qt allows one application object per process, hence the check for an existing
  // instance.
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);  // kept for the process
}

TEST(CoreConversionsTest, TextsCrossAsTheirBytes) {
  // The literal is split after \x9F because a hex escape takes in all hex digits that follow; an
  // adjoining "e" would become part of it.
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC";
  const CoreStringPtr fromStd = ToCoreStringFromStd(utf8);
  EXPECT_EQ(ToStdString(*fromStd), utf8);
  EXPECT_EQ(ToUnicodeString(*fromStd), QStringLiteral(u"Grüße €"));
  // The temporary String lives until the end of the full expression, long enough for its bytes to
  // be copied.
  EXPECT_EQ(ToUtf8String(*ToCoreStringFromUtf8(QByteArray::fromStdString(utf8))),
            QByteArray::fromStdString(utf8));
  EXPECT_TRUE(ToCoreStringFromChars(nullptr)->IsEmpty());
  const CoreStringPtr made(CreateCoreStringFromUnicode(QStringLiteral(u"Grüße €")));
  EXPECT_EQ(ToStdString(*made), utf8);
}

TEST(CoreConversionsTest, IdentifierTexts) {
  const QString text = QStringLiteral("0b9ab6d6-5f6e-4d5a-9c77-35a8b3c2e1f0");
  // Goes in with upper-case letters and has to come back in the canonical lower-case form.
  const CoreUuidPtr id = ToCoreUuid(text.toUpper());
  EXPECT_FALSE(id->IsNull());
  EXPECT_EQ(UuidToUnicodeString(*id), text);
  EXPECT_EQ(UuidToStdString(*ToCoreUuidFromStd(text.toStdString())), text.toStdString());
  // Malformed texts give an owned null identifier.
  for (const QString& bad : {QString(), QStringLiteral("not an id"), QStringLiteral("0b9ab6d6")}) {
    const CoreUuidPtr parsed(CreateCoreUuid(bad));
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(parsed->IsNull()) << bad.toStdString();
  }
}

TEST(CoreConversionsTest, ContainsUuidComparesValues) {
  CoreList<KestrinCore::Uuid> ids;
  const CoreUuidPtr wanted = ToCoreUuid(QStringLiteral("0b9ab6d6-5f6e-4d5a-9c77-35a8b3c2e1f0"));
  EXPECT_FALSE(ContainsUuid(ids, *wanted));
  // A random identifier gives the walk an element to reject, which the empty list above could not
  // do.
  ids.Add(CreateRandomUuid());
  EXPECT_FALSE(ContainsUuid(ids, *wanted));
  // A second object made from the same text: the match has to come from the value, as the pointers
  // differ.
  ids.Add(CreateCoreUuid(QStringLiteral("0b9ab6d6-5f6e-4d5a-9c77-35a8b3c2e1f0")));
  EXPECT_TRUE(ContainsUuid(ids, *wanted));
}

TEST(CoreConversionsTest, ColoursAndTheEmptyColour) {
  EnsureGuiApplication();
  const Color fallback = Color::FromRgb(1, 2, 3);
  const CoreColorPtr none(CreateCoreColor(Color(Color::kNone)));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->IsEmpty());
  // The owning pointer destroys its colour at the end of the test, so it must not hold the
  // library's shared one.
  EXPECT_NE(none.get(), GetEmptyColor());
  EXPECT_EQ(ToVclColorOr(*none, fallback), fallback);
  EXPECT_THROW(ToVclColor(*none), InvalidArgumentException);

  const Color rgb = Color::FromRgb(0x12, 0x34, 0x56);
  const CoreColorPtr core(CreateCoreColor(rgb));
  EXPECT_EQ(core->GetRed(), 0x12);
  EXPECT_EQ(core->GetBlue(), 0x56);
  EXPECT_EQ(ToVclColor(*core), rgb);
  EXPECT_EQ(ToVclColorOr(*core, fallback), rgb);

  // The expected value is read from the palette at run time, since the button colour depends on
  // the platform and its theme.
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  EXPECT_EQ(ToVclColor(*ToCoreColor(Color(Color::kBtnFace))), Color::FromQColor(face));
}

TEST(CoreConversionsTest, ShortcutsAndModifierSets) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    const KestrinCore::KeyboardModifiers* shared;
  };
  // The last two rows check what is left out: Keypad next to Shift still selects the Shift set,
  // and Meta alone selects the empty one.
  const Case cases[] = {
      {Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier,
       GetAltControlShiftKeyboardModifiers()},
      {Qt::AltModifier | Qt::ControlModifier, GetAltControlKeyboardModifiers()},
      {Qt::ControlModifier | Qt::ShiftModifier, GetControlShiftKeyboardModifiers()},
      {Qt::AltModifier | Qt::ShiftModifier, GetAltShiftKeyboardModifiers()},
      {Qt::AltModifier, GetAltKeyboardModifiers()},
      {Qt::ControlModifier, GetControlKeyboardModifiers()},
      {Qt::ShiftModifier | Qt::KeypadModifier, GetShiftKeyboardModifiers()},
      {Qt::MetaModifier, GetEmptyKeyboardModifiers()},
  };
  for (const Case& c : cases) {
    const CoreKeyboardModifiersPtr set = ToCoreKeyboardModifiers(c.modifiers);
    // Equal in content but not the same object, which shows that a copy was handed out.
    EXPECT_NE(set.get(), c.shared);
    EXPECT_TRUE(set->Equals(*c.shared)) << c.modifiers.toInt();
  }

  // The flags stand for Shift, Control and Alt, so true, false, true is Alt+Shift+K.
  const ShortCut altShiftK = ShortCut::Make(kKeyK, true, false, true);
  const CoreKeyboardShortcutPtr core = ToCoreKeyboardShortcut(altShiftK);
  EXPECT_EQ(core->GetKey(), kKeyK);
  EXPECT_TRUE(core->GetModifiers().IsAlt());
  EXPECT_TRUE(core->GetModifiers().IsShift());
  EXPECT_FALSE(core->GetModifiers().IsControl());
  EXPECT_EQ(ToVclShortCut(*core), altShiftK);
  EXPECT_EQ(ToVclShortCut(*GetEmptyKeyboardShortcut()), ShortCut());
}

TEST(CoreConversionsTest, StringListsAndSets) {
  EXPECT_TRUE(ToCoreStringList({})->IsEmpty());
  const CoreStringListPtr list = ToCoreStringList({QStringLiteral("b"), QStringLiteral("a")});
  // Stops the test on a wrong count, because the next line reads an element.
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(ToStdString(*list->Get(0)), "b");

  // Equal texts are two elements of a set held by pointer; the text set collapses them.
  auto* set = new CoreSet<KestrinCore::String>;
  const KestrinCore::DestroyingPtr<CoreSet<KestrinCore::String>> owner(set);
  KestrinCore::String* first = CreateCoreString("b");
  set->Add(first);
  // The same pointer again adds nothing. With the separate "a" and the second "b" the set holds
  // three elements, which as texts are two.
  set->Add(first);
  set->Add(CreateCoreString("a"));
  set->Add(CreateCoreString("b"));
  EXPECT_EQ(set->GetCount(), 3);
  EXPECT_EQ(ToStringSet(*set), (StringSet{"a", "b"}));
  // Removal goes by pointer too: the other "b" stays, and the count falls from 3 to 2.
  set->Remove(first);
  EXPECT_EQ(set->GetCount(), 2);
  EXPECT_TRUE(ToStringSet(*CreateCoreStringList()).empty());
}

}  // namespace
}  // namespace Kestrin
