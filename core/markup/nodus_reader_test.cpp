#include "markup/nodus_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "markup/html5_printer.h"
#include "markup/nodus_elements.h"

namespace KestrinCore {
namespace {

struct Read {
  NodusReading reading;
  std::string printed;
};

Read ReadAndPrint(const std::string& markup, NodusBlanks blanks = NodusBlanks::Dropped) {
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  Read read{ReadNodus(document, markup, blanks), {}};
  Html5Printer printer;
  document.Print(&printer);
  read.printed = printer.CStr();
  return read;
}

// What the editor and the importers write reads as the markup the library writes.
TEST(NodusReaderTest, HtmlShortFormsReadAsWrittenTheXmlWay) {
  struct Case {
    const char* markup;
    const char* printed;
  };
  const Case cases[] = {
      {"<p>a<br>b</p>", "<p>a<br/>b</p>"},
      {"<p><img src=\"0e000000-0000-4000-8000-000000000001.png\" alt=\"pic\">x</p><hr>",
       "<p><img src=\"0e000000-0000-4000-8000-000000000001.png\" alt=\"pic\"/>x</p><hr/>"},
      {"<table><colgroup><col span=\"2\"><col></colgroup></table><p>a<wbr>b</p>",
       "<table><colgroup><col span=\"2\"/><col/></colgroup></table><p>a<wbr/>b</p>"},
      {"<P>a<BR>b</P>", "<P>a<BR/>b</P>"},
      // Already closed, or closed by an end tag that HTML ignores.
      {"<p>a<br />b<br/>c<br></br>d</p>", "<p>a<br/>b<br/>c<br/>d</p>"},
      {"<img src=\"a.png\"></img>", "<img src=\"a.png\"/>"},
      // Attributes without a value or quotes.
      {"<p><input type=checkbox checked disabled>done</p>",
       "<p><input type=\"checkbox\" checked=\"\" disabled=\"\"/>done</p>"},
      {"<td colspan=2 title=a\"b class = x>c</td>",
       "<td colspan=\"2\" title=\"a&quot;b\" class=\"x\">c</td>"},
      {"<p title='x > y' / >t</p>", "<p title=\"x > y\">t</p>"},
      // Entity references stay as written; comments and declarations are left alone.
      {"<p>a&nbsp;b &amp; &copy; &#160;</p>", "<p>a&nbsp;b &amp; &copy; &#160;</p>"},
      {"<!DOCTYPE html><!-- <br> --><p>x</p>", "<!DOCTYPE html><!-- <br> --><p>x</p>"},
      // The library's own markup is unchanged.
      {"<p class=\"x\"><img class=\"kx-todo\" src=\"a.png\"/><span></span></p><div/>",
       "<p class=\"x\"><img class=\"kx-todo\" src=\"a.png\"/><span></span></p><div></div>"},
  };
  for (const Case& c : cases) {
    const Read read = ReadAndPrint(c.markup);
    EXPECT_EQ(read.reading, NodusReading::AsWritten) << c.markup;
    EXPECT_EQ(read.printed, c.printed) << c.markup;
  }
  // The text of a style sheet is no markup.
  EXPECT_EQ(CloseHtmlShortForms("<style>a<br>b</style><br>"), "<style>a<br>b</style><br/>");
  EXPECT_EQ(CloseHtmlShortForms("<STYLE>x</Style><br>"), "<STYLE>x</Style><br/>");
}

TEST(NodusReaderTest, BrokenMarkupIsRepairedAndNothingGivesAnEmptyDocument) {
  struct Case {
    const char* markup;
    NodusReading reading;
    // A part of the printed document, empty when it has none.
    const char* holds;
  };
  const Case cases[] = {
      {"", NodusReading::Empty, ""},
      {" \r\n\t", NodusReading::Empty, ""},
      {"<!-- only a comment -->", NodusReading::Empty, ""},
      {"<p>unclosed <img src=\"a.png\">", NodusReading::Repaired, "<img src=\"a.png\"/>"},
      {"<p>a</p>x</p><p>keep me</p>", NodusReading::Repaired, "keep me"},
      {"<b><i>crossed</b></i>", NodusReading::Repaired, "crossed"},
      {"<p a=\"1\" a=\"2\">twice</p>", NodusReading::Repaired, "twice"},
      {"1 < 2 and <p>more", NodusReading::Repaired, "more"},
      {"just text", NodusReading::Repaired, "<p>just text"},
  };
  for (const Case& c : cases) {
    for (NodusBlanks blanks : {NodusBlanks::Dropped, NodusBlanks::Kept}) {
      const Read read = ReadAndPrint(c.markup, blanks);
      EXPECT_EQ(read.reading, c.reading) << c.markup;
      EXPECT_NE(read.printed.find(c.holds), std::string::npos) << c.markup << " " << read.printed;
      EXPECT_EQ(IsRead(read.reading), !read.printed.empty()) << c.markup;
    }
  }
}

// Blanks between tags are kept when asked for, and a second reading starts afresh.
TEST(NodusReaderTest, KeptBlanksAndReusedDocuments) {
  EXPECT_EQ(ReadAndPrint("<p><b>a</b> <br> <i>b</i></p>", NodusBlanks::Kept).printed,
            "<p><b>a</b> <br/> <i>b</i></p>");
  EXPECT_EQ(ReadAndPrint("<p><b>a</b> <i>b</i></p>").printed, "<p><b>a</b><i>b</i></p>");
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  ASSERT_EQ(ReadNodus(document, "<p>first</p>"), NodusReading::AsWritten);
  EXPECT_EQ(ReadNodus(document, ""), NodusReading::Empty);
  EXPECT_EQ(document.RootElement(), nullptr);
}

}  // namespace
}  // namespace KestrinCore
