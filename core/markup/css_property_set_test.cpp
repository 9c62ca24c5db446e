/*
 * Covers three layers: reading a single declaration, finding where declarations end, and holding
 * them as a set. Most checks compare printed text, which also fixes the name order and the
 * spacing. Sets are mostly built with CssPropertySet::Parse, so a fault there can make the later
 * set tests fail as well.
 */
#include "markup/css_property_set.h"

#include "markup/css_declarations.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

// Iterates over the set itself, so the names come back in its sort order.
std::vector<std::string> Names(const CssPropertySet& set) {
  std::vector<std::string> names;
  for (const CssProperty& p : set) names.push_back(p.GetName());
  return names;
}

TEST(CssPropertyTest, ParseTrimsNameAndValueAndKeepsCase) {
  const CssProperty p = CssProperty::Parse("  Font-Size \t:  12pt  ; ");
  EXPECT_EQ(p.GetName(), "Font-Size");
  EXPECT_EQ(p.GetValue(), "12pt");
  EXPECT_TRUE(p.IsValid());
  EXPECT_EQ(p.ToString(), "Font-Size: 12pt;");
  EXPECT_EQ(CssProperty::Parse("color:red").GetValue(), "red");
  EXPECT_EQ(CssProperty::Parse("a: b:c").GetValue(), "b:c");
  // A blank follows the colon, so the value is empty but present. "color:" below has nothing after
  // its colon and throws.
  EXPECT_EQ(CssProperty::Parse("a: ;").GetValue(), "");
  EXPECT_FALSE(CssProperty::Parse(": x").IsValid());

  // ADD_FAILURE does not stop the test, so the remaining texts are still tried when one of them
  // fails to throw.
  for (const char* text : {"color", "color:", "", ";"}) {
    try {
      CssProperty::Parse(text);
      ADD_FAILURE() << "no exception for " << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "value not found");
    }
  }
  EXPECT_FALSE(CssProperty::Empty().IsValid());
  // Comparing addresses shows that one shared object is returned, which is what lets GetProperty
  // hand out a reference for a missing name.
  EXPECT_EQ(&CssProperty::Empty(), &CssProperty::Empty());
}

TEST(CssPropertySetTest, ParseReadsTheDeclarationsThatASemicolonEnds) {
  struct Case {
    const char* text;
    const char* printed;
  };
  const Case cases[] = {
      {"b: 2; a: 1;", "a: 1; b: 2;"},
      {"color: red", ""},  // the last declaration needs its ";"
      {"color: red; font-size: 12pt", "color: red;"},
      {"a: 1; a: 2;", "a: 2;"},
      {"a: ; b: 1;", "b: 1;"},
      {"", ""},
      {"  ", ""},
      {"B: 1; a: 2; aa: 3;", "B: 1; a: 2; aa: 3;"},
      // A broken list gives no declarations rather than an error.
      {"a: 1;; b: 2;", ""},
      {"a: 1; b; c: 3;", ""},
      {"a: 1; b:;", ""},
  };
  // The output is sorted by byte value: "B" (66) comes before "a" (97), and "a" before "aa". For a
  // repeated name the later value wins, so "a: 1; a: 2;" prints "a: 2;".
  for (const Case& c : cases) {
    EXPECT_EQ(CssPropertySet::Parse(c.text).ToString(), c.printed) << c.text;
  }
}

// Font lists as browsers and note exports write them: a ";" inside a quoted name, an address or
// after a backslash ends nothing; a quote that never closes is a plain character.
TEST(CssDeclarationsTest, SemicolonsInsideNamesAddressesAndEscapesEndNothing) {
  struct Case {
    const char* text;
    std::vector<std::string> declarations;
  };
  const Case cases[] = {
      {"font-family: Monaco, Menlo, Consolas, \"Courier New\", monospace; font-size: 12px",
       {"font-family: Monaco, Menlo, Consolas, \"Courier New\", monospace", "font-size: 12px"}},
      {"font-family: 'A;B', \"C\\\";D\"; color: red;",
       {"font-family: 'A;B', \"C\\\";D\"", "color: red"}},
      {"background: url(\"a;b.png\") no-repeat;;  color: red ;",
       {"background: url(\"a;b.png\") no-repeat", "color: red"}},
      {"content: a\\;b; x: (1;2", {"content: a\\;b", "x: (1", "2"}},
      {"font-family: \"Open; color: red", {"font-family: \"Open", "color: red"}},
      {"  ;  ", {}},
  };
  // Two rows show the fallback for unclosed openers. In "x: (1;2" nothing closes the parenthesis,
  // so the semicolon splits it into "x: (1" and "2", and the unclosed quote before Open likewise
  // hides nothing. Unlike CssPropertySet::Parse, this splitter accepts pieces without a colon and
  // a last piece without a semicolon.
  for (const Case& c : cases) EXPECT_EQ(SplitCssDeclarations(c.text), c.declarations) << c.text;

  EXPECT_EQ(
      CssPropertySet::Parse("font-family: system-ui, \"Segoe UI\", sans-serif; font-weight: 500;")
          .ToString(),
      "font-family: system-ui, \"Segoe UI\", sans-serif; font-weight: 500;");
  EXPECT_EQ(CssProperty::Parse("font-family: 'a;b';").GetValue(), "'a;b'");
}

// Both ways of merging start from the same set and differ only in margin, which the two sides
// share: AddMissingValues keeps 0, while Add takes 1px. Width is new to the set and arrives either
// way.
TEST(CssPropertySetTest, AddingReplacesAndFillsByName) {
  CssPropertySet set = CssPropertySet::Parse("color: red; margin: 0;");
  set.Add(CssProperty("color", "blue"));
  // The empty value is ignored, so no padding entry appears and the count stays at 2.
  set.Add(CssProperty("padding", ""));
  EXPECT_EQ(set.ToString(), "color: blue; margin: 0;");
  EXPECT_EQ(set.GetCount(), 2u);

  const CssPropertySet other = CssPropertySet::Parse("margin: 1px; width: 5em;");
  CssPropertySet filled = set;
  filled.AddMissingValues(other);
  EXPECT_EQ(filled.ToString(), "color: blue; margin: 0; width: 5em;");
  CssPropertySet merged = set;
  merged.Add(other);
  EXPECT_EQ(merged.ToString(), "color: blue; margin: 1px; width: 5em;");

  EXPECT_TRUE(merged.HasProperty("width"));
  EXPECT_EQ(merged.GetProperty("width").GetValue(), "5em");
  EXPECT_EQ(&merged.GetProperty("height"), &CssProperty::Empty());
  // Names match byte by byte, so a capital letter makes a different property.
  EXPECT_FALSE(merged.HasProperty("Width"));
  merged.Remove("width");
  // No height is stored, so this checks that removing an absent name changes nothing.
  merged.Remove("height");
  EXPECT_EQ(Names(merged), (std::vector<std::string>{"color", "margin"}));
  EXPECT_FALSE(merged.IsEmpty());
  EXPECT_TRUE(CssPropertySet().IsEmpty());
}

}  // namespace
}  // namespace KestrinCore
