/*
 * Checks the colour and font answers under no skin, the light skin and the dark skin, along with
 * the colour arithmetic beneath them. The fixture's UseSkin installs and enhances a built-in skin,
 * and its TearDown removes it, because the active skin is shared by the whole process. Expected
 * colours are mostly written as literals, so a change to a palette table must be repeated here.
 * The portal test stands outside the fixture, needs a session bus of its own and restores the skin
 * state itself.
 */
#include "widgets/look_and_feel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <atomic>

#include "api/formatting.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "widgets/default_fonts.h"
#include "widgets/fake_desktop_portal.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

// Repeated here because the helper of the same name in the implementation sits in an unnamed
// namespace and cannot be reached.
constexpr Color Hex(uint32_t rrggbb) {
  return Color::FromRgb((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

using FormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;

// Each test starts without a skin, which several of them rely on in their first lines.
class LookAndFeelTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
  void TearDown() override {
    SetActiveSkin(nullptr);
    // Needed after the skin is removed: EnhanceCurrentSkin returns early without a skin and would
    // not refresh the application palette.
    RefreshRootLookAndFeel();
  }
  // Goes around ApplyThemeMode: it sets the skin afresh even when the name is the same, and leaves
  // the editor theme flag alone.
  static void UseSkin(const QString& name) {
    SetActiveSkin(CreateBuiltInSkin(name));
    EnhanceCurrentSkin();
  }
};

TEST_F(LookAndFeelTest, PalettesFollowTheActiveSkin) {
  // No skin: the light variants.
  EXPECT_FALSE(IsDarkSkinActive());
  EXPECT_EQ(GetPaletteColor(0, false), Hex(0xECF3FA));
  EXPECT_EQ(GetBasePaletteColor(3), Hex(0xF4A6A6));
  UseSkin(DarkSkinName);
  EXPECT_TRUE(IsDarkSkinActive());
  EXPECT_EQ(GetPaletteColor(0, false), Hex(0x081321));
  // The second argument forces the light tint although the dark skin is active.
  EXPECT_EQ(GetPaletteColor(0, true), Hex(0xECF3FA));
  EXPECT_EQ(GetBasePaletteColor(3), Hex(0xA71D28));
  EXPECT_EQ(GetThemedPaletteColor(3), DarkenTColor(Hex(0xA71D28), 0.1));
  // Code 16 is the first value past the tables, so these lines pin the no-colour answers in both
  // skins.
  for (bool dark : {false, true}) {
    UseSkin(dark ? DarkSkinName : LightSkinName);
    EXPECT_EQ(GetPaletteColor(16, false), Hex(0xEBEBEB));
    EXPECT_EQ(GetThemedPaletteColor(16), Hex(0xEBEBEB));
    EXPECT_EQ(GetBasePaletteColor(16), Hex(0xE5E5E5));
    const Color layout = GetSkinLayoutControlColor();
    const Color brighter = BrightenTColor(layout, 0.1);
    // The two tab states swap roles between skins: the brightened layout colour is the inactive
    // tab in light and the active tab in dark.
    EXPECT_EQ(GetViewTabColor(16), dark ? layout : brighter);
    EXPECT_EQ(GetViewTabActiveColor(16), dark ? brighter : layout);
    EXPECT_EQ(GetViewTabActiveColor(5), GetBasePaletteColor(5));
  }
  UseSkin(LightSkinName);
  // Asked after the dark table has been built, so this also shows that the two cached tables stay
  // separate.
  EXPECT_EQ(GetThemedPaletteColor(0), BrightenTColor(Hex(0x9AC0E6), 0.05));
}

TEST_F(LookAndFeelTest, OnlyTheExactDarkSkinNameIsDark) {
  // Never made active: IsDarkSkin judges the skin it is given by name alone.
  Skin skin;
  skin.name = QStringLiteral("office2019black");
  EXPECT_FALSE(IsDarkSkin(skin));
  skin.name = DarkSkinName;
  EXPECT_TRUE(IsDarkSkin(skin));
  // Unknown names yield null, so the names ChooseSkinName returns have to be ones that
  // CreateBuiltInSkin knows.
  EXPECT_EQ(CreateBuiltInSkin(QStringLiteral("Other")), nullptr);
}

// The first four cases are greys, settled by lightness: #EEEEEE is above the limit of 90, #808080
// and black are below. The other four are entries of the light base table, at distance 0 from
// themselves.
TEST_F(LookAndFeelTest, NearestColorCode) {
  const struct {
    Color color;
    int code;
  } cases[] = {
      {Hex(0xFFFFFF), 16}, {Hex(0xEEEEEE), 16}, {Hex(0x808080), 15}, {Hex(0x000000), 15},
      {Hex(0x9AC0E6), 0},  {Hex(0xF3D275), 1},  {Hex(0x8AD293), 2},  {Hex(0x88D4C2), 13},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindNearestPaletteIndex(c.color), c.code) << std::hex << c.color.Value();
  // Pure red has far more chroma than the pale table entries, so the test asks just that it is not
  // taken for a grey or for no colour.
  const int red = FindNearestPaletteIndex(Hex(0xFF0000));
  EXPECT_NE(red, 15);
  EXPECT_NE(red, 16);
}

// #FEFEFE is one step from white and must survive, which pins the exact comparison. Both public
// functions are held to the same result.
TEST_F(LookAndFeelTest, ThemedBackgroundSettings) {
  const struct {
    Color setting;
    bool replacedWhenDark;
  } cases[] = {
      {Hex(0xFFFFFF), true},  {Color(Color::kNone), true}, {Color(Color::kWindow), true},
      {Hex(0xFEFEFE), false}, {Hex(0x123456), false},
  };
  for (bool dark : {false, true}) {
    UseSkin(dark ? DarkSkinName : LightSkinName);
    for (const auto& c : cases) {
      const Color expected = dark && c.replacedWhenDark ? GetSkinLayoutControlColor() : c.setting;
      EXPECT_EQ(GetThemedEditorBackColor(c.setting), expected)
          << dark << std::hex << c.setting.Value();
      EXPECT_EQ(GetThemedWindowColor(c.setting), expected);
    }
  }
}

TEST_F(LookAndFeelTest, StoredBlackTextInTheTreePaneOnly) {
  FormattingPtr formatting(CreateCharacterFormatting());
  formatting->SetColor(*ToCoreColor(Hex(0x000000)));
  // No skin is active yet, so stored black becomes the system window text colour, a different
  // Color value from #000000.
  EXPECT_EQ(GetTreePaneTextColor(*formatting), Color(Color::kWindowText));
  EXPECT_EQ(GetNoteEditorTextColor(*formatting), Hex(0x000000));
  UseSkin(DarkSkinName);
  EXPECT_EQ(GetTreePaneTextColor(*formatting), GetSkinContentTextColor());
  EXPECT_EQ(GetNoteEditorTextColor(*formatting), Hex(0x000000));
  formatting->SetColor(*ToCoreColor(Hex(0x102030)));
  EXPECT_EQ(GetTreePaneTextColor(*formatting), Hex(0x102030));
  // Unset and stored black give the same tree-pane colour; for the note editor, unset means window
  // text.
  formatting->ClearColor();
  EXPECT_EQ(GetTreePaneTextColor(*formatting), GetSkinContentTextColor());
  EXPECT_EQ(GetNoteEditorTextColor(*formatting), Color(Color::kWindowText));
}

TEST_F(LookAndFeelTest, CompleteFormattingRecords) {
  FormattingPtr empty(CreateCharacterFormatting());
  const FormattingPtr tree = BuildTreePaneCharacterFormatting(*empty);
  // Checked after the build to show that the source was cloned and not filled in place.
  EXPECT_FALSE(empty->HasAnyFormatting());
  EXPECT_EQ(ToUnicodeString(tree->GetFontName()), GetDefaultUiFontName());
  EXPECT_EQ(tree->GetFontSize().GetValue(), 9);
  // ToRgb is needed on the expected side because the record holds plain RGB, not a system colour.
  EXPECT_EQ(FromCoreColor(tree->GetColor()), Color(Color::kWindowText).ToRgb());
  EXPECT_EQ(FromCoreColor(tree->GetBackgroundColor()), Color(Color::kWindow).ToRgb());
  // The addresses point into the record that tree owns, so tree has to outlive the loop. The null
  // check is an ASSERT because GetValue on the next line needs a value.
  for (const auto* flag : {&tree->GetBold(), &tree->GetItalic(), &tree->GetSubscript(),
                           &tree->GetSuperscript(), &tree->GetStrikeout(), &tree->GetUnderline()}) {
    ASSERT_FALSE(flag->IsNull());
    EXPECT_FALSE(flag->GetValue());
  }
  // Properties that are set must come through unchanged, while the missing font name is filled
  // with the content default, not the interface one.
  FormattingPtr bold(CreateCharacterFormatting());
  bold->SetBold(true);
  bold->SetFontSize(static_cast<int16_t>(14));
  const FormattingPtr editor = BuildNoteEditorCharacterFormatting(*bold);
  EXPECT_TRUE(editor->GetBold().GetValue());
  EXPECT_EQ(editor->GetFontSize().GetValue(), 14);
  EXPECT_EQ(ToUnicodeString(editor->GetFontName()), GetDefaultContentFontName());
  EXPECT_EQ(GetNoteEditorFontSize(*empty), 10);
  EXPECT_EQ(GetTreePaneFontSize(*bold), 14);
}

TEST_F(LookAndFeelTest, EnhancerAddsColorsAndFollowsTheSkin) {
  UseSkin(LightSkinName);
  Skin* light = GetActiveSkin();
  // The light skin takes its highlight from one palette entry and the dark skin from another, so
  // each is compared with its own source.
  EXPECT_EQ(GetSkinNotebookPaneColor(),
            GetSkinPaletteColor(*light, PaintDeepShadowPaletteColorName, Color(Color::kBtnFace)));
  EXPECT_EQ(light->FindElement(QStringLiteral("NavPane"), QStringLiteral("ItemSelected"))->color,
            Color(0xFF000016));
  UseSkin(DarkSkinName);
  Skin* dark = GetActiveSkin();
  EXPECT_EQ(GetSkinNotebookPaneColor(),
            dark->palettes[QStringLiteral("Default")][BrushMajorPaletteColorName]);
  // The selected-item colour is replaced in the light skin alone.
  EXPECT_NE(dark->FindElement(QStringLiteral("NavPane"), QStringLiteral("ItemSelected"))->color,
            Color(0xFF000016));
  const SkinElement* client =
      dark->FindElement(QStringLiteral("NavPane"), QStringLiteral("GroupClient"));
  EXPECT_EQ(client->borders[kBorderRight].thickness, 1);
  EXPECT_EQ(client->borders[kBorderRight].color,
            *dark->FindColor(QStringLiteral("ContainerBorderColor")));
  // The palette of the application is the skin's.
  EXPECT_EQ(QApplication::palette().color(QPalette::Base), GetSkinContentColor().ToQColor());

  // White content with black text: the soft text blend is #666666, legible as it is; an older
  // value of the colour is overwritten.
  dark->colors[QStringLiteral("ContentColor")] = Hex(0xFFFFFF);
  dark->colors[QStringLiteral("ContentTextColor")] = Hex(0x000000);
  dark->colors[SoftTextColorName] = Hex(0x123456);
  // With the palettes gone, the highlight has no source and must fall back to the button face, as
  // the last line expects.
  dark->palettes.clear();
  // Runs a second time on the same skin object, which proves that the stored colours are
  // recomputed and not kept.
  EnhanceCurrentSkin();
  EXPECT_EQ(GetSkinNamedColor(), Hex(0x666666));
  EXPECT_EQ(GetSkinNotebookPaneColor(), Color(Color::kBtnFace));
}

TEST_F(LookAndFeelTest, FixedColorsWithoutASkin) {
  EnhanceCurrentSkin();  // nothing to enhance
  EXPECT_EQ(GetActiveSkin(), nullptr);
  EXPECT_EQ(GetSkinContentColor(), Color(Color::kWindow));
  EXPECT_EQ(GetSkinPanelTextColor(), Color(Color::kBtnFace));
  // Passes through both fallbacks: no soft text entry, then no content text entry.
  EXPECT_EQ(GetSkinNamedColor(), Color(Color::kWindowText));
  EXPECT_EQ(GetSkinQuestionColor(), Hex(0x0000FF));
  EXPECT_EQ(GetSkinDisabledTextColor(), Hex(0x808080));
  EXPECT_EQ(GetLinkColorForBackground(Hex(0xFFFFFF)), Hex(0x0000FF));
  EXPECT_EQ(GetLinkColorForBackground(Hex(0x000000)), Hex(0xA6CAF0));
  // Shows that the hot text colour really is found in the dark skin, since a failed lookup would
  // return the window text colour.
  UseSkin(DarkSkinName);
  EXPECT_NE(GetSkinStatusBarHotTextColor(), Color(Color::kWindowText));
}

TEST_F(LookAndFeelTest, ThemeModesChooseTheSkin) {
  EXPECT_EQ(ChooseSkinName(QStringLiteral("DarkMode")), DarkSkinName);
  EXPECT_EQ(ChooseSkinName(QStringLiteral("LightMode")), LightSkinName);
  EXPECT_EQ(ChooseSkinName(QStringLiteral("Unknown")), LightSkinName);
  // True because no skin was active before; the repeated call finds the same name and reports no
  // change.
  EXPECT_TRUE(ApplyThemeMode(QStringLiteral("DarkMode")));
  EXPECT_FALSE(ApplyThemeMode(QStringLiteral("DarkMode")));
  EXPECT_TRUE(IsDarkSkinActive());
  // The dark palette of the program is no dark desktop.
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
  // The desktop palette has to stay apart from the application's. Otherwise a dark skin would make
  // system mode believe that the desktop is dark.
  EXPECT_GE(GetDesktopPalette().color(QPalette::Window).lightness(), 128);
  EXPECT_TRUE(ApplyThemeMode(QStringLiteral("LightMode")));
  EXPECT_FALSE(IsDarkSkinActive());
}

TEST(ColorUtilsTest, Arithmetic) {
  // A weight of 60 keeps 60% of the first colour: 0.4 times 255 is 102, or 0x66.
  EXPECT_EQ(BlendColors(Hex(0x000000), Hex(0xFFFFFF), 60), Hex(0x666666));
  // Each channel here drops by 0x40: 80 to 40, 40 to 00, FF to BF.
  EXPECT_EQ(ShadeColor(Hex(0x8040FF)), Hex(0x4000BF));
  EXPECT_EQ(ColorToGray(Hex(0xFFFFFF)), Hex(0xFFFFFF));
  EXPECT_EQ(ScaleColorLuminance(Hex(0x000000), 0.5, 100), Hex(0x6A6A6A));  // luminance 100 of 240
  // Half of 255 is 127.5, and the expected 7F is 127.
  EXPECT_EQ(DarkenColorLuminance(Hex(0xFFFFFF), 0.5), Hex(0x7F7F7F));
  // Asks for enough contrast and not for an exact colour, so the adjustment method may change.
  const Color legible = EnsureColorContrast(Hex(0x777777), Hex(0x707070));
  EXPECT_TRUE(HasSufficientContrast(legible, Hex(0x707070)));
  // With no background colour there is nothing to contrast with, and the colour comes back
  // unchanged.
  EXPECT_EQ(EnsureColorContrast(Hex(0xEEEEEE), Color(Color::kNone)), Hex(0xEEEEEE));
  // Red has known LCh values; the tolerances allow for rounding in the conversion.
  const LchColor red = ColorToLch(Hex(0xFF0000));
  EXPECT_NEAR(red.lightness, 53.24, 0.05);
  EXPECT_NEAR(red.chroma, 104.55, 0.05);
  EXPECT_NEAR(red.hue, 40.0, 0.1);
}

// Run on a private session bus (see the folder's CMakeLists).
TEST(PortalThemeTest, DISABLED_SystemModeFollowsThePortal) {
  // GoogleTest skips names that begin with DISABLED_ unless told to run them, so an ordinary run
  // does not reach this test.
  EnsureTestApplication();
  // The fake portal is tied to this object, which must live until the last query below.
  ScopedFakePortal served;
  ASSERT_TRUE(served.Serving());
  FakePortal& portal = served.Portal();

  EXPECT_EQ(ReadPortalColorScheme(QDBusConnection::sessionBus()), 1);
  EXPECT_TRUE(IsSystemUsingDarkApps());
  EXPECT_EQ(ChooseSkinName(QStringLiteral("SystemMode")), DarkSkinName);
  EXPECT_EQ(ChooseSkinName(QStringLiteral("LightMode")), LightSkinName);
  ApplyThemeMode(QStringLiteral("SystemMode"));
  EXPECT_TRUE(IsDarkSkinActive());
  EXPECT_EQ(GetPaletteColor(0, false), Hex(0x081321));
  EXPECT_EQ(GetPaletteColor(0, true), Hex(0xECF3FA));
  // Only the choice is checked from here on. The dark skin stays active, because ChooseSkinName
  // changes nothing.
  portal.scheme = 2;
  EXPECT_EQ(ChooseSkinName(QStringLiteral("SystemMode")), LightSkinName);
  // No preference: the desktop palette decides, and it is light.
  portal.scheme = 0;
  EXPECT_EQ(ChooseSkinName(QStringLiteral("SystemMode")), LightSkinName);

  // A plain TEST has no fixture to clean up, and a skin left behind would break tests that expect
  // none.
  SetActiveSkin(nullptr);
  RefreshRootLookAndFeel();
}

}  // namespace
}  // namespace Kestrin
