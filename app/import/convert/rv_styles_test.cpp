/*
 * Checks the style table, the rule parser and the import into a notebook. The first two are tested
 * as plain functions on literal input, while RvStyleImportTest feeds a PageView with chosen custom
 * styles and CSS through RvfToNodusStyleImporter and looks the results up by name in the
 * repository. The import test runs the same importer twice, since its second half depends on the
 * styles the first run created.
 */
#include "import/convert/rv_styles.h"

#include <gtest/gtest.h>

#include "api/character_formatting.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "import/convert/import_test_notebook.h"
#include "import/convert/rich_document_test_view.h"
#include "interop/core_strings.h"
#include "sessions/resource_utils.h"

namespace Kestrin {
namespace {

TEST(RvStylesTest, TheFixedTableAndStyleIndexes) {
  const StyleInfoList styles = GetDefaultStyleInfos();
  ASSERT_EQ(styles.size(), 32u);
  // Position and index must agree, because the importer and StyleChanger use the style number as a
  // subscript.
  for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(styles[i].index, static_cast<int>(i));
  const StyleInfo expected[] = {{0, "p", "", 0},
                                {2, "span", "comment", 1},
                                {8, "strong", "", 1},
                                {13, "h1", "", 2},
                                {18, "h6", "", 2},
                                {22, "p", "salutation", 2},
                                {27, "span", "document-title", 1},
                                {31, "span", "", 0}};
  for (const StyleInfo& entry : expected) EXPECT_EQ(styles[entry.index], entry) << entry.index;

  struct Case {
    const char* text;
    int index;
  };
  // "rvts" has no digits after its prefix and "rvtsx" has a letter there; "p,ul,ol" and "span"
  // start with neither "rv" nor "list".
  const Case cases[] = {{"rvts12", 12}, {"rvps3", 3},  {"list0", 0}, {"p,ul,ol", -1},
                        {"rvts", -1},   {"rvtsx", -1}, {"span", -1}};
  for (const Case& c : cases) EXPECT_EQ(ParseRvStyleIndex(c.text), c.index) << c.text;
}

TEST(RvStylesTest, FindsEveryRuleWithItsNameSelectorAndBody) {
  // Four rules go in and three come out, as ".other" is not a selector the pattern accepts. The
  // others vary the line break before the brace and put quotes and brackets in a name. Bodies come
  // back untrimmed.
  const std::vector<StyleRecord> records = FindStyleRecords(
      "p,ul,ol /* Normal */\n{\n a: b;\n}\n.rvts13 /* Heading 1 */\r\n{ c: d; }\n"
      ".rvps40 /* Odd \"name\" [1] */\n{e: f;}\n.other /* No */\n{g: h;}");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].selector, "p,ul,ol");
  EXPECT_EQ(records[0].name, "Normal");
  EXPECT_EQ(records[0].body, "\n a: b;\n");
  EXPECT_EQ(records[1].selector, "rvts13");
  EXPECT_EQ(records[1].name, "Heading 1");
  EXPECT_EQ(records[2].name, "Odd \"name\" [1]");
  EXPECT_EQ(records[2].body, "e: f;");
}

class RvStyleImportTest : public ImportNotebookTest {
 protected:
  KestrinCore::TextStyleRepository& Styles() { return *manager_->GetTextStyleRepository(); }
  KestrinCore::TextStyle* Find(const char* name) {
    // Gives null when no style has the name, which the tests below use to prove that a rule was
    // left out.
    return Styles().FindByName(*ToCoreString(QString::fromLatin1(name)));
  }
  PageView view_;
};

TEST_F(RvStyleImportTest, ListsTheViewsCustomStylesAfterTheFixedOnes) {
  // Only three of the 32 custom indexes are set; the view answers the rest with an unnamed style,
  // so the list still reaches 32 + 32 = 64 entries.
  view_.customStyles[40] = {QStringLiteral("My Style"), -1};
  view_.customStyles[41] = {QStringLiteral("Quote Block"), 0};
  // A default text style of 0 already makes this a paragraph style, where -1 above gives a span.
  view_.customStyles[42] = {QStringLiteral("   "), 0};
  RvfToNodusStyleImporter importer(view_, *manager_);
  const StyleInfoList styles = importer.GetStyles();
  ASSERT_EQ(styles.size(), 64u);
  EXPECT_EQ(styles[40], (StyleInfo{40, "span", "my-style", 1}));
  EXPECT_EQ(styles[41], (StyleInfo{41, "p", "quote-block", 2}));
  // A name of blanks yields no class, but the entry stays so that later positions hold.
  EXPECT_EQ(styles[42], (StyleInfo{42, "p", "", 2}));
  EXPECT_EQ(styles[13], (StyleInfo{13, "h1", "", 2}));
}

TEST_F(RvStyleImportTest, CreatesMissingStylesAndUpdatesExistingOnesOnTheNextRun) {
  view_.customStyles[40] = {QStringLiteral("Import Custom"), 0};
  // The rules that must create nothing each fail differently: no number in the selector, the
  // unmapped numbers 0 and 28, a starred name, the paragraph rule paired with that star, and a
  // blank name.
  view_.css =
      "p,ul,ol /* Unknown Defaults */\n{\n color: #000000;\n}\n"
      ".rvts13 /* Import Heading */\n{\r\n font-size: 20pt;\n}\n"
      ".rvts0 /* Import Zero */\n{ color: #111111; }\n"
      ".rvts28 /* Import Unmapped */\n{ color: #222222; }\n"
      ".rvts5 /* *Import Starred */\n{ color: #333333; }\n"
      ".rvps5 /* Import Skipped */\n{ color: #444444; }\n"
      ".rvps40 /* Import Custom */\n{ margin-left: 10px; }\n"
      ".rvts8 /* Strong */\n{ font-family: 'Arial'; font-size: 30pt; font-weight: bold; }\n"
      ".rvts7 /*     */\n{ color: #555555; }\n";
  // Taken before the import, so that the last check can require growth by at least the heading and
  // the custom style.
  const int32_t before = Styles().CountByOrigin(1);
  RvfToNodusStyleImporter importer(view_, *manager_);
  importer.ImportStyles();

  KestrinCore::TextStyle* heading = Find("Import Heading");
  ASSERT_NE(heading, nullptr);
  EXPECT_STREQ(heading->GetWrapperTag().c_str(), "h1");
  // The body "\r\n font-size: 20pt;\n" is stored trimmed at both ends.
  EXPECT_STREQ(heading->GetDefinition().c_str(), "font-size: 20pt;");
  KestrinCore::TextStyle* custom = Find("Import Custom");
  ASSERT_NE(custom, nullptr);
  // Style 40 has a default text style, so its table entry names "p".
  EXPECT_STREQ(custom->GetWrapperTag().c_str(), "p");
  for (const char* none : {"Unknown Defaults", "Import Zero", "Import Unmapped", "Import Skipped",
                           "*Import Starred"}) {
    EXPECT_EQ(Find(none), nullptr) << none;
  }
  // The program's "strong" never fixes a font or size.
  KestrinCore::TextStyle* strong = Find("Strong");
  ASSERT_NE(strong, nullptr);
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      manager_->GetTextStyleService()->CharacterFormattingFrom(*strong));
  EXPECT_FALSE(formatting->HasFontName());
  EXPECT_FALSE(formatting->HasFontSize());
  const int32_t afterFirst = Styles().CountByOrigin(1);

  // The name is unchanged and only a colour is added. The second run must merge it into the same
  // object and leave the count as it was.
  view_.css = ".rvts13 /* Import Heading */\n{ font-size: 20pt; color: #ff0000; }\n";
  importer.ImportStyles();
  EXPECT_EQ(Styles().CountByOrigin(1), afterFirst);
  EXPECT_EQ(Find("Import Heading"), heading);
  // Searches for the property alone, so the check does not depend on how the merge lays out the
  // text.
  EXPECT_NE(std::string(heading->GetDefinition().c_str()).find("color"), std::string::npos)
      << heading->GetDefinition().c_str();
  EXPECT_GE(afterFirst, before + 2);
}

}  // namespace
}  // namespace Kestrin
