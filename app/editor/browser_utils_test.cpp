/*
 * Checks the browser helpers in two settings. The first two tests compare plain values and need no
 * engine. The last runs EngineScenario in a child process, where a real page evaluates the escaped
 * literals and the zoom and spell-check settings are read back. Each failing step there exits with
 * its own code, so the exit status tells which one broke; 0 is reached only at the end.
 */
#include "editor/browser_utils.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cmath>
#include <cstdlib>

#include "platform/test_application.h"
#include "startup/browser_test_support.h"

namespace Kestrin {
namespace {

TEST(BrowserUtilitiesTest, EscapesInTheFixedOrderAndNothingElse) {
  // `single` is the text expected from EscapeForScript, `dbl` the one from EscapeJavaScriptString.
  // The rows differ where a quote occurs, because each function leaves the other's quote alone.
  struct Case {
    QString text;
    QString single;
    QString dbl;
  };
  const Case cases[] = {
      {QStringLiteral("\\'"), QStringLiteral("\\\\\\'"), QStringLiteral("\\\\'")},
      {QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td"),
       QStringLiteral("a\\nb\\rc\\td")},
      {QStringLiteral("\"ü\x01"), QStringLiteral("\"ü\x01"), QStringLiteral("\\\"ü\x01")},
      {QStringLiteral("a<b"), QStringLiteral("a<b"), QStringLiteral("a<b")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeForScript(c.text), c.single) << c.text.toStdString();
    EXPECT_EQ(EscapeJavaScriptString(c.text), c.dbl) << c.text.toStdString();
  }
  // Counts the result without relying on the C++ escapes in the table: three backslashes and an
  // apostrophe.
  EXPECT_EQ(EscapeForScript(QStringLiteral("\\'")).size(), 4);
  EXPECT_EQ(EscapeForScriptHtml(QStringLiteral("a<b")), QStringLiteral("a\\x3Cb"));
  EXPECT_EQ(BoolToScript(true), QStringLiteral("true"));
  EXPECT_TRUE(IsTrueText("true"));
  EXPECT_FALSE(IsTrueText("True"));
  EXPECT_FALSE(IsTrueText("1"));
}

TEST(BrowserUtilitiesTest, RequestsAndUrlParts) {
  using Info = QWebEngineUrlRequestInfo;
  EXPECT_TRUE(IsXhrPostRequest(Info::ResourceTypeXhr, "POST"));
  EXPECT_TRUE(IsXhrPostRequest(Info::ResourceTypeXhr, "post"));
  EXPECT_FALSE(IsXhrPostRequest(Info::ResourceTypeXhr, "GET"));
  EXPECT_FALSE(IsXhrPostRequest(Info::ResourceTypeMainFrame, "POST"));
  EXPECT_EQ(PostDataToString({}), QByteArray());
  // The empty element in the middle adds nothing and does not end the joining.
  EXPECT_EQ(PostDataToString({"Grü", "", "ße"}), QByteArray("Grüße"));

  // Fills all the parts at once; the expected origin keeps the port but leaves out user and
  // password.
  const UrlParts parts =
      ParseUrlParts(QStringLiteral("http://user:pw@editor:8080/font?bold=true#f"));
  EXPECT_EQ(parts.scheme, "http");
  EXPECT_EQ(parts.userName, "user");
  EXPECT_EQ(parts.password, "pw");
  EXPECT_EQ(parts.host, "editor");
  EXPECT_EQ(parts.port, "8080");
  EXPECT_EQ(parts.origin, "http://editor:8080/");
  EXPECT_EQ(parts.path, "/font");
  EXPECT_EQ(parts.query, "bold=true");
  EXPECT_EQ(parts.fragment, "f");
  // Three kinds of rejection: empty text, words with no scheme, and a space inside the host.
  for (const QString& bad :
       {QString(), QStringLiteral("no url at all"), QStringLiteral("http://a b/")}) {
    const UrlParts none = ParseUrlParts(bad);
    EXPECT_TRUE(none.whole.isEmpty() && none.host.isEmpty() && none.path.isEmpty())
        << bad.toStdString();
  }
}

// Each call's wait lies where the previous one's lay: a result that outlived its wait would land
// in the next one.
[[gnu::noinline]] QVariant RunFromOnePlace(QWebEnginePage& page, const QString& script,
                                           int waitMs) {
  return RunScript(page, script, waitMs);
}

// A process of its own: the engine starts once, with its sandbox off when run as root.
void EngineScenario() {
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Qt wants this attribute set before the application object exists, so it stands ahead of
  // EnsureTestApplication.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  EnsureTestApplication();
  QWebEngineProfile profile;
  QWebEngineView view;
  auto* page = new QWebEnginePage(&profile, &view);
  view.setPage(page);
  if (!WaitForChromiumInitialized(&view, 1000)) std::exit(2);
  if (!LoadPage(*page, [&] { page->setHtml("<html><body></body></html>"); })) std::exit(3);

  // Each literal evaluated in the page gives the text back.
  const QString texts[] = {QStringLiteral("\\'"),         QStringLiteral("a\rb"),
                           QStringLiteral("a\nb"),        QStringLiteral("\t"),
                           QString(QChar(0x2028)) + "x",  QStringLiteral("Grüße 🦅"),
                           QStringLiteral("</script><b>")};
  // Unlike the table above, this asks the engine itself whether the literals are right. U+2028 is
  // not escaped by the helpers, so its entry shows that the engine takes it raw inside a literal.
  for (const QString& text : texts) {
    if (RunScript(*page, "'" + EscapeForScript(text) + "'").toString() != text) std::exit(4);
    if (RunScript(*page, "'" + EscapeForScriptHtml(text) + "'").toString() != text) std::exit(5);
    if (RunScript(*page, "\"" + EscapeJavaScriptString(text) + "\"").toString() != text)
      std::exit(6);
  }
  // A result that comes after its wait gave up is not taken for the next script's.
  for (int i = 0; i < 3; ++i) {
    // The script keeps the page busy for 300 ms but the wait ends after 20, so 'late' arrives
    // while the second call is already waiting. That call must still return 'next', its own
    // result.
    RunFromOnePlace(*page, "var t = Date.now(); while (Date.now() - t < 300) {} 'late'", 20);
    if (RunFromOnePlace(*page, "var t = Date.now(); while (Date.now() - t < 200) {} 'next'", 10000)
            .toString() != "next")
      std::exit(12);
  }

  view.setZoomFactor(1.0);
  // Five steps from 100 percent give 150, and one step back gives 140. Rounding before the
  // comparison absorbs the inexact factor.
  for (int i = 0; i < 5; ++i) ZoomInBrowser(&view);
  if (std::lround(view.zoomFactor() * 100) != 150) std::exit(7);
  ZoomOutBrowser(&view);
  if (std::lround(view.zoomFactor() * 100) != 140) std::exit(8);

  SetChromiumStringListPreference(&profile, "spellcheck.forced_dictionaries", {"en-US", "de-DE"});
  if (profile.spellCheckLanguages() != QStringList({"en-US", "de-DE"}) ||
      !profile.isSpellCheckEnabled())
    std::exit(9);
  // An unsupported name must leave the languages set just before untouched.
  SetChromiumStringListPreference(&profile, "other.preference", {"x"});
  if (profile.spellCheckLanguages() != QStringList({"en-US", "de-DE"})) std::exit(10);
  // Ends the child without unwinding, so the destructors of the view and profile do not run.
  std::exit(0);
}

TEST(BrowserUtilitiesTest, LiteralsRoundTripThroughTheEngineAndZoomStepsByTen) {
  // The "threadsafe" style runs the test binary anew for the child instead of going on from a bare
  // fork, so the engine starts in a fresh process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EngineScenario(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
