/*
 * Moves attachment data between a note's resource and files on disk: a save to a chosen path, a
 * read-only copy for viewing and a writable copy for editing. All three write through
 * SaveResourceToFile; only editing reads a file back and stores its bytes in the resource. A
 * viewing copy is reused when its SHA-1 matches the resource, and a finished edit deletes it so
 * that the next view writes the new bytes. The saves share one remembered folder, held in a
 * function-local static for the whole run.
 */
#include "import/files/attachment_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "api/large_object.h"
#include "api/object_deleter.h"
#include "base/exceptions.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "interop/core_conversions.h"
#include "interop/core_links.h"
#include "interop/core_strings.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_import.h"
#include "sessions/resource_utils.h"
#include "settings/options.h"
#include "widgets/edit_file_dialog.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

constexpr qint64 kCopyBufferSize = 1048576;
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Answers a reference so that callers assign through it. Empty means that no folder has been
// remembered yet.
QString& LastSaveFolder() {
  static QString folder;
  return folder;
}

// Both "/a" and "/a/" give "/a/".
QString Slash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString FileNameOf(const KestrinCore::Resource& attachment) {
  return SafeAttachmentFileName(ToUnicodeString(attachment.GetFileName()));
}

// Makes the folder and every part of it below base private to the user.
void MakePrivateFolder(const QString& base, const QString& folder) {
  if (!QDir().mkpath(folder)) throw FileNotFoundException();
  // Walks from the innermost folder up to base: for base "/t/R" and folder "/t/R/id" it sets
  // "/t/R/id", then "/t/R", then stops. Cleaning both paths keeps a trailing slash from spoiling
  // the comparison.
  for (QString path = QDir::cleanPath(folder); path.startsWith(QDir::cleanPath(base));
       path = QFileInfo(path).absolutePath()) {
    QFile::setPermissions(path, kPrivateFolder);
    if (path == QDir::cleanPath(base)) break;
  }
}

// An empty answer stands for a file that could not be read. It equals no 40-digit digest, so the
// viewing copy is then written again.
QByteArray FileSha1(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash hash(QCryptographicHash::Sha1);
  if (!hash.addData(&file)) return QByteArray();
  return hash.result().toHex();
}

void MakeReadOnly(const QString& path) { QFile::setPermissions(path, QFileDevice::ReadOwner); }

// True only when the user agrees. The No button is the default, so a reflexive Enter declines.
bool ConfirmDangerousFile() {
  return TaskDialog()
      .SetCaption(ProductName.toString())
      .SetMessage(LoadResString(Reconst::OpenDangerousFileQuestion))
      .SetIcon(TaskDialog::Warning)
      .SetBeep()
      .SetOkCaption(LoadResString(Reconst::YesButtonCaption))
      .SetCancelCaption(LoadResString(Reconst::NoButtonCaption))
      .SetCancelDefault(1)
      .Execute();
}

// Reads block by block until a read yields 0 bytes. A negative result throws, so a file that fails
// halfway is never taken for a complete one. Only the bytes just read are appended, which is why
// the buffer may start uninitialized.
QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  QByteArray bytes;
  QByteArray buffer(kCopyBufferSize, Qt::Uninitialized);
  for (;;) {
    const qint64 read = file.read(buffer.data(), kCopyBufferSize);
    if (read < 0) throw InvalidOperationException();
    if (read == 0) break;
    bytes.append(buffer.constData(), read);
  }
  return bytes;
}

}  // namespace

void ForgetAttachmentSaveFolder() { LastSaveFolder().clear(); }

void SaveAttachmentToFile(KestrinCore::Resource& attachment, const QString& fileName) {
  if (fileName.isEmpty()) return;
  SaveResourceToFile(attachment, fileName);
  // Reached only when the save did not throw, so a failed save keeps the former folder.
  LastSaveFolder() = Slash(QFileInfo(fileName).absolutePath());
}

void SaveAttachmentAs(KestrinCore::Resource& attachment) {
  // A reference to the remembered folder itself: the assignment below fills the shared value, not
  // a local copy.
  QString& folder = LastSaveFolder();
  if (folder.isEmpty()) {
    if (const Options* options = GetOptions())
      folder = options->GetResolvedFileLocation(kExternalFilesLocation);
  }
  QFileDialog dialog(nullptr, QString(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // "*.*" means every file where names have extensions; here a name may have none.
  dialog.setNameFilter(ConvertFileFilter(LoadResString(Reconst::AllFilesFileFilter))
                           .replace(QStringLiteral("*.*"), QStringLiteral("*")));
  // Qt's save dialog asks before it overwrites unless told not to.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.selectFile(FileNameOf(attachment));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveAttachmentToFile(attachment, dialog.selectedFiles().first());
}

QString AttachmentTempFileUri(const KestrinCore::Resource& attachment) {
  return FilePathToUri(AttachmentTempFilePath(attachment));
}

QString ExtractAttachmentForViewing(KestrinCore::Resource& attachment) {
  const QString path = AttachmentTempFilePath(attachment);
  // Asked before anything is written and on every view, even when a matching copy exists.
  // Declining leaves the disk untouched.
  if (IsExecutableFileName(QFileInfo(path).fileName()) && !ConfirmDangerousFile()) return QString();
  // A copy is reused only while it holds the attachment's bytes: an undo or a replaced
  // attachment writes it again.
  if (QFileInfo::exists(path)) {
    // toHex gives lowercase digits; ignoring case lets an uppercase digest match too.
    if (FileSha1(path).compare(ToUnicodeString(attachment.GetSha1()).toLatin1(),
                               Qt::CaseInsensitive) == 0) {
      MakeReadOnly(path);
      return path;
    }
    // The stale copy was left read-only, so it is removed rather than written over.
    ForceDeleteFile(path);
  }
  // The folder is closed to others before the first byte lands in it, so the copy is not exposed
  // while it is being written.
  MakePrivateFolder(GetTempResourcesFolder(), QFileInfo(path).absolutePath());
  SaveResourceToFile(attachment, path);
  MakeReadOnly(path);
  return path;
}

bool EditAttachment(KestrinCore::Resource& attachment, DesktopLauncher& launcher) {
  const QString path =
      GetShortPathForLongFile(Slash(GetEditAttachmentsFolder()) + FileNameOf(attachment));
  // Clears a copy left by an earlier edit, so that editing starts from the attachment's present
  // data.
  if (QFileInfo::exists(path)) ForceDeleteFile(path);
  if (!QFileInfo::exists(path)) {
    MakePrivateFolder(GetEditAttachmentsFolder(), QFileInfo(path).absolutePath());
    SaveResourceToFile(attachment, path);
  }
  // The outside program has to save into this copy, unlike the viewing copy.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  TEditFileDialog dialog(path, launcher);
  if (dialog.exec() != QDialog::Accepted) {
    // The attachment's data is untouched here, so an existing viewing copy still matches and
    // stays.
    ForceDeleteFile(path);
    return false;
  }
  // Read only after the dialog is accepted, so it picks up what the outside program has written by
  // then.
  const QByteArray bytes = ReadWholeFile(path);
  // Owned here and destroyed on leaving the function, also when storing the data throws.
  const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> data(CreateLargeObject(
      reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<uint32_t>(bytes.size())));
  if (!data) throw InvalidOperationException();
  attachment.SetData(*data);
  // Deleted only after SetData returns: if reading or storing throws, the edited file is still on
  // disk.
  ForceDeleteFile(path);
  ForceDeleteFile(AttachmentTempFilePath(attachment));
  return true;
}

}  // namespace Kestrin
