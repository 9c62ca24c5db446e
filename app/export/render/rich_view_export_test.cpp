/*
 * Exports notes to RTF, Word, HTML and the clipboard and checks what a reader gets back. The
 * in-process tests store markup in the fixture's note, export it through TextExporter, then count
 * control words in the RTF or read the file into a fresh RichDoc and compare words, pictures,
 * tables and breaks. The DISABLED_ suites at the end hand the same output to outside programs.
 * Expected counts come from the markup each test stores, so changing FillNote or a sample note
 * means recounting them.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include "editor/docx_reader.h"
#include "editor/rich_edit.h"
#include "editor/rich_html_writer.h"
#include "editor/rtf_codec.h"
#include "export/render/render_test_support.h"
#include "export/render/text_exporter.h"
#include "settings/option_sets.h"

namespace Kestrin {
namespace {

using RichViewExportTest = RenderNoteTest;

// Built from the same function that NoteFileExporter uses, so the tests see the page a user's
// export gets.
const KestrinCore::Nullable<DocumentDimensions> kDefaultDimensions(GetDefaultDocumentDimensions());

// Passing {} for the dimensions gives a null value, which exports without page settings.
QByteArray Rtf(TextExporter& exporter,
               const KestrinCore::Nullable<DocumentDimensions>& dimensions) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  exporter.ExportRtf(buffer, dimensions);
  return buffer.data();
}

// A twip is 1/1440 inch. The page width is 216 / 25.4 * 1440 = 12245.7, written as 12246, and a
// margin is 25 / 25.4 * 1440 = 1417.3, written as 1417.
TEST_F(RichViewExportTest, RtfCarriesBreaksLinksPicturesAndPage) {
  FillNote();
  TextExporter exporter(facade_, notebookFile_);
  const QByteArray rtf = Rtf(exporter, kDefaultDimensions);
  ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
  // The break between paragraphs only: the one in the table cell stays a comment.
  EXPECT_EQ(rtf.count("\\pagebb"), 1);
  // 216 mm and 25 mm in twips.
  EXPECT_TRUE(rtf.contains("\\paperw12246\\margl1417\\margr1417\\margt1417\\margb1417"));
  // Two to-do boxes as the editor's PNG pictures, and the note's picture.
  EXPECT_EQ(rtf.count("\\pngblip"), 3);
  // The picture's own size in pixels, which readers scale from.
  EXPECT_TRUE(rtf.contains("\\picw8\\pich8")) << rtf.toStdString();
  // The link has to leave the program as a full hyperlink, with the app's scheme and the name of
  // the notebook file that the exporter was given.
  EXPECT_TRUE(rtf.contains("HYPERLINK \"kestrinapp:"));
  EXPECT_TRUE(rtf.contains("Import.knb"));

  // Reading the RTF back shows that the words survive as document text and not just somewhere
  // among the control words.
  RichDoc doc;
  ASSERT_EQ(ReadRtf(rtf, doc), RtfReadResult::Read);
  const QString text = doc.PlainText();
  for (const char* words :
       {"Heading one", "After the break", "int x = 1;", "cell text", "open task"})
    EXPECT_TRUE(text.contains(QLatin1String(words))) << words;
  // Neither the converted break nor the comment left in the table cell may show up as visible
  // text.
  EXPECT_FALSE(text.contains(QLatin1String("pagebreak")));

  // Without dimensions the engine's defaults stand.
  EXPECT_FALSE(Rtf(exporter, {}).contains("\\paperw"));
}

// A break takes effect on the paragraph that follows it. One at the end of the note has none and
// vanishes, two in a row fall on the same paragraph and count once, and one that closes a div
// passes to the paragraph after the div. The last case names a picture the note doesn't have,
// which must be dropped without leaving an empty picture group.
TEST_F(RichViewExportTest, PageBreakPlacesAndMissingPictures) {
  struct Case {
    const char* content;
    int breaks;
    int pictures;
  };
  const Case cases[] = {
      {"<p>one</p><!--pagebreak-->", 0, 0},
      {"<p>one</p><!-- pagebreak --><!--pagebreak--><p>two</p>", 1, 0},
      {"<div><p>one</p><!--pagebreak--></div><p>two</p>", 1, 0},
      {"<p>one<br></p><!--pagebreak--><p>two<br></p>", 1, 0},
      {"<p><img src=\"0f8fad5b-d9cb-469f-a165-70867728950e.png\" />gone</p>", 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(facade_.TrySetContentUtf8(c.content));
    TextExporter exporter(facade_, notebookFile_);
    const QByteArray rtf = Rtf(exporter, {});
    EXPECT_EQ(rtf.count("\\pagebb"), c.breaks) << c.content;
    EXPECT_EQ(rtf.count("\\pict"), c.pictures) << c.content;
  }
}

// Spanned cells once brought the engine down when the note was copied into the exporting editor.
TEST_F(RichViewExportTest, TablesWithSpannedCellsComeThroughWithTheirText) {
  // The first table spans columns and the second spans rows; both hold the same three words, so
  // one set of checks serves both.
  for (const char* content :
       {"<table><tr><td colspan=\"2\">wide</td></tr><tr><td>left</td><td>right</td></tr></table>",
        "<table><tr><td "
        "rowspan=\"2\">wide</td><td>left</td></tr><tr><td>right</td></tr></table>"}) {
    ASSERT_TRUE(facade_.TrySetContentUtf8(content));
    TextExporter exporter(facade_, notebookFile_);
    RichDoc fromRtf;
    ASSERT_EQ(ReadRtf(Rtf(exporter, kDefaultDimensions), fromRtf), RtfReadResult::Read);
    // Printing goes through a hidden editor and not through RenderDocument, so it is checked
    // separately. The size asked for below is thrown away: the call is there to make the layout
    // run over the spanned cells.
    const std::unique_ptr<RichEdit> printed = exporter.CreateRichView();
    // Laid out as printing lays it out.
    printed->Doc().Document().documentLayout()->documentSize();
    for (const char* word : {"wide", "left", "right"}) {
      EXPECT_TRUE(fromRtf.PlainText().contains(QLatin1String(word))) << content;
      EXPECT_TRUE(printed->Doc().PlainText().contains(QLatin1String(word))) << content;
    }
  }
}

// A note stored as HTML keeps its words and its pictures in RTF and Word files.
TEST_F(RichViewExportTest, Html5NotesKeepTheirWordsAndPictures) {
  // The picture is added once and its name is put into each sample in turn, so the notes share one
  // resource.
  const QString picture = AddPicture();
  for (const Html5Note& note : Html5Notes()) {
    const QString content = QString::fromLatin1(note.content).arg(picture);
    ASSERT_TRUE(facade_.TrySetContentUtf8(content.toUtf8()));
    TextExporter exporter(facade_, notebookFile_);
    const QByteArray rtf = Rtf(exporter, {});
    // To-do boxes count as well: the second sample holds a box and the red picture, so 2 is
    // expected.
    EXPECT_EQ(rtf.count("\\pngblip"), note.pictures) << content.toStdString();
    RichDoc fromRtf;
    ASSERT_EQ(ReadRtf(rtf, fromRtf), RtfReadResult::Read);

    const QString file = out_.filePath(QStringLiteral("note.docx"));
    // Every round writes to the same path, so each export also has to replace the file of the
    // round before.
    exporter.SaveDocxFile(file, {});
    RichDoc fromDocx;
    ASSERT_EQ(ReadDocx(ReadAll(file), fromDocx), DocxReadResult::Read);
    int pictures = 0;
    // The comparison adds 1 for a picture and 0 for anything else.
    for (const auto& item : fromDocx.Items()) pictures += item.kind == RichItemKind::Picture;
    EXPECT_EQ(pictures, note.pictures) << content.toStdString();

    for (const char* word : note.words) {
      EXPECT_TRUE(fromRtf.PlainText().contains(QLatin1String(word))) << content.toStdString();
      EXPECT_TRUE(fromDocx.PlainText().contains(QLatin1String(word))) << content.toStdString();
    }
  }
}

TEST_F(RichViewExportTest, WordFileReadsBackWithItsParts) {
  FillNote();
  const QString file = out_.filePath(QStringLiteral("Note.docx"));
  TextExporter(facade_, notebookFile_).SaveDocxFile(file, kDefaultDimensions);
  const QByteArray bytes = ReadAll(file);
  // A Word file is a ZIP archive, and those start with the letters PK.
  ASSERT_TRUE(bytes.startsWith("PK"));
  RichDoc doc;
  ASSERT_EQ(ReadDocx(bytes, doc), DocxReadResult::Read);
  const QString text = doc.PlainText();
  for (const char* words : {"Heading one", "self link", "After the break", "int x = 1;", "two"})
    EXPECT_TRUE(text.contains(QLatin1String(words))) << words;
  int pictures = 0, links = 0, breaks = 0;
  const auto items = doc.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    pictures += items[i].kind == RichItemKind::Picture;
    links += items[i].tag.contains(QLatin1String("Import.knb"));
    // Only items that start a paragraph are counted, so a paragraph made of several items adds its
    // break once.
    breaks += items[i].paragraphStart && doc.PageBreakBefore(int(i));
  }
  EXPECT_EQ(pictures, 3);
  // At least one and not exactly one, since a link's text may be split over several items that
  // carry the same tag.
  EXPECT_GE(links, 1);
  EXPECT_EQ(breaks, 1);
}

// A page of a wiki's HTML export: blocks in blocks, a heading holding a named anchor, a table with
// a head, a table in a table's cell. Bookmarks go and every table stays, nested as it was.
constexpr char kWikiPage[] =
    "<div><div><h1><a name=\"Garden:Roses\"></a>Roses</h1><div><p>Intro <a "
    "name=\"care\">care</a></p>"
    "<h2>Care <a name=\"Garden:Roses:Care\"></a></h2><ul><li><a name=\"l1\">one</a></li>"
    "<li>two <a name=\"l2\"></a></li></ul>"
    "<table><thead><tr><th><a name=\"n\">Name</a> here</th><th>Colour</th></tr></thead>"
    "<tbody><tr><td><a name=\"a1\">Alba</a> <b>x</b><a name=\"a2\">y</a> z</td><td>white</td></tr>"
    "<tr><td><a name=\"n1\">one</a><a name=\"n2\">two</a><a name=\"n3\">three</a></td>"
    "<td><a name=\"n4\">four</a><a name=\"n5\">five</a></td></tr>"
    "</tbody></table>"
    "<table><tr><td>outer one<table><tr><td>inner a</td><td>inner b</td></tr>"
    "<tr><td>inner c</td><td><table><tr><td>deep</td></tr></table>inner d</td></tr></table></td>"
    "<td>outer two</td></tr>"
    "<tr><td>outer three</td><td>outer four</td></tr></table>"
    "<p>After the tables</p></div></div></div>";

// The tables of the document and of its cells, depth first.
int CountTables(QTextFrame* frame) {
  // The frame itself counts as 1 if it is a table. The root frame is a plain frame and adds 0, so
  // the total is the number of tables at every depth.
  int count = qobject_cast<QTextTable*>(frame) != nullptr;
  for (QTextFrame* child : frame->childFrames()) count += CountTables(child);
  return count;
}

// The page holds four tables: the one with the head, the outer one, the one inside its first cell,
// and the one holding "deep" inside that.
TEST_F(RichViewExportTest, AWikiPageKeepsEveryTableInRtfAndWord) {
  ASSERT_TRUE(facade_.TrySetContentUtf8(kWikiPage));
  TextExporter exporter(facade_, notebookFile_);
  const std::unique_ptr<RichDoc> rendered = exporter.RenderDocument(kDefaultDimensions);
  EXPECT_EQ(CountTables(rendered->Document().rootFrame()), 4);
  // The page is full of named anchors, and none may survive as a bookmark, while the words inside
  // them must stay.
  EXPECT_TRUE(rendered->Bookmarks().isEmpty());

  const QByteArray rtf = Rtf(exporter, kDefaultDimensions);
  // Top-level rows end in \row: three in the table with the head and two in the outer table make
  // 5. Rows of nested tables end in \nestrow: two in the inner table and one in the deepest make
  // 3. The backslash in the pattern keeps \nestrow out of the first count.
  EXPECT_EQ(rtf.count("\\row"), 5) << rtf.toStdString();
  EXPECT_EQ(rtf.count("\\nestrow"), 3) << rtf.toStdString();
  RichDoc fromRtf;
  ASSERT_EQ(ReadRtf(rtf, fromRtf), RtfReadResult::Read);
  EXPECT_EQ(CountTables(fromRtf.Document().rootFrame()), 4);

  const QString file = out_.filePath(QStringLiteral("wiki.docx"));
  exporter.SaveDocxFile(file, kDefaultDimensions);
  RichDoc fromDocx;
  ASSERT_EQ(ReadDocx(ReadAll(file), fromDocx), DocxReadResult::Read);
  EXPECT_EQ(CountTables(fromDocx.Document().rootFrame()), 4);
  // The words are taken from the heading, an anchor, the table head, each nesting depth and the
  // paragraph after the tables, so losing any of these levels shows up.
  for (const RichDoc* doc : {&fromRtf, &fromDocx})
    for (const char* words : {"Roses", "care", "Colour", "Alba", "inner a", "inner d", "deep",
                              "outer two", "outer four", "After the tables"})
      EXPECT_TRUE(doc->PlainText().contains(QLatin1String(words))) << words;
}

// A picture's description goes into the Word file and comes back from it, and a picture shown
// many times (the to-do boxes above all) is stored once.
TEST_F(RichViewExportTest, WordKeepsPictureDescriptionsAndStoresEachPictureOnce) {
  // The red picture is placed twice but described once, to show that a description belongs to the
  // place where the picture stands and not to the shared image data.
  const QString picture = AddPicture();
  QString content = QStringLiteral(
                        "<p><img src=\"%1\" alt=\"a red &amp; &quot;square&quot;\" /></p>"
                        "<p><img src=\"%1\" /></p>")
                        .arg(picture);
  // Five rounds with an open and a ticked box add ten pictures to the two red ones, 12 in all,
  // drawn from only three different images.
  for (int i = 0; i < 5; ++i)
    content += QStringLiteral(
                   "<p><img class=\"kx-todo\" src=\"t.svg\" /> open %1</p>"
                   "<p><img class=\"kx-todo kx-todo-checked\" src=\"t.svg\" /> done %1</p>")
                   .arg(i);
  ASSERT_TRUE(facade_.TrySetContentUtf8(content.toUtf8()));
  const QString file = out_.filePath(QStringLiteral("pictures.docx"));
  TextExporter(facade_, notebookFile_).SaveDocxFile(file, kDefaultDimensions);

  QProcess list;
  // The -Z1 option lists the archive's entry names, one per line. The empty string after the last
  // line break doesn't matter, as the filter below skips it.
  list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
  ASSERT_TRUE(list.waitForFinished(30000));
  const QStringList parts = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n');
  // The red square, the open box and the ticked box.
  EXPECT_EQ(parts.filter(QStringLiteral("word/media/")).size(), 3)
      << parts.join(u' ').toStdString();

  RichDoc doc;
  ASSERT_EQ(ReadDocx(ReadAll(file), doc), DocxReadResult::Read);
  QStringList descriptions;
  int pictures = 0;
  // The fragments are walked directly because the description is a property of the character
  // format. Each picture stands in a paragraph of its own, so one image fragment is one picture.
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        ++pictures;
        const QString description = it.fragment().charFormat().stringProperty(kPictureAltProperty);
        if (!description.isEmpty()) descriptions << description;
      }
  EXPECT_EQ(pictures, 12);
  // The entities in the note's markup must arrive decoded; the HTML written below has to escape
  // them again.
  EXPECT_EQ(descriptions, QStringList{QStringLiteral("a red & \"square\"")});
  // And into a note's page, as the Word import writes it.
  RichHtmlCallbacks callbacks;
  // No image is saved here. The callback only supplies a location, which is enough for the page to
  // be written.
  callbacks.saveImage = [](const RichHtmlPicture& shown, QString& location) {
    location = QStringLiteral("p%1.png").arg(shown.index);
  };
  const QString html = QString::fromUtf8(WriteRichDocHtml(doc, callbacks));
  EXPECT_TRUE(html.contains(QStringLiteral("alt=\"a red &amp; &quot;square&quot;\"")))
      << html.toStdString();
}

// Outside readers of the files: LibreOffice, unrtf, pandoc, docx2txt and python-docx.
class DISABLED_RichViewExportPeerTest : public RenderNoteTest {
 protected:
  // EXPECT is used because GoogleTest's ASSERT macros can't be used in a function that returns a
  // value. After a timeout or a failed exit the test goes on with whatever output there was.
  static QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(180000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
  }
};

// GoogleTest skips suites whose name starts with DISABLED_ unless it is told to run them too, so
// the outside programs are needed only when these tests are asked for.
TEST_F(DISABLED_RichViewExportPeerTest, OutsideReadersSeeTheNote) {
  FillNote();
  TextExporter exporter(facade_, notebookFile_);
  const QString rtf = out_.filePath(QStringLiteral("note.rtf"));
  const QString docx = out_.filePath(QStringLiteral("note.docx"));
  exporter.SaveRtfFile(rtf, kDefaultDimensions);
  exporter.SaveDocxFile(docx, kDefaultDimensions);

  const QString unrtf = Run(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf});
  const QString docx2txt = Run(QStringLiteral("docx2txt"), {docx, QStringLiteral("-")});
  const QString pandoc =
      Run(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("docx"),
                                     QStringLiteral("-t"), QStringLiteral("plain"), docx});
  for (const QString& text : {unrtf, docx2txt, pandoc})
    for (const char* words : {"Heading one", "After the break", "cell text", "done task"})
      EXPECT_TRUE(text.contains(QLatin1String(words))) << words << "\n" << text.toStdString();

  // Prints the page width and the left, right, top and bottom margins in whole millimetres, then
  // the number of inline pictures, then the hyperlink targets. Rounding absorbs what is lost in
  // converting units, and the order must match the string expected below.
  const QString python = QStringLiteral(
      "import docx, sys\n"
      "d = docx.Document(sys.argv[1])\n"
      "s = d.sections[0]\n"
      "print(round(s.page_width.mm), round(s.left_margin.mm), round(s.right_margin.mm),"
      " round(s.top_margin.mm), round(s.bottom_margin.mm), len(d.inline_shapes))\n"
      "print([r.target_ref for r in d.part.rels.values() if r.reltype.endswith('/hyperlink')])\n");
  const QString read =
      Run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), python, docx});
  EXPECT_TRUE(read.startsWith(QStringLiteral("216 25 25 25 25 3"))) << read.toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("kestrinapp:"))) << read.toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("Import.knb"))) << read.toStdString();

  // LibreOffice: the text, and two pages for the one break.
  const QString converted = out_.filePath(QStringLiteral("lo"));
  // A profile in the temporary folder keeps the run apart from the user's own LibreOffice settings
  // and from an instance that is already open. The path is absolute, so its leading slash
  // completes the file URL.
  const QStringList profile{QStringLiteral("-env:UserInstallation=file://") +
                            out_.filePath(QStringLiteral("profile"))};
  Run(QStringLiteral("soffice"),
      profile + QStringList{QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("pdf"), QStringLiteral("--outdir"), converted, rtf});
  // LibreOffice names its output after the input, so note.rtf becomes note.pdf. The word boundary
  // in the pattern stops a count such as 20 from matching.
  const QString info = Run(QStringLiteral("pdfinfo"), {converted + QStringLiteral("/note.pdf")});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
      << info.toStdString();
  Run(QStringLiteral("soffice"),
      profile + QStringList{QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("txt:Text"), QStringLiteral("--outdir"), converted,
                            rtf});
  EXPECT_TRUE(ReadAll(converted + QStringLiteral("/note.txt")).contains("After the break"));
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

TEST_F(DISABLED_RichViewExportPeerTest, HtmlFileReadsCleanAndItsPicturesExist) {
  FillNote();
  const QString file = out_.filePath(QStringLiteral("note.html"));
  // The pictures folder is given relative to the page, and the source check below relies on that.
  TextExporter(facade_, notebookFile_).ExportHtml(file, QStringLiteral("note_files/"));
  // tidy: 0 clean, 1 warnings, 2 errors.
  QProcess tidy;
  // Run isn't used here because it expects exit code 0, while tidy's warnings are acceptable.
  tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), file});
  ASSERT_TRUE(tidy.waitForFinished(60000));
  EXPECT_LT(tidy.exitCode(), 2) << tidy.readAllStandardError().toStdString();
  // In strict mode html5lib raises on the first parse error, which ends Python with a non-zero
  // exit code and so fails inside Run.
  Run(QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral(
           "import html5lib, sys\nhtml5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb'))"),
       file});
  QStringList browser{
      QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
      QStringLiteral("--user-data-dir=") + out_.filePath(QStringLiteral("chromium")),
      QStringLiteral("--dump-dom"), QUrl::fromLocalFile(file).toString()};
  // Chromium refuses to start as root with its sandbox on, which is the usual case in a container.
  if (getuid() == 0) browser.prepend(QStringLiteral("--no-sandbox"));
  const QString dom = Run(QStringLiteral("chromium"), browser);
  int pictures = 0;
  // The space before src keeps attributes that merely end in those letters, such as data-src, from
  // matching.
  static const QRegularExpression source(QStringLiteral("<img[^>]* src=\"([^\"]+)\""));
  // The body moves the iterator on with next(), and the loop header only counts. Sources are
  // looked up under the temporary folder, so they must be relative to the page.
  for (auto it = source.globalMatch(dom); it.hasNext(); ++pictures) {
    const QString src = it.next().captured(1);
    EXPECT_TRUE(QFileInfo::exists(out_.filePath(src))) << src.toStdString();
  }
  EXPECT_EQ(pictures, 3);
}

// The clipboard as other programs read it: a real X server and xclip.
class DISABLED_X11NoteClipboardTest : public RenderNoteTest {
 protected:
  // Runs xclip while this process answers the X server's selection requests.
  static QByteArray Xclip(const QString& type) {
    // This process owns the clipboard, so it has to keep handling events while xclip waits for the
    // data; a blocking waitForFinished would leave both waiting for each other.
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    // Ends the loop if xclip hangs, or can't be started, in which case finished is never emitted.
    // The result is then whatever was printed so far, possibly nothing.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-o"), QStringLiteral("-t"), type});
    loop.exec();
    return xclip.readAllStandardOutput();
  }
};

TEST_F(DISABLED_X11NoteClipboardTest, SelectionCopyIsOfferedInItsThreeFormats) {
  const QString picture = FillNote();
  // The exporter is a temporary that is gone before the first read, so the clipboard data must not
  // depend on it.
  TextExporter(facade_, notebookFile_)
      .ExportHtmlSelection(
          QStringLiteral("<p>first line</p><p>second <img src=\"%1\" /></p>").arg(picture).toUtf8(),
          out_.path() + QLatin1Char('/'));
  const QByteArray html = Xclip(QStringLiteral("text/html"));
  EXPECT_TRUE(html.contains("data-kestrin-image")) << html.toStdString();
  EXPECT_TRUE(html.contains("src=\"file:///")) << html.toStdString();
  // Each paragraph becomes a line of plain text ending in CR LF, even on a system whose own line
  // ending is LF.
  EXPECT_TRUE(Xclip(QStringLiteral("text/plain")).contains("first line\r\n"));
  // TARGETS is the X11 request for the list of formats on offer, so the program's own format is
  // checked by name without reading its data.
  EXPECT_TRUE(Xclip(QStringLiteral("TARGETS")).contains("Kestrin:Text"));
}

}  // namespace
}  // namespace Kestrin
