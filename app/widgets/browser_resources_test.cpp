#include "widgets/browser_resources.h"

#include <gtest/gtest.h>

#include <QDir>

#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/formatting.h"
#include "base/file_locations.h"
#include "base/program_resources.h"
#include "base/test_package.h"
#include "platform/test_application.h"
#include "widgets/default_fonts.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

QString ReadAll(const MemoryStreamPtr& stream) { return QString::fromUtf8(stream->data()); }

// The sheets over a package of small stand-in entries and a real in-memory notebook.
class BrowserResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    MakePackage(program_,
                {{"Vendor/tinymce/skins/ui/oxide/content.min.css", "BASE;"},
                 {"Editor/_content-styles.css",
                  "body{color:%s;font-family:%s;font-size:%dpt;font-weight:%s;font-style:%s}"},
                 {"Vendor/PrismJS/prism.css", "LIGHT"},
                 {"Vendor/PrismJS/prism-dark.css", "DARK"},
                 {"Editor/_skin.css", "SKIN"},
                 {"Vendor/tinymce/skins/ui/oxide/skin.min.css", "EDITORSKIN;"}});
    InitializeAppFolders(program_.path());
    ASSERT_TRUE(OpenProgramResources());
    KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> created(
        GetEntityManagerFactory()->CreateInMemory());
    ASSERT_TRUE(created && created->IsValid());
    manager_.reset(created->Get());
  }
  void TearDown() override {
    CloseProgramResources();
    InitializeAppFolders(QDir::currentPath());
    SetActiveSkin(nullptr);
    RefreshEditorThemeFlag();
  }
  // Notebooks without a text-style service contribute no user styles.
  QString Styles(const QString& className) {
    KestrinCore::TextStyleService* service = manager_->GetTextStyleService();
    return service ? GetNotebookTextStylesCss(*service, className) : QString();
  }

  QTemporaryDir program_;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager_;
  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting_{
      CreateCharacterFormatting()};
};

TEST_F(BrowserResourcesTest, ContentSheetPiecesInTheirOrder) {
  const EditorCssSettings settings{*formatting_, Color(52479)};
  const QString text = Color(Color::kWindowText).ToRgb().ToQColor().name().toUpper();
  const QString fonts =
      QStringLiteral(
          "body{color:%1;font-family:%2;font-size:10pt;font-weight:normal;font-style:normal}")
          .arg(text, CssFontFamilyList(GetDefaultContentFontName()));
  const QString tail = QStringLiteral(".mce-match-marker{ background-color: rgb(255, 204, 0); }\n");
  EXPECT_EQ(ReadAll(BuildEditorPageContentCss(*manager_, settings)),
            QStringLiteral("BASE;") + fonts +
                "\n\n/* code snippets */\nLIGHT\n\n/* notebook user styles */\n" +
                Styles(QStringLiteral("mce-content-body")) + tail);
  // The exported pages differ only in the class the notebook's styles are scoped to.
  EXPECT_EQ(ReadAll(BuildExportContentCss(*manager_, settings)),
            QStringLiteral("BASE;") + fonts +
                "\n\n/* code snippets */\nLIGHT\n\n/* notebook user styles */\n" +
                Styles(QStringLiteral("note-body")) + tail);

  formatting_->SetBold(true);
  formatting_->SetItalic(true);
  formatting_->SetFontSize(static_cast<int16_t>(14));
  const QString css =
      ReadAll(BuildEditorPageContentCss(*manager_, {*formatting_, Color(Color::kNone)}));
  EXPECT_TRUE(css.contains(QStringLiteral("font-size:14pt;font-weight:bold;font-style:italic}")))
      << css.toStdString();
  EXPECT_TRUE(css.endsWith(QStringLiteral(".mce-match-marker{ background-color: ; }\n")));
}

TEST_F(BrowserResourcesTest, CodeSnippetsAndLinksFollowTheTheme) {
  const EditorCssSettings settings{*formatting_, Color(52479)};
  ApplyThemeMode(QStringLiteral("DarkMode"));
  EXPECT_EQ(GetNoteEditorCssFile(), QStringLiteral("prism-dark.css"));
  QString css = ReadAll(BuildEditorPageContentCss(*manager_, settings));
  EXPECT_TRUE(css.contains(QStringLiteral("DARK")));
  EXPECT_FALSE(css.contains(QStringLiteral("LIGHT")));
  EXPECT_TRUE(css.contains(QStringLiteral(".mce-content-body a[href] { color: #8AB4F8; }")))
      << css.toStdString();
  ApplyThemeMode(QStringLiteral("LightMode"));
  css = ReadAll(BuildEditorPageContentCss(*manager_, settings));
  EXPECT_TRUE(css.contains(QStringLiteral("LIGHT")));
  EXPECT_FALSE(css.contains(QStringLiteral("a[href]")));
}

TEST_F(BrowserResourcesTest, SkinSheetAppendsTheProgramsAdditions) {
  EXPECT_EQ(
      ReadAll(BuildEditorSkinCss(QStringLiteral("Vendor/tinymce/skins/ui/oxide/skin.min.css"))),
      QStringLiteral("EDITORSKIN;SKIN"));
  EXPECT_EQ(ReadAll(BuildEditorSkinCss(QStringLiteral("Vendor/missing.css"))),
            QStringLiteral("SKIN"));
}

}  // namespace
}  // namespace Kestrin
