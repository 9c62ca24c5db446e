/*
 * Builds small Word packages from XML snippets and checks what the reader makes of them. A body
 * snippet is wrapped into a main part, zipped with its relationships, styles, numbering and a
 * picture, and read into a fresh document; the tests then inspect its text, links, styles, lists,
 * tables and pictures. Other tests put their own parts together, to check outline levels, refused
 * input and the two size limits. The unpacked-size count is tested on its own, with parts that are
 * no Word content at all. The packages are made at run time, so a test's input can be read beside
 * what it expects.
 */
#include "editor/docx_reader.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

#include "editor/rich_doc_test_support.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// A package of the given parts, as bytes.
QByteArray Zip(const std::vector<std::pair<const char*, QByteArray>>& parts) {
  // The archive is written to a real file in a folder that lasts until this function returns, so
  // the bytes must be read back before then.
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath("doc.docx"));
  int error = 0;
  zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, bytes] : parts) {
    // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees it.
    // The bytes are read only when the archive is closed, so parts must stay alive and unchanged
    // until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
    EXPECT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
  }
  // Closing is what packs the parts and writes the file; reading it any earlier would find no
  // finished archive.
  EXPECT_EQ(zip_close(archive), 0);
  QFile file(QString::fromUtf8(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// The literals join into one attribute list, so each but the last ends in a space to keep the
// attributes apart.
const char kNamespaces[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

// The body goes in as it is, with nothing escaped: a quote inside an attribute value, say, has to
// come as &quot; already.
QByteArray Document(const QByteArray& body) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") +
         kNamespaces + "><w:body>" + body + "</w:body></w:document>";
}

// A body given here can refer to rId5 (an external link), rId6 (the picture), the styles Heading1
// and Strong, and the lists 1 (bullets) and 2 (decimal). Renaming one of these breaks the bodies
// that use it.
QByteArray Package(const QByteArray& body) {
  const QByteArray rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
  // Targets are relative to the folder of the main part: styles.xml means word/styles.xml. The
  // external link is taken as a whole address instead.
  const QByteArray documentRels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/numbering\" Target=\"numbering.xml\"/>"
      "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/hyperlink\" Target=\"https://example.com/a\" TargetMode=\"External\"/>"
      "<Relationship Id=\"rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/image\" Target=\"media/image1.png\"/></Relationships>";
  // Sizes are in half points, so the default 24 is 12 pt and the heading's 32 is 16 pt. Heading1
  // names no font of its own; a heading can get Liberation Serif only from the document defaults.
  const QByteArray styles =
      QByteArray("<w:styles ") + kNamespaces +
      "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Liberation Serif\"/>"
      "<w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"Normal\"/>"
      "<w:pPr><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:i/></w:rPr></w:style>"
      "</w:styles>";
  // A paragraph's numId leads to a num, and that to an abstractNum with the format: 1 to 10 to
  // bullet, 2 to 11 to decimal. The two kinds of id have no value in common, so a reader that
  // mixed them up would find no list.
  const QByteArray numbering =
      QByteArray("<w:numbering ") + kNamespaces +
      "><w:abstractNum w:abstractNumId=\"10\"><w:lvl w:ilvl=\"0\"><w:numFmt "
      "w:val=\"bullet\"/></w:lvl>"
      "</w:abstractNum><w:abstractNum w:abstractNumId=\"11\"><w:lvl w:ilvl=\"0\">"
      "<w:numFmt w:val=\"decimal\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"10\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"11\"/></w:num></w:numbering>";
  return Zip({{"_rels/.rels", rels},
              {"word/document.xml", Document(body)},
              {"word/_rels/document.xml.rels", documentRels},
              {"word/styles.xml", styles},
              {"word/numbering.xml", numbering},
              {"word/media/image1.png", Png(6, 4, Qt::blue)}});
}

class DocxReaderTest : public ::testing::Test {
 protected:
  // Runs before each test, since Qt's text documents and fonts rely on an application object.
  void SetUp() override { EnsureTestApplication(); }
};

TEST_F(DocxReaderTest, ReadsTextStylesListsLinksTablesAndPictures) {
  // The second paragraph holds the link in four forms: by relationship, by anchor, as a simple
  // field and as a field spread over runs. In the last, the instruction stands between begin and
  // separate, and the visible word between separate and end.
  const QByteArray body =
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">plain </w:t></w:r>"
      "<w:r><w:rPr><w:rStyle w:val=\"Strong\"/><w:color "
      "w:val=\"FF0000\"/></w:rPr><w:t>red</w:t></w:r>"
      "<w:r><w:tab/><w:t>tab</w:t><w:br/><w:t>line</w:t></w:r>"
      "<w:hyperlink r:id=\"rId5\"><w:r><w:t>web</w:t></w:r></w:hyperlink>"
      "<w:hyperlink w:anchor=\"mark\"><w:r><w:t>inside</w:t></w:r></w:hyperlink>"
      "<w:fldSimple w:instr=\" HYPERLINK &quot;https://simple.example/&quot; "
      "\"><w:r><w:t>simple</w:t></w:r></w:fldSimple>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> HYPERLINK "
      "\"mailto:a@b.example\" </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>mail</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
      "w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>dot</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
      "w:val=\"2\"/></w:numPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:tcPr><w:gridSpan "
      "w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>wide</w:t></w:r></w:p></w:tc></w:tr>"
      "<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></"
      "w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:r><w:br w:type=\"page\"/></w:r><w:r><w:drawing><wp:inline><wp:extent cx=\"571500\" "
      "cy=\"381000\"/>"
      "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip "
      "r:embed=\"rId6\"/></pic:blipFill></pic:pic>"
      "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"
      "<w:sectPr/>";
  RichDoc doc;
  RichReadHandlers handlers;
  // The prefix marks targets that went through the handler, so the links below show that each form
  // is passed to it. An anchor arrives with a # in front.
  handlers.readHyperlink = [](const QString& target) { return "read:" + target; };
  ASSERT_EQ(ReadDocx(Package(body), doc, handlers), DocxReadResult::Read);

  // The line break becomes U+2028 and stays within its paragraph, while each table cell starts a
  // new line. The page break leaves no character; the last paragraph holds just U+FFFC, which
  // stands for the picture.
  EXPECT_EQ(RawText(doc),
            "Title\nplain red\ttab\u2028linewebinsidesimplemail\ndot\none\nwide\na\nb\n\uFFFC");
  EXPECT_EQ(Links(doc),
            (QStringList{"web=read:https://example.com/a", "inside=read:#mark",
                         "simple=read:https://simple.example/", "mail=read:mailto:a@b.example"}));
  const std::vector<RichItem> items = doc.Items();
  const RichStyleSheet& sheet = doc.Styles();
  EXPECT_TRUE(sheet.TextStyle(items[0].textStyle).bold);
  EXPECT_EQ(sheet.TextStyle(items[0].textStyle).sizeDoubled, 32);
  EXPECT_EQ(sheet.TextStyle(items[0].textStyle).fontName, QStringLiteral("Liberation Serif"));
  EXPECT_TRUE(doc.Document().begin().blockFormat().alignment() & Qt::AlignHCenter);
  // Stays -1 when no item has exactly this text, which the assertion below catches before the
  // value is used as a style index.
  int red = -1;
  for (const RichItem& item : items)
    if (item.text == QLatin1String("red")) red = item.textStyle;
  ASSERT_GE(red, 0);
  // Italic comes from the character style Strong and the colour from the run itself, so both must
  // end up in one text style.
  EXPECT_TRUE(sheet.TextStyle(red).italic);
  EXPECT_EQ(sheet.TextStyle(red).color, QColor(255, 0, 0));

  // The third block: the title and the long paragraph come before it.
  QTextBlock dot = doc.Document().begin().next().next();
  ASSERT_NE(dot.textList(), nullptr);
  EXPECT_EQ(dot.textList()->format().style(), QTextListFormat::ListDisc);
  ASSERT_NE(dot.next().textList(), nullptr);
  EXPECT_EQ(dot.next().textList()->format().style(), QTextListFormat::ListDecimal);

  QTextTable* table = nullptr;
  for (const RichItem& item : items)
    if (item.kind == RichItemKind::Table) table = item.table;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  // The first row has a single cell, so the two columns come from its span as well as from the
  // second row.
  EXPECT_EQ(table->columns(), 2);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);

  const QTextBlock last = doc.Document().lastBlock();
  // The break comes first in its paragraph, so it is kept as a property of the block: a new page
  // before it.
  EXPECT_TRUE(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  const QTextImageFormat picture = last.begin().fragment().charFormat().toImageFormat();
  EXPECT_EQ(picture.property(kPictureBytesProperty).toByteArray(), Png(6, 4, Qt::blue));
  // The size comes from the drawing's extent, not from the 6 by 4 pixels of the image. Extents
  // count 914400 to the inch, or 9525 to a pixel at 96 per inch: 571500 / 9525 = 60 and 381000 /
  // 9525 = 40.
  EXPECT_EQ(QSizeF(picture.width(), picture.height()), QSizeF(60, 40));
}

TEST_F(DocxReaderTest, OutlineLevelsComeFromParagraphsAndTheStylesThatDefineThem) {
  const QByteArray rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
  const QByteArray styles =
      QByteArray("<w:styles ") + kNamespaces +
      "><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:pPr><w:outlineLvl "
      "w:val=\"0\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:basedOn w:val=\"Heading1\"/>"
      "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Sub\"><w:basedOn w:val=\"Heading2\"/></w:style>"
      "</w:styles>";
  // An empty style or level leaves its element out altogether. That differs from level "0", which
  // is the topmost heading level.
  auto paragraph = [](const char* style, const char* level, const char* text) {
    QByteArray pPr;
    if (*style) pPr += QByteArray("<w:pStyle w:val=\"") + style + "\"/>";
    if (*level) pPr += QByteArray("<w:outlineLvl w:val=\"") + level + "\"/>";
    return "<w:p><w:pPr>" + pPr + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  };
  // A style's level, a level inherited from the base, a paragraph's own level and body text (9)
  // over a heading style.
  const QByteArray body = paragraph("Heading1", "", "a") + paragraph("Heading2", "", "b") +
                          paragraph("Sub", "", "c") + paragraph("", "2", "d") +
                          paragraph("Heading1", "9", "e") + paragraph("", "", "f");
  const QByteArray documentRels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/styles\" Target=\"styles.xml\"/></Relationships>";
  RichDoc doc;
  ASSERT_EQ(ReadDocx(Zip({{"_rels/.rels", rels},
                          {"word/document.xml", Document(body)},
                          {"word/_rels/document.xml.rels", documentRels},
                          {"word/styles.xml", styles}}),
                     doc),
            DocxReadResult::Read);
  // Stops here if the paragraphs differ, since the levels below are matched to them by position.
  ASSERT_EQ(RawText(doc), "a\nb\nc\nd\ne\nf");
  std::vector<int> levels;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    levels.push_back(
        doc.Styles().ParaStyle(block.blockFormat().intProperty(kParaStyleProperty)).outlineLevel);
  // The file counts levels from 0 and the sheet from 1, with 0 for body text: a has 0 and gives 1,
  // b has 1 and gives 2, c inherits 2 through its base, d has its own 2 and gives 3. The 9 of e
  // overrides its heading style and gives 0, as does f, which has no level.
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 2, 3, 0, 0}));
}

// Three ways to fail, each one step further in: bytes that are no zip, a zip without a main part,
// and a main part that is not well-formed XML.
TEST_F(DocxReaderTest, RefusesWhatIsNoWordDocument) {
  RichDoc doc;
  EXPECT_EQ(ReadDocx("not a zip", doc), DocxReadResult::NotDocx);
  EXPECT_EQ(ReadDocx(Zip({{"other.txt", "x"}}), doc), DocxReadResult::NotDocx);
  EXPECT_EQ(ReadDocx(Zip({{"word/document.xml", "<broken"}}), doc), DocxReadResult::NotDocx);
}

// A text box (a word processor's address block or logo placeholder) is given as a shape and
// again for older readers: its words are read once, after the paragraph that holds it.
TEST_F(DocxReaderTest, ReadsTheWordsOfTextBoxesOnce) {
  const QByteArray box =
      "<w:txbxContent><w:p><w:r><w:t>Boxed street</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>Boxed town</w:t></w:r></w:p></w:txbxContent>";
  // The box sits in the middle of its paragraph, with a run after it. That run must still join the
  // words before the box, so the box's paragraphs have to wait until the holding paragraph ends.
  const QByteArray body =
      "<w:p><w:r><w:t>Before the box</w:t></w:r><w:r><mc:AlternateContent "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice "
      "Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx>" +
      box +
      "</wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
      "<mc:Fallback><w:pict><v:shape><v:textbox>" +
      box +
      "</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>"
      "<w:r><w:t> and after it</w:t></w:r></w:p><w:p><w:r><w:t>Next</w:t></w:r></w:p>";
  RichDoc doc;
  ASSERT_EQ(ReadDocx(Package(body), doc), DocxReadResult::Read);
  EXPECT_EQ(doc.Document().toPlainText(),
            "Before the box and after it\nBoxed street\nBoxed town\nNext");
  // The box of the document's last paragraph ends the document.
  RichDoc last;
  // Here the box comes in the older form alone, without the alternatives around it, so that form
  // must be read when nothing else offers the words.
  ASSERT_EQ(
      ReadDocx(Package("<w:p><w:r><w:pict><v:textbox>" + box + "</v:textbox></w:pict></w:r></w:p>"),
               last),
      DocxReadResult::Read);
  // The leading line break belongs to the holding paragraph, which is empty but still counts as a
  // block.
  EXPECT_EQ(last.Document().toPlainText(), "\nBoxed street\nBoxed town");
}

// One-word paragraphs, about the bytes asked for: the text of a small file that unpacks large.
QByteArray OneWordParagraphs(qint64 bytes) {
  const QByteArray paragraph = "<w:p><w:r><w:t>word</w:t></w:r></w:p>";
  QByteArray body;
  // The loop can overshoot by less than one paragraph, so this room is enough to fill the body
  // without growing it.
  body.reserve(bytes + paragraph.size());
  while (body.size() < bytes) body += paragraph;
  return Document(body);
}

// A document that unpacks beyond what a note can hold is refused for its size, after only as
// much unpacking as the limit: quickly, and with its packed bytes a small fraction of that.
TEST_F(DocxReaderTest, RefusesADocumentThatUnpacksBeyondWhatANoteHolds) {
  // 40 MB is beyond the 16 MB for the main part but far below the 256 MB for all parts, so it is
  // the first limit that is tested.
  const QByteArray large = Zip({{"word/document.xml", OneWordParagraphs(40 << 20)}});
  ASSERT_LT(large.size(), 1 << 20);
  RichDoc doc;
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(ReadDocx(large, doc), DocxReadResult::TooLarge);
  EXPECT_LT(timer.elapsed(), 20000);
  // 16 MB of these 37-byte paragraphs would be some 450,000 blocks; so few characters show that
  // the text was not built up to the limit before the refusal.
  EXPECT_LT(doc.Document().characterCount(), 1000);

  // Below the limit the same shape reads whole.
  RichDoc small;
  EXPECT_EQ(ReadDocx(Zip({{"word/document.xml", OneWordParagraphs(1 << 20)}}), small),
            DocxReadResult::Read);
  // 1 MB at 37 bytes each makes 28,340 paragraphs, so a text cut off well before its end would
  // fail here.
  EXPECT_GT(small.Document().blockCount(), 20000);
}

// A part placed again and again counts each time it is read: the parts read together stay within
// the budget.
TEST_F(DocxReaderTest, RefusesPartsPlacedAgainAndAgainBeyondTheBudget) {
  // Bytes of no picture kind: each placing unpacks them and keeps nothing.
  QByteArray part(2 << 20, Qt::Uninitialized);
  // The array starts uninitialized, so each byte is written. The values depend on the index alone,
  // which makes the part the same on every run.
  for (qsizetype i = 0; i < part.size(); ++i) part[i] = char((i * 2654435761u) >> 13);
  const QByteArray picture =
      "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"95250\" cy=\"95250\"/><a:graphic>"
      "<a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rId6\"/></pic:blipFill>"
      "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
  const QByteArray rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/image\" Target=\"media/image1.png\"/></Relationships>";
  // 256 MB / 2 MB = 128 placings just fill the budget; two more make 130, or 260 MB. The main part
  // itself stays at some 30 KB, so its own limit plays no role.
  const qint64 placed = (qint64{256} << 20) / part.size() + 2;
  RichDoc doc;
  // This package has no _rels/.rels: the main part is found at word/document.xml without it.
  EXPECT_EQ(ReadDocx(Zip({{"word/document.xml", Document(picture.repeated(placed))},
                          {"word/_rels/document.xml.rels", rels},
                          {"word/media/image1.png", part}}),
                     doc),
            DocxReadResult::TooLarge);
  RichDoc few;
  // The same part placed three times, 6 MB in all, reads well. The refusal above thus comes from
  // the running total and not from bytes that are no picture.
  EXPECT_EQ(ReadDocx(Zip({{"word/document.xml", Document(picture.repeated(3))},
                          {"word/_rels/document.xml.rels", rels},
                          {"word/media/image1.png", part}}),
                     few),
            DocxReadResult::Read);
}

TEST_F(DocxReaderTest, MeasuresWhatThePackageUnpacksToAndStopsPastTheLimit) {
  const QByteArray package = Zip({{"a.xml", QByteArray(300000, 'a')}, {"b.xml", "bbbb"}});
  // 300000 + 4: the parts are added up whatever their names, and no main part is needed.
  EXPECT_EQ(MeasureDocxUnpackedBytes(package, 1 << 20), 300004);
  // Past the limit the result is limit + 1 and not the real total, so it tells a caller only that
  // the package is larger.
  EXPECT_EQ(MeasureDocxUnpackedBytes(package, 1000), 1001);
  EXPECT_EQ(MeasureDocxUnpackedBytes("no zip", 1000), -1);
}

}  // namespace
}  // namespace Kestrin
