// The web panel in the real engine: new tabs stay in the view, script windows are dropped, the
// listener decides navigations, the page's own included, and the program's own pages do not
// load in it.
#include "editor/chromium_web_browser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>
#include <functional>

#include "editor/editor_page_test_support.h"

namespace Kestrin {
namespace {

using namespace page_test;

class RecordingListener : public WebBrowserEventListener {
 public:
  void BeforeNavigate(QString& url, bool& cancel) override {
    asked.push_back(url);
    cancel = cancelAll;
    if (rewrite) rewrite(url);
  }
  void AddressChanged() override { ++addressChanges; }
  void LoadFailed(const QString& url) override { failed.push_back(url); }
  void BrowserClosed() override { ++closed; }
  std::vector<QString> asked;
  std::vector<QString> failed;
  int addressChanges = 0;
  int closed = 0;
  bool cancelAll = false;
  std::function<void(QString& url)> rewrite;
};

void Write(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

void Click(QWebEngineView& view, QPoint at) {
  QWidget* input = view.focusProxy() ? view.focusProxy() : &view;
  QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(input, &press);
  QCoreApplication::sendEvent(input, &release);
}

TEST(ChromiumWebBrowserTest, NewTabsStayInTheViewScriptWindowsAndProgramPagesGoNowhere) {
  InOwnProcess([] {
    PageRun run;
    QTemporaryDir pages;
    Write(pages.filePath("first.html"),
          "<html><body style='margin:0'><a id='tab' target='_blank' href='second.html'"
          " style='display:block;width:300px;height:80px'>second</a></body></html>");
    Write(pages.filePath("second.html"), "<html><title>second</title><body>2</body></html>");
    const QString first = QUrl::fromLocalFile(pages.filePath("first.html")).toString();

    QWidget panel;
    panel.resize(640, 480);
    RecordingListener listener;
    ChromiumWebBrowser browser(&panel, &listener);
    panel.show();
    ASSERT_NE(browser.Page(), nullptr);
    EXPECT_NE(browser.Page()->profile(), GetBrowserProfile());
    EXPECT_EQ(browser.Page()->webChannel(), nullptr);

    // Without history, going back does nothing.
    EXPECT_FALSE(browser.CanGoBack());
    browser.GoBack();
    EXPECT_TRUE(browser.GetUrl().isEmpty() || browser.GetUrl() == "about:blank");

    // A navigation the listener cancels loads nothing.
    listener.cancelAll = true;
    browser.Navigate(first);
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(listener.asked, std::vector<QString>{first});
    EXPECT_NE(browser.GetUrl(), first);
    listener.cancelAll = false;

    ASSERT_TRUE(LoadPage(*browser.Page(), [&] { browser.Navigate(first); }));
    EXPECT_EQ(browser.GetUrl(), first);
    EXPECT_GT(listener.addressChanges, 0);

    // A script window is dropped; the page stays.
    RunScript(*browser.Page(), "window.open('second.html')");
    WaitFor([] { return false; }, 800);
    EXPECT_EQ(browser.GetUrl(), first);
    EXPECT_GE(browser.Page()->DroppedCount(), 1);

    // A link the user opens in a new tab loads in this view.
    Click(*browser.View(), QPoint(40, 30));
    ASSERT_TRUE(WaitFor([&] { return browser.GetUrl().endsWith("second.html"); }, 15000))
        << browser.GetUrl().toStdString();
    ASSERT_TRUE(WaitFor([&] { return browser.CanGoBack(); }, 5000));
    browser.GoBack();
    EXPECT_TRUE(WaitFor([&] { return browser.GetUrl() == first; }, 10000));

    // The program's pages load in the editor's profile, never in the panel.
    const int dropped = browser.Page()->DroppedCount();
    browser.Navigate("kestrin://app/Editor/note.css");
    WaitFor([] { return false; }, 1000);
    EXPECT_FALSE(browser.GetUrl().startsWith("kestrin:"));
    EXPECT_GT(browser.Page()->DroppedCount(), dropped);
    RunScript(*browser.Page(),
              "window.kxRead = 'pending'; fetch('kestrin://app/Editor/note.css')"
              ".then(function () { kxRead = 'read'; }, function () { kxRead = 'refused'; });");
    ASSERT_TRUE(WaitFor(
        [&] { return RunScript(*browser.Page(), "kxRead").toString() != "pending"; }, 10000));
    EXPECT_EQ(RunScript(*browser.Page(), "kxRead").toString(), "refused");

    browser.ShowDevTools();
    ASSERT_NE(browser.DevToolsWindow(), nullptr);
    EXPECT_TRUE(browser.DevToolsWindow()->isWindow());

    browser.Close();
    EXPECT_TRUE(WaitFor([&] { return listener.closed == 1; }, 5000));
    EXPECT_FALSE(browser.IsVisible());
    ReleaseWebPanelProfile();
  });
}

// The program lets go of the profile before its windows close: the profile stays until the
// last page on it is gone.
TEST(ChromiumWebBrowserTest, AReleasedProfileStaysUntilItsLastPageIsGone) {
  InOwnProcess([] {
    PageRun run;
    QWidget panel;
    auto browser = std::make_unique<ChromiumWebBrowser>(&panel, nullptr);
    const QPointer<QWebEngineProfile> profile = browser->Page()->profile();
    ASSERT_EQ(profile.data(), GetWebPanelProfile());
    ReleaseWebPanelProfile();
    ASSERT_FALSE(profile.isNull());
    EXPECT_TRUE(LoadPage(*browser->Page(),
                         [&] { browser->LoadHtml(QStringLiteral("<p>still here</p>")); }));
    browser.reset();
    EXPECT_TRUE(profile.isNull());
  });
}

// Links and scripts of the page ask the listener as the program's own navigations do. An
// address the listener rewrites loads without being asked again, even when the listener would
// rewrite it once more.
TEST(ChromiumWebBrowserTest, NavigationsThePageStartsAskTheListenerOnceAndFollowItsRewrite) {
  InOwnProcess([] {
    PageRun run;
    QTemporaryDir pages;
    Write(pages.filePath("links.html"),
          "<html><body style='margin:0'><a id='next' href='next.html'"
          " style='display:block;width:300px;height:80px'>next</a></body></html>");
    for (const char* name : {"next.html", "rewritten.html", "scripted.html"})
      Write(pages.filePath(name),
            QByteArray("<html><title>") + name + "</title><body>x</body></html>");
    const QString links = QUrl::fromLocalFile(pages.filePath("links.html")).toString();
    const QString next = QUrl::fromLocalFile(pages.filePath("next.html")).toString();
    const QString rewritten = QUrl::fromLocalFile(pages.filePath("rewritten.html")).toString();
    const QString scripted = QUrl::fromLocalFile(pages.filePath("scripted.html")).toString();

    QWidget panel;
    panel.resize(640, 480);
    RecordingListener listener;
    ChromiumWebBrowser browser(&panel, &listener);
    panel.show();
    ASSERT_TRUE(LoadPage(*browser.Page(), [&] { browser.Navigate(links); }));

    // A cancelled click keeps the page.
    listener.asked.clear();
    listener.cancelAll = true;
    Click(*browser.View(), QPoint(40, 30));
    ASSERT_TRUE(WaitFor([&] { return !listener.asked.empty(); }, 15000));
    WaitFor([] { return false; }, 800);
    EXPECT_EQ(listener.asked, std::vector<QString>{next});
    EXPECT_EQ(browser.GetUrl(), links);
    listener.cancelAll = false;

    // Every address is rewritten, to the same page each time: asked again, it would never load.
    listener.asked.clear();
    listener.rewrite = [&](QString& url) { url = rewritten; };
    Click(*browser.View(), QPoint(40, 30));
    ASSERT_TRUE(WaitFor([&] { return browser.GetUrl() == rewritten; }, 15000))
        << browser.GetUrl().toStdString();
    WaitFor([] { return false; }, 800);
    EXPECT_EQ(listener.asked, std::vector<QString>{next});
    EXPECT_EQ(browser.GetUrl(), rewritten);

    // A script's navigation is asked too; one the listener leaves alone goes ahead.
    listener.asked.clear();
    listener.rewrite = nullptr;
    RunScript(*browser.Page(), QStringLiteral("location.href = 'scripted.html';"));
    ASSERT_TRUE(WaitFor([&] { return browser.GetUrl() == scripted; }, 15000))
        << browser.GetUrl().toStdString();
    EXPECT_EQ(listener.asked, std::vector<QString>{scripted});

    // Going back is the program's own step through pages already decided.
    listener.asked.clear();
    browser.GoBack();
    ASSERT_TRUE(WaitFor([&] { return browser.GetUrl() == rewritten; }, 10000))
        << browser.GetUrl().toStdString();
    EXPECT_TRUE(listener.asked.empty());
    browser.Close();
    WaitFor([&] { return listener.closed == 1; }, 5000);
    ReleaseWebPanelProfile();
  });
}

}  // namespace
}  // namespace Kestrin
