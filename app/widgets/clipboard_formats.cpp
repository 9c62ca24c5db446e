#include "widgets/clipboard_formats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QThread>
#include <mutex>
#include <vector>

#include "base/fixed_names.h"
#include "base/ui_texts.h"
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

}  // namespace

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

const QMimeData* CurrentClipboardData() {
  if (!QGuiApplication::instance()) return nullptr;
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

bool ClipboardHasNothingToPaste(const QMimeData* data) {
  if (!data) return true;
  // The formats are asked once: each question to the desktop's clipboard is a round trip to the
  // display server while the clipboard is empty, a picture's one per image type that could be
  // read, and the commands' states ask this after every key. The list holds Qt's own name of a
  // picture when one of those types is there, as hasImage() looks for.
  const QStringList formats = data->formats();
  for (const QStringView type : {u"text/plain", u"application/x-qt-image", u"text/uri-list"}) {
    if (formats.contains(type)) return false;
  }
  // What the pastes read besides: on this desktop HTML and RTF often come without a text form.
  for (const ClipboardFormat format :
       {HtmlClipboardFormat(), RtfClipboardFormat(), PngClipboardFormat(), JpegClipboardFormat(),
        EmbedSourceClipboardFormat()}) {
    if (formats.contains(GetClipboardFormatName(format))) return false;
  }
  return true;
}

bool ClipboardHasNothingToPaste() { return ClipboardHasNothingToPaste(CurrentClipboardData()); }

}  // namespace Kestrin
