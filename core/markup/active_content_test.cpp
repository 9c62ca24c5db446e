/*
 * Checks the three cleaning functions through tables of input and exact expected output. The first
 * test runs the strict RemoveActiveMarkup. The next two run RemoveActiveHtml, once over safe notes
 * that must come back unchanged and once over markup that must lose its active parts but keep its
 * words. The last calls IsActiveAddress directly. The tests share no state, so a new shape needs
 * only a new table row.
 */
#include "markup/active_content.h"

#include <gtest/gtest.h>

#include <string>

namespace KestrinCore {
namespace {

// Each row is compared as a whole string, so it fixes what must survive as well as what must go:
// the title beside two dropped handlers, the link text once its href is gone, the alt beside an
// emptied src. The two link rows hide the scheme differently. "&#x09;" is a tab inside
// "javascript", and "%6A" is the letter j.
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
  // The row's markup is streamed into the failure message, because every row fails at this same
  // line.
  for (const auto& item : cases)
    EXPECT_EQ(RemoveActiveMarkup(item.markup), item.expected) << item.markup;
  // The p is never closed, so the text is not well-formed and the strict function gives an empty
  // string. RemoveActiveHtml repairs such input instead.
  EXPECT_EQ(RemoveActiveMarkup("<p>broken"), "");
}

// Notes as the editor and the importers store them: every safe shape comes back as it is.
TEST(ActiveContentTest, HtmlOfSafeNotesComesBackAsItIs) {
  // Each note guards something a parse and reprint could lose: "&nbsp;" and "&#160;" side by side,
  // which must not be turned into one form, an empty td and an empty p that must keep their
  // closing tags, line breaks inside pre, and image addresses that begin with "data:" but are not
  // "data:text/html".
  const char* notes[] = {
      "<p>Grüße aus Köln 🦅 &amp; &nbsp;mehr&#160;</p>",
      "<h1 id=\"start\"><a name=\"Garden:Roses\"></a>Roses</h1><h2>Sub</h2>",
      "<table style=\"border-collapse: collapse; width: 100%;\" border=\"1\"><thead><tr><th>a</th>"
      "</tr></thead><tbody><tr><td><table><tbody><tr><td>inner</td><td></td></tr></tbody></table>"
      "</td></tr></tbody></table>",
      "<ul><li>one<ol><li>two</li></ol></li></ul><ol start=\"3\"><li>three</li></ol>",
      "<p><img class=\"kx-todo kx-todo-checked\" "
      "src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" "
      "/> done <img class=\"kx-todo\" src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" /> "
      "open</p>",
      "<p><img src=\"0b6e0f0c-1d2e-4f5a-8b9c-0d1e2f3a4b5c.png\" alt=\"A rose\" width=\"120\" "
      "height=\"80\" /><br />next line</p>",
      "<pre class=\"language-cpp\"><code>if (a &lt; b &amp;&amp; c) {\n  return;\n}</code></pre>",
      "<p><a href=\"https://example.org/?a=1&amp;b=2\">web</a> <a href=\"kestrinapp://note/"
      "0b6e0f0c-1d2e-4f5a-8b9c-0d1e2f3a4b5c\">note</a> <a href=\"#start\">top</a> "
      "<a href=\"mailto:a@example.org\">mail</a></p>",
      "<p style=\"text-align: center;\"><span style=\"color: #e03e2d; font-family: 'Courier New';"
      "\">red</span> <strong>b</strong> <em>i</em> <s>s</s> <sup>2</sup></p>",
      "<div><p><b>Encrypted text (hint: the dog)</b></p><pre>RU5DMAEDXKyBq0vB\nj2aP</pre></div>",
      "<blockquote><p>quoted</p></blockquote><hr /><p></p><div><br /></div>",
      "plain text without markup",
  };
  for (const char* note : notes) {
    // The printer writes void elements without the blank the editor puts before "/>".
    std::string expected = note;
    // Every pass removes one blank, so "<br />" becomes "<br/>", and the loop ends when no " />"
    // is left. This works on the whole string, so a note added here must not hold " />" in its
    // text.
    for (size_t at; (at = expected.find(" />")) != std::string::npos;) expected.erase(at, 1);
    EXPECT_EQ(RemoveActiveHtml(note), expected) << note;
  }
  // Blanks between two top-level blocks show nothing and go; all others stay.
  EXPECT_EQ(RemoveActiveHtml("<p>a</p>\n<p>b <b>c</b> <i>d</i></p>\n<ul>\n<li>e</li>\n</ul>\n"),
            "<p>a</p><p>b <b>c</b> <i>d</i></p><ul>\n<li>e</li>\n</ul>");
  // The outer blanks stay because neither the bare text nor the b element is a block.
  EXPECT_EQ(RemoveActiveHtml(" a <b>b</b> "), " a <b>b</b> ");
  // A lone blank has no block on either side and must not turn into an empty result.
  EXPECT_EQ(RemoveActiveHtml(" "), " ");
}

TEST(ActiveContentTest, HtmlLosesWhatRunsAndKeepsItsText) {
  // The first row shows that tag names keep their letter case while unquoted values gain quotes
  // and void elements are self-closed. The svg row expects "<svg></svg>", where the strict
  // function's test above expects "<svg:svg/>": the HTML form self-closes only void elements.
  const struct {
    const char* html;
    const char* expected;
  } cases[] = {
      // HTML as a browser's clipboard or another program gives it: unclosed, unquoted, in capitals.
      {"<P onclick=alert(1)>a<br>b<IMG SRC=x.png onerror=alert(2)></P>",
       "<P>a<br/>b<IMG SRC=\"x.png\"/></P>"},
      {"<p>a<iframe srcdoc=\"<script>parent.document.title='x'</script>\"></iframe>b</p>"
       "<iframe src=\"https://example.org/\"></iframe><object data=\"x.swf\">o</object>"
       "<embed src=\"y.swf\"><meta http-equiv=\"refresh\" content=\"0;url=https://example.org/\">"
       "<base href=\"https://example.org/\"><p><a href=\"javascript:alert(3)\">c</a></p>",
       "<p>ab</p><p><a>c</a></p>"},
      // A whole page: what its head holds shows nothing, its body's text stays.
      {"<html><head><script>x()</script><base href=\"https://example.org/\"></head>"
       "<body onload=\"y()\"><p>d</p></body></html>",
       "<p>d</p>"},
      {"<html><head><title>t</title><style>p { color: red }</style></head><body>e<b>f</b>"
       "</body></html>",
       "e<b>f</b>"},
      // Broken markup is repaired, not lost.
      {"<p>e</span> <b>f</p><script>z()</script>", "<p>e <b>f</b></p>\n<b>\n</b>"},
      // A note of nothing but hostile markup keeps its words.
      {"<div onmouseover=\"x()\"><form action=\"https://example.org/\">g<input name=\"q\">"
       "</form><svg><script>y()</script></svg></div>",
       "<div>g<input name=\"q\"/><svg></svg></div>"},
      {"<script>only()</script>", ""},
  };
  for (const auto& item : cases) EXPECT_EQ(RemoveActiveHtml(item.html), item.expected) << item.html;
  // Empty input gives empty output and does not count as markup that failed to parse.
  EXPECT_EQ(RemoveActiveHtml(""), "");

  // Nesting deeper than any reader goes still shows its words, and nothing that runs.
  std::string deep;
  // With 100000 levels the opening and closing tags alone come to 1.1 million bytes, so code that
  // recurses once per level would risk running out of stack here.
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  deep += "deepest<script>x()</script><img src=x onerror=y()>";
  for (int i = 0; i < 100000; ++i) deep += "</div>";
  // One word stands before the nesting and one at its bottom, so that losing either the shallow or
  // the deep part is noticed. Only fragments are searched for, which leaves the exact form of the
  // output open.
  const std::string inert = RemoveActiveHtml("<p>surface</p>" + deep);
  EXPECT_NE(inert.find("surface"), std::string::npos);
  EXPECT_NE(inert.find("deepest"), std::string::npos);
  EXPECT_EQ(inert.find("<script"), std::string::npos);
  // The message is cut to 2000 bytes because the output of such a large input could flood the test
  // log.
  EXPECT_EQ(inert.find("onerror"), std::string::npos) << inert.substr(0, 2000);
}

TEST(ActiveContentTest, ActiveAddresses) {
  // Several rows stack their disguises. In "%26%23106;avascript:x" the percent escapes give
  // "&#106;avascript:x", and the reference then gives the j, so decoding only one layer would miss
  // it. In " \x01javascript:x" the C++ escape ends before the j, which is no hexadecimal digit,
  // and leaves a blank and a control character in front of the scheme.
  for (const char* address :
       {"javascript:x", "JavaScript:x", " \x01javascript:x", "java\tscript:x", "&#106;avascript:x",
        "%26%23106;avascript:x", "vbscript:x", "livescript:x", "DATA:text/html,<p>"})
    EXPECT_TRUE(IsActiveAddress(address)) << address;
  // These guard against matching too much: "javascript:" counts only as the scheme and not later
  // in a path, and a "data:" address of an image type is not active.
  for (const char* address : {"https://example.org/javascript:", "data:image/png;base64,AA",
                              "note.html", "", "mailto:a@example.org"})
    EXPECT_FALSE(IsActiveAddress(address)) << address;
}

}  // namespace
}  // namespace KestrinCore
