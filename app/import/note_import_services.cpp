#include "import/note_import_services.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "api/object_deleter.h"
#include "api/resource_uri.h"
#include "bridge/core_strings.h"
#include "import/importers/import_memory.h"
#include "import/pictures/graphics.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_attach.h"

namespace Kestrin {
namespace {

constexpr int kResourceAdded = 1;
constexpr int kNoteTooBig = 12;

NoteTextImporterFactory& TextImporterFactory() {
  static NoteTextImporterFactory factory;
  return factory;
}

int StorePicture(const NoteFacade& note, const QByteArray& bytes, const QString& name,
                 const QString& extension, const QString& source) {
  if (!note.CanAddBytes(static_cast<uint64_t>(bytes.size()))) return PictureImportResult::kTooBig;
  QBuffer stream;
  stream.setData(bytes);
  stream.open(QIODevice::ReadOnly);
  const AddResourceResult added =
      note.AddResource(SystemAttributeIndex::kNoteContentResources, stream, name, extension, source);
  if (added.status == kNoteTooBig) return PictureImportResult::kTooBig;
  if (added.status != kResourceAdded || added.resource == nullptr) {
    return PictureImportResult::kFailed;
  }
  // The markup names a resource by its URI; the editor's page serves it under that name.
  const KestrinCore::DestroyingPtr<KestrinCore::String> uri(CreateUriForResource(*added.resource));
  AppendToNoteContent(note, QStringLiteral("<p><img src=\"%1\" /></p>").arg(ToUnicodeString(*uri)));
  return PictureImportResult::kStored;
}

class ProgramNoteImportServices : public NoteImportServices {
 public:
  std::unique_ptr<NoteTextImporter> CreateTextImporter(const NoteFacade& note,
                                                       const QString& baseLocation) override {
    const NoteTextImporterFactory& factory = TextImporterFactory();
    return factory ? factory(note, baseLocation) : nullptr;
  }
  int ImportGraphic(const NoteFacade& note, const QImage& image, const QString& name) override {
    return ImportGraphicIntoNote(note, image, name);
  }
  int ImportPictureFile(const NoteFacade& note, const QString& path) override {
    return ImportPictureFileIntoNote(note, path);
  }
  bool HasMemoryToImportFile(const QString& path) override {
    return Kestrin::HasMemoryToImportFile(path);
  }
  bool NoteContentFitsInMemory(uint64_t textBytes,
                               const std::vector<QByteArray>& pictures) override {
    return Kestrin::NoteContentFitsInMemory(textBytes, pictures);
  }
};

}  // namespace

void SetNoteTextImporterFactory(NoteTextImporterFactory factory) {
  TextImporterFactory() = std::move(factory);
}

int ImportGraphicIntoNote(const NoteFacade& note, const QImage& image, const QString& name) {
  if (image.isNull()) return PictureImportResult::kFailed;
  QByteArray bytes;
  QBuffer stream(&bytes);
  stream.open(QIODevice::WriteOnly);
  if (!image.save(&stream, "PNG")) return PictureImportResult::kFailed;
  const QString title = name.isEmpty() ? QStringLiteral("image") : QFileInfo(name).completeBaseName();
  return StorePicture(note, bytes, title, QStringLiteral("png"), QString());
}

int ImportPictureFileIntoNote(const NoteFacade& note, const QString& path) {
  if (!LoadGraphicFromFile(path)) return PictureImportResult::kFailed;
  const QFileInfo info(path);
  if (!note.CanAddBytes(static_cast<uint64_t>(info.size()))) return PictureImportResult::kTooBig;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return PictureImportResult::kFailed;
  return StorePicture(note, file.readAll(), info.completeBaseName(), info.suffix().toLower(),
                      path);
}

void RegisterNoteImportServices(ProgramRegistry& registry) {
  registry.AddStartUp([] { InstallNoteImportServices(std::make_unique<ProgramNoteImportServices>()); });
  registry.AddShutDown([] { InstallNoteImportServices(nullptr); });
}

}  // namespace Kestrin
