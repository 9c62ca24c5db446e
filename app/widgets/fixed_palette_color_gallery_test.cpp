/*
 * Drives the gallery without showing its menu, clicking swatches and triggering entries from code,
 * and checks the reported values and the check marks.
 */
#include "widgets/fixed_palette_color_gallery.h"

#include <gtest/gtest.h>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

class ColorGalleryTest : public testing::Test {
 protected:
  // Menus, widgets and pixmaps need a running application object.
  static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(ColorGalleryTest, ThePaletteComesInOrderAndEveryEntryReportsItsColour) {
  // The two ends of each row catch a missing, extra or shifted entry in the table.
  const uint32_t firstOfRows[] = {0x000000, 0x000080, 0x0000FF, 0xFF00FF, 0xCC99FF};
  const uint32_t lastOfRows[] = {0x333333, 0x808080, 0x969696, 0xC0C0C0, 0xFFFFFF};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(kFixedPaletteColors[row * kGalleryColumns], firstOfRows[row]);
    EXPECT_EQ(kFixedPaletteColors[row * kGalleryColumns + 7], lastOfRows[row]);
  }
  // Red sits in the low byte: 0x0000FF shows as red.
  EXPECT_EQ(Color(0x0000FF).ToQColor(), QColor(255, 0, 0));

  QMenu menu;
  std::vector<uint32_t> reported;
  TFixedPaletteColorGalleryItem* gallery = CreateFixedPaletteColorGallery(
      &menu, nullptr, "Automatic",
      [&](TFixedPaletteColorGalleryItem&, Color color) { reported.push_back(color.Value()); });
  ASSERT_EQ(gallery->GetSwatches().size(), kFixedPaletteColors.size());
  // Without a custom colours list there is no "More Colors..." entry.
  EXPECT_EQ(gallery->GetMoreColorsEntry(), nullptr);
  // The automatic entry and the one action that holds all the swatches.
  EXPECT_EQ(menu.actions().size(), 2);
  // Index 13 is row 1, column 5, which is 0xFF0000: blue, since red is in the low byte.
  gallery->GetSwatches()[13]->click();
  gallery->GetAutomaticEntry()->trigger();
  EXPECT_EQ(reported, (std::vector<uint32_t>{0xFF0000, 0x1FFFFFFF}));
}

TEST_F(ColorGalleryTest, MarkingFollowsTheColourAndTheMixedState) {
  QMenu menu;
  // "bad" gets no swatch, so two join the palette: "$123456" at index 40 and "0x00FF00" at 41, a
  // colour the palette already has at 27.
  QStringList custom{"$123456", "bad", "0x00FF00"};
  TFixedPaletteColorGalleryItem* gallery =
      CreateFixedPaletteColorGallery(&menu, &custom, "None", {});
  ASSERT_EQ(gallery->GetSwatches().size(), kFixedPaletteColors.size() + 2);
  EXPECT_NE(gallery->GetMoreColorsEntry(), nullptr);

  SetGalleryColor(gallery, Color(Color::kNone), false);
  EXPECT_TRUE(gallery->GetAutomaticEntry()->isChecked());
  EXPECT_EQ(gallery->GetMarkedSwatch(), nullptr);

  SetGalleryColor(gallery, Color(0x808080), false);
  EXPECT_FALSE(gallery->GetAutomaticEntry()->isChecked());
  EXPECT_EQ(gallery->GetMarkedSwatch(), gallery->GetSwatches()[15]);

  // The same colour as before, now mixed: the mark must go although the colour still matches a
  // swatch.
  SetGalleryColor(gallery, Color(0x808080), true);
  EXPECT_EQ(gallery->GetMarkedSwatch(), nullptr);
  EXPECT_FALSE(gallery->GetAutomaticEntry()->isChecked());

  SetGalleryColor(gallery, Color(0x123456), false);
  EXPECT_EQ(gallery->GetMarkedSwatch(), gallery->GetSwatches()[40]);
}

}  // namespace
}  // namespace Kestrin
