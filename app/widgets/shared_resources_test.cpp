/*
 * Checks the process-wide pictures, styles and editing actions against the real application
 * object, icon themes and built-in skins. Each test gets a freshly made SharedResources from the
 * fixture and compares pictures either by pixmap key, to prove two lists share one picture, or by
 * pixels, to prove two pictures look different. The theme tests first set the active skin and then
 * call ApplyThemeToSharedStyles, because setting a skin alone changes neither styles nor pictures.
 * The popup test needs a window that really holds the focus, since the actions find their editor
 * through it.
 */
#include "widgets/shared_resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextEdit>
#include <map>
#include <set>

#include "api/formatting.h"
#include "platform/test_application.h"
#include "widgets/look_and_feel.h"
#include "widgets/state_pictures.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {
namespace {

using FormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;

// Both the resources and the active skin are global, so they are made and dropped around every
// test; a dark skin left behind would change what the next test sees.
class SharedResourcesTest : public testing::Test {
 protected:
  // Runs once, ahead of the first SetUp, because pixmaps, fonts and menus need an application
  // object to exist.
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override { CreateSharedResources(); }
  void TearDown() override {
    DestroySharedResources();
    SetActiveSkin(nullptr);
  }
};

TEST_F(SharedResourcesTest, ImageListsHoldTheirPicturesAtTheirSizes) {
  struct Case {
    const char* name;
    int count;
    int size;
  };
  // Two counts are sums that must move with their parts: TreeEditorImages is 53 tree pictures +
  // 436 states = 489, and StatusBarImages is 4 of its own + 71 small perspective pictures = 75.
  const Case cases[] = {
      {"WorkspaceImages", 144, 16},
      {"TreeFieldImages", 20, 16},
      {"PanelsImages", 8, 16},
      {"RecentAndSavedSearchesImages", 2, 16},
      {"HelperImages", 6, 16},
      {"TreeSortImages", 4, 16},
      {"PerspectiveImages", 72, 24},
      {"PerspectiveSmallImages", 71, 16},
      {"StatusBarImages", 75, 16},
      {"TreeEditorImages", 489, 16},
      {"OriginalStateImages", 436, 16},
      {"ItemImages", 19, 16},
      {"MessageLogImages", 7, 16},
      {"ArrowImages", 4, 16},
      {"TaskDialogImages", 4, 48},
      {"LargeNotebookImageList", 17, 32},
      {"ActiveNotebookImageList", 17, 24},
      {"NotebookListImageList", 35, 20},
      {"LargeSectionImageList", 17, 32},
      {"SmallSectionImageList", 17, 16},
      {"SmallNotebookImageList", 17, 16},
      {"Notebook32ImageList", 2, 32},
      {"Section32ImageList", 2, 32},
      {"Notebook24ImageList", 2, 24},
      {"Notebook20ImageList", 2, 20},
      {"Section20ImageList", 2, 20},
      {"Notebook16ImageList", 2, 16},
      {"Section16ImageList", 2, 16},
  };
  std::map<QString, ImageList*> lists;
  for (ImageList* list : SharedResources->AllImageLists()) lists[list->GetName()] = list;
  // Keying by name merges lists that share a name, so a duplicate makes this count fall short.
  // With equal counts, and at() below throwing for an unknown name, the table and the lists must
  // match one to one.
  ASSERT_EQ(lists.size(), std::size(cases));
  for (const Case& c : cases) {
    const ImageList& list = *lists.at(QString::fromLatin1(c.name));
    EXPECT_EQ(list.GetCount(), c.count) << c.name;
    // Samples the last picture only. An empty list would ask for index -1 and get a null picture
    // of size 0 x 0, which fails here too.
    EXPECT_EQ(list.GetImage(list.GetCount() - 1).size(), QSize(c.size, c.size)) << c.name;
  }
  // The status bar's own four, then the perspective pictures; the state images after the
  // tree pictures.
  EXPECT_EQ(SharedResources->StatusBarImages.GetImage(4).cacheKey(),
            SharedResources->PerspectiveSmallImages.GetImage(0).cacheKey());
  // Copies of a pixmap keep its cache key, so equal keys mean the very same picture was added to
  // both lists, not one drawn a second time. State 7 sits at 7 + 53 = 60.
  EXPECT_EQ(SharedResources->TreeEditorImages.GetImage(7 + kTreePictureCount).cacheKey(),
            SharedResources->OriginalStateImages.GetImage(7).cacheKey());
}

// A picture's pixels, to tell two pictures apart by what they show rather than by their keys.
QByteArray PixelsOf(const QPixmap& picture) {
  // ARGB32 takes four bytes a pixel and so has no padding at the row ends; the bytes compared are
  // pixels and nothing else. The returned array is a deep copy that outlives the image.
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  return QByteArray(reinterpret_cast<const char*>(image.constBits()),
                    static_cast<int>(image.sizeInBytes()));
}

// True when no pixel has any opacity. A null picture has no pixels to look at and so counts as
// blank as well.
bool IsBlank(const QPixmap& picture) {
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return false;
  return true;
}

TEST_F(SharedResourcesTest, EveryNamedStateHasAPictureOfItsOwn) {
  const ImageList& states = SharedResources->OriginalStateImages;
  std::map<QByteArray, int> seen;
  int named = 0;
  for (int state = 0; state < states.GetCount(); ++state) {
    const QPixmap picture = states.GetImage(state);
    // Slots without a picture must still hold a transparent one, so that the indexes of later
    // states do not shift. They skip the uniqueness check, as all blanks look the same.
    if (!HasStatePicture(state)) {
      EXPECT_TRUE(IsBlank(picture)) << "state " << state;
      continue;
    }
    ++named;
    EXPECT_FALSE(IsBlank(picture)) << "state " << state;
    // emplace leaves an existing entry alone, so on a clash found still names the earlier state
    // and the message can give both.
    const auto [found, added] = seen.emplace(PixelsOf(picture), state);
    EXPECT_TRUE(added) << "states " << found->second << " and " << state << " look the same";
  }
  // None and the eight unused slots have no picture.
  EXPECT_EQ(named, kStateImageCount - 9);
  // Drawn from the colour emoji font: a flag is mostly red, not a glyph in the text colour.
  const QImage redFlag = states.GetImage(7).toImage();
  int red = 0;
  for (int y = 0; y < redFlag.height(); ++y)
    for (int x = 0; x < redFlag.width(); ++x) {
      const QColor pixel = redFlag.pixelColor(x, y);
      // Red must be more than twice each other channel: (220, 50, 47) counts, while a gray such as
      // (38, 38, 38) fails as 38 is not above 76. The alpha test leaves out the faint pixels at
      // the edges.
      if (pixel.alpha() > 128 && pixel.red() > 2 * pixel.green() && pixel.red() > 2 * pixel.blue())
        ++red;
    }
  EXPECT_GT(red, 10);
}

TEST_F(SharedResourcesTest, ThemePicturesComeFromTheIconThemeAndFollowTheSkin) {
  EXPECT_FALSE(IsBlank(SharedResources->WorkspaceImages.GetImage(3)));  // undo
  EXPECT_TRUE(IsBlank(SharedResources->WorkspaceImages.GetImage(0)));   // shown nowhere
  // A person picks a perspective's picture among these: no two alike.
  std::map<QByteArray, int> perspectives;
  const ImageList& pictures = SharedResources->PerspectiveImages;
  for (int slot = 0; slot < pictures.GetCount(); ++slot) {
    EXPECT_FALSE(IsBlank(pictures.GetImage(slot))) << slot;
    const auto [found, added] = perspectives.emplace(PixelsOf(pictures.GetImage(slot)), slot);
    EXPECT_TRUE(added) << "perspective pictures " << found->second << " and " << slot
                       << " look the same";
  }
  EXPECT_FALSE(SharedResources->RichViewUndo->icon().isNull());
  // Select All is the one checked here to have a caption but no picture.
  EXPECT_TRUE(SharedResources->RichViewSelectAll->icon().isNull());
  // The notebook colours differ from each other.
  std::set<QByteArray> colours;
  for (int code = 0; code < 17; ++code)
    colours.insert(PixelsOf(SharedResources->SmallNotebookImageList.GetImage(code)));
  EXPECT_EQ(colours.size(), 17u);

  // Taken while no skin is active; it is the reference for both the dark change and the return to
  // light.
  const QByteArray light = PixelsOf(SharedResources->WorkspaceImages.GetImage(3));
  EXPECT_EQ(QIcon::fallbackThemeName(), kFallbackIconTheme);
  SetActiveSkin(CreateBuiltInSkin(DarkSkinName));
  FormattingPtr treePane(CreateCharacterFormatting());
  // This call, not SetActiveSkin, is what switches the icon theme and refills the lists.
  ApplyThemeToSharedStyles(*SharedResources, *treePane, Color(Color::kWindow));
  EXPECT_EQ(QIcon::fallbackThemeName(), kFallbackDarkIconTheme);
  EXPECT_NE(PixelsOf(SharedResources->WorkspaceImages.GetImage(3)), light);
  SetActiveSkin(CreateBuiltInSkin(LightSkinName));
  ApplyThemeToSharedStyles(*SharedResources, *treePane, Color(Color::kWindow));
  // Exact equality shows that the light pictures are read afresh and carry nothing over from the
  // dark ones.
  EXPECT_EQ(PixelsOf(SharedResources->WorkspaceImages.GetImage(3)), light);
}

TEST_F(SharedResourcesTest, TheEditingPopupRunsOnTheFocusedEditor) {
  // Separators are recorded as empty strings, so the comparison covers the grouping as well as the
  // order and the captions.
  const QStringList expected{"&Undo", "&Redo", "", "Cu&t", "&Copy", "&Paste", "", "Select &All"};
  QStringList captions;
  for (const QAction* action : SharedResources->RichViewPopupMenu->actions())
    captions << (action->isSeparator() ? QString() : action->text());
  EXPECT_EQ(captions, expected);
  EXPECT_FALSE(SharedResources->RichViewUndo->isEnabled());
  EXPECT_TRUE(SharedResources->RichViewPaste->isEnabled());

  QTextEdit editor;
  editor.show();
  editor.activateWindow();
  editor.setFocus();
  // Focus arrives only once the window system's activation has been handled, so the events must
  // run before the check below. That check is an ASSERT because without focus the actions would
  // have no editor to act on.
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), &editor);
  QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
  SharedResources->RichViewPaste->trigger();
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("plain"));
  SharedResources->RichViewSelectAll->trigger();
  EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("plain"));
}

TEST_F(SharedResourcesTest, TheDarkSkinRecoloursOnlyTheDefaultNoteListBackground) {
  SetActiveSkin(CreateBuiltInSkin(DarkSkinName));
  FormattingPtr treePane(CreateCharacterFormatting());
  const Color chosen = Color::FromRgb(0x12, 0x34, 0x56);
  struct Case {
    Color setting;
    bool followsSkin;
  };
  // White, none and the window colour all count as "not chosen" and give way to the skin; any
  // other colour is the user's and stays. The cases run on one instance, so each call must work
  // from the setting it is given, not from the colour the last call left.
  for (const Case& c :
       {Case{Color::FromRgb(0xFF, 0xFF, 0xFF), true}, Case{Color(Color::kNone), true},
        Case{Color(Color::kWindow), true}, Case{chosen, false}}) {
    ApplyThemeToSharedStyles(*SharedResources, *treePane, c.setting);
    EXPECT_EQ(SharedResources->NoteListContentStyle.color,
              c.followsSkin ? GetSkinLayoutControlColor() : chosen);
  }
  // The last call above passed the chosen colour, so these also show that it reaches the note list
  // alone.
  EXPECT_EQ(SharedResources->ListContentStyle.color, GetSkinPanelColor());
  EXPECT_EQ(SharedResources->PaneBackgroundStyle.color, GetSkinLayoutControlColor());
  EXPECT_EQ(SharedResources->NotebookListContentStyle.color, GetSkinLayoutControlColor());
}

TEST_F(SharedResourcesTest, TheNoteListFontTakesBoldAndItalicFromTheSettingsAndKeepsTheRest) {
  DisplayStyle& style = SharedResources->NoteListContentStyle;
  // Italic and underline are both switched on beforehand: the settings must clear the first, while
  // the second, which they do not carry, must survive.
  style.font.setItalic(true);
  style.font.setUnderline(true);
  FormattingPtr treePane(CreateCharacterFormatting());
  treePane->SetBold(true);
  treePane->SetItalic(false);
  treePane->SetFontSize(static_cast<int16_t>(13));
  ApplyNoteListFont(*SharedResources, *treePane, Color(Color::kWindow));
  EXPECT_TRUE(style.font.bold());
  EXPECT_FALSE(style.font.italic());
  EXPECT_TRUE(style.font.underline());
  EXPECT_EQ(style.font.pointSize(), 13);
  EXPECT_EQ(style.font.family(), GetTreePaneFontName(*treePane));
}

}  // namespace
}  // namespace Kestrin
