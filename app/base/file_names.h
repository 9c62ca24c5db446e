// Questions about file names (which kind of file a name denotes, whether it is valid, what
// title it shows) and names derived from them. Extensions compare without regard to case.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

bool IsRtfFileName(const QString& fileName);
bool IsDocxFileName(const QString& fileName);
bool IsHtmlFileName(const QString& fileName);
bool IsMarkdownFileName(const QString& fileName);
bool IsNotebookFileName(const QString& fileName);
bool IsBackupFileName(const QString& fileName);
// Older files that opening hands to the legacy import instead of opening them as notebooks.
bool IsLegacyFileName(const QString& fileName);
// Programs, scripts and desktop launchers: files that run something when opened. Besides the
// extensions, an existing file with an execute permission counts.
bool IsExecutableFileName(const QString& fileName);

// False for a blank name or one holding \ / : * ? " < > |.
bool IsValidFileName(const QString& name);
QString RemoveInvalidFileNameChars(const QString& name);
// "." put in front of an extension that has none.
QString NormalizeExtension(const QString& extension);
bool HasFileExtension(const QString& fileName, const QString& extension);
// The extension (with its dot) is one of the ";"-separated entries; false without extension.
bool FileExtensionInList(const QString& fileName, const QString& list);
// False for an empty list.
bool AllNotebookFileNames(const QStringList& fileNames);
// The name without folder and extension, cut to 64 characters when asked.
QString GetFileTitle(const QString& fileName, bool cut);
// The title without its last parenthesised suffix ("Notes (2024-03-05)" gives "Notes").
QString GetBaseFileTitle(const QString& fileName);
// "<title>_files/": the folder of an exported HTML document's pictures and files.
QString GetExportFilesFolderName(const QString& fileName);

}  // namespace Kestrin
