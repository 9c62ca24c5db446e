/*
 * Runs the downloader with the real browser engine against pages on the loopback address and in a
 * temporary folder. The first test starts a Python web server, captures a page from it and has a
 * Python script list the parts of the result. The second loads from a server that stays silent,
 * cancels, and checks that the same downloader stays stopped while a new one works. Python must
 * therefore be available, and the engine must be set up once before the first test.
 */
#include "editor/web_page_downloader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "base/shared_types.h"
#include "build_paths.h"
#include "editor/rich_doc_test_support.h"
#include "platform/test_application.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"

namespace Kestrin {
namespace {

// Prints the MHT's top type and, per part, its type and location.
constexpr char kMhtLister[] =
    "import sys, email\n"
    "msg = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
    "print(msg.get_content_type())\n"
    "for part in msg.walk():\n"
    "    if not part.is_multipart():\n"
    "        print(part.get_content_type(), part.get('Content-Location', ''))\n";

// Reports a cancel after a fixed number of questions. StopAfter(10) answers false ten times and
// true from the eleventh on.
class StopAfter : public CancelableProgressIndicator {
 public:
  explicit StopAfter(int polls) : polls_(polls) {}
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString&) override {}
  void Hide() override {}
  bool IsCancelled() override { return --polls_ < 0; }

 private:
  int polls_;
};

class WebPageDownloaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The engine's sandbox refuses to run as root, and the variable is read when the engine
    // starts, so it is set first.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine accepts custom schemes only before the application object exists, so this call
    // must stay ahead of the next one.
    RegisterAppSchemes();
    EnsureTestApplication();
    NameEngineSubProcess(QString::fromUtf8(BuildPaths::ProgramDir()));
  }
  // Ends the Python server, which would otherwise go on serving until killed.
  void TearDown() override {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished();
    }
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Serves the folder on 127.0.0.1; the port.
  int Serve(const QString& folder) {
    // Listening on port 0 makes the system pick a free port. The probe is closed again so that
    // Python can bind to that number.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const int port = probe.serverPort();
    probe.close();
    server_.start(QString::fromLatin1(kPython), {"-m", "http.server", QString::number(port),
                                                 "--bind", "127.0.0.1", "--directory", folder});
    // The server needs time to start, so connecting is tried until it works. A refused attempt
    // costs about 50 ms and one that hangs 150 ms, so giving up takes roughly 5 to 15 seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
      if (socket.waitForConnected(100)) return port;
      QThread::msleep(50);
    }
    return 0;
  }

  // Gives the lister's output line by line: first the type of the whole document, then "type
  // location" for each part that holds no others.
  QStringList ListMht(const QString& mht) {
    WriteFile(Path("capture.mht"), mht.toUtf8());
    QProcess lister;
    lister.start(QString::fromLatin1(kPython), {"-c", kMhtLister, Path("capture.mht")});
    EXPECT_TRUE(lister.waitForFinished(30000));
    return QString::fromUtf8(lister.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir dir_;
  QProcess server_;
};

TEST_F(WebPageDownloaderTest, CapturesALoopbackPageWithItsPictures) {
  // The picture lies in a subfolder, so it is only found when the page's relative reference is
  // resolved properly.
  ASSERT_TRUE(QDir(dir_.path()).mkpath("site/pics"));
  WriteFile(Path("site/pics/a.png"), Png(8, 6, Qt::magenta));
  WriteFile(Path("site/index.html"),
            "<html><head><title>Loop</title></head><body><p id='t'>captured text</p>"
            "<img src='pics/a.png'></body></html>");
  const int port = Serve(Path("site"));
  ASSERT_NE(port, 0);
  const QString url = QStringLiteral("http://127.0.0.1:%1/index.html").arg(port);

  const std::unique_ptr<WebPageDownloader> downloader = CreateWebPageDownloader();
  const QString mht = downloader->GetPageAsMht(url);
  ASSERT_FALSE(mht.isEmpty());
  const QStringList parts = ListMht(mht);
  ASSERT_FALSE(parts.isEmpty());
  EXPECT_EQ(parts[0], QStringLiteral("multipart/related"));
  EXPECT_TRUE(parts.contains("text/html " + url)) << parts.join('|').toStdString();
  EXPECT_TRUE(parts.contains(QStringLiteral("image/png http://127.0.0.1:%1/pics/a.png").arg(port)))
      << parts.join('|').toStdString();

  // The capture loads again (an archive's page runs no script: its text is asked for).
  QWebEnginePage page;
  ASSERT_TRUE(LoadPage(page, [&] { page.load(QUrl::fromLocalFile(Path("capture.mht"))); }));
  QString shown;
  // The text arrives later through the callback, which writes to a local variable; the wait below
  // keeps that variable alive meanwhile.
  page.toPlainText([&](const QString& text) { shown = text; });
  WaitFor([&] { return !shown.isEmpty(); }, 10000);
  EXPECT_TRUE(shown.contains(QStringLiteral("captured text"))) << shown.toStdString();

  // The same HTML with its location: the picture found beside it; and a local file.
  const QString fromHtml =
      downloader->HtmlToMht("<html><body><p>given</p><img src='pics/a.png'></body></html>",
                            QStringLiteral("http://127.0.0.1:%1/other.html").arg(port));
  // The server has no "other.html". The HTML comes from the argument, and the location only
  // supplies the folder in which "pics/a.png" is looked up.
  EXPECT_TRUE(ListMht(fromHtml).contains(
      QStringLiteral("image/png http://127.0.0.1:%1/pics/a.png").arg(port)));
  const QString local =
      downloader->GetPageAsMht(QUrl::fromLocalFile(Path("site/index.html")).toString());
  EXPECT_TRUE(local.contains("captured text"));
}

TEST_F(WebPageDownloaderTest, EscStopsTheCaptureAndEveryLaterOne) {
  // A server that takes the request and never answers.
  QTcpServer silent;
  // The system completes the connection for a listening socket even though nobody reads from it,
  // so the load starts and then hangs.
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  WriteFile(Path("page.html"), "<html><body>plain local words</body></html>");
  // The first question is asked on entry to the capture and the rest at least 50 ms apart, so the
  // load gets about half a second before the cancel.
  StopAfter progress(10);
  const std::unique_ptr<WebPageDownloader> downloader = CreateWebPageDownloader(&progress);
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(
      downloader->GetPageAsMht(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())),
      QString());
  // Shows that the load had reached the server, so the cancel interrupted a running capture and
  // did not merely prevent it.
  EXPECT_TRUE(silent.hasPendingConnections() || silent.waitForNewConnection(0));
  // Stopped for good: a local page that would load at once gives nothing either.
  EXPECT_EQ(downloader->GetPageAsMht(Path("page.html")), QString());
  EXPECT_EQ(downloader->HtmlToMht("<p>x</p>", Path("page.html")), QString());
  // Well under the 120 seconds of the time limit, so it was the cancel that ended the load.
  EXPECT_LT(timer.elapsed(), 30000);

  // The stop belongs to one downloader: a new one captures the very page that was refused above.
  const std::unique_ptr<WebPageDownloader> fresh = CreateWebPageDownloader();
  EXPECT_TRUE(fresh->GetPageAsMht(Path("page.html")).contains("plain local words"));
}

}  // namespace
}  // namespace Kestrin
