/*
 * Small documents are parsed and given to both finders. Each finder is used twice, so the second
 * search also shows that no title is left over from the first.
 */
#include "interop/html_titles.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(HtmlTitlesTest, TakesTheFirstLowerCaseTitleWithItsEntitiesDecoded) {
  tinyxml2::XMLDocument document;
  // "TITLE" fails the exact name comparison, so the lower-case element supplies the text.
  ASSERT_EQ(document.Parse("<html><head><TITLE>caps</TITLE><title>Tom &amp; Jerry &#8211; 1</title>"
                           "</head><body></body></html>"),
            tinyxml2::XML_SUCCESS);
  TitleFinder finder;
  EXPECT_TRUE(FindHtmlTitle(finder, document));
  EXPECT_EQ(finder.GetTitle(), QString::fromUtf8("Tom & Jerry \u2013 1"));

  tinyxml2::XMLDocument empty;
  ASSERT_EQ(empty.Parse("<html><head><title></title></head></html>"), tinyxml2::XML_SUCCESS);
  EXPECT_FALSE(FindHtmlTitle(finder, empty));
}

TEST(HtmlTitlesTest, LastTitleFinderKeepsTheLastTitleAndSkipsCommentsAndChildren) {
  tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  // The nested title replaces "First". Its comment is passed over, and the b element adds nothing
  // because one text node is read.
  ASSERT_EQ(document.Parse("<html><head><title>First</title></head><body><svg><title><!--c-->"
                           "Fish &amp; Chips<b>not this</b></title></svg></body></html>"),
            tinyxml2::XML_SUCCESS);
  LastTitleFinder finder;
  EXPECT_TRUE(finder.FindTitle(document));
  EXPECT_EQ(finder.GetTitle(), QStringLiteral("Fish & Chips"));

  tinyxml2::XMLDocument noText;
  // The last title starts with an element, not a text, so it puts an empty title over "old".
  ASSERT_EQ(noText.Parse("<html><title>old</title><title><b>x</b></title></html>"),
            tinyxml2::XML_SUCCESS);
  EXPECT_FALSE(finder.FindTitle(noText));
  EXPECT_EQ(finder.GetTitle(), QString());
}

}  // namespace
}  // namespace Kestrin
