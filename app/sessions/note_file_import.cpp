/*
 * Chooses an importer for a file or stream, estimates whether memory suffices, and removes
 * temporary copies of a note's files. Importing goes from the file's kind to a text importer or
 * picture import supplied by the services object, and the importer's size-limit findings are then
 * copied into the caller's result. The memory tests ask the same services where they exist and
 * otherwise compare plain byte counts. Cleaning up rebuilds the temporary paths from the note's
 * own data, so the path rules here must match those used when the copies are made.
 */
#include "sessions/note_file_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "api/core_values.h"
#include "api/large_object.h"
#include "base/exceptions.h"
#include "base/file_locations.h"
#include "base/file_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/note_file_kinds.h"

namespace Kestrin {
namespace {

constexpr QByteArrayView kRtfSignature = "{\\rtf1";

// Peeking leaves the position alone, so the importer chosen afterwards still reads the signature.
// One byte more than the six of the signature is required: a stream of exactly "{\rtf1" counts as
// plain text.
bool StartsWithRtf(QIODevice& stream) {
  const QByteArray head = stream.peek(kRtfSignature.size() + 1);
  return head.size() > kRtfSignature.size() && head.startsWith(kRtfSignature);
}

void FillResult(const NoteTextImporter& importer, FileImportResult& result) {
  result.textTooBig = importer.IsTextTooBig();
  // With the text itself refused, a count of skipped images is not passed on.
  result.imagesSkipped = result.textTooBig ? 0 : importer.GetImagesSkipped();
}

std::unique_ptr<NoteTextImporter> CreateTextImporter(NoteImportServices* imports,
                                                     const NoteFacade& note,
                                                     const QString& baseLocation) {
  return imports != nullptr ? imports->CreateTextImporter(note, baseLocation) : nullptr;
}

// Expects a lower-case extension with its dot, as the comparison is case-sensitive: ".png"
// matches, "png" and ".PNG" do not.
bool IsPictureExtension(const QString& extension) {
  static const QStringList kPictures{
      QStringLiteral(".png"),  QStringLiteral(".bmp"),   QStringLiteral(".gif"),
      QStringLiteral(".jpeg"), QStringLiteral(".jpg"),   QStringLiteral(".jpe"),
      QStringLiteral(".pjp"),  QStringLiteral(".pjpeg"), QStringLiteral(".jfi"),
      QStringLiteral(".jif"),  QStringLiteral(".jfif")};
  return kPictures.contains(extension);
}

// The last component of a name that comes from notebook data: a stored "../x" or "/x" must not
// point outside the folder it is joined to.
QString BaseNameOnly(const QString& name) {
  QString normalized = name;
  normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole name. "a\b.pdf"
  // gives "b.pdf", and a name ending in a slash gives an empty string.
  const QString last = normalized.mid(normalized.lastIndexOf(QLatin1Char('/')) + 1);
  return last == QLatin1String("..") || last == QLatin1String(".") ? QString() : last;
}

QString TemporaryFolder() { return GetAppFolder(AppFolderKind::Temporary); }

}  // namespace

void ResetPasteResult(FileImportResult& result) { result = FileImportResult(); }

NoteImportResult ImportFileIntoNote(NoteImportServices* imports, const NoteFacade& note,
                                    const QString& baseLocation, const QString& path,
                                    bool useHtmlTitle, bool importWordFiles,
                                    FileImportResult& result) {
  // Tested first and without the services, so shortcuts work even when imports is null. The
  // shortcut's URL replaces the note's, and the result is kImported whatever was read.
  if (IsInternetShortcutFile(path)) {
    note.SetUrl(ReadInternetShortcutUrl(path));
    return NoteImportResult::kImported;
  }
  if (IsImportableDocumentFile(path, importWordFiles)) {
    return ImportDocumentIntoNote(imports, note, baseLocation, path, result);
  }
  if (IsHtmlFile(path)) {
    const std::unique_ptr<NoteTextImporter> importer =
        CreateTextImporter(imports, note, baseLocation);
    if (!importer) return NoteImportResult::kFailed;
    NoteImportResult imported = NoteImportResult::kFailed;
    try {
      imported = importer->ImportHtmlFile(path, useHtmlTitle);
    } catch (const FileNotFoundException&) {
      // Leaves before FillResult, so the caller's result keeps the values it came with; callers
      // reset it beforehand.
      return NoteImportResult::kFailed;
    }
    FillResult(*importer, result);
    return imported;
  }
  if (!IsPictureFile(path)) return NoteImportResult::kNotImportable;
  if (imports == nullptr) return NoteImportResult::kFailed;
  // Every outcome other than kStored is reported as kFailed.
  return imports->ImportPictureFile(note, path) == PictureImportResult::kStored
             ? NoteImportResult::kImported
             : NoteImportResult::kFailed;
}

NoteImportResult ImportDocumentIntoNote(NoteImportServices* imports, const NoteFacade& note,
                                        const QString& baseLocation, const QString& path,
                                        FileImportResult& result) {
  const std::unique_ptr<NoteTextImporter> importer =
      CreateTextImporter(imports, note, baseLocation);
  if (!importer) return NoteImportResult::kFailed;
  const NoteImportResult imported = ImportDocumentFile(*importer, path);
  // Runs after a missing file too, because ImportDocumentFile turns that exception into kFailed
  // instead of letting it out.
  FillResult(*importer, result);
  return imported;
}

NoteImportResult ImportDocumentFile(NoteTextImporter& importer, const QString& path) {
  try {
    // Word files are chosen by extension alone and passed on by path, before the file is opened
    // here.
    if (QFileInfo(path).suffix().compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0) {
      return importer.ImportWordFile(path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return NoteImportResult::kFailed;
    // Content goes before the extension: a ".txt" file holding RTF is imported as RTF, while an
    // ".rtf" file without the signature falls through to plain text. The open file still stands at
    // its start for either importer.
    if (StartsWithRtf(file)) return importer.ImportRtf(file);
    if (IsMarkdownFile(path)) return importer.ImportMarkdownFile(path);
    return importer.ImportTextStream(file);
  } catch (const FileNotFoundException&) {
    return NoteImportResult::kFailed;
  }
}

// Without an importer the note stays as it is. The importer's result is not returned, so a caller
// cannot tell from here whether anything was imported.
void ImportStreamIntoNote(NoteImportServices* imports, const NoteFacade& note,
                          const QString& baseLocation, QIODevice& stream) {
  const std::unique_ptr<NoteTextImporter> importer =
      CreateTextImporter(imports, note, baseLocation);
  if (!importer) return;
  if (StartsWithRtf(stream)) {
    importer->ImportRtf(stream);
  } else {
    importer->ImportTextStream(stream);
  }
}

bool HasMemoryForFile(NoteImportServices* imports, const NoteFacade& note, const QString& path,
                      bool importWordFiles) {
  // A Word file with importWordFiles off is not importable, so it skips the estimate and is
  // measured below as a file kept whole.
  if (imports != nullptr && (IsImportableDocumentFile(path, importWordFiles) || IsHtmlFile(path))) {
    return imports->HasMemoryToImportFile(path);
  }
  const QFileInfo info(path);
  // A missing file counts as 0 bytes; the import or attachment that follows reports it.
  const uint64_t size = info.exists() ? static_cast<uint64_t>(info.size()) : 0;
  if (!note.CanAddBytes(size) && !IsPictureFile(path)) return true;
  return IsEnoughMemoryAvailable(size);
}

bool HasMemoryForNote(NoteImportServices* imports, const NoteFacade& note) {
  if (!note.HasContent()) return true;
  KestrinCore::Resource* content = note.GetContentResource();
  const uint64_t textBytes = content != nullptr ? content->GetDataSize() : 0;
  // These arrays point into the resources' own memory, so the resources must stay unchanged until
  // the estimate below has returned.
  std::vector<QByteArray> pictures;
  uint64_t pictureBytes = 0;
  for (KestrinCore::Resource* resource :
       note.GetResources(SystemAttributeIndex::kNoteContentResources)) {
    // Brought into the form IsPictureExtension expects: a stored "PNG" becomes ".png".
    const QString extension =
        QLatin1Char('.') + ToUnicodeString(resource->GetExtension()).toLower();
    if (!IsPictureExtension(extension)) continue;
    const KestrinCore::LargeObject& data = resource->GetData();
    // The bytes stay the notebook's: the estimate only reads their head.
    pictures.push_back(QByteArray::fromRawData(reinterpret_cast<const char*>(data.GetData()),
                                               static_cast<qsizetype>(data.GetSize())));
    pictureBytes += data.GetSize();
  }
  if (imports != nullptr) return imports->NoteContentFitsInMemory(textBytes, pictures);
  // Without the services there is no estimate of decoded pictures, only the sum of the stored
  // bytes.
  return IsEnoughMemoryAvailable(textBytes + pictureBytes);
}

QString SafeAttachmentFileName(const QString& name) {
  QString safe = name;
  for (QChar& c : safe)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) c = QLatin1Char('_');
  // Checked after the replacement, so the rules apply to the final name: "" becomes "_", ".."
  // becomes "_.." and "-x" becomes "_-x". The prefix keeps the rest of the name, including its
  // extension.
  if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String("..") ||
      safe.startsWith(QLatin1Char('-')))
    safe.prepend(QLatin1Char('_'));
  return safe;
}

QString AttachmentTempFilePath(const KestrinCore::Resource& attachment) {
  QString folder = GetTempResourcesFolder();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  // The attachment's id gives it a folder of its own, so two attachments with the same file name
  // do not share a copy.
  return GetShortPathForLongFile(folder + UuidToUnicodeString(attachment.GetId()) +
                                 QLatin1Char('/') +
                                 SafeAttachmentFileName(ToUnicodeString(attachment.GetFileName())));
}

void DeleteNoteTempFiles(const NoteFacade& note) {
  if (!note.HasAttachments()) return;
  for (const KestrinCore::Resource* attachment : note.GetAttachments()) {
    const QString path = AttachmentTempFilePath(*attachment);
    if (!QFileInfo(path).isFile()) continue;
    ForceDeleteFile(path);
    // The folder can go only after its file, since rmdir removes empty folders only.
    QDir().rmdir(QFileInfo(path).absolutePath());
  }
  const QString external = BaseNameOnly(note.GetExternalContentName());
  if (!external.isEmpty()) {
    // A leading dot is not taken for the start of an extension: "report.pdf" gives "report.htm",
    // but ".notes" gives ".notes.htm".
    const int dot = external.lastIndexOf(QLatin1Char('.'));
    const QString page =
        TemporaryFolder() + (dot > 0 ? external.left(dot) : external) + QStringLiteral(".htm");
    if (QFileInfo(page).isFile()) ForceDeleteFile(page);
  }
  // The name is joined directly to the temporary folder, which therefore has to end with a
  // separator.
  const QString filesFolder = TemporaryFolder() + note.GetIdString() + QStringLiteral("_files");
  QDir folder(filesFolder);
  if (!folder.exists()) return;
  // Hidden and system files are listed too, as a single one left behind would keep rmdir from
  // removing the folder. Sub-folders are not listed, and a folder that has one stays.
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    ForceDeleteFile(folder.filePath(name));
  }
  QDir().rmdir(filesFolder);
}

}  // namespace Kestrin
