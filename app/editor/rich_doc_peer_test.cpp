// The codecs against programs nobody here wrote: unrtf and pandoc read the engine's RTF,
// pandoc and python-docx write the Word and RTF documents it reads (docx2txt and unrtf tell
// their text), and Python's HTTP server serves pages whose pictures the HTML import fetches.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>

#include "base/shared_types.h"
#include "editor/docx_reader.h"
#include "editor/rich_doc_builder.h"
#include "editor/rich_doc_test_support.h"
#include "editor/rich_html_import.h"
#include "editor/rtf_codec.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Runs an outside program to its end and returns what it wrote to standard output. A failure is
// recorded without stopping the test, and the empty result then goes on to the caller's checks.
// The working folder follows the last argument when that is an absolute path; with "-" last, as
// for docx2txt, it stays the test's own.
QByteArray RunPeer(const QString& program, const QStringList& arguments) {
  QProcess process;
  // unrtf writes the pictures it finds into the working folder.
  if (!arguments.isEmpty() && QFileInfo(arguments.last()).isAbsolute())
    process.setWorkingDirectory(QFileInfo(arguments.last()).absolutePath());
  process.start(program, arguments);
  // Waits up to 60 seconds. The wait also fails when the program could not be started, so a tool
  // that is not installed ends up here too.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QByteArray();
  }
  return process.readAllStandardOutput();
}

// A text without its white space, list marks and objects, for comparing what two readers saw:
// they break lines and paragraphs each their own way.
std::string Squashed(QString text) {
  // U+2028 is the line separator and U+FFFC the character that stands for an object such as a
  // picture. "• first item" and "A | B" become "firstitem" and "AB". The gaps between words vanish
  // as well, so spacing needs a check of its own.
  static const QRegularExpression noise(QStringLiteral("[\\s\\x{2028}\\x{FFFC}•·|]+"));
  return text.remove(noise).toStdString();
}

// Joins the raw text of all blocks, table cells included, with objects still present as U+FFFC.
QString Text(const RichDoc& doc) {
  QStringList blocks;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    blocks << block.text();
  return blocks.join('\n');
}

// Adds the comparison itself, which counts as 1 for a picture item and 0 for others.
int PictureItemCount(const RichDoc& doc) {
  int count = 0;
  for (const RichItem& item : doc.Items()) count += item.kind == RichItemKind::Picture;
  return count;
}

// GoogleTest skips suites whose name begins with DISABLED_ unless told to run them too, so these
// tests run only on request, on a machine that has the programs they call.
class DISABLED_RichDocPeerTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
  // Runs also after an assertion has left the test early, so the server never outlives its test.
  // Waiting after the kill lets the process end before its QProcess object and the folder it
  // serves go away.
  void TearDown() override {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished();
    }
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Starts Python's web server over the folder and returns its port, or 0 when none could be had
  // or the server never answered.
  int Serve(const QString& folder) {
    QTcpServer probe;
    // Port 0 asks the system for a free one. The probe is closed again so that the server can bind
    // that number.
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const int port = probe.serverPort();
    probe.close();
    server_.start(QString::fromLatin1(kPython), {"-m", "http.server", QString::number(port),
                                                 "--bind", "127.0.0.1", "--directory", folder});
    // The started process needs a moment before it listens, so it is polled until a connection
    // opens. One hundred rounds of at most 100 ms waiting and 50 ms pause give it up to about 15
    // seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
      if (socket.waitForConnected(100)) return port;
      QThread::msleep(50);
    }
    return 0;
  }

  QTemporaryDir dir_;
  QProcess server_;
};

TEST_F(DISABLED_RichDocPeerTest, EngineRtfReadsInUnrtfAndPandoc) {
  RichDoc doc;
  // The builder takes the text first and its look afterwards: pieces gather until EndParagraph or
  // EndCell closes them with the format given there, and Finish closes the document.
  RichDocBuilder build(doc);
  RichTextStyle bold;
  bold.bold = true;
  build.Text(QString::fromUtf8("Alpha café "), RichTextStyle());
  build.Text(QStringLiteral("bold"), bold);
  build.Text(QStringLiteral(" site"), RichTextStyle(), QStringLiteral("https://example.com/page"));
  build.EndParagraph({});
  RichParagraphLook item;
  // Makes the paragraph a list item; it applies to "listed", added below, because the look is
  // passed when that paragraph ends.
  item.listStyle = 0;
  build.Text(QStringLiteral("listed"), RichTextStyle());
  build.EndParagraph(item);
  build.BeginTable();
  build.BeginRow();
  build.BeginCell();
  build.Text(QStringLiteral("cellone"), RichTextStyle());
  build.EndCell({});
  build.BeginCell();
  build.Text(QStringLiteral("celltwo"), RichTextStyle());
  build.EndCell({});
  build.EndTable();
  // The picture has 6 by 4 pixels and is given a size of 12 by 8.
  build.Picture(Png(6, 4, Qt::red), QSize(12, 8));
  build.Finish({});
  WriteFile(Path("engine.rtf"), WriteRtf(doc));

  const QString unrtf = QString::fromUtf8(RunPeer("unrtf", {"--text", Path("engine.rtf")}));
  // unrtf shows a field by its target.
  for (const char* word :
       {"Alpha", "bold", "https://example.com/page", "listed", "cellone", "celltwo"})
    EXPECT_TRUE(unrtf.contains(word)) << word << "\n" << unrtf.toStdString();

  // The HTML shows what plain text cannot: that the bold run, the link target and the picture came
  // through as such, and that é was encoded readably.
  const QString html =
      QString::fromUtf8(RunPeer("pandoc", {"-f", "rtf", "-t", "html", Path("engine.rtf")}));
  EXPECT_TRUE(html.contains(QString::fromUtf8("Alpha café"))) << html.toStdString();
  EXPECT_TRUE(html.contains("<strong>bold</strong>")) << html.toStdString();
  EXPECT_TRUE(html.contains("href=\"https://example.com/page\"")) << html.toStdString();
  EXPECT_TRUE(html.contains("<img")) << html.toStdString();
  EXPECT_TRUE(html.contains("<td>cellone</td>") || html.contains("cellone")) << html.toStdString();
}

TEST_F(DISABLED_RichDocPeerTest, ForeignRtfAndWordDocumentsLoadWithTheirText) {
  WriteFile(Path("source.md"),
            "# Heading\n\nSome *emphasis* and a [link](https://example.org/x).\n\n"
            "- first item\n- second item\n\n| A | B |\n|---|---|\n| one | two |\n");
  // Without -s pandoc writes only an RTF fragment that lacks the document header. A Word file is
  // always written whole, so the next call does without it.
  RunPeer("pandoc", {"-s", Path("source.md"), "-o", Path("pandoc.rtf")});
  RunPeer("pandoc", {Path("source.md"), "-o", Path("pandoc.docx")});
  // Python hands what follows the script to it as sys.argv[1], the path to save under.
  RunPeer(kPython, {"-c",
                    "import sys, docx\n"
                    "d = docx.Document()\n"
                    "d.add_heading('Made by python', 1)\n"
                    "d.add_paragraph('A plain paragraph with words.')\n"
                    "d.add_paragraph('bullet entry', style='List Bullet')\n"
                    "t = d.add_table(rows=1, cols=2)\n"
                    "t.cell(0, 0).text = 'left'\n"
                    "t.cell(0, 1).text = 'right'\n"
                    "d.save(sys.argv[1])\n",
                    Path("python.docx")});

  RichDoc rtf;
  ASSERT_EQ(ReadRtf(ReadFile(Path("pandoc.rtf")), rtf), RtfReadResult::Read);
  // unrtf shows the link by its target in quotes where the engine keeps the caption.
  QString unrtf = QString::fromUtf8(RunPeer("unrtf", {"--text", Path("pandoc.rtf")}))
                      .section(QStringLiteral("-----------------\n"), -1);
  unrtf.replace(QStringLiteral("\"https://example.org/x\""), QStringLiteral("link"));
  // Equal squashed texts mean the same words in the same order, with nothing lost or doubled. The
  // next check adds the blanks around the emphasis and the link, which squashing hides.
  EXPECT_EQ(Squashed(Text(rtf)), Squashed(unrtf)) << Text(rtf).toStdString();
  EXPECT_TRUE(Text(rtf).contains(QStringLiteral("Some emphasis and a link.")));
  // The text shows only the caption, so the target is looked for in the items' tags.
  bool linked = false;
  for (const RichItem& item : rtf.Items())
    linked |= item.tag == QLatin1String("https://example.org/x");
  EXPECT_TRUE(linked);

  for (const char* name : {"pandoc.docx", "python.docx"}) {
    RichDoc doc;
    ASSERT_EQ(ReadDocx(ReadFile(Path(name)), doc), DocxReadResult::Read) << name;
    // The "-" makes docx2txt write to standard output instead of a file.
    EXPECT_EQ(Squashed(Text(doc)),
              Squashed(QString::fromUtf8(RunPeer("docx2txt", {Path(name), "-"}))))
        << name << ": " << Text(doc).toStdString();
  }
  // Read once more for its spacing, which the squashed comparison above cannot judge.
  RichDoc spaced;
  ASSERT_EQ(ReadDocx(ReadFile(Path("pandoc.docx")), spaced), DocxReadResult::Read);
  EXPECT_TRUE(Text(spaced).contains(QStringLiteral("Some emphasis and a link.")))
      << Text(spaced).toStdString();
}

// Plays a user holding ESC: it reports cancelled as soon as cancelAfter texts were shown, and with
// the default -1 never.
class Esc : public CancelableProgressIndicator {
 public:
  int cancelAfter = -1;
  QStringList texts;
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString& text) override { texts << text; }
  void Hide() override {}
  bool IsCancelled() override { return cancelAfter >= 0 && texts.size() >= cancelAfter; }
};

TEST_F(DISABLED_RichDocPeerTest, HtmlImportFetchesWebPicturesUntilEsc) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath("web"));
  WriteFile(Path("web/a.png"), Png(6, 4, Qt::green));
  WriteFile(Path("web/b.png"), Png(6, 4, Qt::blue));
  const int port = Serve(Path("web"));
  ASSERT_NE(port, 0);
  const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
  // Two pictures are named relative to the page and the third by its full address, which repeats
  // a.png. The page itself is not on the server; its address only serves as the base.
  const QByteArray html =
      "<html><body><p>before <img src=\"a.png\"> middle <img src=\"b.png\"> "
      "<img src=\"" +
      base.toUtf8() + "a.png\"> after</p></body></html>";

  RichDoc all;
  Esc progress;
  HtmlImporter(all, QString(), &progress).Import(html, base + "page.html");
  EXPECT_EQ(PictureItemCount(all), 3);
  // One status text for each picture, the repeated one included, naming the resolved address.
  ASSERT_EQ(progress.texts.size(), 3);
  EXPECT_EQ(progress.texts[0], "Downloading pictures (hold ESC to cancel): " + base + "a.png");

  RichDoc stopped;
  Esc held;
  // The first picture's text brings the count to 1, so the import counts as cancelled from then
  // on. That picture still arrives, the other two are left out without a text, and the words after
  // them are imported all the same.
  held.cancelAfter = 1;
  HtmlImporter(stopped, QString(), &held).Import(html, base + "page.html");
  EXPECT_EQ(PictureItemCount(stopped), 1);
  EXPECT_EQ(held.texts.size(), 1);
  EXPECT_TRUE(stopped.PlainText().contains("before"));
  EXPECT_TRUE(stopped.PlainText().contains("after"));
}

// LibreOffice writes each picture as a PNG blip with its properties and a metafile fallback:
// the engine reads the PNG, as ImageMagick drew it.
TEST_F(DISABLED_RichDocPeerTest, LibreOfficeRtfPicturesReadAsTheirPng) {
  RunPeer("convert", {"-size", "40x30", "xc:red", Path("red.png")});
  WriteFile(Path("page.html"),
            "<html><body><p>Before</p><p><img src=\"red.png\" width=\"40\" height=\"30\"></p>"
            "<p>After</p></body></html>\n");
  // A profile of its own in the temporary folder keeps the conversion apart from the user's
  // settings and from a LibreOffice already running.
  RunPeer("soffice",
          {"-env:UserInstallation=file://" + Path("profile"), "--headless", "--convert-to",
           "rtf:Rich Text Format", "--outdir", Path("lo"), Path("page.html")});
  const QByteArray rtf = ReadFile(Path("lo/page.rtf"));
  // The test means something only if the file holds both the picture with its properties and the
  // fallback, so this is made sure of before reading.
  ASSERT_TRUE(rtf.contains("\\picprop") && rtf.contains("nonshppict")) << rtf.left(400).constData();

  RichDoc doc;
  ASSERT_EQ(ReadRtf(rtf, doc), RtfReadResult::Read);
  std::vector<QTextImageFormat> pictures;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        pictures.push_back(it.fragment().charFormat().toImageFormat());
  // Exactly one: had the fallback been read as a picture too, there would be a second.
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].stringProperty(kPictureKindProperty), QStringLiteral("png"));
  // Decodes the bytes kept in the format, so size and colour are those of the stored picture and
  // not of its display.
  const QImage image = QImage::fromData(pictures[0].property(kPictureBytesProperty).toByteArray());
  ASSERT_EQ(image.size(), QSize(40, 30));
  // The middle of 40 by 30. PNG is lossless, so the red can be compared exactly.
  EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::red));
  EXPECT_TRUE(Text(doc).contains(QStringLiteral("Before")) &&
              Text(doc).contains(QStringLiteral("After")));
}

}  // namespace
}  // namespace Kestrin
