#include "markup/active_content.h"

#include <gtest/gtest.h>

#include <string>

namespace KestrinCore {
namespace {

TEST(ActiveContentTest, EveryShapeThatRunsOrLoadsCodeGoesAndTheWordsStay) {
  const struct {
    const char* markup;
    const char* expected;
  } cases[] = {
      {"<p>a<script>alert(1)</script><SCRIPT>x</SCRIPT>b</p>", "<p>ab</p>"},
      {"<p>a<iframe srcdoc=\"&lt;script&gt;alert(1)&lt;/script&gt;\"></iframe>b</p>", "<p>ab</p>"},
      {"<p><iframe src=\"https://example.org/\"/><frameset><frame src=\"x\"/></frameset>c</p>",
       "<p>c</p>"},
      {"<div><object data=\"x.swf\"><param name=\"a\"/>fallback</object><embed src=\"y\"/>d</div>",
       "<div>d</div>"},
      {"<div><meta http-equiv=\"refresh\" content=\"0;url=https://example.org/\"/><base "
       "href=\"https://example.org/\"/><link rel=\"import\" href=\"x\"/>e</div>",
       "<div>e</div>"},
      {"<div><svg:svg><svg:script>x</svg:script><animate attributeName=\"href\" "
       "to=\"javascript:alert(1)\"/></svg:svg></div>",
       "<div><svg:svg/></div>"},
      {"<p onclick=\"x()\" OnMouseOver=\"y()\" title=\"t\">f</p>", "<p title=\"t\">f</p>"},
      {"<p><a href=\" java&#x09;script:alert(1)\">g</a><a href=\"%6Aavascript:x\">h</a></p>",
       "<p><a>g</a><a>h</a></p>"},
      {"<p><img src=\"data:text/html;base64,PHNjcmlwdD4=\" alt=\"i\"/></p>",
       "<p><img src=\"\" alt=\"i\"/></p>"},
      {"<p style=\"background: url(javascript:x)\">j</p><p style=\"color: red\">k</p>",
       "<p>j</p><p style=\"color: red\">k</p>"},
      {"<form action=\"https://example.org/\"><p>l</p><p>m</p></form>", "<p>l</p><p>m</p>"},
      {"<p><a href=\"https://example.org/?a=1&amp;b=2\">n</a><img src=\"x.png\"/></p>",
       "<p><a href=\"https://example.org/?a=1&amp;b=2\">n</a><img src=\"x.png\"/></p>"},
  };
  for (const auto& item : cases)
    EXPECT_EQ(RemoveActiveMarkup(item.markup), item.expected) << item.markup;
  EXPECT_EQ(RemoveActiveMarkup("<p>broken"), "");
}

TEST(ActiveContentTest, ActiveAddresses) {
  for (const char* address : {"javascript:x", "JavaScript:x", " \x01javascript:x", "java\tscript:x",
                              "&#106;avascript:x", "%26%23106;avascript:x", "vbscript:x",
                              "livescript:x", "DATA:text/html,<p>"})
    EXPECT_TRUE(IsActiveAddress(address)) << address;
  for (const char* address : {"https://example.org/javascript:", "data:image/png;base64,AA",
                              "note.html", "", "mailto:a@example.org"})
    EXPECT_FALSE(IsActiveAddress(address)) << address;
}

}  // namespace
}  // namespace KestrinCore
