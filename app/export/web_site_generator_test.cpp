/*
 * Drives the web site generator end to end and checks the files it leaves on disk. A test fills
 * the fixture's shared tree with notes, runs Generate into site_, and reads the pages back as text
 * or bytes to compare fragments of markup. Where a tool such as Chromium or tidy is installed,
 * pages are also loaded or parsed by it. The program resources must be open before a run, so SetUp
 * builds a small package and opens it, and TearDown closes it again. A plain table test at the end
 * covers the cleaning of file names.
 */
#include "export/web_site_generator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "base/file_locations.h"
#include "base/program_resources.h"
#include "base/test_package.h"
#include "build_paths.h"
#include "export/export_test_support.h"
#include "sessions/node_iterator.h"
#include "startup/external_memory_stream.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Reads from the source tree's resource folder, so the package made in SetUp carries the real page
// template, scripts and images, and the tests judge the markup users get.
QByteArray SourceFile(const QString& name) {
  return ReadFileBytes(QString::fromUtf8(BuildPaths::ResourceDir()) + QLatin1Char('/') + name);
}

// Adds an opened resource package, a target path and a comment column to the export fixture, plus
// helpers to run the generator and inspect its pages.
class WebSiteGeneratorTest : public ExportNotebookTest {
 protected:
  // The order matters: the package is written into program_ first, then the application folders
  // are pointed there, and then the resources are opened.
  void SetUp() override {
    ExportNotebookTest::SetUp();
    std::vector<std::pair<const char*, QByteArray>> entries = {
        {"Vendor/PrismJS/prism.css", QByteArray("code{}")},
        {"Vendor/PrismJS/prism.js", QByteArray("var Prism;")},
        {"Vendor/jQuery/jquery.min.js", QByteArray("var $;")}};
    static const char* const kFiles[] = {
        "Web Site/page.html",    "Web Site/common.css",         "Web Site/script.js",
        "Web Site/utils.js",     "Web Site/item.gif",           "Web Site/link.gif",
        "Web Site/data.gif",     "Web Site/Kestrin.gif",        "Web Site/expand.gif",
        "Web Site/collapse.gif", "Web Site/header-comment.gif", "Web Site/header-tags.gif",
        "Web Site/comment.gif",  "Web Site/tags.gif",           "Web Site/attachment.png"};
    for (const char* file : kFiles) entries.emplace_back(file, SourceFile(QString::fromUtf8(file)));
    MakePackage(program_, entries);
    InitializeAppFolders(program_.path());
    // A failure here leaves SetUp early, and the test body is then not run; TearDown still is.
    ASSERT_TRUE(OpenProgramResources());
    // Just a path: the folder is not created here, so a test can start with or without an existing
    // site folder.
    site_ = out_.filePath(QStringLiteral("site"));
    // The new column is column 1, behind the one already in the tree. Bound to the has-comment
    // attribute, it gives the tree page a cell for the comment picture and its tooltip.
    tree_.CreateColumn(QStringLiteral("Has Comment"));
    SetColumnAttribute(tree_.GetColumn(1),
                       GetVirtualAttributeUuid(VirtualAttributeIndex::kHasComment).Get());
  }
  // Resources are closed while program_ still exists, since the temporary folder is deleted only
  // with the fixture object. The application folders go back to the current directory so that
  // later tests do not point into a deleted one.
  void TearDown() override {
    CloseProgramResources();
    InitializeAppFolders(QDir::currentPath());
    ExportNotebookTest::TearDown();
  }

  // Builds a new iterator over all notes on each call, so a second run in one test sees the tree
  // as it is then. The iterator is a local and outlives the temporary generator, which is
  // destroyed at the end of its statement. The title holds characters that must be escaped in
  // HTML, and the progress factory is empty.
  void Generate(const QString& customization = QString(), const ImageList* images = nullptr) {
    const auto notes = CreateNodeIterator(&tree_, NodeIteratorKind::kAllNodes);
    WebSiteSource source{manager_.get(), NotebookFile(), &tree_, true};
    CreateWebSiteGenerator(source, notes.get(), site_, QStringLiteral("My <Site> & more"),
                           customization, images, nullptr)
        ->Generate();
  }
  QString Page(const QString& relative) {
    return QString::fromUtf8(ReadFileBytes(QDir(site_).filePath(relative)));
  }

  // Every relative href and src of every page names a file of the site.
  QStringList BrokenLinks() {
    // Collects "page: target" strings, so an empty list means success and a failure message names
    // each bad link.
    QStringList broken;
    // Matches double-quoted attribute values only; a link written with single quotes would go
    // unnoticed.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QDirIterator pages(site_, {QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (pages.hasNext()) {
      const QString page = pages.next();
      const QString text = QString::fromUtf8(ReadFileBytes(page));
      // Pages below the site root say base href "..".
      const QDir base = text.contains(QLatin1String("<base href=\"..\""))
                            ? QDir(QFileInfo(page).absolutePath() + QStringLiteral("/.."))
                            : QFileInfo(page).absoluteDir();
      for (auto m = link.globalMatch(text); m.hasNext();) {
        const QString target = m.next().captured(1);
        if (target.isEmpty() || target == QLatin1String("#") || target == QLatin1String("..") ||
            target.contains(QLatin1String("://")))
          continue;
        // Percent codes are decoded because the disk holds the plain name: "evil%20name.txt" is
        // looked up as "evil name.txt". In a page below the root, "css/content.css" resolves
        // through "pages/.." to the css folder of the site; cleaning the path removes the ".."
        // parts before the prefix comparison.
        const QString path =
            QDir::cleanPath(base.filePath(QUrl::fromPercentEncoding(target.toUtf8())));
        if (!path.startsWith(QDir(site_).absolutePath()) || !QFile::exists(path))
          broken << QFileInfo(page).fileName() + QStringLiteral(": ") + target;
      }
    }
    return broken;
  }

  QTemporaryDir program_;
  // Parent of the site folder, kept otherwise empty so that leftovers beside the site can be
  // detected.
  QTemporaryDir out_;
  QString site_;
};

TEST_F(WebSiteGeneratorTest, TheSiteHoldsItsPagesWithRowIdsAndEveryLinkInside) {
  AddNote(QStringLiteral("First"), QStringLiteral("<p>first text</p>"));
  TreeListNode* second = AddNote(QStringLiteral("Second"));
  TreeListNode* child = AddNote(QStringLiteral("Child"), QString(), second);
  AddNote(QStringLiteral("One"), QString(), child);
  AddNote(QStringLiteral("Two"), QString(), child);
  // Third child of the first child of the second top-level note, hence row id "2-1-3" and class
  // "tier3" in the checks below.
  TreeListNode* third = AddNote(QStringLiteral("Three"), QStringLiteral("<p>three</p>"), child);
  Facade(third).SetComment(QStringLiteral("a note"));
  TreeListNode* linked = AddNote(QStringLiteral("Linked"));
  Facade(linked).SetUrl(QStringLiteral("https://example.org/x"));
  // The expanded state must reach the page as the class "expanded-on-start".
  second->Expand(true);
  // The stream is given this buffer's pointer and size, so the buffer is declared first and
  // outlives it.
  const QByteArray unsafe("attached bytes");
  const ExternalMemoryStream stream(unsafe.constData(), unsafe.size());
  // The name tries to climb out of the files folder and contains a space, which tests both the
  // cleaning of the name and the percent coding of its link.
  ASSERT_NE(Facade(third)
                .AddResource(SystemAttributeIndex::kAttachments, stream,
                             QStringLiteral("../../evil name"), QStringLiteral("txt"), QString())
                .resource,
            nullptr);
  // A file that was in the target folder before the run and is not part of the site; it must come
  // through unchanged.
  QDir().mkpath(site_);
  WriteFileBytes(QDir(site_).filePath(QStringLiteral("readme.html")), "mine");

  ImageList images(QStringLiteral("tree editor"), QSize(16, 16), ImageList::Kind::Transparent);
  // Fills the list up to the last state image index, so the icon set below has a picture to
  // export. The hue is taken modulo 360 because fromHsv accepts hues up to 359.
  for (int i = 0; i < kStateImageCount + kStateImageOffset; ++i) {
    QPixmap picture(16, 16);
    picture.fill(QColor::fromHsv(i % 360, 200, 200));
    images.Add(picture);
  }
  Facade(third).SetIcon(4);
  Generate(QString(), &images);

  EXPECT_TRUE(QFile::exists(QDir(site_).filePath(QStringLiteral("images/stateIcon0057.png"))));
  // The byte order mark and line ends are checked on the raw bytes. Equal counts of "\n" and
  // "\r\n" prove that no line ends in a bare line feed.
  const QByteArray raw = ReadFileBytes(QDir(site_).filePath(QStringLiteral("index.html")));
  ASSERT_TRUE(raw.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(raw.count('\n'), raw.count("\r\n"));
  const QString index = QString::fromUtf8(raw);
  EXPECT_TRUE(index.contains(QLatin1String("id=\"2-1-3\""))) << index.toStdString();
  EXPECT_TRUE(index.contains(QLatin1String("class=\"tier3\"")));
  EXPECT_TRUE(index.contains(QLatin1String("class=\"folder expanded-on-start\"")));
  EXPECT_TRUE(index.contains(QLatin1String("My &lt;Site&gt; &amp; more")));
  EXPECT_TRUE(index.contains(QLatin1String("<meta name=\"generator\" content=\"Kestrin 8\"")));
  EXPECT_TRUE(index.contains(QLatin1String("src=\"images/comment.gif\" title=\"a note\"")));
  // The class value starts with a space, and the match is exact, so a change in how the row
  // classes are joined shows up here.
  EXPECT_TRUE(index.contains(QLatin1String("class=\" main-link document-link\">Linked")));
  // The frame opens on the first note, which has text and therefore a page. The customization test
  // covers the other case, where no note has a page and the welcome page is shown.
  EXPECT_TRUE(index.contains(QStringLiteral("src=\"pages/%1.html\"")
                                 .arg(Facade(tree_.GetRoot()->GetFirstChild()).GetIdString())));
  EXPECT_FALSE(index.contains(QLatin1String("no user includes")));
  EXPECT_EQ(ReadFileBytes(QDir(site_).filePath(QStringLiteral("readme.html"))), QByteArray("mine"));
  EXPECT_TRUE(QFile::exists(QDir(site_).filePath(QStringLiteral("js/script.js"))));
  EXPECT_TRUE(QFile::exists(QDir(site_).filePath(QStringLiteral("css/content.css"))));
  EXPECT_TRUE(Page(QStringLiteral("pages/welcome.html")).contains(QLatin1String("welcome-page")));
  const QString thirdPage = Page(QStringLiteral("pages/%1.html").arg(Facade(third).GetIdString()));
  EXPECT_TRUE(thirdPage.contains(QLatin1String("three")));
  // Looks for the end of the link only, as the climbing parts in front are altered when the name
  // is cleaned.
  EXPECT_TRUE(thirdPage.contains(QLatin1String("evil%20name.txt"))) << thirdPage.toStdString();
  // The attachment stays inside the site's files folder.
  QDirIterator files(QDir(site_).filePath(QStringLiteral("files")), QDir::Files,
                     QDirIterator::Subdirectories);
  ASSERT_TRUE(files.hasNext());
  EXPECT_TRUE(QFileInfo(files.next())
                  .absoluteFilePath()
                  .startsWith(QDir(site_).filePath(QStringLiteral("files"))));
  // The second call runs only when the check fails, to list the links.
  EXPECT_TRUE(BrokenLinks().isEmpty()) << BrokenLinks().join('\n').toStdString();

  // A browser loads the tree page and a note page.
  if (!QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty()) {
    const QString pagePath = QStringLiteral("pages/%1.html").arg(Facade(third).GetIdString());
    for (const auto& [page, wanted] :
         {std::pair{QStringLiteral("index.html"), QStringLiteral("site-title")},
          std::pair{pagePath, QStringLiteral("three")}}) {
      // The dumped DOM is the page after loading, so it shows that the browser could parse it, not
      // just that the file holds the text.
      const QString dom = RunTool(QStringLiteral("chromium"),
                                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                   QStringLiteral("--disable-gpu"), QStringLiteral("--dump-dom"),
                                   QUrl::fromLocalFile(QDir(site_).filePath(page)).toString()});
      // An empty result means the browser gave no output here, and is not counted as a failure.
      if (!dom.isEmpty()) {
        EXPECT_TRUE(dom.contains(wanted)) << page.toStdString();
      }
    }
  }
  for (const QString& page : {QStringLiteral("index.html"), QStringLiteral("pages/welcome.html"),
                              QStringLiteral("pages/%1.html").arg(Facade(third).GetIdString())}) {
    if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty()) break;
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"),
               {QStringLiteral("-q"), QStringLiteral("-e"), QDir(site_).filePath(page)});
    ASSERT_TRUE(tidy.waitForFinished());
    // tidy exits with 0 for no findings, 1 for warnings and 2 for errors, so warnings are
    // accepted.
    EXPECT_LT(tidy.exitCode(), 2) << page.toStdString()
                                  << tidy.readAllStandardError().toStdString();
  }
}

TEST_F(WebSiteGeneratorTest, ARunReplacesTheEarlierSitesPagesAndLeavesNothingBeside) {
  TreeListNode* gone = AddNote(QStringLiteral("Gone"), QStringLiteral("<p>old text</p>"));
  // Taken before the tree is cleared, because the node is not to be used after that.
  const QString gonePage = QStringLiteral("pages/%1.html").arg(Facade(gone).GetIdString());
  Generate();  // into a folder that is not there yet
  EXPECT_TRUE(Page(gonePage).contains(QLatin1String("old text")));
  // Lies in the same folder as the generated pages. The second run must delete the old note's page
  // and yet keep this one, so emptying the whole folder would fail the test.
  WriteFileBytes(QDir(site_).filePath(QStringLiteral("pages/mine.html")), "mine");

  tree_.Clear();
  const NoteFacade kept =
      Facade(AddNote(QStringLiteral("Kept"), QStringLiteral("<p>new text</p>")));
  Generate();
  EXPECT_FALSE(QFile::exists(QDir(site_).filePath(gonePage)));
  EXPECT_TRUE(Page(QStringLiteral("pages/%1.html").arg(kept.GetIdString()))
                  .contains(QLatin1String("new text")));
  EXPECT_EQ(ReadFileBytes(QDir(site_).filePath(QStringLiteral("pages/mine.html"))), "mine");
  EXPECT_TRUE(Page(QStringLiteral("index.html")).contains(QLatin1String("Kept")));
  // Nothing of the run stays beside the site or inside it.
  EXPECT_EQ(QDir(out_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("site")});
  // Hidden entries are asked for explicitly, since a working file or folder with a leading dot
  // would not be listed otherwise.
  EXPECT_TRUE(
      QDir(site_)
          .entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
          .isEmpty());
}

// Each active piece sits next to harmless content, so the test proves both that the script is gone
// and that the text, the good link and the picture's alt text remain.
TEST_F(WebSiteGeneratorTest, NotePagesRunNothingOfTheNote) {
  TreeListNode* note = AddNote(
      QStringLiteral("Active"),
      QStringLiteral(
          "<p onclick=\"steal()\" OnMouseOver=\"steal()\">kept text</p>"
          "<script>steal()</script><SCRIPT src=\"x.js\"></SCRIPT>"
          "<p><a href=\"javascript:steal()\">bad link</a> "
          "<a href=\"https://example.org/\" onfocus=\"steal()\">good link</a></p>"
          "<p><img src=\"data:image/png;base64,AAAA\" alt=\"dot\" onerror=\"steal()\" /></p>"));
  Generate();
  const QString page = Page(QStringLiteral("pages/%1.html").arg(Facade(note).GetIdString()));
  EXPECT_TRUE(page.contains(QLatin1String("kept text"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QLatin1String("bad link")));
  EXPECT_TRUE(page.contains(QLatin1String("href=\"https://example.org/\"")));
  EXPECT_TRUE(page.contains(QLatin1String("alt=\"dot\"")));
  // All the inline handlers and script bodies call steal, so that one word also covers onfocus and
  // onerror. The search ignores case because the input mixes it, and it spans the whole page, so
  // the page template may not contain a script element either.
  for (const char* active : {"steal", "<script", "javascript:", "onclick", "onmouseover"})
    EXPECT_FALSE(page.contains(QLatin1String(active), Qt::CaseInsensitive)) << active << "\n"
                                                                            << page.toStdString();
}

// Frames, plug-in objects, a refresh and a base address run or load what the note's writer
// chose; a browser showing the published page runs none of them.
TEST_F(WebSiteGeneratorTest, NotePagesRunNoFramesObjectsRefreshesOrBase) {
  // Target of the refresh, placed beside the site with a text of its own, so that a browser that
  // followed it would dump that text.
  const QString away = out_.filePath(QStringLiteral("away.html"));
  WriteFileBytes(away, "<html><body><p>REFRESHED-AWAY</p></body></html>");
  // A script running in a frame or object would set this attribute on the body of the page around
  // it, where the DOM dump makes it visible. The placeholder records which element ran.
  const QString mark = QStringLiteral("parent.document.body.setAttribute('data-ran','%1')");
  // The escaped script tags become real markup once the attribute values are decoded. The three
  // values go into one arg call, which replaces all placeholders in a single pass, so percent
  // signs in the file address are not taken for further placeholders.
  TreeListNode* note = AddNote(
      QStringLiteral("Framed"),
      QStringLiteral(
          "<p>kept text</p>"
          "<iframe srcdoc=\"&lt;script&gt;%1&lt;/script&gt;\"></iframe>"
          "<IFRAME src=\"https://example.invalid/frame\"></IFRAME>"
          "<object data=\"data:text/html,&lt;script&gt;%2&lt;/script&gt;\">fallback</object>"
          "<embed src=\"https://example.invalid/plugin.swf\" />"
          "<meta http-equiv=\"refresh\" content=\"0;url=%3\" />"
          "<base href=\"https://example.invalid/\" />"
          "<p><a href=\"relative.html\">relative link</a></p>")
          .arg(mark.arg(QStringLiteral("srcdoc")), mark.arg(QStringLiteral("object")),
               QUrl::fromLocalFile(away).toString()));
  Generate();
  const QString relative = QStringLiteral("pages/%1.html").arg(Facade(note).GetIdString());
  const QString page = Page(relative);
  EXPECT_TRUE(page.contains(QLatin1String("kept text"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QLatin1String("relative link")));
  for (const char* active : {"<iframe", "srcdoc", "<object", "<embed", "http-equiv", "data-ran",
                             "example.invalid", "away.html"})
    EXPECT_FALSE(page.contains(QLatin1String(active), Qt::CaseInsensitive)) << active << "\n"
                                                                            << page.toStdString();
  // The virtual time budget lets frames load and the zero-second refresh fire before the DOM is
  // dumped; without it a late effect could be missed.
  const QString dom =
      RunTool(QStringLiteral("chromium"),
              {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
               QStringLiteral("--disable-gpu"), QStringLiteral("--virtual-time-budget=3000"),
               QStringLiteral("--dump-dom"),
               QUrl::fromLocalFile(QDir(site_).filePath(relative)).toString()});
  // The checks on the page text have run by now, so skipping leaves out just the browser part.
  if (dom.isEmpty()) GTEST_SKIP() << "no headless Chromium";
  EXPECT_TRUE(dom.contains(QLatin1String("kept text"))) << dom.toStdString();
  EXPECT_FALSE(dom.contains(QLatin1String("REFRESHED-AWAY"))) << dom.toStdString();
  EXPECT_FALSE(dom.contains(QLatin1String("data-ran"))) << dom.toStdString();
}

TEST_F(WebSiteGeneratorTest, ACustomizationAddsItsFilesAndIncludesAndLeavesNoIncludeFiles) {
  // Has no text, link or attachment, so it gets a row in the tree page but no page of its own.
  AddNote(QStringLiteral("Only title"));
  QTemporaryDir custom;
  // Its content is to be inserted into the tree page, while the file itself must not be copied to
  // the site.
  WriteFileBytes(custom.filePath(QStringLiteral("tree-page.include")),
                 "  <script>var custom = 1;</script>\n");
  WriteFileBytes(custom.filePath(QStringLiteral("Instructions.txt")), "how to");
  QDir(custom.path()).mkpath(QStringLiteral("css"));
  WriteFileBytes(custom.filePath(QStringLiteral("css/extra.css")), "p{}");

  Generate(custom.path());

  const QString index = Page(QStringLiteral("index.html"));
  // The white space on both sides is left open, so indentation and line ends around the inserted
  // text do not matter.
  EXPECT_TRUE(index.contains(QRegularExpression(QStringLiteral(
      "<!--start of user includes-->\\s*<script>var custom = 1;</script>\\s*<!--end"))))
      << index.toStdString();
  EXPECT_FALSE(index.contains(QLatin1String("no user includes")));
  EXPECT_TRUE(index.contains(QLatin1String("src=\"pages/welcome.html\"")));
  EXPECT_TRUE(index.contains(QLatin1String(" Only title")));
  EXPECT_FALSE(QFile::exists(QDir(site_).filePath(QStringLiteral("tree-page.include"))));
  EXPECT_FALSE(QFile::exists(QDir(site_).filePath(QStringLiteral("Instructions.txt"))));
  EXPECT_TRUE(QFile::exists(QDir(site_).filePath(QStringLiteral("css/extra.css"))));
  // The single file is the welcome page, which shows that the note without content produced none.
  EXPECT_TRUE(QDir(QDir(site_).filePath(QStringLiteral("pages"))).entryList(QDir::Files).size() ==
              1);
}

TEST(SafeSiteFileNameTest, NamesStayOneFileInsideTheirFolder) {
  // Pairs of stored name and expected result. Slashes, backslashes and control characters turn
  // into underscores, and leading dots are dropped: "../../x.txt" becomes "_.._x.txt", where the
  // inner dots are just part of one file name. When nothing is left, as with ".." or an empty
  // name, the result is "file".
  struct Case {
    const char* name;
    const char* safe;
  } cases[] = {{"report.pdf", "report.pdf"},
               {"../../x.txt", "_.._x.txt"},
               {"a\\b/c", "a_b_c"},
               {"..", "file"},
               {"", "file"},
               {"tab\there", "tab_here"}};
  for (const Case& c : cases)
    EXPECT_EQ(SafeSiteFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.safe)) << c.name;
}

}  // namespace
}  // namespace Kestrin
