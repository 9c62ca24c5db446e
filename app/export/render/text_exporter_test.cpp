/*
 * Checks what TextExporter produces by exporting a note and searching the result for fragments
 * that must or must not be there. The fixture supplies the note as facade_, the notebook's file
 * name as notebookFile_ and the output folder as out_. A test typically sets the note's content,
 * runs a short-lived exporter and reads the written file back; the selection tests look at the
 * returned HTML and text or at the clipboard instead. Many expected strings depend on the exact
 * form the HTML cleaner and printer give, such as attribute order and character references, so a
 * change there shows up here too.
 */
#include "export/render/text_exporter.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include "base/html_text.h"
#include "base/xml_utils.h"
#include "export/render/render_test_support.h"
#include "import/convert/clipboard_formats.h"
#include "interop/core_conversions.h"

namespace Kestrin {
namespace {

using TextExporterTest = RenderNoteTest;

TEST_F(TextExporterTest, HtmlFileWithCompanionFolder) {
  // FillNote returns the picture's name, which is expected unchanged in two places: after the
  // folder in the src attribute and as the file name on disk.
  const QString picture = FillNote();
  const QString file = out_.filePath(QStringLiteral("Note.html"));
  TextExporter(facade_, notebookFile_).ExportHtml(file, QStringLiteral("Note_files/"));
  const QString html = QString::fromUtf8(ReadAll(file));
  ASSERT_FALSE(html.isEmpty());
  EXPECT_FALSE(html.startsWith(QChar(0xFEFF)));

  // meta first in head, then the cleaned title, the style sheet and the highlighter.
  const int head = int(html.indexOf(QStringLiteral("<head>")));
  // The six characters of "<head>" are stepped over, so the right-hand side is where the first tag
  // inside head begins. Equality means that no tag stands before the meta element, while white
  // space between them is allowed.
  EXPECT_EQ(html.indexOf(QStringLiteral("<meta charset=\"utf-8\""), head),
            head + 6 + html.mid(head + 6).indexOf(QLatin1Char('<')));
  EXPECT_LT(html.indexOf(QStringLiteral("<style>")), html.indexOf(QStringLiteral("prism.css")));
  EXPECT_TRUE(html.contains(QStringLiteral("<body class=\"note-body\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("href=\"Note_files/prism.css\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"Note_files/prism.js\"")));
  // The title cannot close its element.
  EXPECT_FALSE(html.contains(QStringLiteral("<script>alert")));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;/title&gt;&lt;script&gt;")));

  // Pictures and to-do boxes point into the folder, which holds every one of them.
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"Note_files/kx-todo.svg\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"Note_files/kx-todo-checked.svg\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"Note_files/%1\"").arg(picture)));
  // A reference in the page does not prove that its file was written, so the five names are also
  // looked up on disk, and a failure prints the name concerned.
  for (const QString& name :
       {picture, QStringLiteral("kx-todo.svg"), QStringLiteral("kx-todo-checked.svg"),
        QStringLiteral("prism.css"), QStringLiteral("prism.js")})
    EXPECT_TRUE(QFileInfo::exists(out_.filePath(QStringLiteral("Note_files/") + name)))
        << name.toStdString();

  // The internal link names the notebook.
  EXPECT_FALSE(html.contains(EscapeHtml(link_)));
  EXPECT_TRUE(html.contains(QStringLiteral("Import.knb")));
  // Written escaped: the document keeps entities as they stand.
  EXPECT_TRUE(html.contains(
      QStringLiteral("href=\"%1\"").arg(EscapeHtml(ResolveAppLinkText(link_, notebookFile_)))))
      << html.toStdString();
}

// One paragraph has no picture, to-do box or code snippet, the things that put files beside the
// page, so Plain.html must stand alone.
TEST_F(TextExporterTest, PlainNoteMakesNoCompanionFolder) {
  ASSERT_TRUE(facade_.TrySetContentUtf8("<p>only text</p>"));
  const QString file = out_.filePath(QStringLiteral("Plain.html"));
  TextExporter(facade_, notebookFile_).ExportHtml(file, QStringLiteral("Plain_files/"));
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(out_.filePath(QStringLiteral("Plain_files"))));
}

TEST_F(TextExporterTest, DocumentWithBlankCssHasNoStyleNorBodyClass) {
  TextExporter exporter(facade_, notebookFile_);
  struct Case {
    QString css;
    bool styled;
  };
  // A null string, white space only, and one real rule. The style element and the body class must
  // come and go together, while the meta charset is there in all three cases.
  for (const Case& c : {Case{QString(), false}, Case{QStringLiteral(" \n\t"), false},
                        Case{QStringLiteral("p{color:red}"), true}}) {
    const auto document = exporter.BuildHtmlDocument("T", "<p>x</p>", c.css);
    const QString printed = PrintHtml5(*document);
    EXPECT_EQ(printed.contains(QStringLiteral("<style>")), c.styled) << c.css.toStdString();
    EXPECT_EQ(printed.contains(QStringLiteral("note-body")), c.styled) << c.css.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("<meta charset=\"utf-8\"")));
  }
}

// The extension handed in is a path that climbs upwards. It is not made of letters and digits
// only, so it must be dropped whole rather than joined to the id, where its ".." steps would lead
// out of Odd_files.
TEST_F(TextExporterTest, PictureExtensionsNeverLeaveTheFolder) {
  const QByteArray png = PngBytes(Qt::blue);
  const ExternalMemoryStream stream(png.constData(), png.size());
  KestrinCore::Resource* odd =
      facade_
          .AddResource(SystemAttributeIndex::kNoteContentResources, stream, QStringLiteral("odd"),
                       QStringLiteral("/../../escape"), QString())
          .resource;
  // ASSERT rather than EXPECT, because odd is dereferenced in the next statement.
  ASSERT_NE(odd, nullptr);
  // Content keeps only the pictures it shows.
  ASSERT_TRUE(facade_.TrySetContentUtf8(
      QStringLiteral("<p><img src=\"%1\" /></p>").arg(UriOf(*odd)).toUtf8()));
  QDir(out_.path()).mkpath(QStringLiteral("deep/down"));
  const QString file = out_.filePath(QStringLiteral("deep/down/Odd.html"));
  TextExporter(facade_, notebookFile_).ExportHtml(file, QStringLiteral("Odd_files/"));
  // The resource is still there to be asked for its id after the content was replaced, because the
  // new content shows it.
  const QString id = UuidToUnicodeString(odd->GetId());
  // The file is named by the bare id, without a dot or any extension.
  EXPECT_TRUE(QFileInfo::exists(out_.filePath(QStringLiteral("deep/down/Odd_files/") + id)));
  EXPECT_FALSE(QFileInfo::exists(out_.filePath(QStringLiteral("escape"))));
  EXPECT_FALSE(QFileInfo::exists(out_.filePath(QStringLiteral("deep/escape"))));
}

// A picture that is none of the note's (a web address, or nothing left after a download failed)
// keeps its source in the file and the site's page: no reference to a file never written.
TEST_F(TextExporterTest, PicturesThatAreNoneOfTheNotesKeepTheirSource) {
  ASSERT_TRUE(facade_.TrySetContentUtf8(
      "<p><img src=\"\" alt=\"badge\" /> <img src=\"https://example.org/b.png\" /></p>"));
  const QString file = out_.filePath(QStringLiteral("Web.html"));
  // The same two pictures go through both ways of export, each with its own prefix: "Web_files/"
  // for the single file and "images/n_" for the site's page.
  TextExporter(facade_, notebookFile_).ExportHtml(file, QStringLiteral("Web_files/"));
  const QString page = out_.filePath(QStringLiteral("site/pages/web.html"));
  TextExporter(facade_, notebookFile_)
      .ExportWebPage(page, QStringLiteral("pages"), out_.filePath(QStringLiteral("site/images/n_")),
                     QStringLiteral("images/n_"), QString(), QString());
  for (const QString& written : {file, page}) {
    const QString html = QString::fromUtf8(ReadAll(written));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"https://example.org/b.png\"")))
        << html.toStdString();
    // The empty source is the delicate one: a prefix joined to an empty name would end right at
    // the closing quote, as in src="Web_files/". These two checks look for just that, once for
    // each prefix.
    EXPECT_FALSE(html.contains(QStringLiteral("_files/\""))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("images/n_\""))) << html.toStdString();
  }
}

TEST_F(TextExporterTest, WebPageLinksTemplateAndIncludes) {
  // This link names no notebook, so it counts as a link within the site. Its place p7 becomes the
  // fragment of the page address: "pages/", the note's id, ".html#p7".
  const QString relative =
      CreateInternalAppLinkText(facade_.GetId(), QStringLiteral("p7"), QString());
  // This one names another notebook. Although it carries the same note id, it must not be turned
  // into a page of this site and stays an app link.
  const QString absolute = CreateAppLinkText(QStringLiteral("/elsewhere/Other.knb"),
                                             facade_.GetId(), QString(), QString());
  // The two-argument form of arg fills both places in one pass, so a percent sign inside the first
  // link cannot be taken for a place marker when the second is filled in.
  const QString content = QStringLiteral(
                              "<p><a href=\"%1\">rel</a> <a href=\"https://example.org/\">web</a> "
                              "<a name=\"here\">anchor</a> <a href=\"%2\">abs</a></p>")
                              .arg(EscapeHtml(relative), EscapeHtml(absolute));
  ASSERT_TRUE(facade_.TrySetContentUtf8(content.toUtf8()));
  facade_.SetTitle(QStringLiteral("A <b> title"));
  const QString page = out_.filePath(QStringLiteral("site/pages/note.html"));
  TextExporter(facade_, notebookFile_)
      .ExportWebPage(page, QStringLiteral("pages"), out_.filePath(QStringLiteral("site/images/n_")),
                     QStringLiteral("images/n_"), QString(), QStringLiteral("<footer>x</footer>"));
  const QString html = QString::fromUtf8(ReadAll(page));
  EXPECT_TRUE(
      html.contains(QStringLiteral("href=\"pages/%1.html#p7\"").arg(facade_.GetIdString())));
  EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://example.org/\" target=\"_blank\"")));
  // A named anchor without an href gets the target attribute just as the web link does.
  EXPECT_TRUE(html.contains(QStringLiteral("name=\"here\" target=\"_blank\"")));
  EXPECT_TRUE(html.contains(EscapeHtml(absolute)));
  // Empty user includes leave this comment in their place in the page.
  EXPECT_TRUE(html.contains(QStringLiteral("<!--no user includes-->")));
  EXPECT_TRUE(html.contains(QStringLiteral("<title>A &lt;b&gt; title</title>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<footer>x</footer>")));
  // The note holds no code snippet, so the page must not refer to the highlighter at all.
  EXPECT_FALSE(html.contains(QStringLiteral("prism")));
  EXPECT_FALSE(html.contains(QStringLiteral("%s")));
}

// An imported page's table of contents: links to places in the note itself.
TEST_F(TextExporterTest, LinksInsideTheNoteStayLiveInTheFileAndOnTheSite) {
  ASSERT_TRUE(facade_.TrySetContentUtf8(
      "<p><a href=\"#usage\">Usage</a></p><h2 id=\"usage\">Usage</h2><p>words</p>"));
  const QString file = out_.filePath(QStringLiteral("Note.html"));
  TextExporter(facade_, notebookFile_).ExportHtml(file, QStringLiteral("Note_files/"));
  const QString single = QString::fromUtf8(ReadAll(file));
  // In a single file the fragment alone is enough, and the id it points to has to survive the
  // cleaning.
  EXPECT_TRUE(single.contains(QStringLiteral("<a href=\"#usage\">"))) << single.toStdString();
  EXPECT_TRUE(single.contains(QStringLiteral("id=\"usage\"")));

  // The site's pages read addresses against its root.
  const QString page = out_.filePath(QStringLiteral("site/pages/note.html"));
  TextExporter(facade_, notebookFile_)
      .ExportWebPage(page, QStringLiteral("pages"), out_.filePath(QStringLiteral("site/images/n_")),
                     QStringLiteral("images/n_"), QString(), QString());
  const QString site = QString::fromUtf8(ReadAll(page));
  // With this base, addresses on site/pages/note.html are resolved against site/. A bare "#usage"
  // would therefore lead to the root and not to the heading, which is why the page's own path has
  // to stand before the fragment.
  EXPECT_TRUE(site.contains(QStringLiteral("<base href=\"..\"")));
  EXPECT_TRUE(
      site.contains(QStringLiteral("<a href=\"pages/%1.html#usage\">").arg(facade_.GetIdString())))
      << site.toStdString();
  EXPECT_TRUE(site.contains(QStringLiteral("id=\"usage\"")));
}

TEST_F(TextExporterTest, WebPageWithSnippetIncludesTheHighlighter) {
  ASSERT_TRUE(facade_.TrySetContentUtf8("<pre><code>x</code></pre><p><code>y</code></p>"));
  const QString page = out_.filePath(QStringLiteral("p.html"));
  TextExporter(facade_, notebookFile_)
      .ExportWebPage(page, QStringLiteral("pages"), out_.filePath(QStringLiteral("img_")),
                     QStringLiteral("img_"), QStringLiteral("<meta name=\"u\" />"), QString());
  const QString html = QString::fromUtf8(ReadAll(page));
  // The site's pages share the css and js folders, whereas ExportHtml puts the highlighter into
  // the companion folder of the one file.
  EXPECT_TRUE(html.contains(QStringLiteral("href=\"css/prism.css\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"js/prism.js\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("<meta name=\"u\" />")));
  // Includes that are passed in take the place of the comment that an empty string leaves.
  EXPECT_FALSE(html.contains(QStringLiteral("no user includes")));
}

// A note stored as HTML keeps its words and its picture in the HTML file, the web-site page
// and the plain text.
TEST_F(TextExporterTest, Html5NotesKeepTheirWordsAndPictures) {
  const QString picture = AddPicture();
  // The number keeps the outputs of the notes apart, as in 1.html, 1_files/ and 1/, so a file
  // written for one note cannot satisfy the checks of the next.
  int number = 0;
  for (const Html5Note& note : Html5Notes()) {
    const QString content = QString::fromLatin1(note.content).arg(picture);
    ASSERT_TRUE(facade_.TrySetContentUtf8(content.toUtf8()));
    const QString name = QString::number(++number);
    // One exporter does all three exports, so nothing that one of them leaves in it may disturb
    // the one after.
    TextExporter exporter(facade_, notebookFile_);
    exporter.ExportHtml(out_.filePath(name + QStringLiteral(".html")),
                        name + QStringLiteral("_files/"));
    const QString html = QString::fromUtf8(ReadAll(out_.filePath(name + QStringLiteral(".html"))));
    const QString site = out_.filePath(name + QStringLiteral("/"));
    exporter.ExportWebPage(site + QStringLiteral("pages/note.html"), QStringLiteral("pages"),
                           site + QStringLiteral("images/n_"), QStringLiteral("images/n_"),
                           QString(), QString());
    const QString page = QString::fromUtf8(ReadAll(site + QStringLiteral("pages/note.html")));
    // ExportPlainText writes to the device it is given, so the buffer has to be opened for writing
    // first.
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    exporter.ExportPlainText(text);
    const QString plain = QString::fromUtf8(text.data());

    for (const char* word : note.words) {
      EXPECT_TRUE(html.contains(QLatin1String(word))) << content.toStdString() << "\n"
                                                      << html.toStdString();
      EXPECT_TRUE(page.contains(QLatin1String(word))) << content.toStdString() << "\n"
                                                      << page.toStdString();
      EXPECT_TRUE(plain.contains(QLatin1String(word))) << content.toStdString();
    }
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"%1_files/%2\"").arg(name, picture)))
        << content.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out_.filePath(name + QStringLiteral("_files/") + picture)));
    // The resource prefix is more than a folder: "images/n_" ends in the beginning of the file
    // name, so the picture's name follows it without a slash. The file on disk must carry the same
    // "n_".
    EXPECT_TRUE(page.contains(QStringLiteral("src=\"images/n_%1\"").arg(picture)))
        << content.toStdString();
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("images/n_") + picture));
  }
}

TEST_F(TextExporterTest, SelectionKeepsSpacesAndPointsAtCopiedPictures) {
  const QString picture = FillNote();
  const QString folder = out_.filePath(QStringLiteral("clip")) + QLatin1Char('/');
  TextExporter exporter(facade_, notebookFile_);
  // The selection has a space at the start of a paragraph, one between two inline elements and one
  // at a paragraph's end, and three kinds of image: a picture of the note, a to-do box and an
  // embedded data address.
  const ExportedHtmlSelection selection = exporter.BuildHtmlSelection(
      QStringLiteral(
          "<p> lead <b>bold</b> <i>it</i></p><p><img src=\"%1\" /><img class=\"kx-todo\" "
          "src=\"t.svg\" /><img src=\"data:image/png;base64,AAAA\" />tail </p>")
          .arg(picture)
          .toUtf8(),
      folder);
  const QString html = QString::fromUtf8(selection.html);
  // The cleaner writes the kept spaces as character references.
  EXPECT_TRUE(html.contains(QStringLiteral("<p>&#160;lead"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("tail&#160;</p>")));
  EXPECT_TRUE(html.contains(QStringLiteral("</b>&#160;<i>")));
  // A program that receives the clipboard has no base address to resolve a relative source
  // against, so the picture is named by a complete file address. The name it has in the note is
  // kept beside it in data-kestrin-image.
  const QString expected = QUrl::fromLocalFile(folder + picture).toString(QUrl::FullyEncoded);
  EXPECT_TRUE(expected.startsWith(QStringLiteral("file:///")));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"%1\"").arg(expected))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("data-kestrin-image=\"%1\"").arg(picture)));
  EXPECT_TRUE(html.contains(QStringLiteral("data-kestrin-image=\"t.svg\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/png;base64,AAAA\"")));
  EXPECT_TRUE(QFileInfo::exists(folder + picture));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("kx-todo.svg")));
  EXPECT_TRUE(selection.text.contains(QStringLiteral("\r\n")));
  // The no-break spaces protect the HTML only. In the text form they must be ordinary spaces
  // again, and the leading one must survive.
  EXPECT_FALSE(selection.text.contains(QChar(0x00A0)));
  EXPECT_TRUE(selection.text.startsWith(QStringLiteral(" lead bold")))
      << selection.text.toStdString();
}

TEST_F(TextExporterTest, SelectionGoesToTheClipboardInThreeFormats) {
  ASSERT_TRUE(facade_.TrySetContentUtf8("<p>x</p>"));
  TextExporter exporter(facade_, notebookFile_);
  // Unlike BuildHtmlSelection, this call really sets the clipboard, so the checks below read it
  // back as a receiving program would.
  exporter.ExportHtmlSelection("<p>copied <b>words</b></p>", out_.path() + QLatin1Char('/'));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->text().contains(QStringLiteral("copied words")));
  const QByteArray html = data->data(QStringLiteral("text/html"));
  EXPECT_TRUE(html.startsWith("<html>")) << html.left(40).toStdString();
  EXPECT_TRUE(html.contains("<!--StartFragment-->"));
  EXPECT_TRUE(html.contains("<style>"));
  EXPECT_TRUE(html.contains("<b>words</b>"));
  // The length is given because the data contains a null byte, at which a constructor without a
  // length would stop. The two bytes are a space and that null.
  EXPECT_EQ(data->data(QStringLiteral("Kestrin:Text")), QByteArray(" \0", 2));
}

TEST_F(TextExporterTest, PlainTextHasCrLfAndNoByteOrderMark) {
  // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
  // and the "c" of "cond" is one.
  ASSERT_TRUE(
      facade_.TrySetContentUtf8("<p>first</p><p>s\xC3\xA9"
                                "cond</p>"));
  const QString file = out_.filePath(QStringLiteral("n.txt"));
  TextExporter(facade_, notebookFile_).SaveToFile(file);
  const QByteArray bytes = ReadAll(file);
  // startsWith also shows that no byte-order mark precedes the text, and that one CR LF separates
  // the two paragraphs.
  EXPECT_TRUE(
      bytes.startsWith("first\r\ns\xC3\xA9"
                       "cond"))
      << bytes.toStdString();
  EXPECT_FALSE(bytes.contains("\n\n"));
}

TEST_F(TextExporterTest, UnwritableTargetRaisesAndKeepsNothingHalfWritten) {
  ASSERT_TRUE(facade_.TrySetContentUtf8("<p>x</p>"));
  // A folder stands where the file should go.
  QDir(out_.path()).mkpath(QStringLiteral("taken.txt"));
  // A file cannot replace a folder of the same name, so the save must end in the exception.
  EXPECT_THROW(
      TextExporter(facade_, notebookFile_).SaveToFile(out_.filePath(QStringLiteral("taken.txt"))),
      FileWriteException);
  // The folder must be neither removed nor replaced by the failed attempt.
  EXPECT_TRUE(QFileInfo(out_.filePath(QStringLiteral("taken.txt"))).isDir());
}

}  // namespace
}  // namespace Kestrin
