/*
 * Sorts files into kinds by the extension of their names and derives titles and folder names from
 * them. The kind questions take the extension from ExtensionOf and compare it without regard to
 * case. All of this works on the text of the name, except that IsExecutableFileName may also look
 * at the file on disk.
 */
#include "base/file_names.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "base/fixed_names.h"
#include "base/formatting.h"
#include "base/string_utils.h"

namespace Kestrin {
namespace {

constexpr int kFileTitleLimit = 64;
constexpr char16_t kInvalidCharacters[] = u"\\/:*?\"<>|";

// The extension with its dot; empty when the name has none.
QString ExtensionOf(const QString& fileName) {
  // The folder is cut off first so that a dot in it does not count: "/a.b/notes" has no extension.
  // A name such as ".profile" is all extension.
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot);
}

bool ExtensionIsOneOf(const QString& fileName, std::initializer_list<QStringView> extensions) {
  const QString extension = ExtensionOf(fileName);
  for (QStringView candidate : extensions) {
    if (extension.compare(NormalizeExtension(candidate.toString()), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

}  // namespace

bool IsRtfFileName(const QString& fileName) { return ExtensionIsOneOf(fileName, {u".rtf"}); }

bool IsDocxFileName(const QString& fileName) { return ExtensionIsOneOf(fileName, {u".docx"}); }

bool IsHtmlFileName(const QString& fileName) {
  return ExtensionIsOneOf(fileName, {u".html", u".htm"});
}

bool IsMarkdownFileName(const QString& fileName) {
  return ExtensionIsOneOf(fileName, {u".md", u".markdown", u".mkd", u".mkdn", u".mdown"});
}

bool IsNotebookFileName(const QString& fileName) {
  return ExtensionIsOneOf(fileName, {NotebookExtension});
}

bool IsBackupFileName(const QString& fileName) {
  return ExtensionIsOneOf(fileName, {BackupExtension});
}

bool IsLegacyFileName(const QString& fileName) {
  return ExtensionIsOneOf(fileName, {TopicFileExtension, TopicFileAltExtension, OutFileExtension,
                                     Version1TopicFileExtension});
}

bool IsExecutableFileName(const QString& fileName) {
  if (ExtensionIsOneOf(fileName, {u".exe", u".com", u".bat", u".pif", u".cmd", u".sh", u".bash",
                                  u".zsh", u".csh", u".py", u".pl", u".rb", u".jar", u".run",
                                  u".bin", u".appimage", u".desktop"})) {
    return true;
  }
  const QFileInfo info(fileName);
  // Folders usually carry the execute bit too, so the file must be a regular one. A name that does
  // not exist is judged by its extension alone.
  return info.isFile() && info.isExecutable();
}

bool IsValidFileName(const QString& name) {
  if (IsBlank(name)) return false;
  // The view ends before the array's terminating null, so only the listed characters are tried.
  for (QChar c : QStringView(kInvalidCharacters)) {
    if (name.contains(c)) return false;
  }
  return true;
}

QString RemoveInvalidFileNameChars(const QString& name) {
  QString result = name;
  for (QChar c : QStringView(kInvalidCharacters)) result.remove(c);
  return result;
}

QString NormalizeExtension(const QString& extension) {
  // "txt" becomes ".txt"; text that already holds a dot stays as it is, and so does an empty one.
  if (!extension.isEmpty() && !extension.contains(u'.')) return u'.' + extension;
  return extension;
}

// An empty extension asks for a name without one: "readme" matches, "a.txt" does not.
bool HasFileExtension(const QString& fileName, const QString& extension) {
  return ExtensionOf(fileName).compare(NormalizeExtension(extension), Qt::CaseInsensitive) == 0;
}

bool FileExtensionInList(const QString& fileName, const QString& list) {
  const QString extension = ExtensionOf(fileName);
  // Without this, an empty entry, as in ".txt;;.md", would match a name that has no extension.
  if (extension.isEmpty()) return false;
  for (const QString& entry : list.split(u';')) {
    // Entries are compared as written, so each needs its dot: "txt" does not match "a.txt".
    if (extension.compare(entry, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool AllNotebookFileNames(const QStringList& fileNames) {
  // std::all_of is true for an empty range, so the empty list is answered first.
  if (fileNames.isEmpty()) return false;
  return std::all_of(fileNames.begin(), fileNames.end(), IsNotebookFileName);
}

QString GetFileTitle(const QString& fileName, bool cut) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString title = dot < 0 ? name : name.left(dot);
  return cut ? TruncateText(title, kFileTitleLimit) : title;
}

QString GetBaseFileTitle(const QString& fileName) {
  // The first group is greedy, so only the last suffix goes: "A (1) (2)" gives "A (1)".
  static const QRegularExpression suffix(QStringLiteral("^(.*)( \\(.*\\))$"));
  // The title is taken uncut, because cutting could remove the closing parenthesis the pattern
  // needs.
  const QString title = GetFileTitle(fileName, false);
  const QRegularExpressionMatch match = suffix.match(title);
  return match.hasMatch() ? match.captured(1) : title;
}

QString GetExportFilesFolderName(const QString& fileName) {
  return GetFileTitle(fileName, false) + ExportFilesFolderSuffix.toString() + u'/';
}

}  // namespace Kestrin
