// Files and streams brought into one note: imported by kind through the notebook's import
// services (note_importers.h; null: none, and every conversion fails), tested for memory first, and
// the temporary copies made for a note's files removed again. They run inside the caller's
// transaction and show nothing. A file that cannot be opened gives NoteImportResult::kFailed; other
// errors reach the caller.
#pragma once

#include <QIODevice>
#include <QString>

#include "api/resource.h"
#include "sessions/note_facade.h"
#include "sessions/note_importers.h"

namespace Kestrin {

// What the text importer left out of a note for its size limit.
struct FileImportResult {
  bool textTooBig = false;
  // Always 0 when textTooBig is set.
  int imagesSkipped = 0;
};

void ResetPasteResult(FileImportResult& result);

// By kind: an Internet shortcut sets the note's URL; a document or HTML file is imported as
// text; a picture is stored in the content. kNotImportable for any other file, kFailed when the
// import failed; other results of the text importer pass on.
NoteImportResult ImportFileIntoNote(NoteImportServices* imports, const NoteFacade& note,
                                    const QString& baseLocation, const QString& path,
                                    bool useHtmlTitle, bool importWordFiles,
                                    FileImportResult& result);
NoteImportResult ImportDocumentIntoNote(NoteImportServices* imports, const NoteFacade& note,
                                        const QString& baseLocation, const QString& path,
                                        FileImportResult& result);
// ".docx" as Word, content that starts with "{\rtf1" as RTF, Markdown converted to HTML, any
// other file as plain text.
NoteImportResult ImportDocumentFile(NoteTextImporter& importer, const QString& path);
// RTF when the stream starts with "{\rtf1", else plain text; read from the stream's position.
void ImportStreamIntoNote(NoteImportServices* imports, const NoteFacade& note,
                          const QString& baseLocation, QIODevice& stream);

// Whether the file can be imported or stored with the memory left. True for a file the note
// cannot take anyway (unless it is a picture): storing it reports the size refusal itself.
bool HasMemoryForFile(NoteImportServices* imports, const NoteFacade& note, const QString& path,
                      bool importWordFiles);
// Whether the note's content and pictures can be loaded whole; true without content.
bool HasMemoryForNote(NoteImportServices* imports, const NoteFacade& note);

// The attachment's file name as it may stand in a path: no separators, no NUL, nothing a
// command line would take for an option or a folder of its own.
QString SafeAttachmentFileName(const QString& name);
// The viewing copy of an attachment: "Resources/<id>/<safe file name>" in the program's
// temporary folder, shortened where the path would be too long, its extension kept.
QString AttachmentTempFilePath(const KestrinCore::Resource& attachment);
// Deletes the temporary copies of the note's attachments, the page made for its external
// content and the folder of the note's page files; nothing when it has no attachments.
void DeleteNoteTempFiles(const NoteFacade& note);

}  // namespace Kestrin
