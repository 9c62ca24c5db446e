/*
 * Runs each sample through both escapers and compares the results with fixed strings; only the
 * sample with double quotes comes out differently.
 */
#include "markup/html_escape.h"

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(HtmlEscapeTest, TextAndAttributeEscapes) {
  struct Case {
    const char* text;
    const char* asText;
    const char* asAttribute;
  };
  const Case cases[] = {
      {"plain 'text'", "plain 'text'", "plain 'text'"},
      {"a<b>&c", "a&lt;b&gt;&amp;c", "a&lt;b&gt;&amp;c"},
      {"&amp; stays text", "&amp;amp; stays text", "&amp;amp; stays text"},
      {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
      {"", "", ""},
  };
  // The sample is printed on failure, since the line number is the same for every row.
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeHtmlText(c.text), c.asText) << c.text;
    EXPECT_EQ(EscapeHtmlAttributeText(c.text), c.asAttribute) << c.text;
  }
}

}  // namespace
}  // namespace KestrinCore
