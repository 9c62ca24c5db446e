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

constexpr int kBusyAttempts = 4;
constexpr int kBusyWaitStep = 100;

constexpr QStringView kHtmlType = u"text/html";
constexpr QStringView kRtfType = u"text/rtf";
constexpr QStringView kPngType = u"image/png";
constexpr QStringView kJpegType = u"image/jpeg";
constexpr QStringView kEmbedSourceName = u"Embed Source";
constexpr QStringView kOwnerLinkName = u"OwnerLink";

// Numbers are indexes + 1 into the list; the UI thread is the only caller, the lock guards
// tests that are not.
struct FormatRegistry {
  std::mutex lock;
  std::vector<QString> names;
};

FormatRegistry& Registry() {
  static FormatRegistry registry;
  return registry;
}

QString DecodeOffered(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
    return QStringDecoder(QStringDecoder::Utf16)(bytes);
  // Without a byte-order mark, UTF-16 shows as zero bytes between ASCII letters.
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[1] == '\0' && bytes[0] != '\0')
    return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
  return QString::fromUtf8(bytes);
}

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

ClipboardFormat RegisterClipboardFormatName(QStringView typeName) {
  FormatRegistry& registry = Registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  for (size_t i = 0; i < registry.names.size(); ++i) {
    if (registry.names[i] == typeName) return static_cast<ClipboardFormat>(i + 1);
  }
  registry.names.push_back(typeName.toString());
  return static_cast<ClipboardFormat>(registry.names.size());
}

QString GetClipboardFormatName(ClipboardFormat format) {
  FormatRegistry& registry = Registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  if (format == 0 || format > registry.names.size()) return QString();
  return registry.names[format - 1];
}

size_t GetRegisteredClipboardFormatCount() {
  FormatRegistry& registry = Registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  return registry.names.size();
}

#define KESTRIN_CLIPBOARD_FORMAT(Getter, name)                               \
  ClipboardFormat Getter() {                                                 \
    static const ClipboardFormat format = RegisterClipboardFormatName(name); \
    return format;                                                           \
  }

KESTRIN_CLIPBOARD_FORMAT(NotesCutClipboardFormat, NotesCutClipboardFormatName)
KESTRIN_CLIPBOARD_FORMAT(FlatNotesSelectionClipboardFormat, FlatNotesSelectionClipboardFormatName)
KESTRIN_CLIPBOARD_FORMAT(NotesSelectionClipboardFormat, NotesSelectionClipboardFormatName)
KESTRIN_CLIPBOARD_FORMAT(NotesSourceClipboardFormat, NotesSourceClipboardFormatName)
KESTRIN_CLIPBOARD_FORMAT(LinkClipboardFormat, LinkClipboardFormatName)
KESTRIN_CLIPBOARD_FORMAT(TextClipboardFormat, TextClipboardFormatName)
KESTRIN_CLIPBOARD_FORMAT(EmbedSourceClipboardFormat, kEmbedSourceName)
KESTRIN_CLIPBOARD_FORMAT(RtfClipboardFormat, kRtfType)
KESTRIN_CLIPBOARD_FORMAT(HtmlClipboardFormat, kHtmlType)
KESTRIN_CLIPBOARD_FORMAT(OwnerLinkClipboardFormat, kOwnerLinkName)
KESTRIN_CLIPBOARD_FORMAT(JpegClipboardFormat, kJpegType)
KESTRIN_CLIPBOARD_FORMAT(PngClipboardFormat, kPngType)

#undef KESTRIN_CLIPBOARD_FORMAT

void RegisterProgramClipboardFormats() {
  for (auto getter :
       {NotesCutClipboardFormat, FlatNotesSelectionClipboardFormat, NotesSelectionClipboardFormat,
        NotesSourceClipboardFormat, LinkClipboardFormat, TextClipboardFormat,
        EmbedSourceClipboardFormat, RtfClipboardFormat, HtmlClipboardFormat,
        OwnerLinkClipboardFormat, JpegClipboardFormat, PngClipboardFormat})
    getter();
}

ClipboardBusyException::ClipboardBusyException()
    : RuntimeException(LoadResString(Reconst::ErrorClipboardInUse)) {}

void RetryClipboardAccess(const std::function<void()>& access,
                          const std::function<void(int milliseconds)>& wait) {
  for (int failures = 0;;) {
    try {
      access();
      return;
    } catch (const ClipboardBusyException&) {
      if (++failures >= kBusyAttempts) throw;
      const int milliseconds = failures * kBusyWaitStep;
      if (wait)
        wait(milliseconds);
      else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
  }
}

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
  data_.reset();
}

const QMimeData* CurrentClipboardData() {
  if (!QGuiApplication::instance()) return nullptr;
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

bool ClipboardHasNothingToPaste(const QMimeData* data) {
  if (!data) return true;
  if (data->hasText() || data->hasImage() || data->hasUrls()) return false;
  return !data->hasFormat(GetClipboardFormatName(EmbedSourceClipboardFormat()));
}

bool ClipboardHasNothingToPaste() { return ClipboardHasNothingToPaste(CurrentClipboardData()); }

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
