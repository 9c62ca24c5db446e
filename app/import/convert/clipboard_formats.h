// The clipboard formats the program reads and writes, and the helpers that read one format or
// put bytes under one. A format is a number kept for the process, standing for a type name of
// the desktop clipboard: the program's own formats keep their names ("Kestrin:Text"), which X11
// and Wayland accept as they are; the outside formats are their MIME types. "Embed Source" and
// "OwnerLink" belong to another platform's object linking and never occur on this clipboard:
// their getters exist so that callers can ask for them, and the answer is always "absent".
//
// Writers fill the QMimeData of an open ClipboardSession, which stands for the opened and
// emptied clipboard and hands its content to QClipboard when it closes.
//
// The format numbers, the busy retry and the paste test live in widgets/clipboard_formats.h.
#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QIODevice>
#include <QMimeData>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/exceptions.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {

// The clipboard opened for a new content, empty at first; closing (or destruction) sets the
// content on the clipboard.
class ClipboardSession {
 public:
  explicit ClipboardSession(QClipboard* clipboard = nullptr);
  ~ClipboardSession();
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;

  QMimeData& Data() { return *data_; }
  void Close();

 private:
  QClipboard* clipboard_;
  std::unique_ptr<QMimeData> data_;
};

// Appends the format's bytes at the stream's position and sets the position to 0; false, the
// stream unchanged, when the format is absent.
bool ReadClipboardFormat(QIODevice& stream, ClipboardFormat format, const QMimeData* data);
// The format's bytes, a terminating zero of the source included, as valid UTF-8; empty when
// the format is absent.
QByteArray GetClipboardFormatUtf8(ClipboardFormat format, const QMimeData* data);
QByteArray GetClipboardFormatUtf8(ClipboardFormat format);

// The types beside "text/html" in which browsers of this desktop name the page a copy came from.
struct SourceUrlType {
  const char* typeName;
  const char* browser;
};
extern const SourceUrlType kSourceUrlTypes[2];

// The offered HTML in the clipboard's HTML envelope (the whole HTML is the fragment), with the
// source page's address when a browser gave one; empty when no HTML is offered.
QByteArray GetClipboardHtml(const QMimeData* data);
QByteArray GetClipboardHtml();

// All bytes of the stream from its start under the format; a read error puts nothing there.
void SetClipboardStream(QIODevice& stream, ClipboardFormat format, QMimeData& data);
// The text and its terminating zero ("" puts nothing, " " two bytes).
void SetClipboardUtf8(const QByteArray& text, ClipboardFormat format, QMimeData& data);

}  // namespace Kestrin
