// What the import of files, streams and pasted data into notes needs of the content converters,
// which live above this folder: the text importer, the picture importer and the memory
// estimates. The import folder adds its services to the notebooks' service makers and each open
// notebook hands them out (CoreSession::GetNoteImportServices); without them, as in programs
// without that folder, callers treat every import as failed.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kestrin {

class NoteFacade;

// How an import into a note ended. kNotImportable: no importer takes that kind of file.
enum class NoteImportResult { kImported, kNothingImported, kNotImportable, kFailed };

// How storing a picture in a note ended. kTooBig: the note would pass its maximum size.
enum class PictureImportResult { kStored, kTooBig, kFailed };

// Fills one note's content; made for a note and the notebook's file name, against which
// relative links and pictures resolve. Each import gives a NoteImportResult; afterwards the
// importer tells whether it dropped its text for the note's size limit and how many pictures it
// left out for it.
class NoteTextImporter {
 public:
  virtual ~NoteTextImporter() = default;
  virtual NoteImportResult ImportHtmlFile(const QString& path, bool useHtmlTitle) = 0;
  virtual NoteImportResult ImportWordFile(const QString& path) = 0;
  virtual NoteImportResult ImportRtf(QIODevice& stream) = 0;
  // kNothingImported for a blank text.
  virtual NoteImportResult ImportTextStream(QIODevice& stream) = 0;
  virtual NoteImportResult ImportText(const QString& text) = 0;
  // Markdown converted to HTML, its relative links read against the file's folder.
  virtual NoteImportResult ImportMarkdownFile(const QString& path) = 0;
  // The clipboard's HTML form (header and offsets) as UTF-8.
  virtual NoteImportResult ImportClipboardHtmlText(const QByteArray& utf8,
                                                   const QString& baseFolder, bool useFragment) = 0;
  virtual bool IsTextTooBig() const = 0;
  virtual int GetImagesSkipped() const = 0;
};

class NoteImportServices {
 public:
  virtual ~NoteImportServices() = default;
  // Null when the program has no text importer.
  virtual std::unique_ptr<NoteTextImporter> CreateTextImporter(const NoteFacade& note,
                                                               const QString& baseLocation) = 0;
  virtual PictureImportResult ImportGraphic(const NoteFacade& note, const QImage& image,
                                            const QString& name) = 0;
  // kStored, or why not when the file is no picture, does not fit or cannot be read.
  virtual PictureImportResult ImportPictureFile(const NoteFacade& note, const QString& path) = 0;
  // Whether converting the file can still get the memory it needs.
  virtual bool HasMemoryToImportFile(const QString& path) = 0;
  // Whether a note of that much text and these pictures can be loaded whole.
  virtual bool NoteContentFitsInMemory(uint64_t textBytes,
                                       const std::vector<QByteArray>& pictures) = 0;
};

}  // namespace Kestrin
