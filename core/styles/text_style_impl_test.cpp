// Text styles as objects and their options text.
#include "styles/text_style_impl.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/keyboard_shortcut.h"
#include "api/object_deleter.h"
#include "api/text_style.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/test_support_entities.h"
#include "styles/text_style_options.h"

namespace KestrinCore {
namespace {

// Follows one user style through creation, renaming, a shortcut and a copy. The listener's call
// count runs on through the test, so the expected numbers build on each other and a new step in
// between shifts the later ones.
TEST(TextStyleTest, CreatorsDeriveTheIdentifierOnce) {
  DestroyingPtr<TextStyle> user(
      CreateTextStyle(StringImpl("Heading 1"), StringImpl("p"), NullUuid()));
  DestroyingPtr<TextStyle> system(
      CreateSystemTextStyle(StringImpl("Heading 1"), StringImpl("p"), NullUuid()));
  // The capital is lowered and the space becomes a hyphen.
  EXPECT_STREQ(user->GetIdentifier().c_str(), "heading-1");
  EXPECT_EQ(user->GetOrigin(), Origin::User);
  EXPECT_EQ(system->GetOrigin(), Origin::BuiltIn);
  EXPECT_STREQ(user->GetDefinition().c_str(), "");
  EXPECT_TRUE(user->GetOptions().IsEmpty());
  EXPECT_EQ(user->GetEntityType(), EntityType::TextStyle);

  DestroyingPtr<TextStyle> internal(
      CreateTextStyle(StringImpl("Link - Internal"), StringImpl("a"), NullUuid()));
  // The space, the hyphen and the second space each give one hyphen. Runs are not collapsed, hence
  // three in a row.
  EXPECT_STREQ(internal->GetIdentifier().c_str(), "link---internal");
  // Punctuation alone gives no class name; the style still gets a usable one.
  DestroyingPtr<TextStyle> stars(
      CreateTextStyle(StringImpl("***"), StringImpl("span"), NullUuid()));
  EXPECT_STREQ(stars->GetIdentifier().c_str(), "style");

  Testing::PropertyChangeCounter listener;
  // The listener setter is not part of the TextStyle interface, so the test has to reach the
  // implementation class.
  dynamic_cast<TextStyleImpl&>(*user).SetPropertyChangedEventListener(&listener);
  user->SetName(StringImpl("Heading 1"));
  // Setting the name the style already has is no change and must stay silent.
  EXPECT_EQ(listener.calls, 0);
  user->SetName(StringImpl("Title"));
  EXPECT_EQ(listener.calls, 1);
  // Renaming keeps the identifier, because markup refers to a style by this class name.
  EXPECT_STREQ(user->GetIdentifier().c_str(), "heading-1");

  DestroyingPtr<KeyboardShortcut> shortcut(
      CreateKeyboardShortcut(0x31, *GetAltShiftKeyboardModifiers()));
  user->SetOptions(*shortcut);
  user->SetOptions(*shortcut);
  // One call came from the new name and one from the first SetOptions. The second SetOptions
  // passes an equal shortcut and adds nothing.
  EXPECT_EQ(listener.calls, 2);
  const PocoUuid baseId;
  DestroyingPtr<TextStyle> copy(user->CopyWithBaseStyle(baseId));
  // The original holds a shortcut at this point, so this shows that copying leaves it behind.
  EXPECT_TRUE(copy->GetOptions().IsEmpty());
  EXPECT_EQ(UuidToStdString(copy->GetBaseStyleId()), UuidToStdString(baseId));
  EXPECT_NE(UuidToStdString(copy->GetId()), UuidToStdString(user->GetId()));
  EXPECT_STREQ(copy->GetIdentifier().c_str(), "heading-1");
}

TEST(TextStyleTest, WrapperTagsGiveTheKind) {
  for (const char* tag : {"h1", "h6", "p"})
    EXPECT_EQ(GetTagTextStyleType(tag), StyleType::Paragraph);
  // Tags are compared exactly, so "H1" is not a heading here, and the empty tag counts as a
  // character style too.
  for (const char* tag : {"H1", "div", "span", ""}) {
    EXPECT_EQ(GetTagTextStyleType(tag), StyleType::Character) << tag;
  }
}

TEST(TextStyleTest, OptionsTextHoldsOnlyTheShortcut) {
  DestroyingPtr<TextStyle> style(CreateTextStyle(StringImpl("S"), StringImpl("span"), NullUuid()));
  // A JSON value that never gets a key stays null and is written as such, not as "{}".
  EXPECT_EQ(TextStyleOptionsToJson(*style), "null");
  DestroyingPtr<KeyboardShortcut> shortcut(
      CreateKeyboardShortcut(0x30, *GetAltShiftKeyboardModifiers()));
  style->SetOptions(*shortcut);
  const std::string text = TextStyleOptionsToJson(*style);
  EXPECT_EQ(nlohmann::json::parse(text).size(), 1u);
  EXPECT_TRUE(TextStyleOptionsFromJson(text).shortcut->Equals(*shortcut));
  // These texts leave the reader at different points: "" before parsing, "null", "{}" and "[]" as
  // an empty document, and the last two because the key is null or absent.
  for (const char* nothing : {"", "null", "{}", "[]", "{\"kbs\":null}", "{\"other\":1}"}) {
    EXPECT_TRUE(TextStyleOptionsFromJson(nothing).shortcut->IsEmpty()) << nothing;
  }
  EXPECT_THROW(TextStyleOptionsFromJson("{"), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace KestrinCore
