/*
 * Checks how plain text and HTML become document content without a network: which encoding the
 * bytes are read in, which links and pictures survive, and what title comes back. Each test builds
 * its own RichDoc, runs one import function over bytes or files it wrote itself, and looks at the
 * outcome through PlainText, Links, Items and PictureCount. The last test turns to the link
 * converters, with small subclasses that stand in for the app's rules. Files live in the fixture's
 * temporary folder, so no test sees another's.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>

#include "base/shared_types.h"
#include "editor/rich_doc_test_support.h"
#include "editor/rich_html_import.h"
#include "editor/rich_links.h"
#include "editor/rich_text_io.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Keeps the shown texts and counts the Hide calls, so a test can tell which status the importer
// gave and whether it cleaned up. ShowProgress leaves no trace.
class RecordingProgress : public CancelableProgressIndicator {
 public:
  // Cancelled once this many texts were shown; never when negative.
  int cancelAfter = -1;
  QStringList texts;
  int hides = 0;
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString& text) override { texts << text; }
  void Hide() override { ++hides; }
  // The answer depends on the texts shown so far: with cancelAfter 2 it turns true after the
  // second ShowText, with 0 it is true from the start.
  bool IsCancelled() override { return cancelAfter >= 0 && texts.size() >= cancelAfter; }
};

// Adds each fragment's length instead of 1, because Qt joins neighbouring characters of equal
// format into one fragment: the same picture twice in a row can be a single fragment of length 2.
int PictureCount(const RichDoc& doc) {
  int count = 0;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) count += it.fragment().length();
  return count;
}

// The application must exist before a document is used, so SetUp ensures it for each test.
// GoogleTest makes a fresh fixture per test, and with it a fresh folder that is removed
// afterwards.
class RichDocImportTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(RichDocImportTest, PlainTextComesInByItsEncodingAndLinksItsAddresses) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  // Bytes that hold zeros are given with their length, since a QByteArray made from a bare literal
  // ends at the first zero. In the second case 2 bytes of mark and 8 of text make the four units
  // h, i, CR, LF, which read as "hi" and one line end. The third shows that a lone CR, a lone LF
  // and a CRLF each become one line end.
  const Case cases[] = {
      {QByteArray("\xEF\xBB\xBF") + "caf\xC3\xA9\r\nb", QString::fromUtf8("café\nb")},
      {QByteArray("\xFF\xFE", 2) + QByteArray("h\0i\0\r\0\n\0", 8), QStringLiteral("hi\n")},
      {"a\rb\nc\r\n", QStringLiteral("a\nb\nc\n")},
      {"caf\xC3\xA9", QString::fromUtf8("café")},
      // UTF-16 without a mark, as some programs write it, either way round.
      {QByteArray("S\0o\0m\0e\0 \0w\0o\0r\0d\0s\0\r\0\n\0\xE9\0", 26),
       QString::fromUtf8("Some words\né")},
      {QByteArray("\0S\0o\0m\0e\0\n\0x", 12), QStringLiteral("Some\nx")},
      // A zero here and there does not make text UTF-16.
      {QByteArray("a\0bcdefgh", 9), QString::fromUtf8(QByteArray("a\0bcdefgh", 9))},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePlainText(c.bytes), c.text) << c.bytes.toHex().data();

  // The address becomes a link that stops before the line break. The text comes out with a line
  // end after "next" that the input lacks, and saving writes plain LF where CRLF came in.
  RichDoc doc;
  InsertTextStreamDirect(doc, "see https://example.com/x\r\nnext");
  EXPECT_EQ(doc.PlainText(), QStringLiteral("see https://example.com/x\nnext\n"));
  // Links gives each link as caption=target; a detected address is both.
  EXPECT_EQ(Links(doc), QStringList{"https://example.com/x=https://example.com/x"});
  EXPECT_EQ(SaveTextStream(doc), QByteArray("see https://example.com/x\nnext\n"));
}

TEST_F(RichDocImportTest, HtmlWithDataPicturesImportsOfflineWithoutStatus) {
  // The picture travels inside the markup, so the import needs neither a file nor a connection for
  // it.
  const QByteArray data = "data:image/png;base64," + Png(7, 5, Qt::green).toBase64();
  const QByteArray html =
      "<html><head><title>   </title></head><body><h1>Head</h1><p>Hello <b>bold</b> "
      "<a href=\"sub/page.html\">rel</a> <a href=\"https://w.example/x\">web</a> "
      "<a href=\"mailto:a@b.example\">mail</a> <a href=\"javascript:alert(1)\">bad</a></p>"
      "<p><img src=\"" +
      data +
      "\" width=\"14\" height=\"10\"></p>"
      "<ul><li>one</li><li>two</li></ul>"
      "<table><tr><td>c1</td><td>c2</td></tr></table></body></html>";
  RichDoc doc;
  RecordingProgress progress;
  HtmlImporter importer(doc, QString(), &progress);
  // Import returns the page's title, and one of blanks only counts as empty. The path given here
  // is the base that relative links are resolved against.
  EXPECT_EQ(importer.Import(html, QStringLiteral("/docs/folder/page.html")), QString());
  // Status texts belong to downloads, and a data picture needs none. Hide is still called exactly
  // once.
  EXPECT_TRUE(progress.texts.isEmpty());
  EXPECT_EQ(progress.hides, 1);

  EXPECT_TRUE(doc.PlainText().startsWith(QStringLiteral("Head\nHello bold rel web mail bad")))
      << doc.PlainText().toStdString();
  EXPECT_TRUE(doc.PlainText().contains(QStringLiteral("one\ntwo")));
  // "sub/page.html" beside /docs/folder/page.html resolves to /docs/folder/sub/page.html. The
  // javascript target is dropped while its caption "bad" stays in the text, hence three links from
  // four anchors.
  EXPECT_EQ(Links(doc), (QStringList{"rel=/docs/folder/sub/page.html", "web=https://w.example/x",
                                     "mail=mailto:a@b.example"}));
  EXPECT_EQ(PictureCount(doc), 1);
  bool table = false;
  for (const RichItem& item : doc.Items()) table |= item.kind == RichItemKind::Table;
  EXPECT_TRUE(table);
  // An item carries only the index of its text style, so the bold run is found by its exact text
  // and then looked up in the sheet. The assertion keeps -1 from being used as an index.
  int bold = -1;
  for (const RichItem& item : doc.Items())
    if (item.text == QLatin1String("bold")) bold = item.textStyle;
  ASSERT_GE(bold, 0);
  EXPECT_TRUE(doc.Styles().TextStyle(bold).bold);
}

TEST_F(RichDocImportTest, TitlesAndEncodingsOfHtmlFiles) {
  WriteFile(Path("utf16.html"),
            QByteArray("\xFF\xFE", 2) +
                QByteArray(reinterpret_cast<const char*>(
                               QStringLiteral("<html><head><title> Été </title></head>"
                                              "<body><p>ünïcode</p></body></html>")
                                   .utf16()),
                           2 * 72));
  // Byte E9 is é and 80 is the euro sign in windows-1252. Neither is valid UTF-8 where it stands,
  // so the expected text depends on the charset named in the meta tag.
  WriteFile(Path("cp1252.html"),
            "<html><head><meta charset=windows-1252><title>t</title></head>"
            "<body><p>caf\xE9 \x80</p></body></html>");
  struct Case {
    const char* file;
    QString title;
    QString text;
  };
  // The first title is written with a blank on either side and must come back trimmed.
  const Case cases[] = {{"utf16.html", QString::fromUtf8("Été"), QString::fromUtf8("ünïcode")},
                        {"cp1252.html", QStringLiteral("t"), QString::fromUtf8("café €")}};
  for (const Case& c : cases) {
    RichDoc doc;
    EXPECT_EQ(InsertHtmlFile(doc, Path(c.file), QString(), nullptr), c.title) << c.file;
    EXPECT_EQ(doc.PlainText(), c.text) << c.file;
  }
}

TEST_F(RichDocImportTest, LocalPicturesOnlyForFilesFromTheirOwnFolder) {
  // The page's folder holds pics/in.png, while out.png lies one level above it, reachable only
  // through "..".
  ASSERT_TRUE(QDir(dir_.path()).mkpath("page/pics"));
  WriteFile(Path("page/pics/in.png"), Png(3, 3, Qt::green));
  WriteFile(Path("out.png"), Png(4, 4, Qt::green));
  const QByteArray html =
      "<html><body><p>x<img src=\"pics/in.png\"><img src=\"../out.png\">"
      "<img src=\"file://" +
      Path("page/pics/in.png").toUtf8() + "\"></p></body></html>";
  WriteFile(Path("page/index.html"), html);

  RichDoc opened;
  InsertHtmlFile(opened, Path("page/index.html"), QString(), nullptr);
  // The folder's own picture twice (by path and by file URL); the one outside it left out.
  EXPECT_EQ(PictureCount(opened), 2);

  // The same markup with the same base name, but handed over as a string: here not even the
  // pictures of the page's own folder are loaded, and only the "x" remains.
  RichDoc pasted;
  InsertHtml(pasted, QString::fromUtf8(html), Path("page/index.html"), QString(), nullptr);
  EXPECT_EQ(PictureCount(pasted), 0);
  EXPECT_EQ(pasted.PlainText(), QStringLiteral("x"));
}

TEST_F(RichDocImportTest, AppLinksFollowTheDirectionAndComeOutAbsolute) {
  const QString notebook = QStringLiteral("/notes/book.kestrin");
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("plain "));
  doc.AddText(QStringLiteral("web"), 1, QStringLiteral("https://w.example/"));
  doc.AddText(QStringLiteral("app"), 1, QStringLiteral("kestrinapp:///notes/book.kestrin?id=1"));
  // Notes each target it is asked about, leaves web links as they are and marks the others with
  // "&x", so both the calls and the written result can be checked.
  struct Recording : RvLinkConverter {
    QStringList seen;
    QString ConvertLink(const QString& target) override {
      seen << target;
      return target.startsWith("https") ? target : target + "&x";
    }
  } recording;
  // True because one of the two targets changed. "plain " has no target and is never passed on,
  // which is why two were seen.
  EXPECT_TRUE(recording.ConvertLinks(doc));
  EXPECT_EQ(recording.seen.size(), 2);
  EXPECT_EQ(Links(doc).last(), QStringLiteral("app=kestrinapp:///notes/book.kestrin?id=1&x"));
  // Returning each target as it came must be reported as no change.
  struct Same : RvLinkConverter {
    QString ConvertLink(const QString& target) override { return target; }
  } same;
  EXPECT_FALSE(same.ConvertLinks(doc));

  // Web and mail targets pass through the export and import handlers untouched.
  RveExportEvents events{QString(), notebook, QString()};
  EXPECT_EQ(events.WriteHyperlink(QStringLiteral("https://w.example/")),
            QStringLiteral("https://w.example/"));
  RveImportEvents import{notebook};
  EXPECT_EQ(import.ReadHyperlink(QStringLiteral("mailto:a@b.example")),
            QStringLiteral("mailto:a@b.example"));
}

}  // namespace
}  // namespace Kestrin
