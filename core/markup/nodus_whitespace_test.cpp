/*
 * Checks both directions of the protection as plain string functions, without a parser: which
 * blanks become references, and which texts are accepted as a protected run.
 */
#include "markup/nodus_whitespace.h"

#include <string>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(NodusWhitespaceTest, ProtectsOnlyBlankTextInsideTheRoot) {
  struct Case {
    const char* markup;
    const char* protectedMarkup;
  };
  // In the case of the r element with three line breaks, the first is met at depth 0, the second
  // at depth 1 and the third after the end tag has brought the depth back to 0, so the middle one
  // alone is replaced.
  const Case cases[] = {
      {"<p><b>a</b> <i>b</i></p>", "<p><b>a</b>&#x00020;<i>b</i></p>"},
      {"<p>\n\t<br/>\r\n</p>", "<p>&#x0000A;&#x00009;<br/>&#x0000D;&#x0000A;</p>"},
      {"<p> text </p>", "<p> text </p>"},
      {"\n<r>\n</r>\n", "\n<r>&#x0000A;</r>\n"},
      {"<?xml version=\"1.0\"?>\n<r/> ", "<?xml version=\"1.0\"?>\n<r/> "},
      {"<r a=\"> <\" b='x> <y'> </r>", "<r a=\"> <\" b='x> <y'>&#x00020;</r>"},
      {"<r><!-- > <x> --> <![CDATA[ > < ]]> </r>",
       "<r><!-- > <x> -->&#x00020;<![CDATA[ > < ]]>&#x00020;</r>"},
      {"<r><e/> <f></f> </r>", "<r><e/>&#x00020;<f></f>&#x00020;</r>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProtectWhitespaceRuns(c.markup), c.protectedMarkup) << c.markup;
  }
}

TEST(NodusWhitespaceTest, RestoresOnlyWholeProtectedRuns) {
  std::string out = "unchanged";
  EXPECT_TRUE(RestoreWhitespaceRun("&#x00020;&#x0000A;&#x00009;&#x0000D;", out));
  EXPECT_EQ(out, " \n\t\r");
  for (const char* text : {"", " ", "&#32;", "&#x00020;x", "&#x00041;", "&#x00020", "x&#x00020;"}) {
    // A fresh value for each text shows that a refusal leaves the output argument as it was.
    std::string kept = "unchanged";
    EXPECT_FALSE(RestoreWhitespaceRun(text, kept)) << text;
    EXPECT_EQ(kept, "unchanged");
  }
}

}  // namespace
}  // namespace KestrinCore
