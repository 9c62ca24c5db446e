/*
 * Checks the element predicates and attribute accessors against small literal markups. A helper
 * parses each markup with the reader the passes use and hands out its root element, which the
 * predicates are then asked about. The tables pair each markup with its expected answers, near
 * misses included. The setter test also prints the changed document and parses that print again,
 * so a value must survive the whole round trip.
 */
#include "markup/nodus_elements.h"

#include <string>

#include <gtest/gtest.h>

#include "markup/html5_printer.h"
#include "markup/nodus_reader.h"

namespace KestrinCore {
namespace {

// The first element of the markup, parsed the way the passes parse.
class Parsed {
 public:
  // A constructor cannot use ASSERT_EQ, which returns from the function, so a failed read is
  // recorded here and the test runs on.
  explicit Parsed(const std::string& markup) {
    EXPECT_EQ(ReadNodus(document_, markup), NodusReading::AsWritten) << markup;
  }
  // The markup must hold an element, since the root is dereferenced unchecked. The element belongs
  // to document_, so the reference lasts only as long as this object.
  tinyxml2::XMLElement& Root() { return *document_.RootElement(); }
  // CStr() points into the printer's buffer, so the text is copied out before the printer goes.
  std::string Print() {
    Html5Printer printer;
    document_.Print(&printer);
    return printer.CStr();
  }

 private:
  tinyxml2::XMLDocument document_{kNodusProcessEntities, kNodusWhitespace};
};

TEST(NodusElementsTest, ClassesTodosAndCodeSnippets) {
  struct Case {
    const char* markup;
    bool todo, checked, snippet, languagePrefix;
  };
  const Case cases[] = {
      {R"(<img class="kx-todo"/>)", true, false, false, false},
      {R"(<img class=" kx-todo  kx-todo-checked "/>)", true, true, false, false},
      {R"(<img class="kx-todos kx-todo-done"/>)", false, false, false, false},
      {R"(<img src="x"/>)", false, false, false, false},
      {R"(<pre class="language-cpp"></pre>)", false, false, false, true},
      {R"(<pre class="language-cpp">int x;</pre>)", false, false, false, true},
      {R"(<pre><code class="language-js">x</code></pre>)", false, false, true, false},
      {R"(<pre class="big language-c"><b/></pre>)", false, false, true, true},
      {R"(<pre class="nolanguage-c"><code class="mylanguage-js"/></pre>)", false, false, false,
       false},
      {R"(<pre><b/><code class="language-js"/></pre>)", false, false, false, false},
      {R"(<div class="language-c"><code/></div>)", false, false, false, true},
  };
  for (const Case& c : cases) {
    Parsed parsed(c.markup);
    EXPECT_EQ(IsTodoElement(parsed.Root()), c.todo) << c.markup;
    EXPECT_EQ(IsCheckedTodoElement(parsed.Root()), c.checked) << c.markup;
    EXPECT_EQ(IsCodeSnippetElement(parsed.Root()), c.snippet) << c.markup;
    // This looks at the root's own class only, so a "pre" whose "code" child carries "language-js"
    // is a snippet and yet answers false here.
    EXPECT_EQ(HasClassWithPrefix(parsed.Root(), kCodeLanguageClassPrefix), c.languagePrefix)
        << c.markup;
  }
  Parsed withClass(R"(<p class="x"/>)");
  EXPECT_TRUE(HasClassWithPrefix(withClass.Root(), ""));
  Parsed withoutClass("<p/>");
  EXPECT_FALSE(HasClassWithPrefix(withoutClass.Root(), ""));
  // Without a "class" there is no token to compare, so not even the empty name matches.
  EXPECT_FALSE(HasClass(withoutClass.Root(), ""));
}

TEST(NodusElementsTest, NamesCompareCaseSensitively) {
  struct Case {
    const char* markup;
    bool anchor, heading, inlineElement, metadata, tableCell, tableSection;
  };
  // The rows sit on the edges of the sets: "h6" is a heading and "h7" is not, "b" is not among the
  // inline names, and "tr" is neither a cell nor a section.
  const Case cases[] = {
      {"<a/>", true, false, true, false, false, false},
      {"<A/>", false, false, false, false, false, false},
      {"<h6/>", false, true, false, false, false, false},
      {"<h7/>", false, false, false, false, false, false},
      {"<var/>", false, false, true, false, false, false},
      {"<b/>", false, false, false, false, false, false},
      {"<title/>", false, false, false, true, false, false},
      {"<th/>", false, false, false, false, true, false},
      {"<tfoot/>", false, false, false, false, false, true},
      {"<tr/>", false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    Parsed parsed(c.markup);
    const tinyxml2::XMLElement& e = parsed.Root();
    EXPECT_EQ(IsAnchorElement(e), c.anchor) << c.markup;
    EXPECT_EQ(IsHeadingElement(e), c.heading) << c.markup;
    EXPECT_EQ(IsInlineElement(e), c.inlineElement) << c.markup;
    EXPECT_EQ(IsMetadataElement(e), c.metadata) << c.markup;
    EXPECT_EQ(IsTableCellElement(e), c.tableCell) << c.markup;
    EXPECT_EQ(IsTableSectionElement(e), c.tableSection) << c.markup;
  }
}

TEST(NodusElementsTest, WrittenValuesCannotBreakTheMarkup) {
  struct Case {
    const char* value;
    const char* printed;
  };
  // Written raw, the first value would end "href" at its quote and start a second attribute. In
  // the third, "&amp;", "&#38;" and "&#x26;" stay while the lone last "&" is escaped. In the
  // fourth, a space, a missing digit and a "g" that is no hex digit each keep the "&" from
  // starting a reference.
  const Case cases[] = {
      {R"(x" onclick="evil)", R"(<a href="x&quot; onclick=&quot;evil">t</a>)"},
      {"a<b>&c", R"(<a href="a&lt;b>&amp;c">t</a>)"},
      {"q?a=1&amp;b=2&#38;c=&#x26;&", R"(<a href="q?a=1&amp;b=2&#38;c=&#x26;&amp;">t</a>)"},
      {"&bad name;&#;&#xg;", R"(<a href="&amp;bad name;&amp;#;&amp;#xg;">t</a>)"},
  };
  for (const Case& c : cases) {
    Parsed parsed(R"(<a href="old">t</a>)");
    SetElementHref(parsed.Root(), c.value);
    EXPECT_EQ(parsed.Print(), c.printed) << c.value;
    // What is written reads back as markup of one attribute.
    Parsed again(parsed.Print());
    // A null Next() means "href" is still the only attribute after the second parse.
    EXPECT_EQ(again.Root().FirstAttribute()->Next(), nullptr) << c.value;
  }
  Parsed picture("<img/>");
  EXPECT_EQ(GetElementSrc(picture.Root()), "");
  SetElementSrc(picture.Root(), "a.png");
  // A new attribute goes after the existing ones, which is why "src" is printed ahead of "style".
  SetElementStyle(picture.Root(), "color: red");
  EXPECT_EQ(GetElementSrc(picture.Root()), "a.png");
  EXPECT_EQ(picture.Print(), R"(<img src="a.png" style="color: red"/>)");
}

}  // namespace
}  // namespace KestrinCore
