// Web pages captured as one MIME HTML (MHT) document: the page (a web URL, a local file or an
// HTML text with the location it came from) is loaded in an offscreen page of its own
// off-the-record profile, which carries neither the program's bridge nor its schemes, and saved
// in the engine's MHTML format.
//
// Holding Esc (the progress indicator's cancel test) stops the load or the save: the capture
// then answers the empty text, and so does every later capture of the same downloader, at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace Kestrin {

class CancelableProgressIndicator;

class WebPageDownloader {
 public:
  virtual ~WebPageDownloader() = default;
  // The MHT document of the location; empty when the capture failed or was stopped.
  virtual QString GetPageAsMht(const QString& location) = 0;
  // The MHT document of the UTF-8 HTML, its relative references resolved against the folder of
  // the page's location; empty on failure.
  virtual QString HtmlToMht(const QByteArray& html, const QString& location) = 0;
};

// progress may be null: nothing stops the capture but its time limit.
std::unique_ptr<WebPageDownloader> CreateWebPageDownloader(
    CancelableProgressIndicator* progress = nullptr);

}  // namespace Kestrin
