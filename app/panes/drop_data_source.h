// The data of one drop or clipboard paste onto a note list, read from its QMimeData: text/plain,
// text/rtf (or application/rtf), text/html, the URLs of text/uri-list (local files among them
// are the dropped files, in their order; the first other URL is the link), the title a browser
// gives a dragged link (text/x-moz-url) and a picture. Virtual files of mail programs have no
// form on this desktop, so there are never streams. The file list is built on the first request
// and kept; the mime data is borrowed and must outlive the source.
#pragma once

#include <QImage>
#include <QMimeData>
#include <optional>

#include "sessions/data_source.h"

namespace Kestrin {

class DropComboTargetDataSource final : public DataSource {
 public:
  explicit DropComboTargetDataSource(const QMimeData& data) : data_(data) {}

  bool IsEmpty() override { return !HasText() && !HasBitmap(); }
  bool HasTitle() override { return !GetTitle().isEmpty(); }
  bool HasText() override { return !GetText().isEmpty(); }
  bool HasRtf() override { return !GetRtf().isEmpty(); }
  bool HasHtml() override { return data_.hasHtml(); }
  bool HasUrl() override { return !GetUrl().isEmpty(); }
  bool HasBitmap() override { return GetBitmap() != nullptr; }
  bool HasFiles() override { return !GetFiles().isEmpty(); }
  bool HasStreams() override { return false; }
  QString GetTitle() override;
  // Only the text itself: a list of URLs is no text here.
  QString GetText() override;
  QString GetRtf() override;
  QByteArray GetHtml() override { return HasHtml() ? data_.html().toUtf8() : QByteArray(); }
  QString GetUrl() override;
  const QImage* GetBitmap() override;
  const QStringList& GetFiles() override;
  const std::vector<NamedStream>& GetStreams() override { return streams_; }

 private:
  const QMimeData& data_;
  bool filesReady_ = false;
  QStringList files_;
  std::vector<NamedStream> streams_;
  std::optional<QImage> bitmap_;
};

}  // namespace Kestrin
