/*
 * Saves a Graphic as bytes in a content resource of a note, then shows it either as the note's
 * whole markup or at an editor's caret. Both ways go through PictureImporter::AddPictureResource,
 * and only kStored lets the caller go on; from then on the caller has to remove the resource if
 * its second step fails. A paste reads the clipboard into a Graphic before anything is stored.
 * Export runs the other way: the constructor decodes the resource once, and the clipboard methods
 * work from that Graphic.
 */
#include "import/convert/picture_import.h"

#include <QBuffer>
#include <QImageWriter>

#include "api/resource_uri.h"
#include "import/convert/clipboard_formats.h"
#include "import/files/file_info.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "startup/external_memory_stream.h"

namespace Kestrin {
namespace {

// The AddResource statuses told apart here; every other value ends as kFailed.
constexpr int kPictureStatusAdded = 1;
constexpr int kPictureStatusTooLarge = 12;
constexpr char kMarkupStart[] = "<p><img src=\"";
constexpr char kMarkupEnd[] = "\" /></p>";
constexpr char kPngType[] = "image/png";
constexpr char kJpegType[] = "image/jpeg";

QString ResourceUri(const KestrinCore::Resource& resource) {
  const CoreStringPtr uri(CreateUriForResource(resource));
  return ToUnicodeString(uri.get());
}

// Encoded bytes come first so that a picture keeps its format: with JPEG bytes and a plain image
// both offered, the JPEG is taken. A type that is present but cannot be read falls through to the
// next source.
std::unique_ptr<Graphic> ReadSmartImage(const QMimeData* data) {
  if (!data) return nullptr;
  for (const char* type : {kPngType, kJpegType}) {
    if (!data->hasFormat(QString::fromLatin1(type))) continue;
    QByteArray bytes = data->data(QString::fromLatin1(type));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    if (std::unique_ptr<Graphic> graphic = LoadSmartImageFromStream(stream)) return graphic;
  }
  // This image has pixels but no encoded bytes; marking it Png decides the format it is stored in.
  if (!data->hasImage()) return nullptr;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return nullptr;
  auto graphic = std::make_unique<Graphic>();
  graphic->format = GraphicFormat::Png;
  graphic->image = image;
  return graphic;
}

// Looks only at the decoded image, even when encoded PNG or JPEG data lies beside it.
std::unique_ptr<Graphic> ReadBitmap(const QMimeData* data) {
  if (!data || !data->hasImage()) return nullptr;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return nullptr;
  auto graphic = std::make_unique<Graphic>();
  graphic->format = GraphicFormat::Bitmap;
  graphic->image = image;
  return graphic;
}

}  // namespace

PictureResourceResult PictureImporter::AddPictureResource(const Graphic& graphic,
                                                          const QString& path) {
  const QByteArray bytes = SaveGraphic(graphic);
  if (bytes.isEmpty()) return {PictureImportResult::kFailed, nullptr};
  // Asked before the resource is added, so a picture over the limit leaves the note untouched.
  // Without a note entity the question is skipped and AddResource's status decides.
  if (note_ && note_->GetNote() && !note_->CanAddBytes(static_cast<uint64_t>(bytes.size()))) {
    return {PictureImportResult::kTooBig, nullptr};
  }
  if (!note_) return {PictureImportResult::kFailed, nullptr};
  // The stream is given a pointer into bytes, so bytes has to live until AddResource returns.
  const ExternalMemoryStream stream(bytes.constData(), bytes.size());
  const QString name = path.isEmpty() ? QString() : FileInfo(path).GetNameWithoutExtension();
  const AddResourceResult added =
      note_->AddResource(SystemAttributeIndex::kNoteContentResources, stream, name,
                         GraphicFormatExtension(graphic), QString());
  if (added.status == kPictureStatusAdded && added.resource)
    return {PictureImportResult::kStored, added.resource};
  return {added.status == kPictureStatusTooLarge ? PictureImportResult::kTooBig
                                                 : PictureImportResult::kFailed,
          nullptr};
}

PictureImportResult PictureImporter::ImportPictureFile(const QString& path) {
  const std::unique_ptr<Graphic> graphic = LoadGraphicFromFile(path);
  return graphic ? ImportGraphic(*graphic, path) : PictureImportResult::kFailed;
}

PictureImportResult PictureImporter::ImportGraphic(const Graphic& graphic, const QString& path) {
  const PictureResourceResult added = AddPictureResource(graphic, path);
  if (added.code != PictureImportResult::kStored) return added.code;
  // The markup needs the resource's URI, so the picture is stored first and the content set
  // second. note_ is not null here, as AddPictureResource gives kStored only with a note.
  const QByteArray markup =
      QByteArray(kMarkupStart) + ResourceUri(*added.resource).toUtf8() + QByteArray(kMarkupEnd);
  // A picture can fit while its markup does not: the tags alone take 21 bytes, and the URI comes
  // on top.
  if (!note_->TrySetContentUtf8(markup)) {
    note_->RemoveResource(SystemAttributeIndex::kNoteContentResources, added.resource);
    return PictureImportResult::kTooBig;
  }
  return PictureImportResult::kStored;
}

// An empty reader is replaced by CurrentClipboardData, so PasteWith can call clipboard_ without a
// check.
PictureInserter::PictureInserter(ImportEditorTarget* editor, const NoteFacade* note,
                                 ClipboardReader clipboard)
    : editor_(editor),
      note_(note),
      importer_(std::make_unique<PictureImporter>(note)),
      clipboard_(clipboard ? std::move(clipboard) : ClipboardReader(&CurrentClipboardData)) {}

PictureImportResult PictureInserter::InsertPictureFile(const QString& path) {
  const std::unique_ptr<Graphic> graphic = LoadGraphicFromFile(path);
  return graphic ? InsertGraphic(*graphic, path) : PictureImportResult::kFailed;
}

PictureImportResult PictureInserter::InsertGraphic(const Graphic& graphic, const QString& path) {
  const PictureResourceResult added = importer_->AddPictureResource(graphic, path);
  if (added.code == PictureImportResult::kTooBig) return PictureImportResult::kTooBig;
  if (added.code != PictureImportResult::kStored) return PictureImportResult::kFailed;
  // The resource exists from here on, so the flush and the insertion are both covered. The bare
  // rethrow keeps the exception's own type for the caller.
  try {
    FlushOrThrow(note_->GetEntityManager());
    editor_->InsertPicture(graphic, ResourceUri(*added.resource));
  } catch (...) {
    note_->RemoveResource(SystemAttributeIndex::kNoteContentResources, added.resource);
    throw;
  }
  return PictureImportResult::kStored;
}

PictureImportResult PictureInserter::PasteWith(
    const std::function<std::unique_ptr<Graphic>(const QMimeData*)>& read) {
  std::unique_ptr<Graphic> graphic;
  // The clipboard is asked again inside the lambda on each attempt, so no data pointer outlives a
  // failed one. A null picture is no exception: it is not retried and gives kFailed.
  RetryClipboardAccess([&] { graphic = read(clipboard_()); });
  return graphic ? InsertGraphic(*graphic, QString()) : PictureImportResult::kFailed;
}

PictureImportResult PictureInserter::PasteSmartImageFromClipboard() {
  return PasteWith(ReadSmartImage);
}

PictureImportResult PictureInserter::PasteBitmapFromClipboard() { return PasteWith(ReadBitmap); }

// With no stream or unreadable bytes picture_ stays null, and the other methods then do nothing.
PictureExporter::PictureExporter(KestrinCore::Resource& resource) {
  const std::unique_ptr<QBuffer> stream = OpenResourceStream(resource);
  if (stream) picture_ = LoadSmartImageFromStream(*stream);
}

void PictureExporter::FillClipboardData(QMimeData& data) const {
  if (!picture_) return;
  data.setImageData(picture_->image);
  QByteArray png = picture_->format == GraphicFormat::Png ? picture_->encoded : QByteArray();
  // Reached for other formats and also for a PNG without encoded bytes; the writer then fills png
  // through the buffer.
  if (png.isEmpty()) {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture_->image);
  }
  data.setData(QString::fromLatin1(kPngType), png);
}

void PictureExporter::CopyToClipboard(QClipboard* clipboard) {
  if (!picture_) return;
  try {
    ClipboardSession session(clipboard);
    FillClipboardData(session.Data());
    // Close stands inside the try, so a standard exception it raises is logged too.
    session.Close();
  } catch (const std::exception&) {
    LogCurrentException("CopyToClipboard", __FILE__, __LINE__);
  }
}

}  // namespace Kestrin
