/*
 * Names, places, finds and deletes the backup files of a notebook. The names carry all the
 * information: the functions that make them and those that recognise them must agree on the base
 * name, the blank and the parenthesised date. Pruning goes from FindBackupFiles, which sorts
 * oldest first, through KeepNewestFileEntries, which depends on that order, to DeleteFileEntries.
 * Copies left by a stopped backup have temporary names and are handled apart from this.
 */
#include "services/backup_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "base/fixed_names.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr int kNotebooksFolderKind = 0;
constexpr int kBackupsFolderKind = 2;

QString WithSlash(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

// Stops at one character, so the root folder "/" stays itself.
QString WithoutSlashes(QString folder) {
  while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
  return folder;
}

QString Extension() { return BackupExtension.toString(); }

}  // namespace

// Cuts just the last extension: "Notes.v2.knb" gives "Notes.v2".
QString GetBackupBaseName(const QString& path) { return QFileInfo(path).completeBaseName(); }

QString GetBackupDateText() {
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  const QString when = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                       locale.toString(now.time(), QLocale::ShortFormat);
  // The short formats depend on the locale and may hold slashes and colons: "14/12/2026 15:59"
  // becomes "14-12-2026 15.59".
  return SanitizeBackupNamePart(
      LoadResString(Reconst::BackupDateCaption).replace(QStringLiteral("%s"), when));
}

// Dropping parentheses keeps the date free of them, which IsBackupFileOf needs to find where the
// dated part begins.
QString SanitizeBackupNamePart(QString text) {
  text.replace(u'/', u'-');
  text.replace(u':', u'.');
  for (QChar removed : {u'\\', u'*', u'?', u'"', u'<', u'>', u'|', u'(', u')'})
    text.remove(removed);
  return text;
}

QString GetBackupFolderFor(const QString& notebookPath, const QString& backupsFolder,
                           const QString& notebooksFolder) {
  // The folders must be equal, apart from case and closing slashes: a notebook in a subfolder of
  // the notebooks folder has its backups beside it.
  const QString own = QFileInfo(notebookPath).absolutePath();
  if (QDir::cleanPath(WithoutSlashes(own))
          .compare(QDir::cleanPath(WithoutSlashes(notebooksFolder)), Qt::CaseInsensitive) == 0)
    return WithSlash(backupsFolder);
  return WithSlash(own);
}

QString GetBackupFolderFor(const QString& notebookPath) {
  const Options* options = GetOptions();
  if (options == nullptr) return WithSlash(QFileInfo(notebookPath).absolutePath());
  return GetBackupFolderFor(notebookPath, options->GetResolvedFileLocation(kBackupsFolderKind),
                            options->GetResolvedFileLocation(kNotebooksFolderKind));
}

QString MakeBackupFileName(const QString& folder, const QString& notebookPath) {
  return folder + GetBackupBaseName(notebookPath) + QStringLiteral(" (") + GetBackupDateText() +
         QStringLiteral(").") + Extension();
}

QString MakePreUpgradeBackupFileName(const QString& notebookPath) {
  const QString stem = GetBackupFolderFor(notebookPath) + GetBackupBaseName(notebookPath) + u' ' +
                       SanitizeBackupNamePart(LoadResString(Reconst::PreUpgradeBackupCaption)) +
                       QStringLiteral(" (") + GetBackupDateText();
  // A second upgrade within the minute gets a number: no earlier copy is ever replaced.
  QString path = stem + QStringLiteral(").") + Extension();
  // The number goes inside the parentheses, as in "(On 14-12-2026 15.59 2).kbk", so the name keeps
  // the form that RemoveInterruptedBackupCopies looks for.
  for (int number = 2; QFileInfo::exists(path); ++number)
    path = stem + u' ' + QString::number(number) + QStringLiteral(").") + Extension();
  return path;
}

// Wider than one notebook: "Notes (*).kbk" also matches "Notes (old) (On 14-12-2026 15.59).kbk",
// so matches must still pass IsBackupFileOf.
QString MakeBackupFileMask(const QString& notebookPath) {
  return GetBackupBaseName(notebookPath) + QStringLiteral(" (*).") + Extension();
}

bool IsBackupFileOf(const QString& filePath, const QString& notebookPath) {
  // The first group is greedy and leaves just the last " (...)" to the second: "Notes (old) (On
  // 14-12-2026 15.59)" belongs to "Notes (old)", not to "Notes". A name without such an ending is
  // compared whole.
  static const QRegularExpression kDated(QStringLiteral("^(.*)( \\(.*\\))$"));
  QString name = QFileInfo(filePath).completeBaseName();
  const QRegularExpressionMatch match = kDated.match(name);
  if (match.hasMatch()) name = match.captured(1);
  return name.compare(GetBackupBaseName(notebookPath), Qt::CaseInsensitive) == 0;
}

std::vector<FileEntry> FindBackupFiles(const QString& folder, const QString& notebookPath) {
  std::vector<FileEntry> entries;
  QDirIterator found(folder, {MakeBackupFileMask(notebookPath)},
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (found.hasNext()) {
    found.next();
    entries.push_back({WithSlash(folder) + found.fileName(), found.fileInfo().lastModified()});
  }
  // Callers take the last entry as the newest backup.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const FileEntry& a, const FileEntry& b) { return a.time < b.time; });
  std::erase_if(entries,
                [&](const FileEntry& entry) { return !IsBackupFileOf(entry.path, notebookPath); });
  return entries;
}

// The entries taken out are the ones to keep. With five backups and a count of 2, the three oldest
// stay in the list for deletion; a count of five or more empties it, and a negative one counts as
// 0 and leaves all five.
void KeepNewestFileEntries(std::vector<FileEntry>& entries, int count) {
  if (count < 0) count = 0;
  if (static_cast<size_t>(count) < entries.size()) {
    entries.erase(entries.end() - count, entries.end());
  } else {
    entries.clear();
  }
}

void DeleteFileEntries(const std::vector<FileEntry>& entries) {
  for (const FileEntry& entry : entries) QFile::remove(entry.path);
}

void PruneBackupFiles(const QString& folder, const QString& notebookPath, int count) {
  std::vector<FileEntry> entries = FindBackupFiles(folder, notebookPath);
  KeepNewestFileEntries(entries, count);
  DeleteFileEntries(entries);
}

void RemoveInterruptedBackupCopies(const QString& folder, const QString& notebookPath) {
  if (notebookPath.isEmpty()) return;
  // Matches the backup's name, a hyphen, an id of 8-4-4-4-12 hexadecimal digits and ".tmp", with
  // or without "-journal". Hyphens in the date do no harm, as the id is anchored at the end.
  static const QRegularExpression kCopy(
      QStringLiteral("^(.+)-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.tmp"
                     "(-journal)?$"),
      QRegularExpression::CaseInsensitiveOption);
  const QString preUpgrade =
      GetBackupBaseName(notebookPath) + u' ' +
      SanitizeBackupNamePart(LoadResString(Reconst::PreUpgradeBackupCaption));
  QDirIterator found(folder, {QStringLiteral("*.tmp"), QStringLiteral("*.tmp-journal")},
                     QDir::Files | QDir::Hidden | QDir::System);
  while (found.hasNext()) {
    found.next();
    const QRegularExpressionMatch match = kCopy.match(found.fileName());
    if (!match.hasMatch()) continue;
    // The name the copy was to take: one of the notebook's dated backups, or its copy before an
    // upgrade.
    const QFileInfo backup(match.captured(1));
    if (backup.suffix().compare(Extension(), Qt::CaseInsensitive) != 0) continue;
    const QString name = backup.completeBaseName();
    // Both tests are needed. IsBackupFileOf alone accepts a bare "Notes.kbk", and the prefix alone
    // accepts the copies of "Notes (old)".
    const bool dated = name.startsWith(GetBackupBaseName(notebookPath) + QStringLiteral(" ("),
                                       Qt::CaseInsensitive) &&
                       IsBackupFileOf(backup.filePath(), notebookPath);
    const bool beforeUpgrade =
        name.startsWith(preUpgrade + QStringLiteral(" ("), Qt::CaseInsensitive);
    if (dated || beforeUpgrade) QFile::remove(found.filePath());
  }
}

}  // namespace Kestrin
