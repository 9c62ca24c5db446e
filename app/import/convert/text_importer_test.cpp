/*
 * Runs TextImporter and its free clipboard helpers against a note of the notebook fixture and
 * checks what the note ends up holding. The helper tests work on bare byte arrays; the others
 * write pages into a temporary folder or offer data on the clipboard, run an importer, then read
 * back content, title and pictures. Pastes go to a RecordingEditor, whose list of inserted markup
 * stands in for a stored note. Several tests end the importer's scope before they count pictures,
 * because its destructor removes those it still lists.
 */
#include "import/convert/text_importer.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "api/resource.h"
#include "api/resource_uri.h"
#include "import/convert/html_utils.h"
#include "import/convert/import_test_notebook.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// The source address defaults to empty for tests that look only at the fragment.
QByteArray Envelope(const QByteArray& fragment, const QByteArray& source = {}) {
  return BuildClipboardHtml(fragment, QByteArray(), source);
}

TEST(ClipboardHtmlInfoTest, ReadsByteOffsetsAndRefusesOffsetsOutsideTheText) {
  const QByteArray envelope = Envelope("caf\xC3\xA9 <b>x</b>", "https://example.com/a");
  const ClipboardHtmlInfo info = ClipboardHtmlInfo::Parse(envelope);
  ASSERT_TRUE(info.valid);
  // The two marker comments belong to the fragment. The é takes two bytes, so offsets applied to
  // characters instead of bytes would miss the end by one.
  EXPECT_EQ(info.fragment,
            QByteArray("<!--StartFragment-->caf\xC3\xA9 <b>x</b><!--EndFragment-->"));
  EXPECT_EQ(info.sourceUrl, QStringLiteral("https://example.com/a"));

  struct Case {
    const char* start;
    const char* end;
    bool valid;
  };
  // With two-digit offsets the text built below is 57 bytes long, so 999 lies beyond it. Equal
  // offsets are valid and give an empty fragment, an end before the start is refused, and blanks
  // around a number are ignored.
  const Case cases[] = {{"10", "10", true},  {"-1", "12", false},  {"x", "12", false},
                        {"10", "9", false},  {"10", "999", false}, {"999", "999", false},
                        {" 10", "12 ", true}};
  for (const Case& c : cases) {
    // The offsets count from the very start of the text, header included. For " 10" and "12 " the
    // fragment is bytes 10 and 11, the final 9 of the version and the carriage return after it.
    const QByteArray text = QByteArray("Version:0.9\r\nStartFragment:") + c.start +
                            "\r\nEndFragment:" + c.end + "\r\n<p>abc</p>";
    const ClipboardHtmlInfo parsed = ClipboardHtmlInfo::Parse(text);
    EXPECT_EQ(parsed.valid, c.valid) << c.start << " " << c.end;
    if (parsed.valid) {
      const int start = QByteArray(c.start).trimmed().toInt();
      EXPECT_EQ(parsed.fragment, text.mid(start, QByteArray(c.end).trimmed().toInt() - start));
    }
  }
  // The header is known in any letter case, but only at the very beginning of the text; the same
  // word inside a paragraph does not count.
  EXPECT_TRUE(IsClipboardHtmlHeader("version:1.0\r\n"));
  EXPECT_FALSE(IsClipboardHtmlHeader("<p>Version:1.0</p>"));
}

TEST(ClipboardHtmlInfoTest, ExtractsOnlyAPlainListAndMakesPreLineBreaksExplicit) {
  // The line break between the items survives, while the one between the ul tag and the first item
  // is dropped with the list's own tags.
  EXPECT_EQ(ExtractPlainListItems(Envelope("<ul>\r\n<li>one</li>\n<li>two</li></ul>")),
            QByteArray("<li>one</li>\n<li>two</li>"));
  // Three ways to stop being a plain list: an attribute on the list, markup inside an item, and
  // content beside the list. Each gives an empty result, which leaves the caller to convert the
  // fragment in full.
  EXPECT_EQ(ExtractPlainListItems(Envelope("<ol class=\"x\"><li>one</li></ol>")), QByteArray());
  EXPECT_EQ(ExtractPlainListItems(Envelope("<ul><li><b>one</b></li></ul>")), QByteArray());
  EXPECT_EQ(ExtractPlainListItems(Envelope("<p>a</p><ul><li>one</li></ul>")), QByteArray());

  // CR LF counts as one break, so the three line ends in the block give three br elements, not
  // four. The line ends after the block and in the paragraph stay as they are.
  EXPECT_EQ(ReplacePreLineBreaks(QStringLiteral("<pre class=\"a\">x\r\ny\rz\nw</pre>\n<p>\n</p>")),
            QStringLiteral("<pre class=\"a\">x<br/>y<br/>z<br/>w</pre>\n<p>\n</p>"));
  // The blank before the code element does not matter: the block still counts as beginning with
  // code and keeps its line end.
  EXPECT_EQ(ReplacePreLineBreaks(QStringLiteral("<pre> <code>x\ny</code></pre>")),
            QStringLiteral("<pre> <code>x\ny</code></pre>"));
}

// Adds to the notebook fixture what an importer needs around it: a running application, the
// options and a folder for pages. Each test gets a new fixture object, so files written by one
// test are not seen by the next.
class TextImporterTest : public ImportNotebookTest {
 protected:
  // The application must exist before a test touches the clipboard, which Qt offers only through a
  // QGuiApplication.
  void SetUp() override {
    ImportNotebookTest::SetUp();
    EnsureTestApplication();
    CreateOptions();
  }
  // Trimmed, so that comparisons do not depend on white space at either end of the stored markup.
  QString Content() const { return QString::fromUtf8(facade_.GetContentUtf8()).trimmed(); }
  // Only builds a path below the temporary folder; the file is there only if the test writes it.
  QString Path(const char* name) const { return pages_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir pages_;
};

TEST_F(TextImporterTest, ImportsPlainTextAndAppendsMarkup) {
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  QBuffer blank;
  blank.setData(" \r\n \n");
  blank.open(QIODevice::ReadOnly);
  EXPECT_EQ(importer.ImportTextStream(blank), NoteImportResult::kNothingImported);
  EXPECT_FALSE(facade_.HasContent());

  // One input covers three steps: the less-than sign is escaped, the line end becomes a br and the
  // bare address becomes a link.
  EXPECT_EQ(importer.ImportText(QStringLiteral("a < b\nsee https://example.com")),
            NoteImportResult::kImported);
  EXPECT_TRUE(Content().startsWith(QStringLiteral("<p>a &lt; b<br/>"))) << Content().toStdString();
  EXPECT_TRUE(Content().contains(QStringLiteral("href=\"https://example.com\"")));
  EXPECT_TRUE(importer.AppendToContent("<p>more</p>"));
  EXPECT_TRUE(Content().endsWith(QStringLiteral("<p>more</p>")));

  // UTF-16 without a byte-order mark comes in whole, not as its first letter.
  const QString words = QStringLiteral("Sincerely yours,\nthe sender");
  QBuffer utf16;
  // The 27 characters give 54 bytes. Every second byte is zero for these letters, which is what
  // tells the text from an eight-bit one, as no mark announces it.
  utf16.setData(QByteArray(reinterpret_cast<const char*>(words.utf16()), words.size() * 2));
  utf16.open(QIODevice::ReadOnly);
  EXPECT_EQ(importer.ImportTextStream(utf16), NoteImportResult::kImported);
  EXPECT_TRUE(Content().startsWith(QStringLiteral("<p>Sincerely yours,<br/>the sender")))
      << Content().toStdString();
}

TEST_F(TextImporterTest, StoresEachPictureOnceAndReadsOnlyFilesInsideThePagesFolder) {
  ASSERT_TRUE(QDir(pages_.path()).mkpath(QStringLiteral("page/img")));
  WriteFile(Path("page/img/red.png"), PngBytes(Qt::red));
  WriteFile(Path("secret.png"), PngBytes(Qt::blue));
  const QByteArray data = "data:image/png;base64," + PngBytes(Qt::green).toBase64();
  // Five pictures from three sources: the red file under two spellings of its path, the green one
  // as data, and the blue file outside the page's folder, once by a relative path and once by a
  // file address.
  WriteFile(Path("page/index.html"),
            "<html><head><title>Page title</title></head><body>"
            "<p><img src=\"img/red.png\"><img src=\"./img/red.png\"><img src=\"" +
                data + "\"><img src=\"../secret.png\"><img src=\"file://" +
                Path("secret.png").toUtf8() +
                "\"></p><p><a href=\"other.html\">o</a>"
                "<a href=\"#top\">t</a></p></body></html>");
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  ASSERT_EQ(importer.ImportHtmlFile(Path("page/index.html"), true), NoteImportResult::kImported);

  const std::vector<KestrinCore::Resource*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  const QString content = Content();
  // The order of the note's pictures is not fixed here, so the use counts are compared as a
  // multiset: the red picture is shown twice, the green one once.
  std::multiset<qsizetype> uses;
  for (KestrinCore::Resource* picture : pictures) {
    uses.insert(content.count(QStringLiteral("src=\"") + UriOf(*picture) + u'"'));
  }
  EXPECT_EQ(uses, (std::multiset<qsizetype>{1, 2})) << content.toStdString();
  // Both references to the file above the page's folder keep their img element but lose the
  // address, and no resource is made for them.
  EXPECT_EQ(content.count(QStringLiteral("src=\"\"")), 2);
  EXPECT_EQ(ToUnicodeString(pictures[0]->GetExtension()), QStringLiteral("png"));
  EXPECT_EQ(ToUnicodeString(pictures[1]->GetExtension()), QStringLiteral("png"));
  EXPECT_EQ(facade_.GetTitle(), QStringLiteral("Page title"));
  // A relative link is resolved against the page's folder, while a link within the page stays a
  // bare fragment.
  EXPECT_TRUE(content.contains(QStringLiteral("href=\"") + Path("page/other.html") + u'"'));
  EXPECT_TRUE(content.contains(QStringLiteral("href=\"#top\"")));
}

TEST_F(TextImporterTest, RefusedContentKeepsTheOldContentAndTitleAndLeavesNoPicture) {
  ASSERT_EQ(facade_.TrySetContentUtf8("<p>old</p>"), true);
  facade_.SetTitle(QStringLiteral("Old title"));
  WriteFile(Path("red.png"), PngBytes(Qt::red, 64));
  const QString html = QStringLiteral("<title>New title</title><p><img src=\"red.png\">") +
                       QString(400, u'x') + QStringLiteral("</p>");
  // The 100 bytes on top of the picture's size are fewer than the 400 letters of the paragraph,
  // and of the text appended later, so both are expected to be refused.
  FillNoteUpTo(PngBytes(Qt::red, 64).size() + 100);

  TextImporter importer(&facade_, NotebookFile(), nullptr);
  EXPECT_EQ(importer.ImportHtml(html, pages_.path() + u'/', true), NoteImportResult::kFailed);
  EXPECT_TRUE(importer.IsContentTooLarge());
  EXPECT_EQ(Content(), QStringLiteral("<p>old</p>"));
  // The page's title must not reach the note when its content is refused, or the note would show a
  // new title over old text.
  EXPECT_EQ(facade_.GetTitle(), QStringLiteral("Old title"));
  EXPECT_TRUE(Pictures().empty());
  // The refused append leaves the content as it was, just like the refused import.
  EXPECT_FALSE(importer.AppendToContent(QString(400, u'y').toUtf8()));
  EXPECT_EQ(Content(), QStringLiteral("<p>old</p>"));
}

TEST_F(TextImporterTest, KeepsThePicturesOfAStoredImportAndDropsThoseNeverStored) {
  WriteFile(Path("red.png"), PngBytes(Qt::red));
  WriteFile(Path("blue.png"), PngBytes(Qt::blue));
  const QString folder = pages_.path() + u'/';
  {
    TextImporter importer(&facade_, NotebookFile(), nullptr);
    ASSERT_EQ(importer.ImportHtml(QStringLiteral("<img src=\"red.png\">"), folder, false),
              NoteImportResult::kImported);
    ASSERT_EQ(Pictures().size(), 1u);
    // The second conversion starts by discarding: the first's picture was kept already.
    const QByteArray markup =
        importer.ConvertHtml(QStringLiteral("<img src=\"blue.png\">"), folder, 0, false);
    // The red picture belongs to the stored content; the blue one is only listed, as ConvertHtml
    // stores no markup.
    EXPECT_EQ(Pictures().size(), 2u);
  }
  // Leaving the block destroyed the importer, which removed the listed blue picture. The red one
  // was taken off the list when its import was stored.
  ASSERT_EQ(Pictures().size(), 1u);
  EXPECT_TRUE(Content().contains(UriOf(*Pictures()[0])));
}

TEST_F(TextImporterTest, HostileHtmlLosesEveryActivePart) {
  // The links spell a script address in different ways: mixed case, a leading blank and control
  // character, a character reference for the j, and an encoded line end in the middle. The first
  // link's value decodes to a quote followed by an onclick attribute. In the C++ literal, \x01
  // ends only because j is no hex digit.
  const QByteArray hostile =
      "<html><body><script>alert(1)</script><iframe src=\"https://evil.example\"></iframe>"
      "<p><img src=\"x.png\" onerror=\"alert(2)\"></p>"
      "<p><a href=\"x%22%20onclick=%22alert(3)\">a</a><a href=\"JaVaScRiPt:alert(4)\">b</a>"
      "<a href=\" \x01javascript:alert(5)\">c</a><a "
      "href=\"data:text/html;base64,PHNjcmlwdD4=\">d</a>"
      "<a href=\"&#106;avascript:alert(6)\">e</a><a href=\"java%0ascript:alert(7)\">f</a></p>"
      "<form action=\"javascript:alert(10)\"><p>form</p></form>"
      "<svg width=\"10\" height=\"10\" onload=\"alert(8)\"><a xlink:href=\"javascript:alert(9)\">"
      "<rect width=\"10\" height=\"10\"/></a></svg></body></html>";
  WriteFile(Path("hostile.html"), hostile);
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  ASSERT_EQ(importer.ImportHtmlFile(Path("hostile.html"), false), NoteImportResult::kImported);
  const QString content = Content();
  for (const char* gone :
       {"<script", "<iframe", "onerror", "onload", "javascript", "data:text/html"}) {
    EXPECT_FALSE(content.contains(QString::fromLatin1(gone), Qt::CaseInsensitive))
        << gone << "\n"
        << content.toStdString();
  }
  // The escaped quote stays inside the link's value: no element gains an event attribute.
  tinyxml2::XMLDocument stored;
  // The content may have several elements side by side, and XML allows one root, so it is wrapped
  // in a body before parsing.
  ASSERT_EQ(stored.Parse(("<body>" + content.toUtf8() + "</body>").constData()),
            tinyxml2::XML_SUCCESS);
  // Visits every element with an explicit stack; the order does not matter, since each attribute
  // name is checked on its own.
  std::vector<const tinyxml2::XMLElement*> open = {stored.RootElement()};
  while (!open.empty()) {
    const tinyxml2::XMLElement* element = open.back();
    open.pop_back();
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
      EXPECT_FALSE(QByteArray(a->Name()).toLower().startsWith("on")) << a->Name();
    }
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      open.push_back(child);
    }
  }
  // The drawing itself is kept, as a stored SVG picture without its script link.
  const std::vector<KestrinCore::Resource*> pictures = Pictures();
  // The page's x.png was never written, so the one picture is the drawing.
  ASSERT_EQ(pictures.size(), 1u);
  const std::unique_ptr<QBuffer> svg = OpenResourceStream(*pictures[0]);
  const QByteArray drawing = svg->readAll();
  EXPECT_TRUE(drawing.contains("<rect")) << drawing.toStdString();
  EXPECT_FALSE(drawing.contains("alert")) << drawing.toStdString();

  // Outside checkers read the stored markup as a page without complaint.
  const QString page = Path("stored.html");
  // The doctype and title are there for the checkers, which would otherwise complain about the
  // wrapper instead of the content.
  WriteFile(page, "<!DOCTYPE html><html><head><title>t</title></head><body>" + content.toUtf8() +
                      "</body></html>");
  QProcess tidy;
  tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), page});
  ASSERT_TRUE(tidy.waitForFinished());
  const QByteArray tidyReport = tidy.readAllStandardError();
  EXPECT_FALSE(tidyReport.contains("Error:")) << tidyReport.toStdString();
  // tidy exits with 1 for warnings and 2 for errors, so warnings are accepted. The program must be
  // installed, or waitForFinished fails the test.
  EXPECT_LT(tidy.exitCode(), 2) << tidyReport.toStdString();
  QProcess html5lib;
  // A strict parser raises an exception at the first parse error, which ends Python with a nonzero
  // exit code. With -c, the page's path arrives as argv[1].
  html5lib.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, html5lib\n"
                                 "p = html5lib.HTMLParser(strict=True)\n"
                                 "p.parse(open(sys.argv[1], 'rb').read())\n"),
                  page});
  ASSERT_TRUE(html5lib.waitForFinished());
  EXPECT_EQ(html5lib.exitCode(), 0) << html5lib.readAllStandardError().toStdString();
}

TEST_F(TextImporterTest, ClipboardTextImportsAnEnvelopeFragmentOrTheWholeText) {
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  EXPECT_EQ(importer.ImportClipboardHtmlText(
                Envelope("<p>from envelope</p>", "https://example.com/page"), QString(), false),
            NoteImportResult::kImported);
  EXPECT_EQ(Content(), QStringLiteral("<p>from envelope</p>"));
  // Once the header is recognised, an end offset beyond the text fails the import; the text is not
  // imported whole instead.
  EXPECT_EQ(importer.ImportClipboardHtmlText(
                "version:0.9\r\nStartFragment:5\r\nEndFragment:99999\r\n", QString(), false),
            NoteImportResult::kFailed);
  // This text contains the header's word but begins with a tag, so it is taken as ordinary HTML.
  EXPECT_EQ(importer.ImportClipboardHtmlText("<p>Version: plain</p>", QString(), false),
            NoteImportResult::kImported);
  EXPECT_EQ(Content(), QStringLiteral("<p>Version: plain</p>"));
  // The blanks between two elements stay, in text and in a pre block alike.
  EXPECT_EQ(
      importer.ImportHtml(
          QStringLiteral("<p><b>bold</b> <i>it</i></p><pre><code><b>a</b>\n<b>b</b></code></pre>"),
          QString(), false),
      NoteImportResult::kImported);
  EXPECT_EQ(Content().toStdString(),
            "<p><b>bold</b> <i>it</i></p>\n<pre><code><b>a</b>\n<b>b</b></code></pre>");
}

TEST_F(TextImporterTest, PasteInsertsAListsItemsOrTheConvertedFragmentWithItsSource) {
  GetOptions()->includeLinkToSourceNoteEditor = true;
  const QString html = QStringLiteral("<ul><li>one</li><li>two</li></ul>");
  // The page's address travels as raw UTF-16, hence two bytes for each character. The clipboard
  // takes ownership of the data object, so it is not deleted here.
  auto offer = [](const QString& page, const QString& source) {
    auto* data = new QMimeData;
    data->setHtml(page);
    if (!source.isEmpty())
      data->setData(QStringLiteral("text/x-moz-url-priv"),
                    QByteArray(reinterpret_cast<const char*>(source.utf16()), source.size() * 2));
    QGuiApplication::clipboard()->setMimeData(data);
  };
  RecordingEditor editor;
  TextImporter importer(&facade_, NotebookFile(), nullptr);

  // The address holds an ampersand and angle brackets, so the paragraph expected below shows it
  // escaped both in the href and in the visible text.
  offer(html, QStringLiteral("https://example.com/a?b=1&c=<2>"));
  editor.caretInList = true;
  importer.PasteFromClipboard(editor);
  ASSERT_EQ(editor.inserted.size(), 1u);
  // Joining a list adds the bare items only: no list tags and no source paragraph, although the
  // option is on.
  EXPECT_EQ(editor.inserted[0], QByteArray("<li>one</li><li>two</li>"));

  editor.caretInList = false;
  // The clipboard is unchanged; only the caret's place differs, so the same list now goes through
  // the conversion.
  importer.PasteFromClipboard(editor);
  ASSERT_EQ(editor.inserted.size(), 2u);
  const QString converted = QString::fromUtf8(editor.inserted[1]);
  EXPECT_TRUE(converted.contains(QStringLiteral("<li>one</li>"))) << converted.toStdString();
  EXPECT_TRUE(converted.endsWith(QStringLiteral(
      "<p>&nbsp;</p><p>From &lt;<a href=\"https://example.com/a?b=1&amp;c=&lt;2&gt;\">"
      "https://example.com/a?b=1&amp;c=&lt;2&gt;</a>&gt;</p>")))
      << converted.toStdString();

  // The option is still on, but this address is neither http nor https, so no source paragraph
  // follows.
  offer(QStringLiteral("<p>x</p>"), QStringLiteral("javascript:alert(1)"));
  importer.PasteFromClipboard(editor);
  ASSERT_EQ(editor.inserted.size(), 3u);
  EXPECT_FALSE(editor.inserted[2].contains("From")) << editor.inserted[2].toStdString();
}

// A README's table of contents: its links find the headings they name, as on the page it came
// from, a repeated heading numbered.
TEST_F(TextImporterTest, MarkdownHeadingsGetTheIdsTheContentsLinkTo) {
  const QString path = Path("README.md");
  // An id is the heading in lower case with blanks as hyphens and the ampersand dropped. "Usage &
  // tips" therefore gets two hyphens, one for each blank around the sign, and its repeat ends in
  // -1. The heading with its own id keeps it.
  WriteFile(path,
            "# Tool\n\n- [Install it](#install-it)\n- [Usage & tips](#usage--tips)\n"
            "- [Again](#usage--tips-1)\n\n## Install it\n\nwords\n\n## Usage & tips\n\n"
            "## Usage & tips\n\n<h2 id=\"own\">Own</h2>\n");
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  ASSERT_EQ(importer.ImportMarkdownFile(path), NoteImportResult::kImported);
  const QString content = Content();
  for (const char* part : {"<h1 id=\"tool\">", "<h2 id=\"install-it\">", "<h2 id=\"usage--tips\">",
                           "<h2 id=\"usage--tips-1\">", "<h2 id=\"own\">", "href=\"#install-it\"",
                           "href=\"#usage--tips\"", "href=\"#usage--tips-1\""})
    EXPECT_TRUE(content.contains(QLatin1String(part))) << part << "\n" << content.toStdString();
}

// A code block of an ENEX note and a browser's heading: their font lists name fonts in quotes.
TEST_F(TextImporterTest, QuotedFontNamesKeepTheWholeStyleImportedAndPasted) {
  // The quotes are written as character references because the style sits in a double-quoted
  // attribute; a bare quote would end the value after Consolas and lose the font size.
  const QString code = QStringLiteral(
      "font-family: Monaco, Menlo, Consolas, &quot;Courier New&quot;, monospace; font-size: 12px");
  const QString heading = QStringLiteral(
      "font-family: system-ui, -apple-system, &quot;Segoe UI&quot;, Roboto, sans-serif; "
      "font-size: 2rem; font-weight: 500");
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  ASSERT_EQ(importer.ImportHtml(QStringLiteral("<div style=\"%1\">int x;</div><p>a</p>").arg(code),
                                QString(), false),
            NoteImportResult::kImported);
  EXPECT_TRUE(Content().contains(QStringLiteral("style=\"%1\"").arg(code)))
      << Content().toStdString();

  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<h1 style=\"%1; line-height: 1.2\">Title</h1>").arg(heading));
  QGuiApplication::clipboard()->setMimeData(data);
  RecordingEditor editor;
  importer.PasteFromClipboard(editor);
  ASSERT_EQ(editor.inserted.size(), 1u);
  const QString pasted = QString::fromUtf8(editor.inserted[0]);
  // The line height stands last in the style, so finding it shows that nothing after the quoted
  // font name was cut off.
  EXPECT_TRUE(pasted.contains(QStringLiteral("style=\"%1; line-height: 1.2\"").arg(heading)))
      << pasted.toStdString();
}

TEST_F(TextImporterTest, PastedPicturesAreFlushedBeforeTheyAreInserted) {
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<p><img src=\"data:image/png;base64,") +
                QString::fromLatin1(PngBytes(Qt::red).toBase64()) + QStringLiteral("\"></p>"));
  QGuiApplication::clipboard()->setMimeData(data);
  RecordingEditor editor;
  {
    // The importer is destroyed before the checks, so the picture survives only if the paste took
    // it off the list of pictures to remove.
    TextImporter importer(&facade_, NotebookFile(), nullptr);
    importer.PasteFromClipboard(editor);
  }
  ASSERT_EQ(Pictures().size(), 1u);
  ASSERT_EQ(editor.inserted.size(), 1u);
  // The pasted markup names the stored picture by its resource address.
  EXPECT_TRUE(editor.inserted[0].contains(UriOf(*Pictures()[0]).toUtf8()));
}

}  // namespace
}  // namespace Kestrin
