/*
 * Turns a file or a stream into a note's external content. A path is checked against the note's
 * size limit, opened and handed on as a stream, and the storing itself takes place only in the
 * stream function. Appending markup is separate and touches just the note's content.
 */
#include "sessions/note_file_attach.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace Kestrin {

bool IsTooBigStatus(AttachStatus status) {
  return status == AttachStatus::kTooBigWithContent ||
         status == AttachStatus::kTooBigWithoutContent;
}

AttachStatus AttachFileToNote(const NoteFacade& note, const QString& path) {
  // A missing file has size 0 here, so it is normally the failing open further down that reports
  // it, as kOpenFailed.
  const int64_t size = QFileInfo(path).size();
  if (!note.CanAddBytes(static_cast<uint64_t>(size))) {
    return note.HasContent() ? AttachStatus::kTooBigWithContent
                             : AttachStatus::kTooBigWithoutContent;
  }
  return AttachFile(note, path, path) ? AttachStatus::kAttached : AttachStatus::kOpenFailed;
}

bool AttachFile(const NoteFacade& note, const QString& path, const QString& sourcePath) {
  if (!note.CanAddBytes(static_cast<uint64_t>(QFileInfo(path).size()))) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return AttachStream(note, path, file, sourcePath);
}

bool AttachStream(const NoteFacade& note, const QString& namePath, QIODevice& stream,
                  const QString& sourcePath) {
  // The note gets a seekable buffer holding what was left in the stream from its current position.
  QBuffer copy;
  copy.setData(stream.readAll());
  copy.open(QIODevice::ReadOnly);
  KestrinCore::Resource* resource =
      note.SetExternalContent(copy, QFileInfo(namePath).fileName(), sourcePath);
  if (!resource) return false;
  // A bare stream name is no file of ours: it would be looked up in the working folder.
  const QFileInfo file(namePath);
  if (file.isAbsolute() && file.isFile()) {
    // Done after storing, because the resource exists only then.
    resource->SetCreated(file.lastModified().toSecsSinceEpoch());
  }
  return true;
}

void AppendToNoteContent(const NoteFacade& note, const QString& text) {
  if (text.isEmpty()) return;
  note.SetContentUtf8(note.GetContentUtf8() + text.toUtf8());
}

}  // namespace Kestrin
