/*
 * Implements the note import services by forwarding to the text and picture importers. One shared
 * service object holds the rich text reader and lends it to each text importer it creates, while a
 * picture importer exists just for a single call. Registration hands the service to the program
 * registry, through which it becomes available to notebooks.
 */
#include "import/note_import_services.h"

#include "import/convert/picture_import.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_memory.h"
#include "import/pictures/graphics.h"
#include "import/rich_doc_reader.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"

namespace Kestrin {
namespace {

// The text importer on one note. It keeps its own copy of the note's facade, which the
// importer borrows.
class ProgramTextImporter : public NoteTextImporter {
 public:
  // importer_ receives the address of the member note_, not of the parameter, so the caller's
  // facade may go away after construction. The object must therefore stay at the address where it
  // was built.
  ProgramTextImporter(const NoteFacade& note, const QString& baseLocation,
                      RichDocumentReader* reader)
      : note_(note), importer_(&note_, baseLocation, reader) {}

  NoteImportResult ImportHtmlFile(const QString& path, bool useHtmlTitle) override {
    return importer_.ImportHtmlFile(path, useHtmlTitle);
  }
  NoteImportResult ImportWordFile(const QString& path) override {
    return importer_.ImportDocxFile(path);
  }
  NoteImportResult ImportRtf(QIODevice& stream) override { return importer_.ImportRtf(stream); }
  NoteImportResult ImportTextStream(QIODevice& stream) override {
    return importer_.ImportTextStream(stream);
  }
  NoteImportResult ImportText(const QString& text) override { return importer_.ImportText(text); }
  NoteImportResult ImportMarkdownFile(const QString& path) override {
    return importer_.ImportMarkdownFile(path);
  }
  NoteImportResult ImportClipboardHtmlText(const QByteArray& utf8, const QString& baseFolder,
                                           bool useFragment) override {
    return importer_.ImportClipboardHtmlText(utf8, baseFolder, useFragment);
  }
  bool IsTextTooBig() const override { return importer_.IsContentTooLarge(); }
  int GetImagesSkipped() const override { return importer_.GetSkippedPictureCount(); }

 private:
  // Has to be declared before importer_: members are constructed in this order and destroyed in
  // reverse, so the facade exists for the importer's whole life.
  NoteFacade note_;
  TextImporter importer_;
};

class ProgramNoteImportServices : public NoteImportServices {
 public:
  std::unique_ptr<NoteTextImporter> CreateTextImporter(const NoteFacade& note,
                                                       const QString& baseLocation) override {
    // The importer borrows reader_, so this service object must outlive every text importer it
    // hands out.
    return std::make_unique<ProgramTextImporter>(note, baseLocation, &reader_);
  }
  PictureImportResult ImportGraphic(const NoteFacade& note, const QImage& image,
                                    const QString& name) override {
    Graphic graphic;
    // A bare image carries no file format, so it is passed on as PNG.
    graphic.format = GraphicFormat::Png;
    graphic.image = image;
    return PictureImporter(&note).ImportGraphic(graphic, name);
  }
  PictureImportResult ImportPictureFile(const NoteFacade& note, const QString& path) override {
    return PictureImporter(&note).ImportPictureFile(path);
  }
  bool HasMemoryToImportFile(const QString& path) override {
    // The qualification is needed: inside the class the plain name finds this member first, and
    // the call would recurse without end. The same holds for NoteContentFitsInMemory below.
    return Kestrin::HasMemoryToImportFile(path);
  }
  bool NoteContentFitsInMemory(uint64_t textBytes,
                               const std::vector<QByteArray>& pictures) override {
    return Kestrin::NoteContentFitsInMemory(textBytes, pictures);
  }

 private:
  RichDocReader reader_;
};

}  // namespace

void RegisterNoteImportServices(ProgramRegistry& registry) {
  NotebookServiceMakers services;
  // Only this maker is filled in; the other members of services keep their defaults.
  services.noteImports = std::make_shared<ProgramNoteImportServices>();
  registry.Add(std::move(services));
}

}  // namespace Kestrin
