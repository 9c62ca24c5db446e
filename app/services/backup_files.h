// Where notebook backups go, what they are called and how old ones are pruned. A backup of
// "Notes.knb" made at 15:59 on 14 December 2026 (short date day/month/year) is
// "Notes (On 14-12-2026 15.59).kbk"; it lies in the backups folder when the notebook lives in the
// notebooks folder, else beside the notebook. A notebook's backups are told from those of a
// notebook whose name extends its own ("Notes (old).knb") by the last " (...)" of their names.
// MakeBackupFileName also runs on the backup thread: it touches only its arguments, the clock
// and the locale.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace Kestrin {

struct FileEntry {
  QString path;
  // The last write, local time.
  QDateTime time;
};

QString GetBackupBaseName(const QString& path);
// "On " and the local short date, a blank and the short time, sanitised.
QString GetBackupDateText();
// Slashes become hyphens, colons full stops; \ * ? " < > | and parentheses are removed.
QString SanitizeBackupNamePart(QString text);
// The backups folder (with the notebooks folder as given) or the notebook's own folder; ends
// with "/".
QString GetBackupFolderFor(const QString& notebookPath, const QString& backupsFolder,
                           const QString& notebooksFolder);
// The same with the folders of the options.
QString GetBackupFolderFor(const QString& notebookPath);
// The folder must end with "/".
QString MakeBackupFileName(const QString& folder, const QString& notebookPath);
// Beside the other backups, with "before upgrade": no mask finds it, so no pruning deletes it.
QString MakePreUpgradeBackupFileName(const QString& notebookPath);
QString MakeBackupFileMask(const QString& notebookPath);
bool IsBackupFileOf(const QString& filePath, const QString& notebookPath);
// Oldest first by file time.
std::vector<FileEntry> FindBackupFiles(const QString& folder, const QString& notebookPath);
// Leaves in the list what pruning to that many backups deletes: all but the newest count.
void KeepNewestFileEntries(std::vector<FileEntry>& entries, int count);
// Failures are ignored.
void DeleteFileEntries(const std::vector<FileEntry>& entries);
// Deletes all but the newest count backups of the notebook in the folder.
void PruneBackupFiles(const QString& folder, const QString& notebookPath, int count);
// What a backup of the notebook (or its copy before an upgrade) that was stopped part-way left
// in the folder: the copy under the temporary name the library writes it to, the backup's name,
// "-", an id and ".tmp", and that copy's journal. Only those of this notebook go, so another
// notebook's backup running meanwhile keeps its copy; failures are ignored.
void RemoveInterruptedBackupCopies(const QString& folder, const QString& notebookPath);

}  // namespace Kestrin
