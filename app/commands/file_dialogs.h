// The program's standard file and folder dialogs, one function per use. Each function keeps a
// folder of its own for the rest of the run: its dialog opens where the user last chose a file
// with it, and before that in the folder its setting names ("ExternalFilesLocation" or
// "NotebooksLocation") or, for the legacy imports, in the folder the caller passes. A cancelled
// dialog returns an empty result and leaves the remembered folder as it was.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

// "name|*.a;*.b|name2|*.c" as Qt's "name (*.a *.b);;name2 (*.c)". A name that already ends with
// its patterns in brackets keeps only the ones converted from the pattern part; an empty pair
// (a trailing bar) is dropped.
QString ConvertFileFilter(const QString& filter);
// The one-based entry of the save-picture filter for a picture type: "JPG"/"JPEG" 1, "PNG" 2,
// "BMP" 3, "TIF"/"TIFF" 5, anything else 1; case is ignored.
int GetPictureFilterIndex(const QString& pictureType);

QString SelectPictureFilesToInsert();
QString SelectPictureFileToSave(const QString& pictureType, const QString& suggestedFileName);
QString SelectCodeSnippetFileToOpen(const QString& filter);
// A default extension of ".*" sets none.
QString SelectCodeSnippetFileToSave(const QString& filter, const QString& defaultExtension);
QString SelectFileToOpen(const QString& filter);
// Opens in the caller's folder, which the caller keeps; remembers nothing itself.
QString SelectFileToInsert(const QString& title, const QString& filter, const QString& folder);
QString SelectNotebookFileToImport(const QString& filter);
// startFolder counts only while nothing is remembered.
QStringList SelectLegacyFilesToImport(const QString& startFolder);
QString SelectLegacyFilterFile(const QString& startFolder);
// The older program's strip of user state icons, with the current file preselected.
QString SelectCustomStateIconsFile(const QString& currentFile);
// The suggestion is proposed only when it is a valid file name.
QString SelectExportFile(const QString& filter, const QString& defaultExtension,
                         const QString& suggestedFileName);
// Proposes the suggested path's file name without folder and extension.
QString SelectNotebookFileToSave(const QString& filter, const QString& defaultExtension,
                                 const QString& suggestedPath);
QString SelectRestoreBackupTarget(const QString& backupFile);
// Mode 1 lets the user choose several files.
QStringList SelectAttachmentFiles(int mode);
// A folder picker starting in the given folder; true and the chosen folder written back when the
// user confirms.
bool SelectFolder(const QString& title, QString& folder);

// Forgets every remembered folder, as at the start of the run (tests).
void ForgetRememberedFolders();

}  // namespace Kestrin
