/*
 * Pins the built-in style table from two sides: lookups by identifier, with hits and misses, and
 * the table itself, with its order, bases, shortcuts and a few tags. Many expectations depend on
 * row positions, so inserting or moving a style means changing the index conditions here as well
 * as the joined name list.
 */
#include "styles/built_in_text_styles.h"

#include <gtest/gtest.h>

#include <string>

namespace KestrinCore {
namespace {

TEST(BuiltInTextStylesTest, LookupByIdentifier) {
  struct Case {
    const char* identifier;
    bool found;
    const char* name;
    const char* definition;
  };
  // The hits include the first and last rows, normal and quote. "Normal" is a display name and
  // misses because identifiers are compared exactly, including case.
  const Case cases[] = {
      {"normal", true, "Normal", "line-height: 1.3;"},
      {"heading-6", true, "Heading 6", "font-style: italic;"},
      {"link---internal", true, "Link - Internal", "color: #008000;"},
      {"quote", true, "Quote", "font-style: italic;"},
      {"code", true, "Code", "font-family: 'Courier New';"},
      {"Normal", false, "Unknown", ""},
      {"LINK---INTERNAL", false, "Unknown", ""},
      {"heading-7", false, "Unknown", ""},
      {"", false, "Unknown", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanFindOriginalTextStyleData(c.identifier), c.found) << c.identifier;
    EXPECT_EQ(GetOriginalTextStyleNameFor(c.identifier), c.name) << c.identifier;
    EXPECT_EQ(GetOriginalTextStyleDefinitionFor(c.identifier), c.definition) << c.identifier;
  }
}

TEST(BuiltInTextStylesTest, TableOrderBasesAndShortcuts) {
  const auto& styles = BuiltInTextStyles();
  ASSERT_EQ(styles.size(), 13u);
  std::string names;
  // One joined string checks names and order together, and a failure shows the whole list.
  for (const auto& style : styles) names += std::string(style.name) + ";";
  EXPECT_EQ(names,
            "Normal;Heading 1;Heading 2;Heading 3;Heading 4;Heading 5;Heading 6;Link;"
            "Link - Internal;Strong;Emphasis;Code;Quote;");
  for (size_t i = 0; i < styles.size(); ++i) {
    const auto& style = styles[i];
    const bool heading = i >= 1 && i <= 6;
    EXPECT_EQ(style.base, heading  ? BuiltInTextStyleBase::Normal
                          : i == 8 ? BuiltInTextStyleBase::Link
                                   : BuiltInTextStyleBase::None)
        << style.name;
    if (i <= 6) {
      // For the first seven rows the index is also the digit of the shortcut: row 6 must have 0x30
      // + 6 = 0x36.
      EXPECT_EQ(style.shortcut.keyCode, 0x30 + i) << style.name;
      EXPECT_TRUE(style.shortcut.alt && style.shortcut.shift) << style.name;
    } else {
      EXPECT_TRUE(style.shortcut.IsEmpty()) << style.name;
    }
  }
  const KeyboardShortcutImpl normal = ShortcutOf(styles[0]);
  EXPECT_EQ(normal.GetKey(), 0x30);
  EXPECT_TRUE(normal.GetModifiers().Equals(*GetAltShiftKeyboardModifiers()));
  // Row 7 is Link, which covers the branch of ShortcutOf for a style without a shortcut.
  EXPECT_TRUE(ShortcutOf(styles[7]).Equals(*GetEmptyKeyboardShortcut()));
  EXPECT_STREQ(styles[7].wrapperTag, "a");
  EXPECT_STREQ(styles[8].wrapperTag, "a");
  EXPECT_STREQ(styles[12].wrapperTag, "q");
  EXPECT_STREQ(UnknownTextStyleData().name, "Unknown");
  EXPECT_TRUE(UnknownTextStyleData().shortcut.IsEmpty());
}

}  // namespace
}  // namespace KestrinCore
