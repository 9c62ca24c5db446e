// What kind a file is for the import of files into notes, by its extension in any letter case,
// and the file lists that the size-limit reports show: paths relative to their common folder.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

// ".rtf", ".txt", the Markdown extensions, and ".docx" only when Word files are imported.
bool IsImportableDocumentFile(const QString& path, bool importWordFiles);
bool IsMarkdownFile(const QString& path);
bool IsHtmlFile(const QString& path);
bool IsPictureFile(const QString& path);
bool IsInternetShortcutFile(const QString& path);
// A document, an HTML file or a picture.
bool IsImportableFile(const QString& path, bool importWordFiles);

// The "URL" value of the "InternetShortcut" section of a ".url" file; empty when it has none.
QString ReadInternetShortcutUrl(const QString& path);

// The deepest folder (with its trailing "/") that holds every path; empty when they share none.
// Paths compare as the file system does: letter case matters.
QString GetCommonFolder(const QStringList& paths);
// The paths relative to their common folder, in order.
QStringList MakePathsRelativeToCommonFolder(const QStringList& paths);

}  // namespace Kestrin
