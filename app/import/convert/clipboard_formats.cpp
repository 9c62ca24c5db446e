/*
 * Moves bytes between QMimeData and the rest of the program, one format at a time. The helpers
 * turn the format number into a type name first, and the readers answer with false or empty bytes
 * when that type is not offered. GetClipboardHtml joins the offered HTML and the browser's address
 * into one envelope, while ClipboardSession gathers new content and gives it to the clipboard on
 * Close.
 */
#include "import/convert/clipboard_formats.h"

#include <QGuiApplication>
#include <QStringDecoder>
#include <QThread>
#include <mutex>
#include <vector>

#include "base/fixed_names.h"
#include "base/ui_texts.h"
#include "import/convert/html_utils.h"
#include "platform/res_string.h"

namespace Kestrin {
namespace {

QString DecodeOffered(const QByteArray& bytes) {
  // The UTF-16 decoder takes the byte order from the mark and leaves the mark out of the text.
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
    return QStringDecoder(QStringDecoder::Utf16)(bytes);
  // Without a byte-order mark, UTF-16 shows as zero bytes between ASCII letters.
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[1] == '\0' && bytes[0] != '\0')
    return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
  return QString::fromUtf8(bytes);
}

// The first type that yields a non-empty address wins. Only the text before the first line break
// counts, since a page title may follow it, and a terminating zero is cut out.
QByteArray SourceUrlOf(const QMimeData& data) {
  for (const SourceUrlType& type : kSourceUrlTypes) {
    const QString name = QString::fromLatin1(type.typeName);
    if (!data.hasFormat(name)) continue;
    QString url = DecodeOffered(data.data(name));
    url = url.section(u'\n', 0, 0).trimmed();
    url.remove(QChar(u'\0'));
    if (!url.isEmpty()) return url.toUtf8();
  }
  return QByteArray();
}

}  // namespace

const SourceUrlType kSourceUrlTypes[2] = {
    {"chromium/x-source-url", "chromium"},
    {"text/x-moz-url-priv", "firefox-esr"},
};

// With neither an argument nor an application object there is no clipboard, and what the session
// gathered is dropped at Close.
ClipboardSession::ClipboardSession(QClipboard* clipboard)
    : clipboard_(clipboard                     ? clipboard
                 : QGuiApplication::instance() ? QGuiApplication::clipboard()
                                               : nullptr),
      data_(std::make_unique<QMimeData>()) {}

ClipboardSession::~ClipboardSession() { Close(); }

void ClipboardSession::Close() {
  if (!data_) return;
  // The clipboard takes the data over.
  if (clipboard_) clipboard_->setMimeData(data_.release());
  // Deletes the data when no clipboard took it. data_ is null from here on, so the destructor's
  // second Close does nothing.
  data_.reset();
}

bool ReadClipboardFormat(QIODevice& stream, ClipboardFormat format, const QMimeData* data) {
  const QString name = GetClipboardFormatName(format);
  if (!data || name.isEmpty() || !data->hasFormat(name)) return false;
  const QByteArray bytes = data->data(name);
  stream.write(bytes);
  stream.seek(0);
  return true;
}

QByteArray GetClipboardFormatUtf8(ClipboardFormat format, const QMimeData* data) {
  const QString name = GetClipboardFormatName(format);
  if (!data || name.isEmpty() || !data->hasFormat(name)) return QByteArray();
  // Whatever another program put there reaches the library as valid UTF-8 only.
  return QString::fromUtf8(data->data(name)).toUtf8();
}

QByteArray GetClipboardFormatUtf8(ClipboardFormat format) {
  return GetClipboardFormatUtf8(format, CurrentClipboardData());
}

QByteArray GetClipboardHtml(const QMimeData* data) {
  const QString name = GetClipboardFormatName(HtmlClipboardFormat());
  if (!data || !data->hasFormat(name)) return QByteArray();
  const QByteArray html = DecodeOffered(data->data(name)).toUtf8();
  return BuildClipboardHtml(html, QByteArray(), SourceUrlOf(*data));
}

QByteArray GetClipboardHtml() { return GetClipboardHtml(CurrentClipboardData()); }

void SetClipboardStream(QIODevice& stream, ClipboardFormat format, QMimeData& data) {
  const QString name = GetClipboardFormatName(format);
  if (name.isEmpty() || !stream.seek(0)) return;
  const qint64 size = stream.size();
  const QByteArray bytes = stream.read(size);
  // A short read puts nothing, so that a cut-off selection does not pass for a whole one.
  if (bytes.size() != size) return;
  data.setData(name, bytes);
}

void SetClipboardUtf8(const QByteArray& text, ClipboardFormat format, QMimeData& data) {
  const QString name = GetClipboardFormatName(format);
  if (text.isEmpty() || name.isEmpty()) return;
  QByteArray bytes = text;
  bytes.append('\0');
  data.setData(name, bytes);
}

}  // namespace Kestrin
