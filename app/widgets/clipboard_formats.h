// The clipboard formats the program reads and writes, as numbers kept for the process: each
// stands for a type name of the desktop clipboard. The program's own formats keep their names
// ("Kestrin:Text"), which X11 and Wayland accept as they are; the outside formats are their MIME
// types. "Embed Source" and "OwnerLink" belong to another platform's object linking and never
// occur on this clipboard: their getters exist so that callers can ask for them, and the answer
// is always "absent". Also the busy-clipboard retry and the test whether anything can be pasted.
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>

#include "base/exceptions.h"

namespace Kestrin {

using ClipboardFormat = uint32_t;

// The number of the type name, registered on its first use; never 0.
ClipboardFormat RegisterClipboardFormatName(QStringView typeName);
// Empty for a number that was never handed out.
QString GetClipboardFormatName(ClipboardFormat format);
size_t GetRegisteredClipboardFormatCount();
// Registers the twelve formats below, in their order; start-up calls it once.
void RegisterProgramClipboardFormats();

ClipboardFormat NotesCutClipboardFormat();
ClipboardFormat FlatNotesSelectionClipboardFormat();
ClipboardFormat NotesSelectionClipboardFormat();
ClipboardFormat NotesSourceClipboardFormat();
ClipboardFormat LinkClipboardFormat();
ClipboardFormat TextClipboardFormat();
ClipboardFormat EmbedSourceClipboardFormat();
ClipboardFormat RtfClipboardFormat();
ClipboardFormat HtmlClipboardFormat();
ClipboardFormat OwnerLinkClipboardFormat();
ClipboardFormat JpegClipboardFormat();
ClipboardFormat PngClipboardFormat();

// The clipboard is held by another program for the moment; a retry may succeed.
class ClipboardBusyException : public RuntimeException {
 public:
  ClipboardBusyException();
};

// Runs the access; after its n-th busy failure waits n × 100 ms and tries again, and lets the
// fourth failure go to the caller. Other errors pass at once.
void RetryClipboardAccess(const std::function<void()>& access,
                          const std::function<void(int milliseconds)>& wait = {});

// The clipboard's content now; null without an application.
const QMimeData* CurrentClipboardData();

// Nothing of what the pastes read: text, HTML, RTF, a picture, or a list of files (something a
// user pasting files expects to land); an "Embed Source" object counts too, though none appears
// here.
bool ClipboardHasNothingToPaste(const QMimeData* data);
bool ClipboardHasNothingToPaste();

}  // namespace Kestrin
