#include <gtest/gtest.h>

#include <QBuffer>

#include "import/import_registration.h"
#include "import/pictures/graphics.h"
#include "import/rich_doc_reader.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

class RichDocReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
};

QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

TEST_F(RichDocReaderTest, ProgramStartInstallsTheReaderOfTheScratchFormat) {
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  RichDocumentReader* reader = GetRichDocumentReader();
  ASSERT_NE(reader, nullptr);

  RichStyleSheet sheet = StandardStyleSheet();
  sheet.textStyles[0].fontName = QString::fromLatin1(kDefaultTextMarkerFont);
  sheet.textStyles[0].sizeDoubled = 2 * kDefaultTextMarkerSize;
  sheet.textStyles[0].color = QColor(QString::fromLatin1(kDefaultTextMarkerColor));
  sheet.textStyles[5].name = QStringLiteral("Heading 1");
  sheet.textStyles[5].bold = true;
  sheet.paraStyles[5].defaultTextStyle = 5;
  RichDoc doc(sheet);
  doc.AddParagraph(QStringLiteral("Title"), 5, 5);
  doc.AddParagraph(QStringLiteral("body <b>"));
  doc.AddText(QStringLiteral("go"), 1, QStringLiteral("tag1"));
  doc.AddPicture(Picture(3, 3), true);
  doc.AddParagraph(QStringLiteral("after"));
  doc.SetPageBreakBefore(doc.ItemCount() - 1, true);
  QByteArray bytes = doc.Save();
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);

  std::unique_ptr<RichDocumentView> view =
      reader->Read(stream, RichDocumentReader::Format::Rvf, {});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->HasContent());
  EXPECT_EQ(view->GetParagraphStyle(5).name, QStringLiteral("Heading 1"));
  EXPECT_EQ(view->GetParagraphStyle(5).defaultTextStyle, 5);
  EXPECT_EQ(view->GetParagraphStyle(400).defaultTextStyle, -1);
  RichDocumentHtmlCallbacks callbacks;
  int pictures = 0;
  callbacks.saveImage = [&](const Graphic&, QString& location, bool& doDefault) {
    location = ++pictures == 1 ? QStringLiteral("pic1.png") : QString();
    doDefault = false;
  };
  callbacks.writeHyperlink = [](const QString& tag, QString& target) { target = "to-" + tag; };
  const QString page = QString::fromUtf8(view->SaveHtml(callbacks));
  EXPECT_TRUE(page.contains(".rvts5 /* Heading 1 */\n{")) << page.toStdString();
  EXPECT_TRUE(page.contains(".rvps5 /* Heading 1 */\n{"));
  EXPECT_TRUE(page.contains("p,ul,ol /* Normal */\n{"));
  EXPECT_TRUE(page.contains("text-align: left; text-indent: 0px; padding: 0px 0px 0px 0px; "
                            "margin: 0px 0px 0px 0px;"));
  EXPECT_TRUE(page.contains("<span class=\"rvts5\">Title</span>"));
  EXPECT_TRUE(page.contains("font-family: 'DXKHXVLXTX'; font-size: 867pt; color: #aaffd4; "
                            "background-color: transparent; text-decoration: none; "
                            "font-style: normal; font-weight: normal;\">body &lt;b&gt;</span>"));
  EXPECT_TRUE(page.contains("<a class=\"rvts1\" href=\"to-tag1\">go</a>"));
  EXPECT_TRUE(page.contains("src=\"pic1.png\""));
  EXPECT_TRUE(page.contains("<p style=\"page-break-before: always;\"></p>"));

  // RTF through the engine's codec, links through the caller's handler.
  QByteArray rtf = R"({\rtf1 x {\field{\*\fldinst HYPERLINK "https://a.example/"}{\fldrslt y}}})";
  QBuffer rtfStream(&rtf);
  rtfStream.open(QIODevice::ReadOnly);
  RichDocumentReadHandlers handlers;
  handlers.readHyperlink = [](const QString& target) { return target + "read"; };
  std::unique_ptr<RichDocumentView> rtfView =
      reader->Read(rtfStream, RichDocumentReader::Format::Rtf, handlers);
  ASSERT_NE(rtfView, nullptr);
  EXPECT_TRUE(rtfView->HasContent());
  const QString rtfPage = QString::fromUtf8(rtfView->SaveHtml({}));
  EXPECT_TRUE(rtfPage.contains("href=\"https://a.example/read\">y</a>")) << rtfPage.toStdString();
  QByteArray text = "no rtf";
  QBuffer textStream(&text);
  textStream.open(QIODevice::ReadOnly);
  EXPECT_EQ(reader->Read(textStream, RichDocumentReader::Format::Rtf, {}), nullptr);
  InstallRichDocumentReader(nullptr);
}

TEST_F(RichDocReaderTest, PictureClassesByExtensionAndMimeType) {
  EXPECT_TRUE(IsJpegExtension(".jfif"));
  EXPECT_FALSE(IsJpegExtension(".JPG"));
  EXPECT_TRUE(IsPictureFileExtension(".JPG"));
  EXPECT_FALSE(IsPictureFileExtension(".tiff"));
  const struct {
    const char* text;
    bool mime;
    int format;  // -1 none
  } cases[] = {{".JPEG", false, int(GraphicFormat::Jpeg)}, {".png", false, int(GraphicFormat::Png)},
               {".Bmp", false, int(GraphicFormat::Bitmap)}, {".gif", false, int(GraphicFormat::Gif)},
               {".svg", false, -1}, {"IMAGE/PNG", true, int(GraphicFormat::Png)},
               {"image/x-png", true, int(GraphicFormat::Png)}, {"image/pjpeg", true, int(GraphicFormat::Jpeg)},
               {"image/bmp", true, int(GraphicFormat::Bitmap)}, {"image/tiff", true, -1}};
  for (const auto& c : cases) {
    const std::unique_ptr<Graphic> graphic = c.mime ? CreateGraphicForMimeType(c.text)
                                                    : CreateGraphicForFileExt(c.text);
    EXPECT_EQ(graphic ? int(graphic->format) : -1, c.format) << c.text;
  }
}

}  // namespace
}  // namespace Kestrin
