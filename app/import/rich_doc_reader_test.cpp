/*
 * Feeds RTF and scratch-format documents through the reader and checks two stages: the HTML page a
 * view writes, and the note markup made from such a page by the text importer or the style
 * converter. The tests that use the import services fill a ProgramRegistry through RegisterImport,
 * and those that go on to note markup also run its start-up first and its shutdown last.
 * Expectations look for fragments and patterns, not whole pages, so unrelated markup may change
 * without failing them. The extension and MIME type helpers are checked from a table, without any
 * document.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>

#include "import/convert/rv_styles.h"
#include "import/convert/rvf_to_nodus.h"
#include "import/convert/text_importer.h"
#include "import/import_registration.h"
#include "import/pictures/graphics.h"
#include "import/rich_doc_reader.h"
#include "platform/test_application.h"
#include "sessions/core_session_impl.h"

namespace Kestrin {
namespace {

// Qt's font handling needs an application object, so each test starts by making sure there is one.
class RichDocReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
};

QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A QImage made from a size has undefined pixels until it is filled.
  image.fill(Qt::red);
  return image;
}

// The import folder adds the engine's reader to the notebooks' service makers.
TEST_F(RichDocReaderTest, TheImportFolderAddsTheReaderOfTheScratchFormat) {
  ProgramRegistry registry;
  RegisterImport(registry);
  // A borrowed pointer: the registry has to stay alive as long as the reader is used.
  // RegisterImport alone is enough to find it, without the start-up run.
  RichDocumentReader* reader = NotebookServiceMakersOf(registry).richDocuments.get();
  ASSERT_NE(reader, nullptr);

  RichStyleSheet sheet = StandardStyleSheet();
  // The reader puts these markers into RTF documents only, so a scratch document has to be saved
  // with them already in text style 0.
  sheet.textStyles[0].fontName = QString::fromLatin1(kDefaultTextMarkerFont);
  sheet.textStyles[0].sizeDoubled = 2 * kDefaultTextMarkerSize;
  sheet.textStyles[0].color = QColor(QString::fromLatin1(kDefaultTextMarkerColor));
  sheet.textStyles[5].name = QStringLiteral("Heading 1");
  sheet.textStyles[5].bold = true;
  // Paragraph style 5 points at text style 5, which alone was given the name here; the view's name
  // look-up below has to find it through the shared index.
  sheet.paraStyles[5].defaultTextStyle = 5;
  RichDoc doc(sheet);
  doc.AddParagraph(QStringLiteral("Title"), 5, 5);
  doc.AddParagraph(QStringLiteral("body <b>"));
  doc.AddText(QStringLiteral("go"), 1, QStringLiteral("tag1"));
  doc.AddPicture(Picture(3, 3), true);
  doc.AddParagraph(QStringLiteral("after"));
  // The last item is the paragraph "after", added just above.
  doc.SetPageBreakBefore(doc.ItemCount() - 1, true);
  QByteArray bytes = doc.Save();
  // QBuffer works on the array it is given, not on a copy, so the bytes must outlive the stream.
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);

  std::unique_ptr<RichDocumentView> view =
      reader->Read(stream, RichDocumentReader::Format::Rvf, {});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->HasContent());
  EXPECT_EQ(view->GetParagraphStyle(5).name, QStringLiteral("Heading 1"));
  EXPECT_EQ(view->GetParagraphStyle(5).defaultTextStyle, 5);
  // Index 400 lies past the end of the sheet and has to give -1 instead of reading beyond it.
  EXPECT_EQ(view->GetParagraphStyle(400).defaultTextStyle, -1);
  RichDocumentHtmlCallbacks callbacks;
  int pictures = 0;
  callbacks.saveImage = [&](const Graphic&, QString& location, bool& doDefault) {
    // Only the first picture gets a name. A second call would get an empty location.
    location = ++pictures == 1 ? QStringLiteral("pic1.png") : QString();
    doDefault = false;
  };
  // Links are rewritten while saving: the tag "tag1" of the text "go" comes out as "to-tag1".
  callbacks.writeHyperlink = [](const QString& tag, QString& target) { target = "to-" + tag; };
  const QString page = QString::fromUtf8(view->SaveHtml(callbacks));
  EXPECT_TRUE(page.contains(".rvts5 /* Heading 1 */\n{")) << page.toStdString();
  EXPECT_TRUE(page.contains(".rvps5 /* Heading 1 */\n{"));
  EXPECT_TRUE(page.contains("p,ul,ol /* Normal */\n{"));
  EXPECT_TRUE(
      page.contains("text-align: left; text-indent: 0px; padding: 0px 0px 0px 0px; "
                    "margin: 0px 0px 0px 0px;"));
  EXPECT_TRUE(page.contains("<span class=\"rvts5\">Title</span>"));
  // The stored double size is halved again on the way out, 1734 to 867pt, and the angle brackets
  // of "body <b>" arrive escaped.
  EXPECT_TRUE(
      page.contains("font-family: 'DXKHXVLXTX'; font-size: 867pt; color: #aaffd4; "
                    "background-color: transparent; text-decoration: none; "
                    "font-style: normal; font-weight: normal;\">body &lt;b&gt;</span>"));
  EXPECT_TRUE(page.contains("<a class=\"rvts1\" href=\"to-tag1\">go</a>"));
  EXPECT_TRUE(page.contains("src=\"pic1.png\""));
  // The page break is written as an empty paragraph of its own, not as a style on "after".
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
  // Text that is not RTF gives null, not a view without content.
  EXPECT_EQ(reader->Read(textStream, RichDocumentReader::Format::Rtf, {}), nullptr);
}

// Stands in for the note editor and gathers the markup that the importer inserts. The other calls
// do nothing or answer false.
class MarkupEditor : public ImportEditorTarget {
 public:
  QString InsertHtml(const QByteArray& markup, const QString&, const QString&, int) override {
    // Appends, so markup handed over in several calls is still checked as a whole.
    inserted += QString::fromUtf8(markup);
    return QString();
  }
  bool GetState(int) override { return false; }
  void InsertPicture(const Graphic&, const QString&) override {}
  QString inserted;
};

// Pasted RTF keeps the looks its source set, as the note's elements or inline styles, and
// leaves the note's own font, size and colour where it set none; the light theme's black is
// no colour of its own.
TEST_F(RichDocReaderTest, PastedRtfKeepsTheLooksItSetAndTakesTheNotesForTheRest) {
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  // Each case pairs an RTF text with the fragments its markup must hold. The RTF numbers convert
  // on the way: \fs36 counts half points and gives 18pt, and \red200 is c8 in hex, giving #c80000.
  // A fragment such as ">black<" asks only that the word stands directly between two tags; that it
  // got no colour is checked by the list of absent parts below.
  const struct {
    const char* rtf;
    std::vector<const char*> has;
  } cases[] = {
      {"{\\rtf1\\ansi plain {\\b rtfbold} after\\par}",
       {"plain ", "<strong>rtfbold</strong>", " after"}},
      {"{\\rtf1\\ansi{\\i slanted}{\\ul under}{\\strike gone}\\par}",
       {"<em>slanted</em>", "text-decoration: underline;", "text-decoration: line-through;"}},
      {"{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue0;"
       "\\red255\\green255\\blue0;}"
       "{\\cf1 red}{\\cf2 black}{\\cf0\\highlight3 marked}\\par}",
       {"color: #c80000;", ">black<", "background-color: #ffff00;"}},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}{\\f0\\fs36 big}\\par}",
       {"font-family: 'Courier New', monospace;", "font-size: 18pt;"}},
      // The font table's family class, where it gives one, over the desktop's guess.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\froman No Such Face 7;}{\\f1\\fswiss Liberation Sans;}}"
       "{\\f0 old}{\\f1 new}\\par}",
       {"font-family: 'No Such Face 7', serif;", "font-family: 'Liberation Sans', sans-serif;"}},
      // Near-black text is the light theme's, whatever the writer's black.
      {"{\\rtf1\\ansi{\\colortbl;\\red33\\green37\\blue41;}{\\cf1 dim}\\par}", {">dim<"}},
  };
  for (const auto& c : cases) {
    QByteArray rtf = c.rtf;
    QBuffer stream(&rtf);
    stream.open(QIODevice::ReadOnly);
    // A fresh editor for each case keeps the markup of earlier cases out of the checks.
    MarkupEditor editor;
    RichDocReader reader;
    TextImporter(nullptr, QString(), &reader).InsertRtfStream(editor, stream);
    const QString& markup = editor.inserted;
    for (const char* part : c.has)
      EXPECT_TRUE(markup.contains(QString::fromLatin1(part))) << part << "\n"
                                                              << markup.toStdString();
    // These hold for every case: no engine class, marker value or plain default may reach the
    // note. Both blacks are listed, #000000 and the near-black 33, 37, 41 of the last case, which
    // is #212529.
    for (const char* absent : {"rvts", "rvps", "class=", "12pt", "10pt", "#000000", "#212529",
                               "DXKHXVLXTX", "867pt", "#aaffd4", "font-weight: normal"})
      EXPECT_FALSE(markup.contains(QString::fromLatin1(absent))) << absent << "\n"
                                                                 << markup.toStdString();
  }
  registry.RunShutDown();
}

// RTF as LibreOffice writes it: a style sheet whose styles set only what differs from their
// base, paragraphs that repeat their style's properties after \plain.
constexpr char kStyledRtf[] =
    "{\\rtf1\\ansi\\deff4{\\fonttbl{\\f4\\froman Cambria;}{\\f6\\froman Calibri;}}"
    "{\\stylesheet{\\s0\\snext0\\ql\\sa200\\f4\\fs22 Normal;}"
    "{\\s1\\sbasedon0\\snext0\\sb480\\f6\\fs28\\b Heading 1;}"
    "{\\*\\cs17\\snext17 Default Paragraph Font;}"
    "{\\s82\\sbasedon0\\snext82\\ql\\sa200\\fs28\\i Field Note;}}"
    "\\pard\\plain \\s1\\sb480\\f6\\fs28\\b{Harvest}\\par"
    "\\pard\\plain \\s0\\ql\\sa200\\f4\\fs22{Pick the }{\\i\\b ripe}{ and the }"
    "{\\ul\\b marked}{ ones}\\par"
    "\\pard\\plain \\s82\\ql\\sa200\\fs28\\i{Seen at dawn.}\\par"
    "\\pard\\plain \\s82\\ql\\sa200\\fs28\\i{Gone at }{\\b noon}{.}\\par"
    "\\pard\\plain \\s0\\ql\\sa200\\f4\\fs22{Then }{\\fs28\\i in the same look}\\par}";

// The reader names a paragraph style of the document's own in a custom pair that the page writes
// as classes and rules (its look inline too); the conversion then gives the paragraph the
// style's class, nests mixed runs and leaves no span in the heading.
TEST_F(RichDocReaderTest, ADocumentsOwnParagraphStyleAndMixedRunsReachThePageAndTheMarkup) {
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  QByteArray rtf = kStyledRtf;
  QBuffer stream(&rtf);
  stream.open(QIODevice::ReadOnly);
  const std::unique_ptr<RichDocumentView> view =
      RichDocReader().Read(stream, RichDocumentReader::Format::Rtf, {});
  ASSERT_NE(view, nullptr);
  // The RTF's style 82 arrives at index 32, as paragraph and text style alike, which is why rvps32
  // and rvts32 go together below. Index 33 still has its stock name, so the second Field Note
  // paragraph took no further pair.
  EXPECT_EQ(view->GetParagraphStyle(32).name, QStringLiteral("Field Note"));
  EXPECT_EQ(view->GetParagraphStyle(32).defaultTextStyle, 32);
  EXPECT_EQ(view->GetParagraphStyle(33).name, QStringLiteral("Standard 33"));
  const QString page = QString::fromUtf8(view->SaveHtml({}));
  // The numbers follow from the RTF: \fs28 is 14pt, and \sa200 is 200 twips, or 10 points, about
  // 13 pixels at 96 to the inch. Cambria comes from the base style, since Field Note names no
  // font. The run that is both bold and italic shows as two nested class spans.
  for (const char* part :
       {".rvps32 /* Field Note */\n{", ".rvts32 /* Field Note */\n{",
        "<p class=\"rvps32\" style=\"text-align: left; text-indent: 0px; padding: 0px 0px 0px 0px; "
        "margin: 0px 0px 13px 0px;\"><span class=\"rvts32\" style=\"font-family: 'Cambria', serif; "
        "font-size: 14pt;",
        "<span class=\"rvts8\"><span class=\"rvts7\">ripe</span></span>",
        "<span class=\"rvts32\" style=\"font-family: 'Cambria', serif; font-size: 14pt; color: "
        "#000000; "
        "background-color: transparent; text-decoration: none; font-style: italic; "
        "font-weight: normal;\">Gone at </span>"})
    EXPECT_TRUE(page.contains(QString::fromLatin1(part))) << part << "\n" << page.toStdString();
  // Underline has no class here and is written inline inside the bold span. The pattern stops at
  // quotes, so the other properties may stand in any order but the match stays within one style
  // attribute.
  EXPECT_TRUE(
      page.contains(QRegularExpression("<span class=\"rvts8\"><span style=\"[^\"]*"
                                       "text-decoration: underline;[^\"]*\">marked</span>"
                                       "</span>")))
      << page.toStdString();
  // One pair for the style's two paragraphs.
  EXPECT_FALSE(page.contains(QStringLiteral("rvps33")));

  StyleInfoList styles = GetDefaultStyleInfos();
  // The default list cannot know the document's own styles, so Field Note has to be added before
  // the converter is given the list.
  AppendCustomStyleInfos(*view, styles);
  RvfToNodusConverter converter(*view, styles);
  const QString markup = QString::fromUtf8(converter.ApplyStyleChanger(view->SaveHtml({})));
  // These parts are regular expressions, unlike the plain fragments above. The heading's text must
  // follow its tag at once, so a span left inside the h1 fails the first one.
  for (const char* part : {"<h1[^>]*>Harvest</h1>", "<strong><em>ripe</em></strong>",
                           "<p class=\"field-note\" style=\"\\s*margin: 0px 0px 13px 0px;\">"
                           "<span style="})
    EXPECT_TRUE(markup.contains(QRegularExpression(QString::fromLatin1(part))))
        << part << "\n"
        << markup.toStdString();
  // Text of the style's look in another paragraph stays there.
  EXPECT_EQ(markup.count(QStringLiteral("field-note")), 2) << markup.toStdString();
  registry.RunShutDown();
}

TEST_F(RichDocReaderTest, PictureClassesByExtensionAndMimeType) {
  EXPECT_TRUE(IsJpegExtension(".jfif"));
  // The JPEG check compares case as it stands, while the picture check on the next line lowers the
  // extension first and so accepts the same text.
  EXPECT_FALSE(IsJpegExtension(".JPG"));
  EXPECT_TRUE(IsPictureFileExtension(".JPG"));
  EXPECT_FALSE(IsPictureFileExtension(".tiff"));
  // Mixed case in the table shows that both look-ups lower their input; ".svg" and "image/tiff"
  // stand for formats that give no graphic.
  const struct {
    const char* text;
    bool mime;
    int format;  // -1 none
  } cases[] = {{".JPEG", false, int(GraphicFormat::Jpeg)},
               {".png", false, int(GraphicFormat::Png)},
               {".Bmp", false, int(GraphicFormat::Bitmap)},
               {".gif", false, int(GraphicFormat::Gif)},
               {".svg", false, -1},
               {"IMAGE/PNG", true, int(GraphicFormat::Png)},
               {"image/x-png", true, int(GraphicFormat::Png)},
               {"image/pjpeg", true, int(GraphicFormat::Jpeg)},
               {"image/bmp", true, int(GraphicFormat::Bitmap)},
               {"image/tiff", true, -1}};
  for (const auto& c : cases) {
    const std::unique_ptr<Graphic> graphic =
        c.mime ? CreateGraphicForMimeType(c.text) : CreateGraphicForFileExt(c.text);
    // A null graphic counts as -1, so refused and accepted types go through the same comparison.
    EXPECT_EQ(graphic ? int(graphic->format) : -1, c.format) << c.text;
  }
}

}  // namespace
}  // namespace Kestrin
