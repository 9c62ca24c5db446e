/*
 * Captures a page by loading it in an offscreen engine page, saving it to a temporary folder and
 * reading the file back as text. Both public methods only differ in how they start the load;
 * Capture does the rest, and Wait runs the event loop for its two stages, load and save. A cancel
 * is remembered in the downloader and shared by later captures, while a timeout ends just the
 * current one.
 */
#include "editor/web_page_downloader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "base/held_input_wait.h"
#include "base/shared_types.h"
#include "base/url_utils.h"

namespace Kestrin {
namespace {

// A capture that takes longer than this is given up.
constexpr int kCaptureTimeoutMs = 120000;
// How often the cancel test is asked while the engine works.
constexpr int kPollMs = 50;

// Paths go through fromLocalFile, which keeps special characters as part of the name:
// "/tmp/a#b.html" stays one file, where a plain QUrl would take "b.html" as a fragment.
QUrl LocationUrl(const QString& location) {
  if (IsFileUrl(location)) return QUrl::fromLocalFile(FileUrlToPath(location));
  if (location.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(location);
  return QUrl(location);
}

class EngineWebPageDownloader : public WebPageDownloader {
 public:
  explicit EngineWebPageDownloader(CancelableProgressIndicator* progress)
      : progress_(progress), profile_(new QWebEngineProfile()) {
    // Captured pages run no plug-ins and open no windows.
    QWebEngineSettings* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Lets a local file, or HTML given with a local base, fetch pictures from the web.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  }
  // The engine wants pages gone before their profile. Capture's page is a local variable, so none
  // is left here.
  ~EngineWebPageDownloader() override { delete profile_; }

  QString GetPageAsMht(const QString& location) override {
    return Capture([&](QWebEnginePage& page) { page.load(LocationUrl(location)); });
  }

  QString HtmlToMht(const QByteArray& html, const QString& location) override {
    QString base = GetBaseLocation(location);
    QUrl baseUrl = LocationUrl(base);
    if (!baseUrl.path().endsWith(QLatin1Char('/')))
      baseUrl.setPath(baseUrl.path() + QLatin1Char('/'));
    return Capture([&](QWebEnginePage& page) { page.setHtml(QString::fromUtf8(html), baseUrl); });
  }

 private:
  bool Cancelled() {
    // Once set, the flag is never cleared and the indicator is not asked again.
    if (!stopped_ && progress_ && progress_->IsCancelled()) stopped_ = true;
    return stopped_;
  }

  // Runs the event loop until done or stopped; false when stopped or out of time. The person's
  // keys and clicks are held here; the progress's own poll reads Esc among them to cancel.
  bool Wait(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    qint64 askedAt = 0;
    bool stopped = false;
    RunEventsHoldingInputUntil([&] {
      if (done()) return true;
      if (timer.elapsed() - askedAt >= kPollMs) {
        askedAt = timer.elapsed();
        stopped = Cancelled();
      }
      // The time limit sets the local flag only, so the next capture may still run. Each Wait has
      // its own timer: load and save may take up to 120 seconds each.
      stopped = stopped || timer.elapsed() > kCaptureTimeoutMs;
      return stopped;
    });
    return !stopped && done();
  }

  template <class Start>
  QString Capture(Start start) {
    if (Cancelled()) return QString();
    QTemporaryDir folder;
    if (!folder.isValid()) return QString();
    QWebEnginePage page(profile_);
    bool loaded = false;
    bool ok = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool result) {
      loaded = true;
      ok = result;
    });
    start(page);
    if (!Wait([&] { return loaded; })) {
      page.triggerAction(QWebEnginePage::Stop);
      return QString();
    }
    if (!ok) return QString();

    // Null until the engine announces the save, and null again should the request be deleted, so
    // each use tests it first.
    QPointer<QWebEngineDownloadRequest> download;
    const QMetaObject::Connection connection =
        QObject::connect(profile_, &QWebEngineProfile::downloadRequested,
                         [&](QWebEngineDownloadRequest* request) { download = request; });
    const QString path = folder.filePath(QStringLiteral("page.mht"));
    page.save(path, QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    const bool saved = Wait([&] { return download && download->isFinished(); });
    // The profile outlives this call, and the handler writes to a local variable. Left connected,
    // it would write to a dead one during the next capture.
    QObject::disconnect(connection);
    if (!saved) {
      if (download) download->cancel();
      return QString();
    }
    // A cancelled or interrupted download counts as finished too, so the state decides whether the
    // file can be used.
    if (download->state() != QWebEngineDownloadRequest::DownloadCompleted) return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
  }

  CancelableProgressIndicator* progress_;
  QWebEngineProfile* profile_;
  bool stopped_ = false;
};

}  // namespace

std::unique_ptr<WebPageDownloader> CreateWebPageDownloader(CancelableProgressIndicator* progress) {
  return std::make_unique<EngineWebPageDownloader>(progress);
}

}  // namespace Kestrin
