/*
 * Checks the two visitors and the srcset helper by comparing printed markup with the exact text
 * expected. The fixture parses a snippet into its one document, lets a new remover change that
 * tree in place, and prints it compactly, so a table row is simply markup in and markup out. The
 * tables cover attributes, classes, styles and default colours; separate tests cover deletion
 * order and the SVG element names.
 */
#include "import/convert/html_cleanup.h"

#include <gtest/gtest.h>

#include <string>

#include "base/xml_utils.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Parsed as markup documents are: no entity processing, white space kept.
class CleanupTest : public ::testing::Test {
 protected:
  // Parsing clears the document first, so nodes from an earlier call are gone. A parse error marks
  // the test as failed but does not stop it.
  XMLDocument& Parse(const char* html) {
    document_.Parse(html);
    EXPECT_FALSE(document_.Error()) << document_.ErrorStr();
    return document_;
  }
  // A new remover for each snippet keeps the svg flag, the page's colours and the list of elements
  // to delete from carrying over to the next.
  std::string Cleaned(const char* html) {
    ProhibitedElementsRemover remover(&allowed_);
    remover.RemoveFrom(Parse(html));
    tinyxml2::XMLPrinter printer(nullptr, true);
    document_.Print(&printer);
    return printer.CStr();
  }

  // With entity processing off, a reference such as &quot; is neither decoded by the parser nor
  // escaped again by the printer, which takes the setting from the document.
  XMLDocument document_{false, tinyxml2::PRESERVE_WHITESPACE};
  // The language- classes that survive in the rows below are not listed here: they pass by their
  // prefix.
  std::set<std::string> allowed_{"kx-todo"};
};

TEST_F(CleanupTest, FiltersAttributesClassesAndStyles) {
  struct Case {
    const char* html;
    const char* cleaned;
  };
  // Which properties stay depends on the element: a div loses margin and padding-left where a p
  // keeps both, and a td keeps width where a p loses it. An img takes the last srcset candidate
  // when its src is a data: address and keeps a real src. A class list that loses nothing keeps
  // even its double space.
  const Case cases[] = {
      {"<img src=\"data:x\" srcset=\"a.png 1x, b.png 2x\"/>", "<img src=\"b.png\"/>"},
      {"<img src=\"real.png\" srcset=\"a.png 1x\" loading=\"lazy\"/>", "<img src=\"real.png\"/>"},
      {"<div style=\"margin: 0; color: red; padding-left: 4px\">x</div>",
       "<div style=\"color: red\">x</div>"},
      {"<p style=\"margin: 0; color: red; padding-left: 4px\">x</p>",
       "<p style=\"margin: 0; color: red; padding-left: 4px\">x</p>"},
      {"<p style=\"background: #fff url(x.png)\">x</p>", "<p>x</p>"},
      {"<p style=\"background: red\">x</p>", "<p style=\"background-color:red\">x</p>"},
      {"<p style=\"width: 3px;color:blue;\">x</p>", "<p style=\"color:blue\">x</p>"},
      {"<td style=\"width: 3px; float: left\">x</td>",
       "<td style=\"width: 3px; float: left\">x</td>"},
      {"<img style=\"border: 1px; height: 2px\"/>", "<img style=\"height: 2px\"/>"},
      // Quoted font names, as the document holds them: as references.
      {"<div style=\"font-family: Monaco, Menlo, Consolas, &quot;Courier New&quot;, monospace; "
       "font-size: 12px\">x</div>",
       "<div style=\"font-family: Monaco, Menlo, Consolas, &quot;Courier New&quot;, monospace; "
       "font-size: 12px\">x</div>"},
      {"<h1 style=\"font-family: system-ui, -apple-system, &quot;Segoe UI&quot;, Roboto, "
       "sans-serif; font-size: 2rem; font-weight: 500; width: 3px\">x</h1>",
       "<h1 style=\"font-family: system-ui, -apple-system, &quot;Segoe UI&quot;, Roboto, "
       "sans-serif; font-size: 2rem; font-weight: 500\">x</h1>"},
      {"<p style=\"font-family: &#39;A;B&#39;, serif; float: left\">x</p>",
       "<p style=\"font-family: 'A;B', serif\">x</p>"},
      {"<p class=\"foo language-python\">x</p>", "<p class=\"language-python\">x</p>"},
      {"<p class=\"kx-todo  Language-X\">x</p>", "<p class=\"kx-todo  Language-X\">x</p>"},
      {"<p class=\"foo bar\">x</p>", "<p>x</p>"},
      {"<p class=\"z kx-todo y language-c\">x</p>", "<p class=\"kx-todo language-c\">x</p>"},
      {"<a onclick=\"x\" data-id=\"1\" DATA-X=\"2\" only=\"3\" ONLOAD=\"4\" href=\"h\" "
       "role=\"r\">a</a>",
       "<a href=\"h\">a</a>"},
      {"<div><select><option>1</option><optgroup><option>2</option></optgroup></select>after</div>",
       "<div>after</div>"},
      {"<p><script>alert(1)</script><SCRIPT>kept</SCRIPT></p>", "<p><SCRIPT>kept</SCRIPT></p>"},
      {"<svg style=\"fill: red\"><g style=\"stroke: blue\" class=\"foo\"/></svg>",
       "<svg style=\"fill: red\"><g style=\"stroke: blue\"/></svg>"},
      // The inner svg's end ends the exemption for the rest of the outer one.
      {"<svg><svg/><g style=\"stroke: blue\"/></svg><p style=\"fill: x\">y</p>",
       "<svg><svg/><g/></svg><p>y</p>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cleaned(c.html), c.cleaned) << c.html;
  }
}

// A page copied from a browser in light mode: its default text and paper go so that it reads in
// the dark theme too, a highlight keeps the text colour set on it or inside it, and the body's
// own colours count as defaults wherever they stand.
TEST_F(CleanupTest, LeavesOutThePagesDefaultColours) {
  // In the third row the body's own colours make #5a3c14 and #f4e4c1 the defaults, so both go from
  // the first paragraph, while #1a3c8c in the second stays. The bgcolor attribute itself remains
  // on the body.
  const struct {
    const char* html;
    const char* cleaned;
  } cases[] = {
      {"<h1 style=\"color: rgb(33, 37, 41); margin: 0\">T</h1>"
       "<p style=\"background-color: rgb(255, 255, 255); color: rgb(33, 37, 41)\">p</p>",
       "<h1 style=\"margin: 0\">T</h1><p>p</p>"},
      {"<p style=\"background: #ffff00\"><span style=\"color: #222\">m</span></p>"
       "<span style=\"color: #222\">n</span>",
       "<p style=\"background-color:#ffff00\"><span style=\"color: "
       "#222\">m</span></p><span>n</span>"},
      {"<html><body style=\"color: #5a3c14\" bgcolor=\"#f4e4c1\"><p style=\"color: #5a3c14; "
       "background-color: #f4e4c1\">a</p><p style=\"color: #1a3c8c\">b</p></body></html>",
       "<html><body bgcolor=\"#f4e4c1\"><p>a</p><p style=\"color: #1a3c8c\">b</p></body></html>"},
      {"<p style=\"font-family: 'Liberation Sans'\">f</p>",
       "<p style=\"font-family: 'Liberation Sans', sans-serif\">f</p>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cleaned(c.html), c.cleaned) << c.html;
}

// Deleting a tinyxml2 node frees its whole subtree, so if the object went first, a pointer still
// listed for an element inside it would refer to freed memory.
TEST_F(CleanupTest, RemovesNestedProhibitedElementsInnerFirst) {
  // An element listed inside another one is deleted before it, so nothing is deleted twice.
  EXPECT_EQ(Cleaned("<body><object><embed/><video><source/></video></object><p>k</p></body>"),
            "<body><p>k</p></body>");
  EXPECT_EQ(Cleaned("<html><head><title>t</title><meta/></head><body>b</body></html>"),
            "<html><body>b</body></html>");
}

// Names are matched without regard to case, as CLIPPATH shows, and rect, which has no capitals to
// restore, passes unchanged. The fixer renames in the tree itself, so printing has to come after
// it.
TEST_F(CleanupTest, RestoresSvgElementNamesButNotAttributeNames) {
  XMLDocument& document =
      Parse("<svg viewbox=\"0 0 1 1\"><lineargradient/><CLIPPATH/><clipPath/><rect/></svg>");
  SvgCapitalizationFixer fixer;
  document.Accept(&fixer);
  tinyxml2::XMLPrinter printer(nullptr, true);
  document.Print(&printer);
  EXPECT_STREQ(printer.CStr(),
               "<svg viewbox=\"0 0 1 1\"><linearGradient/><clipPath/><clipPath/><rect/></svg>");
}

// Last means last in position. Blanks around an address are dropped, and a comma separates
// candidates with or without a space after it.
TEST(SrcsetTest, TakesTheLastCandidatesUrl) {
  EXPECT_EQ(GetLastSrcsetCandidate("a.png 1x, b.png 2x"), "b.png");
  EXPECT_EQ(GetLastSrcsetCandidate("  only.png  "), "only.png");
  EXPECT_EQ(GetLastSrcsetCandidate("a.png 100w,b.png 200w"), "b.png");
}

}  // namespace
}  // namespace Kestrin
