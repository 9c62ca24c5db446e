/*
 * Sorts files into kinds by the lower-cased last extension of their names, without opening them,
 * and reads the address out of an INI-style shortcut file. The path functions work on the text of
 * the paths alone and cut folders at "/".
 */
#include "sessions/note_file_kinds.h"

#include <QFileInfo>
#include <QSettings>

namespace Kestrin {
namespace {

// Entries in these lists are lower case and have no dot, the form Extension returns; "TXT" here
// would never match.
const QStringList kDocumentExtensions = {"rtf", "txt"};
const QStringList kMarkdownExtensions = {"md", "markdown", "mkd", "mkdn", "mdown"};
const QStringList kHtmlExtensions = {"html", "htm"};
const QStringList kPictureExtensions = {"bmp",  "gif", "jpg", "jpeg",  "jpe", "jif",
                                        "jfif", "jfi", "pjp", "pjpeg", "png", "ico"};
constexpr char kWordExtension[] = "docx";
constexpr char kShortcutExtension[] = "url";

// Only the part after the last dot counts: "a.b.TXT" gives "txt", and a name without a dot gives
// an empty string, which no list holds.
QString Extension(const QString& path) { return QFileInfo(path).suffix().toLower(); }

// The folder part of a path, with its trailing "/"; empty when it has none.
QString FolderPart(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace

bool IsMarkdownFile(const QString& path) { return kMarkdownExtensions.contains(Extension(path)); }

bool IsImportableDocumentFile(const QString& path, bool importWordFiles) {
  const QString extension = Extension(path);
  return kDocumentExtensions.contains(extension) || kMarkdownExtensions.contains(extension) ||
         (importWordFiles && extension == QLatin1String(kWordExtension));
}

bool IsHtmlFile(const QString& path) { return kHtmlExtensions.contains(Extension(path)); }

bool IsPictureFile(const QString& path) { return kPictureExtensions.contains(Extension(path)); }

bool IsInternetShortcutFile(const QString& path) {
  return Extension(path) == QLatin1String(kShortcutExtension);
}

bool IsImportableFile(const QString& path, bool importWordFiles) {
  return IsImportableDocumentFile(path, importWordFiles) || IsHtmlFile(path) || IsPictureFile(path);
}

QString ReadInternetShortcutUrl(const QString& path) {
  const QSettings shortcut(path, QSettings::IniFormat);
  const QVariant url = shortcut.value(QStringLiteral("InternetShortcut/URL"));
  // The INI reader splits an unquoted value at its commas; a URL keeps them.
  if (url.typeId() == QMetaType::QStringList) return url.toStringList().join(QLatin1Char(','));
  return url.toString();
}

QString GetCommonFolder(const QStringList& paths) {
  if (paths.isEmpty()) return QString();
  QString folder = FolderPart(paths.first());
  for (int i = 1; i < paths.size(); ++i) {
    // The trailing "/" keeps "/a/b/" from matching "/a/bc/x.txt". Chopping it first makes each
    // pass go up one level: "/a/bc/" becomes "/a/bc", then "/a/". Without that FolderPart would
    // return the same folder and the loop would not end.
    while (!folder.isEmpty() && !paths[i].startsWith(folder))
      folder = FolderPart(folder.chopped(1));
  }
  return folder;
}

QStringList MakePathsRelativeToCommonFolder(const QStringList& paths) {
  const QString folder = GetCommonFolder(paths);
  QStringList relative;
  // The folder is a prefix of each path here, so a single path is left with just its file name.
  for (const QString& path : paths) relative << path.mid(folder.size());
  return relative;
}

}  // namespace Kestrin
