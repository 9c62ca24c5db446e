/*
 * Checks that FindHtmlTitle passes over an upper-case TITLE, takes the lower-case one, and reports
 * an empty title as not found.
 */
#include "bridge/html_titles.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(HtmlTitlesTest, TakesTheFirstLowerCaseTitleWithItsEntitiesDecoded) {
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse("<html><head><TITLE>caps</TITLE><title>Tom &amp; Jerry &#8211; 1</title>"
                           "</head><body></body></html>"),
            tinyxml2::XML_SUCCESS);
  TitleFinder finder;
  EXPECT_TRUE(FindHtmlTitle(finder, document));
  // The decimal reference 8211 is hexadecimal 2013, the en dash.
  EXPECT_EQ(finder.GetTitle(), QString::fromUtf8("Tom & Jerry \u2013 1"));

  tinyxml2::XMLDocument empty;
  ASSERT_EQ(empty.Parse("<html><head><title></title></head></html>"), tinyxml2::XML_SUCCESS);
  EXPECT_FALSE(FindHtmlTitle(finder, empty));
}

}  // namespace
}  // namespace Kestrin
