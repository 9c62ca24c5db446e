/*
 * Answers the questions of a drop from the borrowed mime data. Title, text, RTF and link are read
 * anew at each call, while the picture and the file list are worked out once and kept. Link and
 * title share one parser for the browser's two-line format, and a link falls back to it when the
 * URL list has none.
 */
#include "panes/drop_data_source.h"

#include <QUrl>

namespace Kestrin {
namespace {

const QString kRtfType = QStringLiteral("text/rtf");
const QString kApplicationRtfType = QStringLiteral("application/rtf");
// A browser's dragged link: the address and the title on two lines, in UTF-16.
const QString kMozUrlType = QStringLiteral("text/x-moz-url");

QStringList MozUrlLines(const QMimeData& data) {
  if (!data.hasFormat(kMozUrlType)) return {};
  const QByteArray bytes = data.data(kMozUrlType);
  // Two bytes make one UTF-16 unit, so the byte count is halved and an odd last byte is left out.
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
  return text.split(u'\n');
}

}  // namespace

QString DropComboTargetDataSource::GetTitle() {
  const QStringList lines = MozUrlLines(data_);
  return lines.size() > 1 ? lines[1].trimmed() : QString();
}

QString DropComboTargetDataSource::GetText() {
  // QMimeData::text() can fall back to the URL list, so the plain text format itself is asked for
  // first.
  return data_.hasFormat(QStringLiteral("text/plain")) ? data_.text() : QString();
}

QString DropComboTargetDataSource::GetRtf() {
  for (const QString& type : {kRtfType, kApplicationRtfType})
    if (data_.hasFormat(type)) return QString::fromLatin1(data_.data(type));
  return QString();
}

QString DropComboTargetDataSource::GetUrl() {
  for (const QUrl& url : data_.urls())
    if (!url.isLocalFile()) return url.toString();
  const QStringList lines = MozUrlLines(data_);
  return lines.isEmpty() ? QString() : lines[0].trimmed();
}

const QImage* DropComboTargetDataSource::GetBitmap() {
  // An empty optional means not asked yet and a null image means no picture, so neither answer is
  // worked out twice.
  if (!bitmap_) bitmap_ = data_.hasImage() ? qvariant_cast<QImage>(data_.imageData()) : QImage();
  return bitmap_->isNull() ? nullptr : &*bitmap_;
}

const QStringList& DropComboTargetDataSource::GetFiles() {
  // A flag and not files_.isEmpty(), since a drop without files is a valid answer to keep.
  if (filesReady_) return files_;
  filesReady_ = true;
  const QList<QUrl> urls = data_.urls();
  files_.reserve(urls.size());
  for (const QUrl& url : urls)
    if (url.isLocalFile()) files_ << url.toLocalFile();
  return files_;
}

}  // namespace Kestrin
