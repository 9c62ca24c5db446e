// The text importer against outside programs: ImageMagick makes the pictures, Python's HTTP
// server serves one over the loopback, pandoc renders the same Markdown and html5lib reads
// what was stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "api/resource.h"
#include "api/resource_uri.h"
#include "import/convert/clipboard_formats.h"
#include "import/convert/import_test_notebook.h"
#include "import/convert/rich_document_test_view.h"
#include "import/convert/text_importer.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// An absolute path, so that PATH does not decide which interpreter runs; the other programs are
// started by name.
constexpr char kPython[] = "/usr/bin/python3";

// Prints one line per heading, list item and link: the name, its href, its text with runs of
// white space as one space.
constexpr char kElementLister[] =
    "import sys, html5lib\n"
    "doc = html5lib.parse(open(sys.argv[1], 'rb').read(), namespaceHTMLElements=False)\n"
    "for el in doc.iter():\n"
    "    if el.tag in ('h1','h2','h3','h4','h5','h6','ul','ol','li','a'):\n"
    "        text = ' '.join(''.join(el.itertext()).split())\n"
    "        print(el.tag, el.get('href', ''), text, sep='|')\n";

// Runs a program to its end, for at most one minute. A failure is recorded without leaving the
// test, and the caller decides through the result whether to go on.
bool RunPeer(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess process;
  process.start(program, arguments);
  // A program that cannot be started ends here too, as waitForFinished then returns false. The
  // exit status comes before the exit code, which means nothing after a crash.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return false;
  }
  if (output) *output = process.readAllStandardOutput();
  return true;
}

// GoogleTest skips tests whose suite name begins with DISABLED_ unless it is told to run them as
// well. These need outside programs and a loopback port.
class DISABLED_TextImportPeerTest : public ImportNotebookTest {
 protected:
  void SetUp() override {
    ImportNotebookTest::SetUp();
    EnsureTestApplication();
    CreateOptions();
  }
  void TearDown() override {
    if (server_.state() != QProcess::NotRunning) {
      // kill does not wait for the process to end, hence the wait after it; the server is gone
      // before the notebook is taken down.
      server_.kill();
      server_.waitForFinished();
    }
    ImportNotebookTest::TearDown();
  }
  QString Path(const QString& name) const { return files_.filePath(name); }

  // Serves the folder on 127.0.0.1 until the test ends; the port it listens on.
  int ServeFolder(const QString& folder) {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe then closes, so that the server can
    // listen on that number.
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const int port = probe.serverPort();
    probe.close();
    server_.start(QString::fromLatin1(kPython),
                  {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                   QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                   QStringLiteral("--directory"), folder});
    // The server needs a moment before it listens. Each attempt waits up to 100 ms for the
    // connection and pauses 50 ms, so the loop gives up after about 15 seconds; 0 tells the caller
    // that nothing answered.
    for (int attempt = 0; attempt < 100; ++attempt) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
      if (socket.waitForConnected(100)) return port;
      QThread::msleep(50);
    }
    return 0;
  }

  // Both pages compared by a test pass through the same parser and lister, so differences in white
  // space or in other elements do not count. A failed run is already recorded as a failure.
  QByteArray ListElements(const QString& page) {
    QByteArray lines;
    RunPeer(QString::fromLatin1(kPython),
            {QStringLiteral("-c"), QString::fromLatin1(kElementLister), page}, &lines);
    return lines;
  }

  // Declared before the server's process: members are destroyed in reverse order, so the process
  // goes before the folder it serves.
  QTemporaryDir files_;
  QProcess server_;
};

TEST_F(DISABLED_TextImportPeerTest, ImportsRelativeWebAndDataPictures) {
  ASSERT_TRUE(QDir(files_.path()).mkpath(QStringLiteral("page/pictures")));
  ASSERT_TRUE(QDir(files_.path()).mkpath(QStringLiteral("web")));
  ASSERT_TRUE(RunPeer(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("6x4"), QStringLiteral("xc:red"),
                       Path(QStringLiteral("page/pictures/red.png"))}));
  ASSERT_TRUE(RunPeer(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("5x5"), QStringLiteral("xc:blue"),
                       Path(QStringLiteral("web/blue.jpg"))}));
  QFile red(Path(QStringLiteral("page/pictures/red.png")));
  ASSERT_TRUE(red.open(QIODevice::ReadOnly));
  // The data address carries the same bytes as red.png, which makes it possible to tell sharing by
  // address from sharing by content.
  const QByteArray data = "data:image/png;base64," + red.readAll().toBase64();
  const int port = ServeFolder(Path(QStringLiteral("web")));
  ASSERT_NE(port, 0);
  const QByteArray web = "http://127.0.0.1:" + QByteArray::number(port) + "/blue.jpg";
  WriteFile(Path(QStringLiteral("page/index.html")),
            "<html><body><p><img src=\"pictures/red.png\"> <img src=\"" + web + "\"> <img src=\"" +
                data + "\"> <img src=\"pictures/red.png\"> <img src=\"" + web +
                "\"></p></body></html>");

  TextImporter importer(&facade_, NotebookFile(), nullptr);
  ASSERT_EQ(importer.ImportHtmlFile(Path(QStringLiteral("page/index.html")), false),
            NoteImportResult::kImported);
  const std::vector<KestrinCore::Resource*> pictures = Pictures();
  // Five img elements name three different addresses. The repeated file and the repeated web
  // picture are stored once each, while the data picture gets its own resource although its bytes
  // equal those of red.png: three, not two or five.
  ASSERT_EQ(pictures.size(), 3u);
  const QString content = QString::fromUtf8(facade_.GetContentUtf8());
  QStringList extensions;
  for (KestrinCore::Resource* picture : pictures) {
    EXPECT_TRUE(content.contains(QStringLiteral("src=\"") + UriOf(*picture) + u'"'))
        << content.toStdString();
    extensions << ToUnicodeString(picture->GetExtension());
  }
  // Sorted, so that the test does not depend on the order in which the note lists its pictures.
  extensions.sort();
  EXPECT_EQ(extensions,
            (QStringList{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("png")}));
  // No picture may still point at the server or carry its data inline; all of them are read from
  // the note.
  EXPECT_FALSE(content.contains(QStringLiteral("127.0.0.1")));
  EXPECT_FALSE(content.contains(QStringLiteral("data:")));
}

TEST_F(DISABLED_TextImportPeerTest, MarkdownGivesWhatPandocGivesPlusToDoItemsAndCodeLanguage) {
  const QByteArray markdown =
      "# Notes\n\nA [first link](https://example.com/a) here.\n\n"
      "## Lists\n\n- one\n  - nested [inner](https://example.com/b)\n  - nested two\n- two\n\n"
      "1. first\n2. second\n\n### Tasks\n\n- [x] done\n- [ ] open\n\n"
      "```c++\nint main() { return 0; }\n```\n";
  const QString source = Path(QStringLiteral("notes.md"));
  WriteFile(source, markdown);
  QByteArray pandoc;
  ASSERT_TRUE(RunPeer(QStringLiteral("pandoc"),
                      {QStringLiteral("-f"), QStringLiteral("gfm"), QStringLiteral("-t"),
                       QStringLiteral("html"), QStringLiteral("--no-highlight"), source},
                      &pandoc));
  WriteFile(Path(QStringLiteral("pandoc.html")), pandoc);

  TextImporter importer(&facade_, NotebookFile(), nullptr);
  ASSERT_EQ(importer.ImportMarkdownFile(source), NoteImportResult::kImported);
  const QByteArray content = facade_.GetContentUtf8();
  WriteFile(Path(QStringLiteral("note.html")), content);

  const QByteArray expected = ListElements(Path(QStringLiteral("pandoc.html")));
  // Two failed listings would both be empty and compare equal, so the expected one must hold
  // something.
  EXPECT_FALSE(expected.isEmpty());
  // Tag, href and text of headings, lists, items and links are compared. The check boxes and the
  // code block, where the note goes beyond pandoc, are looked at separately below.
  EXPECT_EQ(ListElements(Path(QStringLiteral("note.html"))).toStdString(), expected.toStdString());
  EXPECT_TRUE(
      content.contains("<img src=\"data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///"
                       "yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\" class=\"kx-todo kx-todo-checked\""))
      << content.toStdString();
  EXPECT_EQ(content.count("class=\"kx-todo\""), 1);
  // The fence says c++ but the class says cpp, and it stands on the pre as well as on the code
  // element.
  EXPECT_TRUE(content.contains("<pre class=\"language-cpp\"><code class=\"language-cpp\">"))
      << content.toStdString();
}

// A text file Python writes in the Windows code page, no UTF-8: its accents and its euro sign
// come through.
TEST_F(DISABLED_TextImportPeerTest, ATextFileInTheLegacyCodePageKeepsItsLetters) {
  const QString source = Path(QStringLiteral("menu.txt"));
  // In this code page é is the single byte E9 and € is 80. E9 followed by a blank is no valid
  // UTF-8, so the importer cannot read the file as such. The doubled backslashes leave the
  // letters' escapes for Python to decode.
  ASSERT_TRUE(RunPeer(QString::fromLatin1(kPython),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sys\n"
                                      "open(sys.argv[1], 'w', encoding='cp1252')"
                                      ".write('Caf\\u00e9 cr\\u00e8me, 3 \\u20ac\\n')\n"),
                       source}));
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  ASSERT_EQ(importer.ImportTextFile(source), NoteImportResult::kImported);
  const QString content = QString::fromUtf8(facade_.GetContentUtf8());
  EXPECT_TRUE(content.contains(QString::fromUtf8("Café crème, 3 €"))) << content.toStdString();
}

TEST_F(DISABLED_TextImportPeerTest, ADocumentsWebPicturesAreDownloadedWithinTheNotesRoom) {
  ASSERT_TRUE(QDir(files_.path()).mkpath(QStringLiteral("web")));
  ASSERT_TRUE(RunPeer(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("5x5"), QStringLiteral("xc:blue"),
                       Path(QStringLiteral("web/blue.jpg"))}));
  // Served successfully yet no picture: it tells a failed download apart from a download that does
  // not decode.
  WriteFile(Path(QStringLiteral("web/page.html")), "<p>no picture</p>");
  const int port = ServeFolder(Path(QStringLiteral("web")));
  ASSERT_NE(port, 0);
  const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
  StubReader reader;
  StubReader* stub = &reader;
  // Three cases in a row: a real picture, a page that is none, and a file the server does not
  // have.
  stub->pictureLocations = {base + QStringLiteral("blue.jpg"), base + QStringLiteral("page.html"),
                            base + QStringLiteral("missing.png")};
  TextImporter importer(&facade_, NotebookFile(), stub);
  QBuffer stream;
  stream.setData("{\\rtf1 x}");
  stream.open(QIODevice::ReadOnly);
  importer.ImportRtf(stream);
  EXPECT_EQ(stub->found, (std::vector<bool>{true, false, false}));

  // A download larger than the room left in the note is dropped and counted.
  FillNoteUpTo(100);
  // The same buffer can be read a second time, since the importer moves a seekable stream back to
  // its start.
  importer.ImportRtf(stream);
  EXPECT_EQ(stub->found, (std::vector<bool>{false, false, false}));
  // The page's 17 bytes fit into the room left, so it fails as no picture and not for its size;
  // the count is for the JPEG.
  EXPECT_EQ(importer.GetSkippedPictureCount(), 1);
}

// The desktop's clipboard filled by another program: xclip offers the HTML.
class DISABLED_X11TextPasteTest : public DISABLED_TextImportPeerTest {
 protected:
  void SetUp() override {
    DISABLED_TextImportPeerTest::SetUp();
    // xclip talks to the X server's clipboard, which Qt sees through its xcb plugin. The base
    // class has created the application by now, and a fatal failure here keeps the test's body
    // from running.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  }
  void TearDown() override {
    if (xclip_.state() != QProcess::NotRunning) {
      xclip_.kill();
      xclip_.waitForFinished();
    }
    DISABLED_TextImportPeerTest::TearDown();
  }
  // Offers the HTML until the test ends and waits until this process sees it.
  bool Offer(const QByteArray& html) {
    QGuiApplication::clipboard()->clear();
    // The xclip of an earlier offer still owns the clipboard and is stopped before the next one
    // starts.
    if (xclip_.state() != QProcess::NotRunning) {
      xclip_.kill();
      xclip_.waitForFinished();
    }
    // With -quiet xclip stays in the foreground, so this process is the one that holds the
    // selection and can be killed later.
    xclip_.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                           QStringLiteral("clipboard"), QStringLiteral("-t"),
                                           QStringLiteral("text/html"), QStringLiteral("-i")});
    if (!xclip_.waitForStarted()) return false;
    xclip_.write(html);
    // xclip reads its input to the end before it offers anything; closing the channel marks that
    // end.
    xclip_.closeWriteChannel();
    for (int attempt = 0; attempt < 100; ++attempt) {
      // A change of the clipboard reaches Qt as an event, so the wait runs an event loop instead
      // of sleeping: up to 100 rounds of 50 ms, about five seconds.
      QEventLoop loop;
      QTimer::singleShot(50, &loop, &QEventLoop::quit);
      loop.exec();
      // Looks for the HTML inside the text, as the clipboard function puts a header around what
      // the other program offers.
      if (GetClipboardHtml().contains(html)) return true;
    }
    return false;
  }

  QProcess xclip_;
};

TEST_F(DISABLED_X11TextPasteTest, PastesAnotherProgramsHtmlWithItsPicturesStoredOnce) {
  ASSERT_TRUE(QDir(files_.path()).mkpath(QStringLiteral("web")));
  ASSERT_TRUE(RunPeer(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("6x4"), QStringLiteral("xc:red"),
                       Path(QStringLiteral("web/red.png"))}));
  const int port = ServeFolder(Path(QStringLiteral("web")));
  ASSERT_NE(port, 0);
  const QByteArray picture = "http://127.0.0.1:" + QByteArray::number(port) + "/red.png";
  RecordingEditor editor;
  TextImporter importer(&facade_, NotebookFile(), nullptr);

  ASSERT_TRUE(Offer("<p>Two <img src=\"" + picture + "\"> and <img src=\"" + picture + "\"></p>"));
  importer.PasteFromClipboard(editor);
  ASSERT_EQ(editor.inserted.size(), 1u);
  ASSERT_EQ(Pictures().size(), 1u);
  // One stored picture and two references to it: the repeated address was not stored again.
  EXPECT_EQ(editor.inserted[0].count(UriOf(*Pictures()[0]).toUtf8()), 2)
      << editor.inserted[0].toStdString();

  ASSERT_TRUE(Offer("<ol><li>first</li><li>second</li></ol>"));
  // With the caret in a list the items are inserted alone, without the ol around them, so that
  // they join the list already there.
  editor.caretInList = true;
  importer.PasteFromClipboard(editor);
  ASSERT_EQ(editor.inserted.size(), 2u);
  EXPECT_EQ(editor.inserted[1], QByteArray("<li>first</li><li>second</li>"));
}

}  // namespace
}  // namespace Kestrin
