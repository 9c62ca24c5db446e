// Style CSS without a notebook: lengths, formatting to and from declarations, the cascade and
// the style sheet that the editor page receives.
#include "styles/style_css.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/character_formatting.h"
#include "api/color.h"
#include "api/formatting.h"
#include "api/object_deleter.h"
#include "api/paragraph_formatting.h"
#include "base/string_impl.h"
#include "value_types/css_color.h"

namespace KestrinCore {
namespace {

// Turns the result into text, so that an unset length can sit in the same table as the numbers and
// shows up readably on failure.
std::string Length(const std::string& value) {
  const Nullable<int16_t> length = ReadCssLength(value);
  return length.IsNull() ? "unset" : std::to_string(length.GetValue());
}

TEST(StyleCssTest, LengthsAndNumbers) {
  struct Case {
    const char* value;
    const char* length;
  };
  // 12px is 12 * 72 / 96 = 9, 1.5pt is cut to 1, and 99999pt has the right form but exceeds
  // int16_t, so it is unset.
  for (const Case& c : {Case{"0", "0"}, Case{"12pt", "12"}, Case{"12px", "9"}, Case{"1.5pt", "1"},
                        Case{"-4pt", "-4"}, Case{"1.2em", "unset"}, Case{"bold", "unset"},
                        Case{"99999pt", "unset"}}) {
    EXPECT_EQ(Length(c.value), c.length) << c.value;
  }
  EXPECT_FLOAT_EQ(ReadCssNumber("1.3").GetValue(), 1.3f);
  // The pattern wants digits, any character and digits: in 150% the 5 stands in the middle, and
  // the single digit 2 below is too short.
  EXPECT_FLOAT_EQ(ReadCssNumber("150%").GetValue(), 150.0f);
  EXPECT_TRUE(ReadCssNumber("2").IsNull());
  EXPECT_TRUE(ReadCssNumber("normal").IsNull());
}

TEST(StyleCssTest, CharacterFormattingReadsAndWritesItsProperties) {
  DestroyingPtr<CharacterFormatting> read(CharacterFormattingFromCss(
      "font-family: 'Courier New', monospace; font-size: 1.2em; font-weight: normal; "
      "text-decoration: underline; color: #ff0000;"));
  EXPECT_STREQ(read->GetFontName().c_str(), "Courier New");
  // The size in em cannot be read, so it stays unset although the property is present; bold below
  // is set to false by the value normal.
  EXPECT_FALSE(read->HasFontSize());
  EXPECT_FALSE(read->GetBold().GetValue());
  EXPECT_TRUE(read->GetUnderline().GetValue());
  // text-decoration sets both flags, so strikeout is false here and not unset, whereas italic has
  // no property and stays unset.
  EXPECT_FALSE(read->GetStrikeout().GetValue());
  EXPECT_EQ(ToHexColorString(read->GetColor()), "#FF0000");
  EXPECT_FALSE(read->HasItalic());

  DestroyingPtr<CharacterFormatting> written(CreateCharacterFormatting());
  written->SetFontName(StringImpl("Courier New"));
  written->SetFontSize(int16_t(11));
  written->SetItalic(false);
  written->SetUnderline(true);
  // Unset bold drops the own value; an unreadable size would stay, a set one replaces it.
  EXPECT_EQ(
      ApplyCharacterFormattingToCss("font-weight: bold; font-size: 2em; margin: 1pt;", *written),
      "font-family: \"Courier New\"; font-size: 11pt; margin: 1pt; text-decoration: "
      "underline;");
  // With the size cleared, the old 2em is kept because ReadCssLength cannot read it. Arial has no
  // space and is written without quotes.
  written->ClearFontSize();
  written->SetFontName(StringImpl("Arial"));
  EXPECT_EQ(ApplyCharacterFormattingToCss("font-size: 2em;", *written),
            "font-family: Arial; font-size: 2em; text-decoration: underline;");
}

TEST(StyleCssTest, ParagraphFormattingAndMargins) {
  DestroyingPtr<ParagraphFormatting> left(CreateParagraphFormatting());
  left->SetLeftIndent(int16_t(10));
  // The formatting has no line height, so the readable 1.3 is removed, and the three unset sides
  // of the margin are written as 0.
  const std::string css = ApplyParagraphFormattingToCss("line-height: 1.3;", *left);
  EXPECT_EQ(css, "margin: 0 0 0 10pt;");
  DestroyingPtr<ParagraphFormatting> back(ParagraphFormattingFromCss(css));
  EXPECT_EQ(back->GetLeftIndent().GetValue(), 10);
  EXPECT_EQ(back->GetSpaceBefore().GetValue(), 0);
  EXPECT_EQ(back->GetRightIndent().GetValue(), 0);
  EXPECT_EQ(back->GetSpaceAfter().GetValue(), 0);

  DestroyingPtr<ParagraphFormatting> one(ParagraphFormattingFromCss("margin: 10px;"));
  // One value for all sides is not a form that ReadMargins reads, apart from the lone 0 tested
  // next.
  EXPECT_TRUE(one->GetSpaceBefore().IsNull());
  DestroyingPtr<ParagraphFormatting> zero(ParagraphFormattingFromCss("margin: 0;"));
  EXPECT_EQ(zero->GetLeftIndent().GetValue(), 0);
  DestroyingPtr<ParagraphFormatting> mixed(
      ParagraphFormattingFromCss("margin: 8px 0 4px 0; text-align: center; line-height: 1.3;"));
  // 8px is 8 * 72 / 96 = 6 points, and 4px is 3.
  EXPECT_EQ(mixed->GetSpaceBefore().GetValue(), 6);
  EXPECT_EQ(mixed->GetSpaceAfter().GetValue(), 3);
  EXPECT_EQ(mixed->GetAlignment().GetValue(), ParagraphAlignment::Center);

  DestroyingPtr<ParagraphFormatting> spaced(CreateParagraphFormatting());
  spaced->SetLineHeight(1.3f);
  spaced->SetAlignment(ParagraphAlignment::Justify);
  // No side is set and 1em cannot be read, so the margin survives; the line height gets two
  // decimals.
  EXPECT_EQ(ApplyParagraphFormattingToCss("margin: 1em;", *spaced),
            "line-height: 1.30; margin: 1em; text-align: justify;");
}

// Two chains of bases: red (3) on heading-1 (2) on normal (1), and the internal link (5) on link
// (4). The tags p, h1, span and a lead StyleSheetText to its different selector forms.
TextStyleDataMap Records() {
  TextStyleDataMap records;
  auto add = [&](const std::string& id, const std::string& base, const std::string& identifier,
                 const std::string& tag, const std::string& definition) {
    records[id] = {id, base, identifier, tag, definition};
  };
  add("1", "", "normal", "p", "line-height: 1.3;");
  add("2", "1", "heading-1", "h1", "font-size: 18pt; font-weight: bold;");
  add("3", "2", "red", "span", "color: #f00;");
  add("4", "", "link", "a", "color: #00f; text-decoration: underline;");
  add("5", "4", "link---internal", "a", "color: #008000;");
  return records;
}

TEST(StyleCssTest, CascadeTakesWhatNearerStylesLeaveOpen) {
  TextStyleDataMap records = Records();
  // The colour comes from 3 itself, size and weight from 2, and line height from 1.
  EXPECT_EQ(*CascadedDefinition(records, "3"),
            "color: #f00; font-size: 18pt; font-weight: bold; line-height: 1.3;");
  EXPECT_FALSE(CascadedDefinition(records, "9").has_value());
  // A loop of a damaged file ends.
  records["1"].baseStyleId = "3";
  // With 1 based on 3 the walk goes 3, 2, 1, 3 and on until the step limit.
  EXPECT_TRUE(CascadedDefinition(records, "3").has_value());
}

TEST(StyleCssTest, SheetSelectorsFollowTheWrapperTags) {
  const std::string sheet = *StyleSheetText(Records(), "kx");
  // The line height of normal reaches .red through the cascade, and the internal link takes its
  // underline from link; the rules come out in the order of the record ids.
  EXPECT_EQ(sheet,
            "p {text-indent: 0; padding: 0; margin: 0;}\nh1,h2,h3,h4,h5,h6 {font-weight: normal; "
            "margin-block-start: 0; margin-block-end: 0;}\n"
            "p, div, .normal {\nline-height: 1.3;\n}\n"
            "body.kx, .kx td, .kx th {\nline-height: 1.3;\n}\n"
            ".heading-1, h1 {\nfont-size: 18pt; font-weight: bold; line-height: 1.3;\n}\n"
            ".red {\ncolor: #f00; font-size: 18pt; font-weight: bold; line-height: 1.3;\n}\n"
            ".kx a {\ncolor: #00f; text-decoration: underline;\n}\n"
            ".kx a[href^=\"kestrinapp:\"] {\ncolor: #008000; text-decoration: underline;\n}\n");
  EXPECT_FALSE(StyleSheetText(Records(), "kx} body {").has_value());
}

// A strict reader of the sheet: rules are "selector {declarations}" with no nesting, no
// at-rules, comments or addresses; answers the selectors in order, or nothing when the text is
// not of that form.
std::optional<std::vector<std::string>> StrictRules(const std::string& sheet) {
  static const std::regex rule(R"(\s*([^{}@;]+?)\s*\{([^{}@]*)\})");
  std::vector<std::string> selectors;
  auto begin = sheet.cbegin();
  std::smatch match;
  while (begin != sheet.cend()) {
    // match_continuous makes each rule begin exactly where the last one ended, so stray text
    // between rules is not skipped over.
    if (!std::regex_search(begin, sheet.cend(), match, rule,
                           std::regex_constants::match_continuous)) {
      // The sheet ends with a line break after its last rule, so leftover white space is a normal
      // end.
      if (std::all_of(begin, sheet.cend(), [](char c) { return std::isspace(c); })) break;
      return std::nullopt;
    }
    const std::string body = match[2].str();
    if (body.find("url(") != std::string::npos || body.find("</") != std::string::npos) {
      return std::nullopt;
    }
    selectors.push_back(match[1].str());
    begin = match[0].second;
  }
  return selectors;
}

TEST(StyleCssTest, HostileDefinitionsCannotAddRulesOrLeaveTheStyleElement) {
  TextStyleDataMap records;
  // Only font-weight is expected to survive; the text around it holds braces, an address, an
  // at-rule and markup.
  records["1"] = {"1", "", "evil", "span",
                  "color: red} body {display: none; background: url(http://x/y); "
                  "@import 'http://x/z.css'; font-weight: bold; x: </style><script>;"};
  // This record and the next have plain declarations, but a brace in the identifier and a space in
  // the tag, so neither gets a rule.
  records["2"] = {"2", "", "bad}name", "span", "color: red;"};
  records["3"] = {"3", "", "fine", "sp an", "color: red;"};
  const std::string sheet = *StyleSheetText(records, "kx");
  const std::optional<std::vector<std::string>> rules = StrictRules(sheet);
  ASSERT_TRUE(rules.has_value()) << sheet;
  EXPECT_EQ(*rules, (std::vector<std::string>{"p", "h1,h2,h3,h4,h5,h6", ".evil"}));
  EXPECT_NE(sheet.find(".evil {\nfont-weight: bold;\n}"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("import"), std::string::npos);
  EXPECT_EQ(sheet.find("</style"), std::string::npos);
}

}  // namespace
}  // namespace KestrinCore
