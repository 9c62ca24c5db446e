#include "import/convert/page_colors.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

// A page's own text and paper go, whichever way it spells them; a colour chosen for the text
// stays, and so does what it was chosen against.
TEST(PageColorsTest, TheDefaultsGoAndDeliberateColoursStay) {
  const PageDefaultColors sepia = ReadPageDefaultColors(
      "background: #f4e4c1; color: rgb(90, 60, 20)", std::string_view(), std::string_view());
  const struct {
    const char* style;
    const char* kept;
    PageDefaultColors page;
  } cases[] = {
      // A browser's light page: near-black text, white paper.
      {"color: rgb(33, 37, 41); font-size: 16px; background-color: rgb(255, 255, 255);",
       "font-size: 16px; ",
       {}},
      {"color: #000000; background-color: #ffffff;", "", {}},
      {"color: rgba(0, 0, 0, 0.87);", "", {}},
      {"background-color: #f8f9fa; color: black", "", {}},
      // A dark page's defaults the other way round.
      {"color: #e6edf3; background-color: rgb(13, 17, 23)", "", {}},
      // The page's body colours, though neither is neutral.
      {"color: rgb(90, 60, 20); background-color: #F4E4C1; font-weight: bold", "font-weight: bold",
       sepia},
      // Deliberate colours, and the other side of them.
      {"color: navy;", "color: navy;", {}},
      {"color: #1a3c8c; background-color: #ffffff",
       "color: #1a3c8c; background-color: #ffffff",
       {}},
      {"color: rgb(33, 37, 41); background-color: yellow;",
       "color: rgb(33, 37, 41); background-color: yellow;",
       {}},
      {"color: white; background-color: #003366", "color: white; background-color: #003366", {}},
      // A mid grey reads on both grounds; what is no colour is no default.
      {"color: #777777; background-color: transparent; color: inherit",
       "color: #777777; background-color: transparent; color: inherit",
       {}},
      {"font-family: 'A;color: black', serif; color: black",
       "font-family: 'A;color: black', serif; ",
       {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithoutPageDefaultColors(c.style, c.page), c.kept) << c.style;
}

// A ground kept around an element keeps its text colour, which was chosen against it; a ground
// of its own inside text whose colour went takes that colour back.
TEST(PageColorsTest, AGroundAroundKeepsTheTextColourAndAGroundInsideTakesItBack) {
  std::vector<std::string> inside = {"color: #111111", "font-size: 2em"};
  EXPECT_TRUE(RemovePageDefaultColors(inside, {}, {true, {}}).ground);
  EXPECT_EQ(inside, (std::vector<std::string>{"color: #111111", "font-size: 2em"}));

  std::vector<std::string> page = {"color: #111111", "background-color: #ffffff"};
  const PageColorsAround left = RemovePageDefaultColors(page, {});
  EXPECT_TRUE(page.empty());
  EXPECT_FALSE(left.ground);
  EXPECT_EQ(left.droppedText, "color: #111111");

  std::vector<std::string> marked = {"background-color: #ffeb3b"};
  const PageColorsAround inMarked = RemovePageDefaultColors(marked, {}, left);
  EXPECT_EQ(marked, (std::vector<std::string>{"background-color: #ffeb3b", "color: #111111"}));
  EXPECT_TRUE(inMarked.ground);
  EXPECT_TRUE(inMarked.droppedText.empty());

  std::vector<std::string> plain = {"font-weight: bold"};
  EXPECT_EQ(RemovePageDefaultColors(plain, {}, left).droppedText, "color: #111111");
  EXPECT_EQ(plain, (std::vector<std::string>{"font-weight: bold"}));
}

TEST(PageColorsTest, TheBodysOldAttributesGiveTheDefaultsTheStyleOverrides) {
  const PageDefaultColors page = ReadPageDefaultColors("color: #336699", "#aa0000", "#ccddee");
  EXPECT_EQ(page.text, 0x336699u);
  EXPECT_EQ(page.ground, 0xccddeeu);
  const PageDefaultColors none = ReadPageDefaultColors("font-size: 3px", "", "not a colour");
  EXPECT_FALSE(none.text);
  EXPECT_FALSE(none.ground);
}

}  // namespace
}  // namespace Kestrin
