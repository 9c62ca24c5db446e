/*
 * Checks the decoder against fixed cases, against its own table and against Python's list of
 * entities, and then the exported function with its string objects. The comparison with Python
 * runs a shell command through popen and needs /usr/bin/python3 on the machine; the other tests
 * need no outside program.
 */
#include "markup/html_entities.h"
#include "api/object_deleter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/html_entities.h"
#include "base/unicode.h"

namespace KestrinCore {
namespace {

// The numeric cases stand on both sides of the limits: 10FFFF decodes and 110000 does not, D7FF
// and E000 decode while D800 and 57343, which is DFFF, stay. "&AMP;" shows that names are matched
// by case.
TEST(HtmlEntitiesTest, DecodesReferencesAndLeavesTheRestAsWritten) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"&amp;", "&"},
      {"a &lt;b&gt; c", "a <b> c"},
      {"&nbsp;", " "},
      {"&nacute;", "\u0144"},
      {"&lang;&rang;", "\u3008\u3009"},
      {"&#65;", "A"},
      {"&#x41;&#X41;&#x6a;", "AAj"},
      {"&#0065;", "A"},
      {"&#x1F600;", "\U0001F600"},
      {"&#x10FFFF;", "\U0010FFFF"},
      {"&#x110000;", "&#x110000;"},
      {"&#99999999999999999999;", "&#99999999999999999999;"},
      {"&nosuchname;", "&nosuchname;"},
      {"&AMP;", "&AMP;"},
      {"&", "&"},
      {"a & b", "a & b"},
      {"&amp", "&amp"},
      {"&amp &lt;", "&amp <"},
      {"&&amp;", "&&"},
      {"&amp;amp;", "&amp;"},
      {"&;", "&;"},
      {"&#65 ;", "&#65 ;"},
      {"&#x4g;", "&#x4g;"},
      {"&#6A;", "&#6A;"},
      // Not code points that can be written as text.
      {"&#;", "&#;"},
      {"&#x;", "&#x;"},
      {"&#0;", "&#0;"},
      {"&#x0;", "&#x0;"},
      {"&#xD800;", "&#xD800;"},
      {"&#57343;", "&#57343;"},
      {"&#xD7FF;&#xE000;", "\uD7FF\uE000"},
      // Only digits count: no blanks, signs or second prefix.
      {"&# 65;", "&# 65;"},
      {"&#+65;", "&#+65;"},
      {"&#-0;", "&#-0;"},
      {"&#x 41;", "&#x 41;"},
      {"&#x+41;", "&#x+41;"},
      {"&#x0x41;", "&#x0x41;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHtmlEntities(c.input), c.expected) << c.input;
  }
}

// The letters around the reference show that decoding ends exactly at the ";" and keeps its
// neighbours.
TEST(HtmlEntitiesTest, EveryNameOfTheTableIsFound) {
  for (const HtmlEntity& entity : HtmlEntityTable()) {
    const std::string name(entity.name);
    EXPECT_EQ(DecodeHtmlEntities("x&" + name + "y"), "x" + std::string(entity.text) + "y") << name;
  }
}

// The names and texts must be those of the HTML5 list as Python knows it, but for the three
// replacements the program has always written differently.
TEST(HtmlEntitiesTest, TableMatchesPythonsHtmlEntities) {
  // Prints one line for each name, with its ";" and its code point in decimal. The union of sets
  // drops names that occur in more than one source.
  const char* script =
      "/usr/bin/python3 -c \""
      "import html.entities as e\n"
      "extra = 'Gbreve Gcirc Hcirc Jcirc Lacute Lcaron Nacute Ncaron Odblac Racute Sacute "
      "Scirc Tcaron Ubreve Udblac Zacute Zcaron Zdot check checkmark dash gbreve gcirc hairsp "
      "hcirc horbar hyphen jcirc lacute lcaron nacute ncaron odblac racute sacute scirc star "
      "starf tcaron ubreve udblac zacute zcaron zdot'.split()\n"
      "for n in sorted(set(e.name2codepoint) | {'apos'} | set(extra)):\n"
      "  print(n + ';', ' '.join(str(ord(c)) for c in e.html5[n + ';']))\n"
      "\"";
  // pclose is the deleter, so the pipe is also closed when an assertion leaves the test early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(script, "r"), pclose);
  ASSERT_NE(pipe, nullptr);
  std::map<std::string, std::string> expected;
  char name[64];
  unsigned codePoint;
  // The width of 63 leaves room for the terminating NUL in name. If Python cannot be started the
  // shell still opens the pipe, the loop reads nothing, and the count below reports it.
  while (std::fscanf(pipe.get(), "%63s %u", name, &codePoint) == 2) {
    std::string text;
    AppendUtf8(text, codePoint);
    expected[name] = text;
  }
  ASSERT_EQ(expected.size(), 297u) << "python3 with html.entities is needed";
  // These three names are already in the map, so the assignments replace Python's texts and add no
  // entry.
  expected["nbsp;"] = " ";
  expected["lang;"] = "\u3008";
  expected["rang;"] = "\u3009";

  std::map<std::string, std::string> actual;
  for (const HtmlEntity& entity : HtmlEntityTable()) {
    actual[std::string(entity.name)] = std::string(entity.text);
  }
  // Comparing whole maps finds missing names, surplus names and wrong texts at once.
  EXPECT_EQ(actual, expected);
}

// The leading "::" picks the exported function; without it the name would find the one in this
// namespace. The input must keep its references.
TEST(HtmlEntitiesTest, ExportReturnsANewDecodedString) {
  DestroyingPtr<String> text(CreateString("caf&eacute; &amp; &#x2713;"));
  DestroyingPtr<String> decoded(::DecodeHtmlEntities(*text));
  ASSERT_NE(decoded, nullptr);
  EXPECT_STREQ(decoded->c_str(), "caf\u00E9 & \u2713");
  EXPECT_STREQ(text->c_str(), "caf&eacute; &amp; &#x2713;");

  // An empty text still gives a string object, not null.
  DestroyingPtr<String> fromEmpty(::DecodeHtmlEntities(*GetEmptyString()));
  ASSERT_NE(fromEmpty, nullptr);
  EXPECT_TRUE(fromEmpty->IsEmpty());
}

}  // namespace
}  // namespace KestrinCore
