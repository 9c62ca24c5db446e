/*
 * Exercises the XML helpers by building or parsing small documents, printing them as HTML and
 * comparing the text, and by looking elements up by id and class. The printer is reached in two
 * ways: through PrintHtml5 on a document made with the Append helpers, and through Printed, which
 * parses markup and prints it with a chosen compact setting. Each test makes its own documents, so
 * no state passes between them.
 */
#include "base/xml_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestrin {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// An HTML parser ignores the slash of a self-closed div or title and leaves the element open, so
// only void elements such as br and img may be printed that way.
TEST(Html5PrinterTest, EmptyElementsGetEndTagsUnlessVoidAndPreKeepsItsText) {
  XMLDocument document;
  AppendHtml5Doctype(document, 0);
  XMLElement* html = AppendHtmlElement(document);
  XMLElement* head = AppendHeadElement(document, html);
  AppendTitleElement(document, head, QString());
  AppendScriptElement(document, head, QStringLiteral("js/prism.js"));
  XMLElement* body = AppendBodyElement(document, html);
  AppendDivElement(document, body);
  AppendElement(document, body, QStringLiteral("BR"));
  AppendImage(document, body, QStringLiteral("a b.png"));
  XMLElement* pre = AppendElement(document, body, QStringLiteral("pre"));
  // Browsers show the white space inside pre, so the two leading spaces and the line break must
  // come out unchanged, with no indentation added.
  AppendTextNode(document, pre, QStringLiteral("  line 1\n    line 2"));

  const QString page = PrintHtml5(document);
  EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>"))) << page.toStdString();
  // Both layouts of an empty title pass, closed at once or with a line break after the start tag;
  // the self-closed form is ruled out below.
  EXPECT_TRUE(page.contains(QStringLiteral("<title></title>")) ||
              page.contains(QStringLiteral("<title>\n")))
      << page.toStdString();
  EXPECT_FALSE(page.contains(QStringLiteral("<title/>")));
  EXPECT_FALSE(page.contains(QStringLiteral("<div/>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<div>")));
  EXPECT_TRUE(page.contains(QStringLiteral("</div>")));
  EXPECT_TRUE(
      page.contains(QStringLiteral("<script type=\"text/javascript\" src=\"js/prism.js\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("<BR/>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"a b.png\"/>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<pre>  line 1\n    line 2</pre>")))
      << page.toStdString();

  Html5Printer printer;
  EXPECT_TRUE(printer.IsVoidElement("wbr"));
  EXPECT_TRUE(printer.IsVoidElement("Meta"));
  EXPECT_FALSE(printer.IsVoidElement("span"));
}

std::string Printed(const char* markup, bool compact) {
  // With entity processing off, the parser keeps an entity such as &amp; as written, so the
  // expected texts show it unchanged.
  XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_EQ(document.Parse(markup), tinyxml2::XML_SUCCESS);
  Html5Printer printer(nullptr, compact);
  document.Print(&printer);
  return printer.CStr();
}

TEST(Html5PrinterTest, WritesVoidNamesInAnyCaseSelfClosedOnlyExactPreCompactAndQuotesEscaped) {
  struct Case {
    const char* markup;
    bool compact;
    const char* printed;
  };
  // The name pre is matched exactly: its content stays on one line, while the upper-case PRE is
  // indented like a div. Void names match in any case, so IMG stays self-closed and Td gets an end
  // tag.
  const Case cases[] = {
      {"<p><br/><span/></p>", true, "<p><br/><span></span></p>"},
      {"<p><IMG/><Td/></p>", true, "<p><IMG/><Td></Td></p>"},
      {"<div><pre><b>bold</b> text</pre></div>", false,
       "<div>\n    <pre><b>bold</b> text</pre>\n</div>\n"},
      {"<div><PRE><b>bold</b></PRE></div>", false,
       "<div>\n    <PRE>\n        <b>bold</b>\n    </PRE>\n</div>\n"},
      // A quote that a single-quoted value held must not end the double-quoted one.
      {"<p title='say \"hi\" &amp; go'>x</p>", true,
       "<p title=\"say &quot;hi&quot; &amp; go\">x</p>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printed(c.markup, c.compact), c.printed) << c.markup;
}

TEST(XmlUtilsTest, FindsIdsAndClasses) {
  XMLDocument document;
  ASSERT_EQ(document.Parse("<html><head><TITLE>caps</TITLE><title>Tom &amp; Jerry &#8211; 1</title>"
                           "</head><body><div id=\"x\" class=\"note  Item  kx-todo\">"
                           "<p id=\"x\">inner</p></div></body></html>"),
            tinyxml2::XML_SUCCESS);

  const XMLElement* found = FindElementById(document, QStringLiteral("x"));
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->Name(), "p");  // the descendant first
  EXPECT_EQ(FindElementById(document, QStringLiteral("none")), nullptr);

  // The class value holds double spaces, so this also checks that names are split at runs of
  // spaces and compared with their case.
  const XMLElement* div = found->Parent()->ToElement();
  EXPECT_TRUE(HasCssClass(*div, QStringLiteral("Item")));
  EXPECT_TRUE(HasCssClass(*div, QStringLiteral("kx-todo")));
  EXPECT_FALSE(HasCssClass(*div, QStringLiteral("Note")));
  // The paragraph has the id x but no class attribute; an id must not count as a class.
  EXPECT_FALSE(HasCssClass(*found, QStringLiteral("x")));
}

TEST(XmlUtilsTest, BuildersSetTheirAttributesInOrder) {
  XMLDocument document;
  XMLElement* html = AppendHtmlElement(document);
  XMLElement* link = AppendStylesheetLink(document, html, QStringLiteral("css/a.css"));
  XMLElement* anchor = AppendLinkElement(document, html, QStringLiteral("kestrinapp://x"));
  AppendComment(document, html, QStringLiteral("no user includes"));
  EXPECT_STREQ(link->FirstAttribute()->Name(), "rel");
  EXPECT_STREQ(link->Attribute("href"), "css/a.css");
  EXPECT_STREQ(anchor->Attribute("href"), "kestrinapp://x");
  EXPECT_TRUE(PrintHtml5(document).contains(QStringLiteral("<!--no user includes-->")));
}

}  // namespace
}  // namespace Kestrin
