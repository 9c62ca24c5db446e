// Files kept whole as a note's external content, and markup appended to a note's content. They
// run inside the caller's transaction and show nothing.
#pragma once

#include <QIODevice>
#include <QString>

#include "sessions/note_facade.h"

namespace Kestrin {

// The result of AttachFileToNote. Too big: for what the note can still take, on a note with
// content and on one without.
enum class AttachStatus { kAttached, kTooBigWithContent, kTooBigWithoutContent, kOpenFailed };

bool IsTooBigStatus(AttachStatus status);

// Stores the file as the note's external content unless it would pass the note's size limit.
AttachStatus AttachFileToNote(const NoteFacade& note, const QString& path);
// False when the file does not fit, cannot be opened, or was not stored.
bool AttachFile(const NoteFacade& note, const QString& path, const QString& sourcePath);
// Stores the stream's bytes as the note's external content named by the file part of namePath.
// When namePath is an absolute path of an existing file, its modification time becomes the
// resource's creation time. False when the note refused the content.
bool AttachStream(const NoteFacade& note, const QString& namePath, QIODevice& stream,
                  const QString& sourcePath);

// Appends the markup to the note's content; nothing for an empty text.
void AppendToNoteContent(const NoteFacade& note, const QString& text);

}  // namespace Kestrin
