/*
 * Checks the colour parser against fixed texts and the name table against an outside list. The
 * first two tests feed texts straight to ParseCssColorStruct, one for accepted forms and one for
 * rejected ones. The last runs a Python script through a pipe, so it needs a POSIX system with
 * /usr/bin/python3 and the webcolors package, and fails without them.
 */
#include "value_types/css_color.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

// Holds the channels as int, so a failed comparison prints numbers and not characters.
struct Expected {
  int red;
  int green;
  int blue;
  float alpha;
};

TEST(CssColorTest, ParsesTheColourForms) {
  struct Case {
    const char* text;
    Expected expected;
  };
  // Besides the plain forms the cases fix the edges: clamping (300 and -5), rounding (50% gives
  // 128), whole turns of hue and the ignored final comma.
  const Case cases[] = {
      {"red", {255, 0, 0, 1}},
      {"RED", {255, 0, 0, 1}},
      {"r e d", {255, 0, 0, 1}},
      {"Grey", {128, 128, 128, 1}},
      {"gray", {128, 128, 128, 1}},
      {"transparent", {0, 0, 0, 0}},
      {"#f0a", {255, 0, 170, 1}},
      {" #F0a ", {255, 0, 170, 1}},
      {"#FF8000", {255, 128, 0, 1}},
      {"#0a80ff", {10, 128, 255, 1}},
      {"#zzz", {0, 0, 0, 1}},  // strtoll reads no digit and gives 0
      {"rgb(255, 0, 0)", {255, 0, 0, 1}},
      {"rgb(100%, 0%, 0%)", {255, 0, 0, 1}},
      {"rgba(255, 0, 0, 1)", {255, 0, 0, 1}},
      {"rgba(255,0,0,50%)", {255, 0, 0, 0.5f}},
      {"rgba(255,0,0,7)", {255, 0, 0, 1}},
      {"rgb(300, -5, 0)", {255, 0, 0, 1}},
      {"rgb(12.9, 50%, 200%)", {12, 128, 255, 1}},
      {"rgb(1,2,3,)", {1, 2, 3, 1}},
      {"RGB(1,2,3)", {1, 2, 3, 1}},
      {"hsl(120, 100%, 50%)", {0, 255, 0, 1}},
      {"hsl(480, 100%, 50%)", {0, 255, 0, 1}},
      {"hsl(-240, 100%, 50%)", {0, 255, 0, 1}},
      {"hsl(720, 100%, 50%)", {255, 0, 0, 1}},
      {"hsl(0, 0%, 50%)", {128, 128, 128, 1}},
      {"hsl(240, 100%, 75%)", {128, 128, 255, 1}},
      {"hsla(0, 100%, 50%, 0.5)", {255, 0, 0, 0.5f}},
      {"hsl(1e30, 100%, 50%)", {255, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    const ColorStruct color = ParseCssColorStruct(c.text);
    EXPECT_FALSE(color.invalid) << c.text;
    EXPECT_EQ(std::make_tuple(int(color.red), int(color.green), int(color.blue)),
              std::make_tuple(c.expected.red, c.expected.green, c.expected.blue))
        << c.text;
    EXPECT_FLOAT_EQ(color.alpha, c.expected.alpha) << c.text;
  }
}

TEST(CssColorTest, RejectsWhatIsNoColour) {
  // Most are near misses of a valid form. "hsl(inf, ...)" gets as far as the hue check, while
  // "hsl(nan(1), ...)" fails earlier because its first ")" is not the last character.
  for (const char* text : {"",
                           "#",
                           "#f0a0",
                           "#12345",
                           "#1234567",
                           "#-12",
                           "#-12345",
                           "rebeccapurple",
                           "currentcolor",
                           "redd",
                           "rgb(1, 2)",
                           "rgba(1, 2, 3)",
                           "rgb(1,2,3)x",
                           "rgb(1,2,3",
                           "rgb 1,2,3)",
                           "hsl(1, 2)",
                           "hsla(1, 2%, 3%)",
                           "cmyk(1,2,3,4)",
                           "hsl(inf, 100%, 50%)",
                           "hsl(nan(1), 100%, 50%)",
                           "\tred"}) {
    EXPECT_TRUE(ParseCssColorStruct(text).invalid) << text;
  }
  // The parsers build on these defaults: a new ColorStruct counts as no colour until the flag is
  // cleared.
  const ColorStruct none;
  EXPECT_TRUE(none.invalid);
  EXPECT_EQ(none.alpha, 1.0f);
}

// The colour keywords must be exactly those that Python's webcolors package knows for CSS 3,
// with their values, plus "transparent".
TEST(CssColorTest, NamesMatchTheCss3Keywords) {
  // Prints one name and its value as a decimal number per line, the shape that the fscanf below
  // reads.
  const char* script =
      "/usr/bin/python3 -c \""
      "import webcolors\n"
      "for n, v in sorted(webcolors.CSS3_NAMES_TO_HEX.items()):\n"
      "  print(n, int(v[1:], 16))\n"
      "\"";
  // The deleter closes the pipe even when an ASSERT leaves the test early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(script, "r"), pclose);
  ASSERT_NE(pipe, nullptr);
  std::map<std::string, unsigned> expected;
  // Room for the 63 characters that "%63s" allows and the terminator.
  char name[64];
  unsigned value;
  while (std::fscanf(pipe.get(), "%63s %u", name, &value) == 2) expected[name] = value;
  // popen succeeds as soon as the shell starts, so a missing Python or package shows up here as an
  // empty list.
  ASSERT_EQ(expected.size(), 147u) << "python3-webcolors is needed";

  std::map<std::string, unsigned> actual;
  for (const NamedCssColor& entry : NamedCssColors()) {
    const ColorStruct& c = entry.color;
    ASSERT_FALSE(c.invalid);
    // Left out of the map, because the outside list does not have it.
    if (entry.name == "transparent") {
      EXPECT_EQ(c.alpha, 0.0f);
      EXPECT_EQ(c.red + c.green + c.blue, 0);
      continue;
    }
    EXPECT_EQ(c.alpha, 1.0f) << entry.name;
    // Packs the channels as in "#rrggbb" to match the script: red becomes 0xFF0000, or 16711680.
    actual[std::string(entry.name)] = (c.red << 16) | (c.green << 8) | c.blue;
    const ColorStruct parsed = ParseCssColorStruct(std::string(entry.name));
    EXPECT_EQ(std::make_tuple(parsed.red, parsed.green, parsed.blue, parsed.invalid),
              std::make_tuple(c.red, c.green, c.blue, false));
  }
  EXPECT_EQ(NamedCssColors().size(), 148u);
  EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace KestrinCore
