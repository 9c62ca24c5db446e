/*
 * Turns a failed write into a cause, and a cause into the message a person reads.
 * FindStorageFailureCause looks at the file system first and falls back on phrases in the engine's
 * text; the Describe functions then word the cause and, except for a failed creation, add what
 * became of the change. The file system is read during the call, so the answer reflects its state
 * then and not at the moment of the write. The only state kept between calls is programEnding,
 * which alters the wording of two of the messages.
 */
#include "base/storage_failure.h"

#include <sys/statvfs.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/ui_texts.h"

namespace Kestrin {
namespace {

// SQLite's texts for a full disk, a file it may not write, and a file it lost or cannot reach.
const char* const kFullTexts[] = {"disk is full", "no space left"};
// Matched as substrings without regard to case, but each spelling needs its own entry: "read-only"
// finds neither "readonly" nor "read only".
const char* const kReadOnlyTexts[] = {"readonly database", "read-only", "read only"};
// These mark a text as a storage failure but pick no cause: for such a text the cause comes from
// the file's state, or ends as Other.
const char* const kUnreachableTexts[] = {"disk i/o error", "unable to open database",
                                         "database file", "file is not a database"};

// N is deduced from the array, so a phrase can be added to a list with no count to keep in step.
template <size_t N>
bool Mentions(const QString& text, const char* const (&phrases)[N]) {
  for (const char* phrase : phrases)
    if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive)) return true;
  return false;
}

// f_bavail counts the blocks open to unprivileged processes, so a disk with only its reserved
// blocks left counts as full. A query that fails answers false and leaves the cause to the later
// checks.
bool VolumeIsFull(const QString& folder) {
  struct statvfs volume;
  if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0) return false;
  return volume.f_bavail == 0;
}

QString CauseText(StorageFailureCause cause, const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  switch (cause) {
    case StorageFailureCause::DiskFull:
      return FormatText(LoadResString(Reconst::StorageDiskFullCause), {name});
    case StorageFailureCause::ReadOnly:
      return FormatText(LoadResString(Reconst::StorageReadOnlyCause), {name});
    case StorageFailureCause::FileGone:
      return FormatText(LoadResString(Reconst::StorageFileGoneCause), {name});
    case StorageFailureCause::FolderGone:
      return FormatText(LoadResString(Reconst::StorageFolderGoneCause), {name});
    case StorageFailureCause::Other:
      break;
  }
  // The switch has no default label, so the compiler can warn about a cause left out of it; such a
  // cause would get this general text.
  return FormatText(LoadResString(Reconst::StorageOtherCause), {name});
}

}  // namespace

StorageFailureCause FindStorageFailureCause(const QString& fileName, const QString& engineText,
                                            bool beingMade) {
  if (!fileName.isEmpty()) {
    const QString folder = QFileInfo(fileName).absolutePath();
    // Tested before the file, because a missing folder also means a missing file and would be told
    // as FileGone.
    if (!QFileInfo(folder).isDir()) return StorageFailureCause::FolderGone;
    // A file being made need not exist yet, so its absence proves nothing and the later checks
    // decide.
    if (!beingMade && !FileExists(fileName)) return StorageFailureCause::FileGone;
    // Either sign is enough: the engine's word counts even if room was freed since, and a volume
    // without free blocks counts whatever the text says.
    if (Mentions(engineText, kFullTexts) || VolumeIsFull(folder))
      return StorageFailureCause::DiskFull;
    // For a file being made it is the folder that must accept the write, so the folder's own state
    // is tested too.
    if ((FileExists(fileName) && IsReadOnlyFile(fileName)) || (beingMade && IsReadOnlyFile(folder)))
      return StorageFailureCause::ReadOnly;
    // The engine calls a file it has open read-only once another took its place (the open one
    // was moved away and a new one made at its name); a writable file here is that other one.
    if (!beingMade && Mentions(engineText, kReadOnlyTexts)) return StorageFailureCause::FileGone;
  }
  // Reached without a file name, or when the file's state explained nothing. With a name, a
  // full-disk text has already returned above, and a read-only text gets this far only for a file
  // being made.
  if (Mentions(engineText, kFullTexts)) return StorageFailureCause::DiskFull;
  if (Mentions(engineText, kReadOnlyTexts)) return StorageFailureCause::ReadOnly;
  return StorageFailureCause::Other;
}

// SQLite adds "-journal" to the whole file name, extension included: Journal.knb has
// Journal.knb-journal. An empty name is ruled out first, as it would look for "-journal" in the
// current folder.
bool IsUnreadableUntilWritable(const QString& fileName) {
  return !fileName.isEmpty() && FileExists(fileName + QStringLiteral("-journal")) &&
         IsReadOnlyFile(fileName);
}

bool IsStorageFailureText(const QString& engineText) {
  return Mentions(engineText, kFullTexts) || Mentions(engineText, kReadOnlyTexts) ||
         Mentions(engineText, kUnreachableTexts);
}

namespace {

// UI thread only, as every caller is.
bool programEnding = false;

}  // namespace

// Takes effect for messages built after the call. Import, tag and creation messages do not consult
// the flag.
void SetStorageFailuresEndWithProgram(bool ending) { programEnding = ending; }

QString DescribeStorageFailure(StorageFailureCause cause, const QString& fileName) {
  // The program's end outranks the cause, since advice to make the change again would be of no use
  // by then.
  const ResStringRec& consequence = programEnding ? Reconst::StorageLostWithProgram
                                    : cause == StorageFailureCause::DiskFull
                                        ? Reconst::StorageMakeAgainWhenRoom
                                        : Reconst::StorageMakeAgain;
  return CauseText(cause, fileName) + QStringLiteral("\r\r") + LoadResString(consequence);
}

QString DescribeRefusedTextFailure(StorageFailureCause cause, const QString& fileName,
                                   RefusedTextFate fate) {
  const bool full = cause == StorageFailureCause::DiskFull;
  // The first condition that holds wins: the program's end, then the text's fate, then the disk. A
  // full disk matters only for a text that stays in the editor: DiskFull with KeptForNextStart
  // gives StorageClosedTextKept, with StaysInEditor StorageSavedWhenRoom.
  const ResStringRec& consequence =
      programEnding                               ? Reconst::StorageLostWithProgram
      : fate == RefusedTextFate::KeptForNextStart ? Reconst::StorageClosedTextKept
      : fate == RefusedTextFate::NotKept          ? Reconst::StorageClosedTextNotKept
      : full                                      ? Reconst::StorageSavedWhenRoom
                                                  : Reconst::StorageChangeNotSaved;
  return CauseText(cause, fileName) + QStringLiteral("\r\r") + LoadResString(consequence);
}

QString DescribeImportStorageFailure(StorageFailureCause cause, const QString& fileName) {
  const ResStringRec& consequence = cause == StorageFailureCause::DiskFull
                                        ? Reconst::StorageImportRunAgainWhenRoom
                                        : Reconst::StorageImportRunAgain;
  return CauseText(cause, fileName) + QStringLiteral("\r\r") + LoadResString(consequence);
}

QString DescribeTagsStorageFailure(StorageFailureCause cause, const QString& fileName) {
  return CauseText(cause, fileName) + QStringLiteral("\r\r") +
         LoadResString(Reconst::StorageTagsNotChanged);
}

QString DescribeCreationFailure(StorageFailureCause cause, const QString& fileName) {
  return CauseText(cause, fileName);
}

}  // namespace Kestrin
