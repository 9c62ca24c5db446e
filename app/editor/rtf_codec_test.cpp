/*
 * Checks ReadRtf, WriteRtf and RtfStreamWriter, partly on RTF written out by hand and partly on
 * documents built in memory and sent through writer and reader. Results are examined in the Qt
 * document that a RichDoc holds: its blocks, lists, tables and image formats. ReadRtf appends to
 * the document it is given, so the tests use a new RichDoc wherever an earlier read must not show.
 * Small helpers collect pictures, tables and outline levels in document order so that whole
 * documents can be compared at once.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "editor/rich_doc_builder.h"
#include "editor/rich_doc_test_support.h"
#include "editor/rtf_codec.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The documents are Qt text documents with fonts and pictures, so the application object is set up
// before each test.
class RtfCodecTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
};

// A picture as the document stores it: the encoded bytes with their kind, and apart from them the
// size at which it is shown.
struct StoredPicture {
  QByteArray bytes;
  QString kind;
  QSizeF size;
  QString description;
};

// Gathers the pictures by walking every block and its fragments; a picture is a fragment whose
// character format is an image format. Blocks inside table cells are visited too, since Qt links
// all blocks of a document in one sequence.
std::vector<StoredPicture> StoredPictures(const RichDoc& doc) {
  std::vector<StoredPicture> out;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
        out.push_back({image.property(kPictureBytesProperty).toByteArray(),
                       image.stringProperty(kPictureKindProperty),
                       QSizeF(image.width(), image.height()),
                       image.stringProperty(kPictureAltProperty)});
      }
  return out;
}

// Looks only at the document's own items, so a table nested in a cell is not found. The table
// belongs to the document, which has to outlive the pointer; without a table the result is null.
QTextTable* FirstTable(const RichDoc& doc) {
  for (const RichItem& item : doc.Items())
    if (item.kind == RichItemKind::Table) return item.table;
  return nullptr;
}

TEST_F(RtfCodecTest, WrittenDocumentReadsBackWithItsContent) {
  RichDoc doc;
  RichDocBuilder build(doc);
  RichTextStyle bold;
  bold.bold = true;
  bold.color = QColor(200, 0, 0);
  build.Text(QStringLiteral("Plain {braces} \\ and é€ 😀 "), RichTextStyle());
  build.Text(QStringLiteral("bold"), bold);
  build.Text(QStringLiteral(" site"), RichTextStyle(), QStringLiteral("https://example.com/a?b=1"));
  build.EndParagraph({});
  RichParagraphLook bullet;
  bullet.listStyle = 0;
  build.Text(QStringLiteral("one"), RichTextStyle());
  build.EndParagraph(bullet);
  build.Text(QStringLiteral("two"), RichTextStyle());
  // Ends the second paragraph with the same look as the first, which has to make one list of two
  // entries and not two lists.
  build.EndParagraph(bullet);
  RichParagraphLook centred;
  centred.style.alignment = Qt::AlignHCenter;
  centred.pageBreakBefore = true;
  build.Text(QStringLiteral("centred"), RichTextStyle());
  build.EndParagraph(centred);
  build.BeginTable();
  for (int r = 0; r < 2; ++r) {
    build.BeginRow();
    for (int c = 0; c < 3; ++c) {
      build.BeginCell();
      build.Text(QStringLiteral("r%1c%2").arg(r).arg(c), RichTextStyle());
      build.EndCell({});
    }
  }
  build.EndTable();
  const QByteArray png = Png(4, 3, Qt::blue);
  // The picture has 4 by 3 pixels but is shown at 40 by 30. The checks at the end need both to
  // survive: the bytes unchanged and the display size apart from them.
  build.Picture(png, QSize(40, 30));
  build.Finish({});

  const QByteArray rtf = WriteRtf(doc);
  ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
  RichDoc read;
  ASSERT_EQ(ReadRtf(rtf, read), RtfReadResult::Read);

  EXPECT_EQ(RawText(read), RawText(doc));
  EXPECT_EQ(Links(read), QStringList{QStringLiteral(" site=https://example.com/a?b=1")});
  const std::vector<RichItem> items = read.Items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_TRUE(read.Styles().TextStyle(items[1].textStyle).bold);
  EXPECT_EQ(read.Styles().TextStyle(items[1].textStyle).color, QColor(200, 0, 0));

  // The blocks after the first are "one", "two" and "centred", reached one by one with next().
  QTextBlock block = read.Document().begin().next();
  ASSERT_NE(block.textList(), nullptr);
  EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDisc);
  // Compares the list objects, so both entries must belong to the same list; two lists of equal
  // format would fail.
  EXPECT_EQ(block.textList(), block.next().textList());
  const QTextBlock centredBlock = block.next().next();
  EXPECT_EQ(centredBlock.text(), QStringLiteral("centred"));
  EXPECT_EQ(centredBlock.textList(), nullptr);
  EXPECT_TRUE(centredBlock.blockFormat().alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(centredBlock.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);

  QTextTable* table = FirstTable(read);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), QStringLiteral("r1c2"));

  const std::vector<StoredPicture> pictures = StoredPictures(read);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].bytes, png);
  EXPECT_EQ(pictures[0].kind, QStringLiteral("png"));
  EXPECT_EQ(pictures[0].size, QSizeF(40, 30));
}

TEST_F(RtfCodecTest, ReadsForeignRtf) {
  struct Case {
    const char* rtf;
    QString text;
  };
  const Case cases[] = {
      {R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \'93q\'94\par})", QString::fromUtf8("café € “q”")},
      {R"({\rtf1\ansi\uc1 a\u8364?b\u-10179?\u-8704?c\par})", QString::fromUtf8("a€b😀c")},
      {R"({\rtf1\ansi\uc2 x\u233\'3f\'3fy})", QString::fromUtf8("xéy")},
      {R"({\rtf1{\fonttbl{\f0\fcharset204 Arial Cyr;}}\f0 \'cf\'f0\'e8})",
       QString::fromUtf8("При")},
      {R"({\rtf1{\*\generator Writer;}{\info{\title T}}{\header h}a{\footnote n}b{\*\unknown z}\par})",
       QStringLiteral("ab")},
      {R"({\rtf1 one\line two\tab three\~four\par five})",
       QString::fromUtf8("one\u2028two\tthree\u00A0four\nfive")},
      {"{\\rtf1 split\r\nword\\\r\nnext}", QStringLiteral("splitword\nnext")},
      // A text box: its words as paragraphs of their own, not its properties nor its fallback.
      {R"({\rtf1 Dear{\shp{\*\shpinst\shpleft0{\sp{\sn shapeType}{\sv 202}}{\sp{\sn wzName}{\sv Box}})"
       R"({\shptxt \pard Sender Street 12\par Town\par}}{\shprslt{\*\do\dobxcolumn{\dptxbx{\pard )"
       R"(Sender Street 12\par}}}}}reader\par})",
       QStringLiteral("Dear\nSender Street 12\nTown\nreader")},
      // A template's placeholders show what their instruction says; a result shows itself.
      {R"({\rtf1 To {\field{\*\fldinst MACROBUTTON  None Recipient's name}}, page )"
       R"({\field{\*\fldinst MACROBUTTON x}}{\field{\*\fldinst PAGE}{\fldrslt 3}}\par})",
       QStringLiteral("To Recipient's name, page 3")},
  };
  for (const Case& c : cases) {
    // A new document for each case, since reading appends to what is there.
    RichDoc doc;
    EXPECT_EQ(ReadRtf(QByteArray(c.rtf), doc), RtfReadResult::Read) << c.rtf;
    EXPECT_EQ(RawText(doc), c.text.toStdString()) << c.rtf;
  }
}

// The tables of a frame and of every cell in it, depth first, as "rows x columns" with the depth.
void DescribeTables(QTextFrame* frame, int depth, QStringList& out) {
  // Added before the children are visited, so an outer table is listed ahead of the tables inside
  // it.
  if (auto* table = qobject_cast<QTextTable*>(frame))
    out << QStringLiteral("%1:%2x%3").arg(depth).arg(table->rows()).arg(table->columns());
  // Only a table adds to the depth. The root frame is none, so its tables get 0, and a table
  // within one of them gets 1.
  for (QTextFrame* child : frame->childFrames())
    DescribeTables(child, depth + (qobject_cast<QTextTable*>(frame) ? 1 : 0), out);
}

// Tables as a word processor writes them: one right after another with no paragraph between,
// and a table nested in a cell ("\itap2", "\nestcell", its row end inside "\*\nesttableprops",
// the row definition written again after it). Each stays a table of its own, nested as it was.
TEST_F(RtfCodecTest, AdjacentAndNestedTablesKeepTheirShape) {
  // Three tables follow one another at the outer level. No paragraph parts them, but the \cellx
  // edges change: 511 and 1052, then 2083 and 3464, then 751 alone. The nested table sits in the
  // first cell of the second one, between "outer one" and "after inner".
  const QByteArray rtf =
      R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\plain Start\par)"
      R"(\trowd\cellx511\cellx1052\pard\plain\intbl H1\cell\pard\plain\intbl H2\cell\row)"
      R"(\pard\trowd\cellx511\cellx1052\pard\plain\intbl a\cell\pard\plain\intbl b\cell\row)"
      R"(\pard\trowd\cellx2083\cellx3464\pard\plain\intbl outer one\par)"
      R"(\pard\plain\intbl\itap2 inner a\nestcell\pard\plain\intbl\itap2 inner b\nestcell)"
      R"({\*\nesttableprops\trowd\cellx976\cellx1982\nestrow}{\nonesttables\par})"
      R"(\pard\plain\intbl after inner\cell\trowd\cellx2083\cellx3464)"
      R"(\pard\plain\intbl outer two\cell\row)"
      R"(\pard\trowd\cellx2083\cellx3464\pard\plain\intbl outer three\cell)"
      R"(\pard\plain\intbl outer four\cell\row)"
      R"(\pard\trowd\cellx751\pard\plain\intbl third\cell\row\pard\pard\plain End\par})";
  RichDoc doc;
  ASSERT_EQ(ReadRtf(rtf, doc), RtfReadResult::Read);
  QStringList tables;
  DescribeTables(doc.Document().rootFrame(), 0, tables);
  // Read as depth, rows and columns: two tables of 2 by 2, the second holding a nested one of 1 by
  // 2, and last a single cell. Joined neighbours would show up here as fewer entries with more
  // rows.
  EXPECT_EQ(tables, (QStringList{"0:2x2", "0:2x2", "1:1x2", "0:1x1"}))
      << tables.join(u' ').toStdString();
  const std::string text = RawText(doc);
  for (const char* words : {"Start", "H2", "b", "outer one", "inner a", "inner b", "after inner",
                            "outer two", "outer four", "third", "End"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
  // No cell may have been turned into tabbed text instead of a table cell.
  EXPECT_EQ(text.find('\t'), std::string::npos);

  // What the writer makes of it reads back the same.
  RichDoc again;
  ASSERT_EQ(ReadRtf(WriteRtf(doc), again), RtfReadResult::Read);
  QStringList written;
  DescribeTables(again.Document().rootFrame(), 0, written);
  EXPECT_EQ(written, tables);
}

TEST_F(RtfCodecTest, HyperlinkFieldsGoThroughTheReadHandler) {
  // The first instruction sits in a group of its own inside the field; the second has only the \l
  // switch, written with an escaped backslash, which names a place in the document.
  const QByteArray rtf =
      R"({\rtf1{\field{\*\fldinst{HYPERLINK "kestrinapp://x"}}{\fldrslt{\ul link}}} and )"
      R"({\field{\*\fldinst HYPERLINK \\l "mark"}{\fldrslt here}}\par})";
  RichDoc doc;
  RichReadHandlers handlers;
  // The prefix makes it visible what the handler was given: the plain address for the first link
  // and "#mark" for the second, so the "#" is put on before the handler runs.
  handlers.readHyperlink = [](const QString& target) { return "read:" + target; };
  ASSERT_EQ(ReadRtf(rtf, doc, handlers), RtfReadResult::Read);
  EXPECT_EQ(doc.PlainText(), QStringLiteral("link and here"));
  EXPECT_EQ(Links(doc), (QStringList{"link=read:kestrinapp://x", "here=read:#mark"}));
  EXPECT_TRUE(doc.Styles().TextStyle(doc.Items()[0].textStyle).hyperlink);
}

TEST_F(RtfCodecTest, ListsFollowTheirOverridesAndAMissingOneIsAListIndexError) {
  // A paragraph's \ls number is resolved in two steps: \ls1 leads through the override to list id
  // 7, whose level format 0 is decimal, and \ls2 to list id 8 with format 23, a bullet.
  const QByteArray lists =
      R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}\listid7})"
      R"({\list{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}}\listid8}})"
      R"({\*\listoverridetable{\listoverride\listid7\ls1}{\listoverride\listid8\ls2}})";
  RichDoc doc;
  ASSERT_EQ(ReadRtf("{\\rtf1" + lists + R"(\pard\ls1 a\par\pard\ls2 b\par\pard c\par})", doc),
            RtfReadResult::Read);
  QTextBlock block = doc.Document().begin();
  ASSERT_NE(block.textList(), nullptr);
  EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDecimal);
  ASSERT_NE(block.next().textList(), nullptr);
  EXPECT_EQ(block.next().textList()->format().style(), QTextListFormat::ListDisc);
  // \pard resets the paragraph, so "c" has no list although the one before it had.
  EXPECT_EQ(block.next().next().textList(), nullptr);

  RichDoc broken;
  // There is no override 9. The result reports it, but both paragraphs have to be read all the
  // same, with "kept" as ordinary text.
  EXPECT_EQ(ReadRtf("{\\rtf1" + lists + R"(\pard\ls9 kept\par after})", broken),
            RtfReadResult::ListIndexError);
  EXPECT_EQ(broken.PlainText(), QStringLiteral("kept\nafter"));
  EXPECT_EQ(broken.Document().begin().textList(), nullptr);
}

TEST_F(RtfCodecTest, MetafilePicturesAreKeptAsBytesAndWrittenBack) {
  // A tiny metafile body: header record and the end record.
  const QByteArray body = QByteArray::fromHex("010009000003130000000000030000000000");
  const QByteArray rtf =
      "{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + body.toHex() +
      "}\\par}";
  RichDoc doc;
  ASSERT_EQ(ReadRtf(rtf, doc), RtfReadResult::Read);
  std::vector<StoredPicture> pictures = StoredPictures(doc);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].kind, QStringLiteral("wmf"));
  // The reader stores 22 bytes ahead of the data, the length of a placeable metafile header, so
  // the comparison begins behind them.
  EXPECT_EQ(pictures[0].bytes.mid(22), body);
  // The goal sizes are in twips, 1440 to the inch. At 96 pixels to the inch that is 15 twips a
  // pixel: 1440 / 15 = 96 and 720 / 15 = 48.
  EXPECT_EQ(pictures[0].size, QSizeF(96, 48));

  const QByteArray written = WriteRtf(doc);
  EXPECT_TRUE(written.contains("\\wmetafile8")) << written.constData();
  EXPECT_TRUE(written.contains(body.toHex())) << written.constData();
  RichDoc again;
  ASSERT_EQ(ReadRtf(written, again), RtfReadResult::Read);
  pictures = StoredPictures(again);
  ASSERT_EQ(pictures.size(), 1u);
  // The body again starts after exactly 22 bytes, so a round trip does not pile a second header on
  // the first.
  EXPECT_EQ(pictures[0].bytes.mid(22), body);
}

// Word processors write each picture twice: the PNG or JPEG in "\*\shppict", its properties
// and id in starred groups of their own, and a metafile for older readers in "\nonshppict".
// The blip is the picture; the fallback is left out.
TEST_F(RtfCodecTest, ShapePicturesKeepTheirBlipWithPropertiesAndWithoutTheFallback) {
  const QByteArray png = Png(4, 3, Qt::green);
  const QByteArray wmf = QByteArray::fromHex("010009000003130000000000030000000000");
  // Stands inside the \pict group ahead of the data, so its text must not be taken for picture
  // bytes. It also holds two named values, of which only wzDescription is the description.
  const QByteArray properties =
      "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv A face}}{\\sp{\\sn wzName}{\\sv Picture 1}}}";
  struct Case {
    const char* name;
    QByteArray rtf;
  };
  // Both cases describe one picture and must give the same result. They differ in the fallback
  // group, with and without \*, and in the second case's id, whose hex digits would spoil the PNG
  // if they were added to its data.
  const Case cases[] = {
      {"properties and fallback",
       "{\\rtf1 a{\\*\\shppict{\\pict" + properties +
           "\\picscalex100\\picw4\\pich3\\picwgoal600\\pichgoal450\\pngblip\n" + png.toHex() +
           "}}{\\nonshppict{\\pict\\picwgoal600\\pichgoal450\\wmetafile8 " + wmf.toHex() +
           "}}b\\par}"},
      {"starred fallback and id",
       "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\blipuid 0123456789abcdef0123456789abcdef}" + properties +
           "\\picwgoal600\\pichgoal450\\pngblip " + png.toHex() +
           "}}{\\*\\nonshppict{\\pict\\wmetafile8 " + wmf.toHex() + "}}b\\par}"},
  };
  for (const Case& c : cases) {
    RichDoc doc;
    ASSERT_EQ(ReadRtf(c.rtf, doc), RtfReadResult::Read) << c.name;
    const std::vector<StoredPicture> pictures = StoredPictures(doc);
    // One picture and not two: the metafile in the fallback group has not been read as another.
    ASSERT_EQ(pictures.size(), 1u) << c.name;
    EXPECT_EQ(pictures[0].kind, QStringLiteral("png")) << c.name;
    EXPECT_EQ(pictures[0].bytes, png) << c.name;
    // 600 / 15 = 40 and 450 / 15 = 30, taken from the goal sizes and not from the 4 by 3 pixels.
    EXPECT_EQ(pictures[0].size, QSizeF(40, 30)) << c.name;
    EXPECT_EQ(pictures[0].description, QStringLiteral("A face")) << c.name;
    // The picture takes up one object replacement character, so nothing of the property names, the
    // id or the fallback has leaked into the text.
    EXPECT_EQ(RawText(doc), QStringLiteral(u"a\uFFFCb").toStdString()) << c.name;
  }
}

// A picture's description, which Word files carry too, goes out with the picture and comes back.
TEST_F(RtfCodecTest, PictureDescriptionsGoOutAndComeBack) {
  RichDoc doc;
  RichDocBuilder builder(doc);
  // Holds a letter with an accent, braces that need escaping and a character outside code page
  // 1252.
  const QString description = QString::fromUtf8("Caf\xC3\xA9 {sign} \xE2\x98\xBA");
  builder.Picture(Png(4, 3), QSize(8, 6), description);
  // The second picture has no description and must come back without one, not with that of the
  // picture before it.
  builder.Picture(Png(4, 3, Qt::blue), QSize(8, 6));
  builder.Finish({});
  RichDoc back;
  ASSERT_EQ(ReadRtf(WriteRtf(doc), back), RtfReadResult::Read);
  const std::vector<StoredPicture> pictures = StoredPictures(back);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].description, description);
  EXPECT_EQ(pictures[1].description, QString());
}

TEST_F(RtfCodecTest, RefusesWhatIsNoRtf) {
  RichDoc doc;
  // Input that does not start as RTF is refused, and so is empty input. The document stays as it
  // was, which the last check relies on: it finds "cut" and nothing else.
  EXPECT_EQ(ReadRtf("plain text", doc), RtfReadResult::NotRtf);
  EXPECT_EQ(ReadRtf("", doc), RtfReadResult::NotRtf);
  // A document cut short reads what it holds.
  EXPECT_EQ(ReadRtf("{\\rtf1 {\\b cut", doc), RtfReadResult::Read);
  EXPECT_EQ(doc.PlainText(), QStringLiteral("cut"));
}

// Gives one number for each block. The level is not on the block itself but in the paragraph style
// whose number the block carries; 0 stands for body text.
std::vector<int> OutlineLevels(const RichDoc& doc) {
  std::vector<int> levels;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    levels.push_back(
        doc.Styles().ParaStyle(block.blockFormat().intProperty(kParaStyleProperty)).outlineLevel);
  return levels;
}

TEST_F(RtfCodecTest, OutlineLevelsComeFromParagraphsAndTheirStyles) {
  // A level of its own, a style's level, a heading named as such, a style based on one, a
  // paragraph's level over its style's, body text (9) over a heading style; a character style
  // named "heading 1" and a name that only starts like a heading give nothing.
  const QByteArray rtf =
      R"({\rtf1{\stylesheet{\s0 Normal;}{\s1\outlinelevel0 Title One;}{\s2\sbasedon0 heading 2;})"
      R"({\s3\sbasedon2 My sub;}{\*\cs10 heading 1;}{\s4 Heading 9x;}{\s5{\*\keycode x}heading 3;}})"
      R"(\pard\s1 a\par\pard\plain\s2 b\par\pard\s3 c\par\pard\s0\outlinelevel3 d\par)"
      R"(\pard\s2\outlinelevel9 e\par\pard\s10 f\par\pard\s4 g\par\pard\s5 h\par\pard i\par})";
  RichDoc doc;
  ASSERT_EQ(ReadRtf(rtf, doc), RtfReadResult::Read);
  EXPECT_EQ(RawText(doc), "a\nb\nc\nd\ne\nf\ng\nh\ni");
  // RTF counts levels from 0 and the sheet from 1, so a gets 0 + 1 = 1 and d, with its own level
  // 3, gets 4. b has 2 from its style's name and c the same through \sbasedon2. e's own 9
  // overrides the heading style and gives 0. f names a character style and g a name that is no
  // heading, so both stay 0. h is 3 in spite of the starred group before its name.
  EXPECT_EQ(OutlineLevels(doc), (std::vector<int>{1, 2, 2, 4, 0, 0, 0, 3, 0}));

  // Written levels read back, and the engine's own format keeps them.
  RichDoc again;
  ASSERT_EQ(ReadRtf(WriteRtf(doc), again), RtfReadResult::Read);
  EXPECT_EQ(OutlineLevels(again), OutlineLevels(doc));
  // Save and Load are a separate path from RTF, and the levels have to survive it too.
  RichDoc loaded;
  ASSERT_TRUE(loaded.Load(doc.Save()));
  EXPECT_EQ(OutlineLevels(loaded), OutlineLevels(doc));
}

TEST_F(RtfCodecTest, WriterLinksGoThroughTheWriteHandler) {
  RichDoc doc;
  RichDocBuilder build(doc);
  build.Text(QStringLiteral("go"), RichTextStyle(), QStringLiteral("kestrinapp://rel"));
  build.Finish({});
  RichWriteHandlers handlers;
  // The tag in the document is not changed; only the target written to the file passes through the
  // handler, which is why the bytes are checked and not the document.
  handlers.writeHyperlink = [](const QString& tag) { return tag + "/abs"; };
  const QByteArray rtf = WriteRtf(doc, handlers);
  EXPECT_TRUE(rtf.contains("HYPERLINK \"kestrinapp://rel/abs\"")) << rtf.constData();
}

// Documents appended one after the other make one file: the header names what every one of them
// uses, and each keeps its own lists and pictures.
TEST_F(RtfCodecTest, StreamedDocumentsMakeOneFileWithTheTablesOfAll) {
  QByteArray body;
  // The writer is given this device by reference and puts the paragraphs into body, so both have
  // to outlive it.
  QBuffer device(&body);
  device.open(QIODevice::WriteOnly);
  RtfStreamWriter writer(device);
  for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue)}) {
    RichDoc part;
    RichDocBuilder build(part);
    RichTextStyle look;
    look.color = color;
    // Each part has a colour and a font that the other lacks, so a header made from one document
    // alone would miss an entry.
    look.fontName = color == Qt::red ? QStringLiteral("Arial") : QStringLiteral("Courier New");
    build.Text(color.name(), look);
    build.EndParagraph({});
    RichParagraphLook numbered;
    numbered.listStyle = 1;
    build.Text(QStringLiteral("item"), RichTextStyle());
    build.EndParagraph(numbered);
    build.Picture(Png(3, 2, color), QSize(3, 2));
    build.Finish({});
    // The part is destroyed at the end of the round, so everything the header needs from it later
    // has to be gathered during Append.
    ASSERT_TRUE(writer.Append(part));
  }
  // The header stands first in the file but is asked for last, since it covers only the fonts and
  // colours of the documents appended so far.
  const QByteArray rtf = writer.Header() + body + RtfStreamWriter::Trailer();
  EXPECT_TRUE(rtf.contains("\\red0\\green0\\blue255;")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("Courier New;}")) << rtf.toStdString();
  // Each list numbers from one.
  EXPECT_EQ(rtf.count("{\\listtext\\pard\\plain 1.\\tab}"), 2);
  RichDoc read;
  ASSERT_EQ(ReadRtf(rtf, read), RtfReadResult::Read);
  EXPECT_EQ(StoredPictures(read).size(), 2u);
  // The colour names typed as text show the order of the parts, red before blue. The dot has to
  // match line ends because other paragraphs stand between them.
  EXPECT_TRUE(read.PlainText().contains(QRegularExpression(
      QStringLiteral("#ff0000.*#0000ff"), QRegularExpression::DotMatchesEverythingOption)));
}

}  // namespace
}  // namespace Kestrin
