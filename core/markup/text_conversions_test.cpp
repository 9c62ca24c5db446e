// The exported conversions, through the library's C functions.
#include "api/text_conversions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "base/test_support_commands.h"
#include "base/test_support_database.h"

#include "api/object_deleter.h"
#include "base/string_impl.h"
#include "markup/link_patterns.h"
#include "markup/text_to_nodus_converter.h"

namespace KestrinCore {
namespace {

using Converter = String* (*)(const String&);

// The result as text, "<null>" for no String.
std::string Call(Converter convert, const std::string& input) {
  // The temporary argument lives until this statement ends, long enough for the conversion. The
  // String it gives back is owned here and released on return.
  DestroyingPtr<String> result(convert(StringImpl(input)));
  return result ? AsStdString(*result) : "<null>";
}

// Counts on a String coming back, so a conversion that may answer null goes through Call instead.
// The line ending defaults to a bare line feed, which keeps the expected texts short.
std::string Extract(const std::string& html, LineEnding ending = LineEnding::Lf) {
  DestroyingPtr<String> result(::ExtractTextFromHtml(StringImpl(html), ending));
  return AsStdString(*result);
}

std::string Clean(const std::string& html, HtmlOutputPart part) {
  // The leading colons pick the exported C function; without them the name would be looked up in
  // the enclosing namespace first.
  DestroyingPtr<String> result(::CleanHtml(StringImpl(html), part));
  return AsStdString(*result);
}

TEST(TextToNodusTest, EscapesBreaksAndBlanks) {
  struct Case {
    const char* text;
    const char* markup;
  };
  // A run of blanks keeps its width: a tab counts as four blanks, and all but the last of the run
  // become "&nbsp;". So a blank with a tab makes five, written as four references and one ordinary
  // blank. A carriage return with its line feed is one break, while a lone one, a vertical tab and
  // a form feed are a break each. The bell and escape characters are dropped.
  const Case cases[] = {
      {"", ""},
      {"a\nb", "<p>a<br/>b</p>"},
      {"a\r\nb", "<p>a<br/>b</p>"},
      {"a\rb\r", "<p>a<br/>b<br/></p>"},
      {"a\vb\fc", "<p>a<br/>b<br/>c</p>"},
      {"a  b", "<p>a&nbsp; b</p>"},
      {"a\tb", "<p>a&nbsp;&nbsp;&nbsp; b</p>"},
      {" \t", "<p>&nbsp;&nbsp;&nbsp;&nbsp; </p>"},
      {"a b", "<p>a b</p>"},
      {"<b>\"Tom\" & 'Jerry'</b>",
       "<p>&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;</p>"},
      {"bell\x07!\x1b", "<p>bell!</p>"},
      {"gr\xC3\xBC\xC3\x9F", "<p>gr\xC3\xBC\xC3\x9F</p>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(::ConvertTextToNodus, c.text), c.markup) << c.text;
  // Called directly, the converter adds no p around its result; that is the work of the exported
  // function. With link detection off the address stays plain text.
  EXPECT_EQ(TextToNodusConverter(LinkDetection::NoLinkDetection).Convert("see www.a.com"),
            "see www.a.com");
}

TEST(TextToNodusTest, TurnsAddressesIntoLinks) {
  struct Case {
    const char* text;
    const char* markup;
  };
  // A bare host name gets a scheme in the href alone, http for www and ftp for ftp, and the
  // visible text keeps its spelling and case. A full stop after an address, a quote and an
  // apostrophe end the link, but a comma does not, so two addresses joined by one make a single
  // link. A mail address needs a dot in its host, and www needs a dot after it.
  const Case cases[] = {
      {"go to www.example.com now",
       "<p>go to <a href=\"http://www.example.com\">www.example.com</a> now</p>"},
      {"FTP.Example.ORG/pub",
       "<p><a href=\"ftp://FTP.Example.ORG/pub\">FTP.Example.ORG/pub</a></p>"},
      {"https://example.com/q?a=1&b=2",
       "<p><a href=\"https://example.com/q?a=1&amp;b=2\">https://example.com/q?a=1&amp;b=2</a>"
       "</p>"},
      {"ftp://ftp.example.org/file",
       "<p><a href=\"ftp://ftp.example.org/file\">ftp://ftp.example.org/file</a></p>"},
      {"say \"http://example.com/a\"b",
       "<p>say &quot;<a href=\"http://example.com/a\">http://example.com/a</a>&quot;b</p>"},
      {"mail mailto:ann@example.com.",
       "<p>mail <a href=\"mailto:ann@example.com\">mailto:ann@example.com</a>.</p>"},
      {"news:comp.lang.c and wais://x.org",
       "<p><a href=\"news:comp.lang.c\">news:comp.lang.c</a> and "
       "<a href=\"wais://x.org\">wais://x.org</a></p>"},
      {"it's O'Brien's site: www.x.org's",
       "<p>it&#39;s O&#39;Brien&#39;s site: <a href=\"http://www.x.org\">www.x.org</a>&#39;s</p>"},
      {"mailto:ann@localhost and wwwexample.com and mail.example.com",
       "<p>mailto:ann@localhost and wwwexample.com and mail.example.com</p>"},
      {"two: http://a.org/x,http://b.org",
       "<p>two: <a href=\"http://a.org/x,http://b.org\">http://a.org/x,http://b.org</a></p>"},
      {"line\nwww.a.com\nend",
       "<p>line<br/><a href=\"http://www.a.com\">www.a.com</a><br/>end</p>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(::ConvertTextToNodus, c.text), c.markup) << c.text;
}

TEST(TextToNodusTest, PatternsEndAtTheStopCharacters) {
  struct Case {
    const char* text;
    const char* url;
    const char* host;
  };
  // An empty expectation means that the pattern finds nothing. A mail host ending in a single
  // letter is too short, a host label may not start with a hyphen, and www inside a word, as after
  // the x, starts no host name.
  const Case cases[] = {
      {"see http://example.com/a?b=1 now", "http://example.com/a?b=1", ""},
      {"<https://example.com/x>", "https://example.com/x", ""},
      {"quote \"ftp://files.example.org/f\"", "ftp://files.example.org/f", ""},
      {"mailto:ann@example.c too short", "", ""},
      {"go to www.example.com/path?q#f today", "", "www.example.com/path?q#f"},
      {"www.-bad.com", "", ""},
      {"x"
       "www.example.com",
       "", ""},
  };
  for (const Case& c : cases) {
    // Both searches fill the same match. That works because the first result is copied into a
    // string and compared before the second search begins.
    RegexMatch match;
    EXPECT_EQ(UrlPattern().Search(c.text, 0, match) ? std::string(match.Text(c.text, 0)) : "",
              c.url)
        << c.text;
    EXPECT_EQ(HostNamePattern().Search(c.text, 0, match) ? std::string(match.Text(c.text, 0)) : "",
              c.host)
        << c.text;
  }
  // Long runs cost one scan and no stack.
  const std::string prose(200'000, 'a');
  EXPECT_TRUE(TextToNodusConverter::FindLinks(prose).empty());
  // The whole text of 13 + 200,000 characters has to come out as one link, so a limit on length or
  // a match broken into pieces would show in the count.
  const std::string longUrl = "http://x.org/" + std::string(200'000, 'b');
  ASSERT_EQ(TextToNodusConverter::FindLinks(longUrl).size(), 1u);
}

TEST(ExtractTextTest, LinesCellsHeadingsAndTodos) {
  struct Case {
    const char* html;
    const char* text;
  };
  // A heading is followed by an empty line, and a table cell by a tab, the last one included.
  // Lists indent by four blanks a level, and an empty line follows the outermost list. A nested
  // numbered list starts at its own start value, 7 here, and the outer one then goes on with 3; a
  // start that is no number counts from 1. The blank after a check box is put in once, whether or
  // not the markup has one, and is dropped when nothing follows.
  const Case cases[] = {
      {"<body><p>one</p><p>two</p></body>", "one\ntwo\n"},
      {"<body><h2>Title</h2><p>x</p></body>", "Title\n\nx\n"},
      {"<table><tbody><tr><td>a</td><th>b</th></tr></tbody></table>", "a\tb\t\n"},
      {"<html><head><title>T</title><style>p{}</style></head><body><p>b</p></body></html>", "b\n"},
      {"<p><img class=\"kx-todo\"/>open <img class=\"kx-todo kx-todo-checked\"/>done</p>",
       "[ ] open [x] done\n"},
      {"<p><img class=\"kx-todo\"/> spaced</p><p><img class=\"kx-todo\"/><b>bold</b></p>"
       "<p><img class=\"kx-todo\"/></p><p>next</p>",
       "[ ] spaced\n[ ] bold\n[ ]\nnext\n"},
      {"<body><p>a</p><script>if (x < 1) alert('words');</script><style>p { color: red }</style>"
       "<p>b<script>y()</script>c</p></body>",
       "a\nbc\n"},
      {"<ul><li>a</li><li>b<br/>c</li></ul>", "    \u2022 a\n    \u2022 b\nc\n\n"},
      {"<ol><li>a</li><li>b<ol start=\"7\"><li>c</li></ol></li><li>d</li></ol><ol "
       "start=\"x\"><li>e</li></ol>",
       "    1. a\n    2. b\n        7. c\n    3. d\n\n    1. e\n\n"},
      {"<p>a <b>bold</b>, <i>it</i> <u>under</u> <span>span</span>.</p>",
       "a bold, it under span.\n"},
      {"<ul><li>a<ul><li>b<ul><li>c</li></ul></li><li>d</li></ul></li><li>e</li></ul><p>f</p>",
       "    \u2022 a\n        \u2022 b\n            \u2022 c\n        \u2022 d\n    \u2022 "
       "e\n\nf\n"},
      {"<p><em>one</em> <span>two</span>\t<strong>three</strong></p>", "one two\tthree\n"},
      {"<body>\n<p>a</p>\n<p>b</p>\n</body>", "a\nb\n"},
      {"<pre>\nline 1\n  line 2\n</pre>", "line 1\n  line 2\n"},
      {"<p>&lt;tag&gt; &amp; &nbsp;&#65;</p>", "<tag> &  A\n"},
      {"<div>a<img src=\"x.png\"/>b</div>", "a\nb\n"},
      // HTML as the editor wrote it, broken markup and bare text keep their words.
      {"<p>a<br>b</p>", "a\nb\n"},
      {"<p>one<p>two", "one\ntwo\n"},
      {"", ""},
      {"just text", "just text\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Extract(c.html), c.text) << c.html;
  // The same document with the other line endings. Default gives the same as CrLf, and the empty
  // line after a heading uses the chosen ending too, hence two carriage returns for Cr.
  EXPECT_EQ(Extract("<body><p>a</p></body>", LineEnding::CrLf), "a\r\n");
  EXPECT_EQ(Extract("<body><p>a</p></body>", LineEnding::Default), "a\r\n");
  EXPECT_EQ(Extract("<body><h1>a</h1></body>", LineEnding::Cr), "a\r\r");
}

TEST(CleanHtmlTest, RepairsBrokenHtmlIntoXml) {
  EXPECT_EQ(Clean("<p>a&nbsp;b<br>c<b>open", HtmlOutputPart::Body),
            "<p>a&#160;b<br />\nc<b>open</b></p>\n\n");
  const std::string document =
      Clean("<title>t</title><p>x <% server %> &copy;", HtmlOutputPart::Document);
  // Fragments are looked for in place of the whole document, so the head that the cleaner adds
  // does not have to be spelled out.
  EXPECT_NE(document.find("<html xmlns=\"http://www.w3.org/1999/xhtml\">"), std::string::npos);
  EXPECT_NE(document.find("&lt;% server %&gt; \xC2\xA9"), std::string::npos) << document;
  // The cleaned fragment is fed to the extraction, which shows that both li elements without end
  // tags became separate items.
  EXPECT_EQ(Extract(Clean("<ul><li>one<li>two</ul>", HtmlOutputPart::Body)),
            "    \u2022 one\n    \u2022 two\n\n");
}

// The deepest nesting of elements in well-formed markup.
int Nesting(const std::string& xml) {
  // An end tag lowers the depth and a start tag raises it. Comments, declarations, instructions
  // and elements closed with a slash leave it alone. For an element a that holds a closed b and
  // then a c with an end tag, the depth goes 1, 1, 2, 1, 0 and the answer is 2.
  int depth = 0;
  int deepest = 0;
  for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    const size_t end = xml.find('>', at);
    if (end == std::string::npos) break;
    // The character after the less-than sign exists, because the search above has found a
    // greater-than sign behind it.
    if (xml[at + 1] == '/') {
      --depth;
    } else if (xml[at + 1] != '!' && xml[at + 1] != '?' && xml[end - 1] != '/') {
      deepest = std::max(deepest, ++depth);
    }
  }
  return deepest;
}

// Hostile nesting a hundred thousand deep, from plain elements and from end tags that tidy
// does not honour (where it opens the element again or keeps its parent open): the cleaner
// neither runs out of stack nor loses the text, and its output stays readable for tinyxml2.
TEST(CleanHtmlTest, DeepNestingIsFlattenedAndKeepsItsText) {
  // Repeating a pattern leaves elements open each time if the tags are taken literally. The one
  // with table, tr and td would reach a depth of 300,000 with the count below.
  const char* const patterns[] = {
      "<div>",
      "<b>",
      "<span>x",
      "<p><font>x</p>",
      "<b><div></b>",
      "<table><tr><td>",
      "<ul><li>",
      "<div><table><tr><td></div>",
      "<button><div></button>",
      "<li><font>x</li>",
      "<a href=\"x\"><div></a>",
      "<blockquote><p>x",
  };
  constexpr int kDepth = 100000;
  for (const char* pattern : patterns) {
    std::string html = "<html><body>top ";
    for (int i = 0; i < kDepth; ++i) {
      html += pattern;
      // Words at the start, halfway down and at the end show whether flattening lost the text at
      // some depth, as a cleaner that stops at its limit would.
      if (i == kDepth / 2) html += " middle ";
    }
    html += " bottom</body></html>";
    for (HtmlOutputPart part : {HtmlOutputPart::Document, HtmlOutputPart::Body}) {
      const std::string cleaned = Clean(html, part);
      tinyxml2::XMLDocument document;
      // tinyxml2 refuses elements nested beyond a limit of its own, so success needs the flattened
      // form. The r element gives a fragment with several top-level nodes a single root.
      EXPECT_EQ(document.Parse(("<r>" + cleaned + "</r>").c_str()), tinyxml2::XML_SUCCESS)
          << pattern;
      // The bound on the depth of the output, whatever the pattern. The r element is not part of
      // it.
      EXPECT_LE(Nesting(cleaned), 64) << pattern;
      const std::string text =
          Extract(part == HtmlOutputPart::Body ? "<body>" + cleaned + "</body>" : cleaned);
      for (const char* word : {"top", "middle", "bottom"}) {
        EXPECT_NE(text.find(word), std::string::npos) << pattern << " lost " << word;
      }
    }
  }
}

// Documents that are long but flat in tidy's reading, however many tags stand open in the
// text (ends left to the next start tag, self-closed drawing elements, tags in scripts), keep
// every element.
TEST(CleanHtmlTest, LongFlatDocumentsKeepTheirStructure) {
  struct Case {
    const char* pattern;
    const char* element;
  };
  // Each pattern names the start tag to count. It has to match exactly, so an element that came
  // out with attributes would be missed, and one that was flattened away would lower the count.
  const Case cases[] = {
      {"<p>x", "<p>"},
      {"<p><b>x", "<p>"},
      {"<p><span>x<p><i>y</i>", "<p>"},
      {"<ul><li><p>x</ul>", "<li>"},
      {"<li>x", "<li>"},
      {"<dl><dt>x<dd>y</dl>", "<dd>"},
      {"<table><tr><td>x<td>y</table>", "<td>"},
      {"<table><tr><td><b>x<tr><td>y</table>", "<tr>"},
      {"<div><b>x</div>", "<div>"},
      {"<svg><path d=\"M0 0\"/></svg><p>x</p>", "<p>"},
      {"<script>if (a<b) document.write('<div>')</script><h2>x</h2>", "<h2>"},
      {"<select><option>x<option>y</select>", "<option>"},
  };
  // Far more repeats than the depth to which nested input is flattened, so a cleaner that counted
  // unclosed start tags as nesting would drop elements here.
  constexpr int kCount = 3000;
  for (const Case& c : cases) {
    std::string html = "<body>";
    for (int i = 0; i < kCount; ++i) html += c.pattern;
    const std::string cleaned = Clean(html + "</body>", HtmlOutputPart::Body);
    // Counts the places where the start tag occurs, going on one character after each find.
    size_t count = 0;
    for (size_t at = cleaned.find(c.element); at != std::string::npos;
         at = cleaned.find(c.element, at + 1)) {
      ++count;
    }
    // At least one for each repeat, not exactly one: the pattern with two p elements may give
    // 6000, and so may the one with two td cells.
    EXPECT_GE(count, size_t{kCount}) << c.pattern;
  }
}

// The result as text, "<null>" for no String.
std::string ReadMarkup(const std::string& markup, MarkupRepair repair) {
  // Null is a proper answer here, given for broken markup when repair is refused, so it is turned
  // into a text that can be compared.
  DestroyingPtr<String> result(::ReadNoteMarkup(StringImpl(markup), repair));
  return result ? AsStdString(*result) : "<null>";
}

// What the program parses of a note: the library's reading, written back as XML; a repaired
// text only for a caller that allows it. Read again, every answer stays as it is.
TEST(ReadNoteMarkupTest, HtmlShortFormsClosedAndBrokenMarkupRepairedOnlyWhenAllowed) {
  struct Case {
    const char* markup;
    const char* allowed;
    const char* refused;
  };
  // Closing short forms is no repair, so the first cases give the same answer under both settings.
  // Crossed tags and bare text need one and give null when it is refused. An empty text, or one
  // with nothing but a comment, is not broken: the answer is an empty String and not null.
  const Case cases[] = {
      {"<p>a<br>b <img src=\"0e000000-0000-4000-8000-000000000001.png\" width=8></p><hr>",
       "<p>a<br/>b <img src=\"0e000000-0000-4000-8000-000000000001.png\" width=\"8\"/></p><hr/>",
       "<p>a<br/>b <img src=\"0e000000-0000-4000-8000-000000000001.png\" width=\"8\"/></p><hr/>"},
      {"<p><input type=checkbox checked> <b>x</b> <i>y</i></p>",
       "<p><input type=\"checkbox\" checked=\"\"/> <b>x</b> <i>y</i></p>",
       "<p><input type=\"checkbox\" checked=\"\"/> <b>x</b> <i>y</i></p>"},
      {"<p>a&nbsp;&amp;</p><!--pagebreak--><p>b</p>", "<p>a&nbsp;&amp;</p><!--pagebreak--><p>b</p>",
       "<p>a&nbsp;&amp;</p><!--pagebreak--><p>b</p>"},
      {"<b><i>crossed</b></i>", "<b><i>crossed</i></b>", "<null>"},
      {"just text", "<p>just text\n</p>", "<null>"},
      {"", "", ""},
      {" <!-- nothing --> ", "", ""},
  };
  for (const Case& c : cases) {
    const std::string allowed = ReadMarkup(c.markup, MarkupRepair::Allowed);
    EXPECT_EQ(allowed, c.allowed) << c.markup;
    EXPECT_EQ(ReadMarkup(c.markup, MarkupRepair::Refused), c.refused) << c.markup;
    // Feeding the answer back with repair refused shows two things at once: it needs no repair any
    // more, and printing it again changes nothing.
    EXPECT_EQ(ReadMarkup(allowed, MarkupRepair::Refused), allowed) << c.markup;
  }
}

// One HTML page of each documentation folder the system holds.
std::vector<std::filesystem::path> DocumentationPages() {
  // Keyed by folder, so a folder with thousands of pages costs the test a single one.
  std::map<std::filesystem::path, std::filesystem::path> byFolder;
  std::error_code error;
  const std::filesystem::path root = "/usr/share/doc";
  // The error code takes the place of exceptions: when the root is missing or a folder cannot be
  // opened, the walk ends and the pages found so far are used.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".html") {
      // A folder already present keeps its first page, because emplace does not replace an entry.
      // The order in which a folder is listed is not fixed, so the page chosen can differ between
      // systems.
      byFolder.emplace(it->path().parent_path(), it->path());
    }
  }
  std::vector<std::filesystem::path> pages;
  for (const auto& [folder, page] : byFolder) pages.push_back(page);
  return pages;
}

TEST(CleanHtmlTest, InstalledDocumentationBecomesWellFormedXml) {
  const std::vector<std::filesystem::path> pages = DocumentationPages();
  // What is installed depends on the machine, so a system without such pages skips the test and
  // does not fail it.
  if (pages.empty()) GTEST_SKIP() << "no HTML documentation installed";
  const std::filesystem::path cleaned = std::filesystem::current_path() / "cleaned.xhtml";
  for (const std::filesystem::path& page : pages) {
    std::ifstream in(page, std::ios::binary);
    // The stream is opened as binary and copied through raw iterators, so line endings and blanks
    // reach the cleaner unchanged.
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string xhtml = Clean(html, HtmlOutputPart::Document);
    ASSERT_FALSE(xhtml.empty()) << page;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // xmllint opens it. Each page overwrites the one before.
    std::ofstream(cleaned, std::ios::binary) << xhtml;
    // With --noout xmllint prints nothing but its messages, and these are sent to the captured
    // output, so an empty answer means well-formed.
    EXPECT_EQ(Testing::RunCommand("xmllint --noout '" + cleaned.string() + "' 2>&1"), "") << page;
    // A document can be well-formed and still have lost its content, so some text must come out of
    // it too.
    EXPECT_FALSE(Extract(xhtml).empty()) << page;
  }
}

// Random documents from pieces that HTML accepts and XML does not (processing instructions,
// CDATA ends, comment dashes, NUL and control characters, lone carriage returns, broken
// UTF-8): every cleaned output, in both parts, is well-formed for a strict XML reader.
TEST(CleanHtmlTest, AnyInputBecomesWellFormedXml) {
  // The NUL is built with a length because a literal holding nothing else would arrive as an empty
  // string. The pieces are deliberately unpaired: joined at random, they open comments, quotes and
  // sections that a later piece may or may not close.
  const std::vector<std::string> pieces = {"<p>",
                                           "</p>",
                                           "<b>",
                                           "</b>",
                                           "<div class=\"c\">",
                                           "</div>",
                                           "<br>",
                                           "<a href='x\"y'>",
                                           "</a>",
                                           "<?",
                                           "?>",
                                           "<?xml version=\"1.0\"?>",
                                           "<?php echo 1; ?>",
                                           "<!--",
                                           "-->",
                                           "--",
                                           "-",
                                           "]]>",
                                           "<![CDATA[",
                                           "&#0;",
                                           "&#x1;",
                                           "&#xFFFE;",
                                           "&#55296;",
                                           "&#1114112;",
                                           "&amp;",
                                           "&",
                                           "&bogus;",
                                           "\r",
                                           std::string(1, '\0'),
                                           "\x01",
                                           "\x0b",
                                           "\t",
                                           "\n",
                                           "text",
                                           " ",
                                           "\xC3\xA9",
                                           "\xC3",
                                           "\xFF",
                                           "\xEF\xBF\xBF",
                                           "<script>",
                                           "</script>",
                                           "<style>",
                                           "</style>",
                                           "<svg>",
                                           "</svg>",
                                           "<math>",
                                           "<",
                                           ">",
                                           "\"",
                                           "'",
                                           "<table>",
                                           "<td>",
                                           "<!DOCTYPE html>",
                                           "<title>",
                                           "<% x %>",
                                           "<textarea>",
                                           "<pre>"};
  // The fixed seed gives the same documents on every run with the same standard library, so a
  // failure can be repeated.
  std::mt19937 random(20261216);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(1, 40);
  const Testing::TemporaryFolder folder;
  std::vector<std::string> inputs;
  for (int document = 0; document < 600; ++document) {
    std::string html;
    // The length is drawn once, when the loop starts, and gives 1 to 40 pieces.
    for (int i = length(random); i > 0; --i) html += pieces[piece(random)];
    for (HtmlOutputPart part : {HtmlOutputPart::Body, HtmlOutputPart::Document}) {
      const std::string xml = Clean(html, part);
      // The file is named after the place its input will take in the list: 600 documents in two
      // parts make the names 0 to 1199. The input is therefore stored once for each part, and the
      // name has to be made before it is added.
      const std::string name = folder.File(std::to_string(inputs.size()) + ".xml");
      // A body fragment may have several top-level nodes or none, so it gets a single root, which
      // XML requires. The stream closes with the statement, before the files are checked.
      std::ofstream(name, std::ios::binary)
          << (part == HtmlOutputPart::Body ? "<body>" + xml + "</body>" : xml);
      inputs.push_back(html);
    }
  }
  // One run of xmllint checks all files, which is far cheaper than 1200 runs. Its messages begin
  // with the file name, so grep keeps just the leading number and extension, sort -u merges
  // several messages about one file, and tr puts the names on one line. No message leaves the
  // report empty.
  const std::string report =
      Testing::RunCommand("cd '" + folder.Path().string() +
                          "' && xmllint --noout --nonet *.xml 2>&1 | grep -o "
                          "'^[0-9]*\\.xml' | sort -u | tr '\\n' ' '");
  std::istringstream failed(report);
  for (std::string name; failed >> name;) {
    // The conversion stops at the dot, so "12.xml" gives 12, the index of the input that made the
    // file.
    const size_t index = std::stoul(name);
    ADD_FAILURE() << "not well-formed: " << name << " from input "
                  << ::testing::PrintToString(inputs[index]);
  }
}

// Inputs the fuzzer found: the cleaner let "<?" through inside a tag, a comment it left open
// swallowed the end tags after it, a server page's instruction held a ">", and a broken tag
// stayed open past its parent's end, a "<" that starts no tag was copied as one, and a quote
// in an unquoted value carried a tag on past its end, and an unquoted value took the "/" of an
// empty element's end, or an end tag kept what followed its name.
TEST(CleanHtmlTest, StraysInsideATagAndACommentLeftOpenStayWellFormed) {
  struct Case {
    std::string html;
    const char* kept;
  };
  // The expected parts show how a tag is mended: an attribute without a value gets an empty one,
  // the later of two attributes with the same name wins, and a double quote in a value becomes a
  // reference. Several literals are cut in two after a hexadecimal escape, because such an escape
  // takes in every hexadecimal digit that follows it.
  const Case cases[] = {
      {"<p x<?<", "<p x=\"\""},
      {"<p\xFF<?<", "<p"},
      {"<p\xFF\xFF\xFF\xFF\xFF\xFF\xFF#b<?fonte><!--><p>d", "<p"},
      {"<p a=1 a=2 b='\"'>t", "<p a=\"2\" b=\"&quot;\">t"},
      {"<div><?php ?<>a<b>x<hp ?><ul>y</ul></div>", "y</ul>"},
      {"<p>a<b>b</p><div><![>c<b</CDATA[x]]><i>d", "c"},
      {"<<div><![div><\"[CDAT\x91"
       "A[xU]>e</div>",
       "e"},
      {"<html<4itle></tyle>pPes_mxyle><ohead><body><p c<?laitle></tyle>p{}</style:<ohead>"
       "<body><p c<?lass=/a\"><c/bipt>ml>",
       "p{}"},
      {std::string("<div]]:<?)p\x98\x7F\xFF\xFF\xFF\xFFi\xFF\xFF\xEC>b<h666<![CDATA[3\xFB"
                   "3<rc=x</"
                   "></p><script\x01\x02p \xC1\xC1\xC3\xFE"
                   "7->i Z\xDF\xD2pp<ht</><>if\x09\xC3(",
                   90),
       "<div"},
      {"<p c<?le\xFF"
       "d><>a<b>\xFF<>\x0E"
       "b<a<\xAF><</p(aht</><</p>x",
       "<p c=\"\""},
      // The reader of this library version loses the attributes of an instruction left open.
      {"<p>t<?xml a b=\"c\"", "t"},
  };
  for (const Case& c : cases) {
    for (HtmlOutputPart part : {HtmlOutputPart::Body, HtmlOutputPart::Document}) {
      const std::string xml = Clean(c.html, part);
      // The parser wants one root element, which the fragment lacks and the document brings along.
      const std::string document = part == HtmlOutputPart::Body ? "<body>" + xml + "</body>" : xml;
      tinyxml2::XMLDocument parsed;
      EXPECT_EQ(parsed.Parse(document.c_str()), tinyxml2::XML_SUCCESS)
          << ::testing::PrintToString(c.html) << " became " << xml;
      // Parsing alone would also accept an output from which everything had been thrown away, so a
      // piece of the input must still be found.
      EXPECT_NE(xml.find(c.kept), std::string::npos) << xml;
    }
  }
}

TEST(CssIdentifierTest, MakesClassNames) {
  struct Case {
    const char* text;
    const char* identifier;
  };
  // The text is trimmed and put in lower case, for letters beyond ASCII too. Leading hyphens and
  // underscores go, trailing ones stay. A leading digit is replaced by an "a" and not put behind
  // one, so "12" becomes "a2". Each blank becomes a hyphen and hyphens stay, which makes four
  // between "a" and "b", while the two exclamation marks together give one.
  const Case cases[] = {
      {"  My Style 1  ", "my-style-1"},
      {"1st", "ast"},
      {"__x", "x"},
      {"\xC3\x9C"
       "berschrift 2",
       "\xC3\xBC"
       "berschrift-2"},
      {"a -- b!!c", "a----b-c"},
      {"-_-Quote_", "quote_"},
      {"12", "a2"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"", "<null>"},
      {" \t\n ", "<null>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(::CreateCssIdentifier, c.text), c.identifier) << c.text;
}

TEST(MarkdownTest, TheDialectsExtensions) {
  struct Case {
    const char* markdown;
    const char* html;
  };
  // A wiki link without a bar uses its target as label too. The full stop after a bare address
  // stays outside the link, though the question mark inside belongs to it. Raw HTML comes out as
  // it went in, script attributes included, so the result still carries active content.
  const Case cases[] = {
      {"| a | b |\n|---|:-:|\n| 1 | 2 |\n",
       "<table>\n<thead>\n<tr>\n<th>a</th>\n<th align=\"center\">b</th>\n</tr>\n</thead>\n"
       "<tbody>\n<tr>\n<td>1</td>\n<td align=\"center\">2</td>\n</tr>\n</tbody>\n</table>\n"},
      {"~~gone~~\n", "<p><del>gone</del></p>\n"},
      {"[[Wiki Page]] and [[target|label]]\n",
       "<p><x-wikilink data-target=\"Wiki Page\">Wiki Page</x-wikilink> and "
       "<x-wikilink data-target=\"target\">label</x-wikilink></p>\n"},
      {"see https://example.com/a?b=1.\n",
       "<p>see <a href=\"https://example.com/a?b=1\">https://example.com/a?b=1</a>.</p>\n"},
      // Only addresses with a scheme are linked bare.
      {"www.example.com ann@example.com\n", "<p>www.example.com ann@example.com</p>\n"},
      {"<div onclick=\"x()\">raw</div>\n", "<div onclick=\"x()\">raw</div>\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(::ConvertMarkdownToHtml, c.markdown), c.html) << c.markdown;
  }
}

TEST(MarkdownTest, CommonMarkExamplesWhereTheDialectsAgree) {
  struct Case {
    const char* markdown;
    const char* html;
  };
  // Blocks are settled before inline marks, so a backtick in one list item does not pair with one
  // in the next. Seven number signs are too many for a heading and stay text. A change of bullet
  // from hyphen to plus starts a new list, and a code span loses one blank at each end, which lets
  // it hold a backtick.
  const Case cases[] = {
      {"\tfoo\tbaz\t\tbim\n", "<pre><code>foo\tbaz\t\tbim\n</code></pre>\n"},
      {"- `one\n- two`\n", "<ul>\n<li>`one</li>\n<li>two`</li>\n</ul>\n"},
      {"# foo\n## foo\n###### foo\n", "<h1>foo</h1>\n<h2>foo</h2>\n<h6>foo</h6>\n"},
      {"####### foo\n", "<p>####### foo</p>\n"},
      {"Foo *bar\nbaz*\n====\n", "<h1>Foo <em>bar\nbaz</em></h1>\n"},
      {"```\n<\n >\n```\n", "<pre><code>&lt;\n &gt;\n</code></pre>\n"},
      {"> # Foo\n> bar\n> baz\n", "<blockquote>\n<h1>Foo</h1>\n<p>bar\nbaz</p>\n</blockquote>\n"},
      {"- foo\n- bar\n+ baz\n",
       "<ul>\n<li>foo</li>\n<li>bar</li>\n</ul>\n<ul>\n<li>baz</li>\n</ul>\n"},
      {"*foo bar*\n", "<p><em>foo bar</em></p>\n"},
      {"**foo bar**\n", "<p><strong>foo bar</strong></p>\n"},
      {"[link](/uri \"title\")\n", "<p><a href=\"/uri\" title=\"title\">link</a></p>\n"},
      {"<http://foo.bar.baz>\n", "<p><a href=\"http://foo.bar.baz\">http://foo.bar.baz</a></p>\n"},
      {"`` foo ` bar ``\n", "<p><code>foo ` bar</code></p>\n"},
      {"&amp; &copy; &AElig;\n", "<p>&amp; \xC2\xA9 \xC3\x86</p>\n"},
      {"\\*not emphasized*\n", "<p>*not emphasized*</p>\n"},
      {"<del>*foo*</del>\n", "<p><del><em>foo</em></del></p>\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(::ConvertMarkdownToHtml, c.markdown), c.html) << c.markdown;
  }
}

}  // namespace
}  // namespace KestrinCore
