/*
 * Tests the preview scheme at three levels: the request handler called directly, the helpers for
 * splitting text and judging initiators, and whole pages loaded in the browser engine. The fixture
 * builds a resource package from the real templates in one temporary directory and keeps the
 * previewed files in another. Most checks go through Ask, which turns a URL into status, type and
 * body without an engine. The engine test then shows what the generated markup really does in a
 * page.
 */
#include "editor/preview_scheme_handler.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "base/file_locations.h"
#include "base/program_resources.h"
#include "base/test_package.h"
#include "build_paths.h"
#include "editor/rich_doc_test_support.h"
#include "platform/test_application.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"

namespace Kestrin {
namespace {

// A source that cannot be opened marks the test as failed but still returns, with empty bytes.
QByteArray ReadSource(const QString& name) {
  QFile file(QString::fromUtf8(BuildPaths::ResourceDir()) + QLatin1Char('/') + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

// The package's real pages and style sheets, and a stand-in highlighter that marks the page.
void MakePreviewPackage(const QTemporaryDir& dir) {
  MakePackage(dir,
              {{"Editor/preview-code-snippet.html", ReadSource("Editor/preview-code-snippet.html")},
               {"Editor/preview-markdown.html", ReadSource("Editor/preview-markdown.html")},
               {"Editor/preview-large-text.html", ReadSource("Editor/preview-large-text.html")},
               {"Editor/preview.css", ReadSource("Editor/preview.css")},
               {"Editor/prism.css", ReadSource("Editor/prism.css")},
               {"Editor/prism-dark.css", ReadSource("Editor/prism-dark.css")},
               {"Vendor/PrismJS/prism.js", "window.highlighter = 'loaded';"}});
}

// setPath takes the path in decoded form, so spaces and non-ASCII letters can be passed as they
// are.
QUrl PreviewUrl(const QString& path, const QString& query = QString()) {
  QUrl url;
  url.setScheme(QStringLiteral("preview"));
  url.setPath(path);
  if (!query.isEmpty()) url.setQuery(query);
  return url;
}

struct Answer {
  int status;
  QString mime;
  QByteArray body;
};

// Makes a new handler for each URL. A refused request has no stream to take and leaves the body
// empty.
Answer Ask(const QUrl& url, bool dark = false) {
  PreviewRequestHandler handler(dark);
  EXPECT_TRUE(handler.ProcessRequest(url));
  Answer answer{handler.StatusCode(), handler.MimeType(), QByteArray()};
  std::unique_ptr<QIODevice> body = handler.TakeStream();
  if (body) answer.body = body->readAll();
  return answer;
}

class PreviewSchemeHandlerTest : public ::testing::Test {
 protected:
  // The order is fixed: the package must be written and the program folder must point to it before
  // the resources are opened.
  void SetUp() override {
    EnsureTestApplication();
    MakePreviewPackage(program_);
    InitializeAppFolders(program_.path());
    ASSERT_TRUE(OpenProgramResources());
  }
  // Closes the package before its directory goes away with the fixture, and points the program
  // folder away from it.
  void TearDown() override {
    CloseProgramResources();
    InitializeAppFolders(QDir::currentPath());
  }
  QString Path(const QString& name) const { return files_.filePath(name); }

  QTemporaryDir program_;
  QTemporaryDir files_;
};

TEST_F(PreviewSchemeHandlerTest, ResourcesAndMissingFiles) {
  const Answer css = Ask(QUrl(QStringLiteral("preview:///Editor/prism.css")));
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(css.mime, QStringLiteral("text/css"));
  EXPECT_EQ(css.body, ReadSource("Editor/prism.css"));
  // The prefix is matched without regard to case, so "vendor" is taken for a resource path, but
  // the entry itself is not found under that spelling.
  EXPECT_EQ(Ask(QUrl(QStringLiteral("preview:///vendor/PrismJS/prism.js"))).status, 404);
  EXPECT_EQ(Ask(QUrl(QStringLiteral("preview:///Vendor/PrismJS/prism.js"))).mime,
            QStringLiteral("application/javascript"));

  // Four different refusals: no such entry, a ".." step although the entry it leads to exists, no
  // such file, and a path that is not absolute. They must all end in the same answer without a
  // body.
  for (const char* missing : {"preview:///Editor/none.css", "preview:///Editor/../Editor/prism.css",
                              "preview:///nowhere/a.txt", "preview:relative.txt"}) {
    PreviewRequestHandler handler;
    handler.ProcessRequest(QUrl(QString::fromLatin1(missing)));
    EXPECT_EQ(handler.StatusCode(), 404) << missing;
    EXPECT_EQ(handler.StatusText(), QStringLiteral("Kestrin CEF loading error"));
    EXPECT_EQ(handler.MimeType(), QStringLiteral("application/cef-loading-error"));
    char buffer[4];
    EXPECT_EQ(handler.Read(buffer, 4), -2);
    EXPECT_EQ(handler.Skip(4), -2);
    EXPECT_EQ(handler.ResponseLength(), 0);
  }
}

TEST_F(PreviewSchemeHandlerTest, ThePageFollowsSizeRenderModeAndName) {
  // The two files stand on either side of the limit: 1,048,576 bytes is still small, one byte more
  // is large.
  WriteFile(Path("limit.md"), QByteArray(kPreviewSmallFileLimit, 'a'));
  WriteFile(Path("over.md"), QByteArray(kPreviewSmallFileLimit + 1, 'a'));
  ASSERT_TRUE(QDir(files_.path()).mkpath(QString::fromUtf8("My Files é")));
  WriteFile(Path(QString::fromUtf8("My Files é/a.py")), "print('x')\n");
  struct Case {
    QUrl url;
    const char* page;
  };
  // The first and third case ask for the same file, so that the render mode alone makes the
  // difference. The second shows that size overrides the render mode.
  const Case cases[] = {
      {PreviewUrl(Path("limit.md"), "render=markdown"), "class=\"markdown\""},
      {PreviewUrl(Path("over.md"), "render=markdown"), "class=\"large-text\""},
      {PreviewUrl(Path("limit.md")), "class=\"code-snippet\""},
      // Percent-encoded by the view, non-ASCII as UTF-8.
      {QUrl(QStringLiteral("preview://") + QString::fromLatin1(QUrl::toPercentEncoding(
                                               Path(QString::fromUtf8("My Files é/a.py")), "/"))),
       "class=\"language-python\""},
  };
  for (const Case& c : cases) {
    const Answer answer = Ask(c.url);
    EXPECT_EQ(answer.status, 200) << c.url.toString().toStdString();
    EXPECT_EQ(answer.mime, QStringLiteral("text/html"));
    EXPECT_TRUE(answer.body.contains(c.page)) << c.url.toString().toStdString();
  }
  EXPECT_TRUE(Ask(PreviewUrl(Path("limit.md")), true).body.contains("prism-dark.css"));
}

TEST_F(PreviewSchemeHandlerTest, FileTextIsEscapedAndWrittenWhole) {
  // Holds what could upset the page: markup that closes the code element, "%1" and "%s" as format
  // markers, and the placeholder itself.
  const QByteArray text =
      "</code><script>window.ran = 1;</script> %1 %s "
      "KestrinPreviewFileTextPlaceholder & done";
  WriteFile(Path("evil.txt"), text);
  const Answer code = Ask(PreviewUrl(Path("evil.txt")));
  // Looks for the escaped text in one piece, so an insertion anywhere inside it would fail the
  // check.
  EXPECT_TRUE(code.body.contains(QString::fromUtf8(text).toHtmlEscaped().toUtf8()))
      << code.body.data();
  EXPECT_FALSE(code.body.contains("<script>window.ran"));
  EXPECT_TRUE(code.body.contains("Content-Security-Policy"));

  // Brings four kinds of active content, namely a script, an event handler, a framed document and
  // a redirect, between two pieces of ordinary text that must survive.
  WriteFile(Path("evil.md"),
            "# Head\n\n<script>window.ran = 1;</script>\n\n"
            "<img src=x onerror=\"window.ran=2\">\n\n"
            "<iframe srcdoc=\"<script>parent.ran=4</script>\"></iframe>\n\n"
            "<meta http-equiv=\"refresh\" content=\"0;url=https://example.com/\">\n\n"
            "Words stay\n");
  // The fragments checked below must be gone altogether; unlike on the code page, an escaped copy
  // of them would fail as well.
  const Answer markdown = Ask(PreviewUrl(Path("evil.md"), "render=markdown"));
  EXPECT_TRUE(markdown.body.contains("<h1>Head</h1>")) << markdown.body.data();
  EXPECT_TRUE(markdown.body.contains("Words stay")) << markdown.body.data();
  for (const char* active : {"ran", "onerror", "srcdoc", "example.com"})
    EXPECT_FALSE(markdown.body.contains(active)) << active << ": " << markdown.body.data();
}

TEST_F(PreviewSchemeHandlerTest, LargeTextIsSplitInBlocksWithinTheBudget) {
  qsizetype covered = 0;
  // Each line has 4 characters, so a budget of four lines covers 4 * 4 = 16 of them, although the
  // escaped output is longer.
  const QString text = QStringLiteral("a<b\n").repeated(10);
  QString blocks = SplitIntoEscapedTextBlocks(text, 16 * 4, covered);
  EXPECT_EQ(covered, 16);
  EXPECT_EQ(blocks, QStringLiteral("<pre><code>a&lt;b\na&lt;b\na&lt;b\na&lt;b\n</code></pre>\n"));
  // All ten lines need 160 pixels, so the text is covered whole.
  blocks = SplitIntoEscapedTextBlocks(text, kPreviewLargeTextHeightBudget, covered);
  EXPECT_EQ(covered, text.size());

  // Lines of 15 bytes are added until the limit is passed: 69,906 lines make 1,048,590 bytes. At
  // 16 pixels each they need 1,118,496, well within the budget, so the title is the plain language
  // name with no word of a shortened file.
  QByteArray lines;
  while (lines.size() <= kPreviewSmallFileLimit) lines += "line <of> text\n";
  WriteFile(Path("big.log"), lines);
  const Answer answer = Ask(PreviewUrl(Path("big.log")));
  EXPECT_TRUE(answer.body.contains("<title>Plain Text</title>")) << answer.body.left(600).data();
  EXPECT_TRUE(answer.body.contains("line &lt;of&gt; text"));
}

TEST(PreviewInitiatorTest, OnlyTheProgramAndPreviewPagesMayAsk) {
  EXPECT_TRUE(IsPreviewRequestInitiator(QUrl()));
  EXPECT_TRUE(IsPreviewRequestInitiator(QUrl(QStringLiteral("preview:///home/u/a.txt"))));
  EXPECT_FALSE(IsPreviewRequestInitiator(QUrl(QStringLiteral("https://example.invalid"))));
  // Another scheme of the program's own is still refused: what counts is the preview scheme.
  EXPECT_FALSE(IsPreviewRequestInitiator(QUrl(QStringLiteral("kestrin://app"))));
}

// In the engine: the program's scheme registered before the application object.
class PreviewSchemeEngineTest : public PreviewSchemeHandlerTest {
 protected:
  // Runs before SetUp and so before the application object is made there. As root the engine's
  // sandbox has to be off for it to start.
  static void SetUpTestSuite() {
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegisterAppSchemes();
  }
};

TEST_F(PreviewSchemeEngineTest, PagesShowFilesAsTextAndRefuseOtherOrigins) {
  QTemporaryDir home;
  // Set before the engine starts, so that what it stores goes to the temporary directory and not
  // to the user's own.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  ASSERT_TRUE(NameEngineSubProcess(QString::fromUtf8(BuildPaths::ProgramDir())));
  ASSERT_TRUE(SetUpBrowserEngine());
  QWebEngineProfile* profile = GetBrowserProfile();
  InstallPreviewSchemeHandler(profile);
  const QByteArray text = "</code><script>window.ran = 1;</script>\nx < y && z\n";
  WriteFile(Path(QString::fromUtf8("é.txt")), text);
  const QUrl url = PreviewUrl(Path(QString::fromUtf8("é.txt")));
  {
    // The pages live in this inner scope because they must be destroyed before the profile, which
    // is released after it.
    QWebEnginePage page(profile);
    ASSERT_TRUE(LoadPage(page, [&] { page.load(url); }));
    // textContent gives back the unescaped text, so equality with the file shows that it was
    // displayed completely and as text.
    EXPECT_EQ(RunScript(page, "document.getElementById('code').textContent").toString().toUtf8(),
              text);
    EXPECT_FALSE(RunScript(page, "window.ran === 1").toBool());
    // Shows that the page's own script was allowed to run and arrived through the same scheme.
    EXPECT_EQ(RunScript(page, "window.highlighter").toString(), QStringLiteral("loaded"));
    // A body without a style is transparent, so white means that the style sheet was applied.
    EXPECT_EQ(RunScript(page, "getComputedStyle(document.body).backgroundColor").toString(),
              QStringLiteral("rgb(255, 255, 255)"));

    QWebEnginePage missing(profile);
    EXPECT_FALSE(LoadPage(missing, [&] { missing.load(PreviewUrl(Path("none.txt"))); }));

    QWebEnginePage foreign(profile);
    ASSERT_TRUE(LoadPage(foreign, [&] {
      // The base URL gives the page a foreign origin without any network access.
      foreign.setHtml("<html><body></body></html>", QUrl("https://example.invalid/"));
    }));
    // Both outcomes of the fetch are recorded in window.stolen, which starts as "pending". The
    // wait below ends on either, and the last check tells them apart.
    RunScript(
        foreign,
        "window.stolen = 'pending'; fetch('" + url.toString(QUrl::FullyEncoded) +
            "')"
            ".then(r => r.text()).then(t => window.stolen = t, () => window.stolen = 'refused');");
    WaitFor([&] { return RunScript(foreign, "window.stolen").toString() != "pending"; }, 10000);
    EXPECT_EQ(RunScript(foreign, "window.stolen").toString(), QStringLiteral("refused"));
  }
  ReleaseBrowserEngine();
}

}  // namespace
}  // namespace Kestrin
