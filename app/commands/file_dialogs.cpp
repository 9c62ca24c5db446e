/*
 * Turns each kind of file choice into a request record and passes it, with the remembered folder
 * of that kind, to one routine that builds, shows and reads a QFileDialog. A confirmed choice
 * rewrites the remembered folder, so the next dialog of that kind opens there, while a cancel
 * returns before the write. Filters come in bar-separated form and are converted just before the
 * dialog is shown. The folder picker stands apart: its start and its result live in the caller's
 * string. The remembered folders are unlocked globals; calls belong on the GUI thread, as for any
 * widget.
 */
#include "commands/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/file_names.h"
#include "base/ui_texts.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr QChar kFilterBar = u'|';
const QString kAnyExtension = QStringLiteral(".*");

enum class StartFrom { ExternalFiles, Notebooks, Caller };

// One per function; empty until the user first confirms a file there.
struct RememberedFolder {
  QString folder;
};

// Each is written only by RunFileDialog and emptied by ForgetRememberedFolders, whose list has to
// name it too.
RememberedFolder pictureToInsertFolder, pictureToSaveFolder, codeSnippetToOpenFolder,
    codeSnippetToSaveFolder, fileToOpenFolder, notebookToImportFolder, legacyFilesFolder,
    legacyFilterFolder, stateIconsFolder, exportFileFolder, notebookToSaveFolder,
    restoreBackupFolder, attachmentFolder;

// The defaults describe an open dialog for one file that starts in the external files folder and
// also accepts a name that does not exist yet.
struct FileDialogRequest {
  QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
  QString title;
  QString filter;
  QString defaultSuffix;
  QString fileName;
  int filterIndex = 0;  // one-based; 0 leaves the first entry
  bool fileMustExist = false;
  bool multiSelect = false;
  QWidget* owner = nullptr;
  StartFrom startFrom = StartFrom::ExternalFiles;
  QString callerFolder;
};

QString SettingFolder(StartFrom from) {
  Options* options = GetOptions();
  if (options == nullptr) return {};
  return options->GetResolvedFileLocation(from == StartFrom::Notebooks ? kNotebooksLocation
                                                                       : kExternalFilesLocation);
}

// A remembered folder that has gone since falls back to where the function starts, not to the
// working folder.
QString StartFolder(const RememberedFolder& remembered, const FileDialogRequest& request) {
  if (!remembered.folder.isEmpty() && QFileInfo(remembered.folder).isDir())
    return remembered.folder;
  return request.startFrom == StartFrom::Caller ? request.callerFolder
                                                : SettingFolder(request.startFrom);
}

QString FolderWithDelimiter(const QString& file) {
  QString folder = QFileInfo(file).absolutePath();
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QStringList RunFileDialog(RememberedFolder& remembered, const FileDialogRequest& request) {
  QFileDialog dialog(request.owner, request.title, StartFolder(remembered, request));
  dialog.setAcceptMode(request.acceptMode);
  // Save is tested first, so multiSelect and fileMustExist count for open dialogs only;
  // multiSelect in turn overrides fileMustExist, since ExistingFiles already demands files that
  // exist.
  if (request.acceptMode == QFileDialog::AcceptSave) {
    dialog.setFileMode(QFileDialog::AnyFile);
  } else if (request.multiSelect) {
    dialog.setFileMode(QFileDialog::ExistingFiles);
  } else {
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  const QString filters = ConvertFileFilter(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilter(filters);
    const QStringList entries = dialog.nameFilters();
    // The index is checked against the entries the dialog really holds, after conversion has
    // dropped empty pairs. With three entries, 3 selects entries[2], while 0 or 4 leaves the first
    // one selected.
    if (request.filterIndex >= 1 && request.filterIndex <= entries.size())
      dialog.selectNameFilter(entries[request.filterIndex - 1]);
  }
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return {};
  remembered.folder = FolderWithDelimiter(files.first());
  return files;
}

QString RunForOne(RememberedFolder& remembered, const FileDialogRequest& request) {
  const QStringList files = RunFileDialog(remembered, request);
  return files.isEmpty() ? QString() : files.first();
}

// The extension without its dot; none for ".*".
QString SuffixOf(const QString& defaultExtension) {
  // Without this test the code below would turn ".*" into the suffix "*". Otherwise what follows
  // the last dot remains: ".txt" and "txt" both give "txt", and an empty text stays empty.
  if (defaultExtension == kAnyExtension) return {};
  QString suffix = defaultExtension;
  const qsizetype dot = suffix.lastIndexOf(u'.');
  if (dot >= 0) suffix = suffix.mid(dot + 1);
  return suffix;
}

FileDialogRequest OpenRequest(const QString& filter, StartFrom from = StartFrom::ExternalFiles) {
  FileDialogRequest request;
  request.filter = filter;
  request.fileMustExist = true;
  request.startFrom = from;
  return request;
}

FileDialogRequest SaveRequest(const QString& filter, StartFrom from = StartFrom::ExternalFiles) {
  FileDialogRequest request;
  request.acceptMode = QFileDialog::AcceptSave;
  request.filter = filter;
  request.startFrom = from;
  return request;
}

}  // namespace

QString ConvertFileFilter(const QString& filter) {
  // Matches just one bracket pair at the very end, so "Notes (old) (*.a)" keeps "(old)".
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter.split(kFilterBar);
  QStringList entries;
  // Walks name and pattern pairs; a last part without a partner is ignored, so "Text|*.txt|"
  // yields one entry and an empty filter, which splits into one empty part, yields none.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    const QString patterns = parts[i + 1].trimmed();
    if (name.trimmed().isEmpty() && patterns.isEmpty()) continue;
    name.remove(trailingPatterns);
    QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : list) pattern = pattern.trimmed();
    // Passing both texts to one arg call keeps a "%1" or "%2" inside a name from being replaced in
    // turn.
    entries << QStringLiteral("%1 (%2)").arg(name.trimmed(), list.join(u' '));
  }
  return entries.join(QStringLiteral(";;"));
}

// The results are positions in the text behind SavePictureFileFilter, so reordering its entries
// means changing the numbers here. The type is compared without a dot: ".png" would fall through
// to 1.
int GetPictureFilterIndex(const QString& pictureType) {
  const QString type = pictureType.toUpper();
  if (type == u"PNG") return 2;
  if (type == u"BMP") return 3;
  if (type == u"TIF" || type == u"TIFF") return 5;
  return 1;  // JPEG, and anything the filter has no entry for
}

QString SelectPictureFilesToInsert() {
  FileDialogRequest request = OpenRequest(LoadResString(Reconst::InsertPictureFileFilter));
  // The user may type a name that does not exist, so the caller can get a path without a file
  // behind it.
  request.fileMustExist = false;
  return RunForOne(pictureToInsertFolder, request);
}

QString SelectPictureFileToSave(const QString& pictureType, const QString& suggestedFileName) {
  FileDialogRequest request = SaveRequest(LoadResString(Reconst::SavePictureFileFilter));
  // The picture type serves twice: unchanged as the suffix, and to choose the filter entry, so
  // "png" selects entry 2 and adds ".png" to a bare name.
  request.defaultSuffix = pictureType;
  request.fileName = suggestedFileName;
  request.filterIndex = GetPictureFilterIndex(pictureType);
  return RunForOne(pictureToSaveFolder, request);
}

QString SelectCodeSnippetFileToOpen(const QString& filter) {
  return RunForOne(codeSnippetToOpenFolder, OpenRequest(filter));
}

QString SelectCodeSnippetFileToSave(const QString& filter, const QString& defaultExtension) {
  FileDialogRequest request = SaveRequest(filter);
  request.defaultSuffix = SuffixOf(defaultExtension);
  return RunForOne(codeSnippetToSaveFolder, request);
}

QString SelectFileToOpen(const QString& filter) {
  return RunForOne(fileToOpenFolder, OpenRequest(filter));
}

QString SelectFileToInsert(const QString& title, const QString& filter, const QString& folder) {
  FileDialogRequest request = OpenRequest(filter, StartFrom::Caller);
  request.title = title;
  request.callerFolder = folder;
  // The record dies with the call, so nothing is remembered and the next dialog starts in the
  // caller's folder again.
  RememberedFolder none;
  return RunForOne(none, request);
}

QString SelectNotebookFileToImport(const QString& filter) {
  return RunForOne(notebookToImportFolder, OpenRequest(filter, StartFrom::Notebooks));
}

QStringList SelectLegacyFilesToImport(const QString& startFolder) {
  FileDialogRequest request =
      OpenRequest(LoadResString(Reconst::ImportLegacyFileFilter), StartFrom::Caller);
  request.multiSelect = true;
  request.callerFolder = startFolder;
  return RunFileDialog(legacyFilesFolder, request);
}

QString SelectLegacyFilterFile(const QString& startFolder) {
  FileDialogRequest request =
      OpenRequest(LoadResString(Reconst::ImportLegacyFiltersFileFilter), StartFrom::Caller);
  request.callerFolder = startFolder;
  return RunForOne(legacyFilterFolder, request);
}

QString SelectCustomStateIconsFile(const QString& currentFile) {
  FileDialogRequest request =
      OpenRequest(LoadResString(Reconst::CustomStateIconsFileFilter), StartFrom::Caller);
  request.callerFolder = QFileInfo(currentFile).absolutePath();
  request.fileName = currentFile;
  return RunForOne(stateIconsFolder, request);
}

QString SelectExportFile(const QString& filter, const QString& defaultExtension,
                         const QString& suggestedFileName) {
  FileDialogRequest request = SaveRequest(filter);
  request.defaultSuffix = SuffixOf(defaultExtension);
  // An invalid suggestion is left out rather than repaired, so the name field starts empty.
  if (IsValidFileName(suggestedFileName)) request.fileName = suggestedFileName;
  return RunForOne(exportFileFolder, request);
}

QString SelectNotebookFileToSave(const QString& filter, const QString& defaultExtension,
                                 const QString& suggestedPath) {
  FileDialogRequest request = SaveRequest(filter, StartFrom::Notebooks);
  request.defaultSuffix = SuffixOf(defaultExtension);
  request.fileName = QFileInfo(suggestedPath).completeBaseName();
  return RunForOne(notebookToSaveFolder, request);
}

QString SelectRestoreBackupTarget(const QString& backupFile) {
  FileDialogRequest request =
      SaveRequest(LoadResString(Reconst::NotebookFileFilter), StartFrom::Notebooks);
  request.title = LoadResString(Reconst::RestoreBackupDialogCaption);
  request.defaultSuffix = QStringLiteral("knb");
  // Only the name is taken from the backup, not its folder: "/b/Work.bak" is proposed as "Work" in
  // the notebooks folder, or in the one last used here, and confirming it gives "Work.knb".
  request.fileName = QFileInfo(backupFile).completeBaseName();
  return RunForOne(restoreBackupFolder, request);
}

QStringList SelectAttachmentFiles(int mode) {
  constexpr int kSeveralFiles = 1;
  FileDialogRequest request = OpenRequest(LoadResString(Reconst::InsertNotesFromFilesFileFilter));
  // Any mode other than 1 gives a dialog for a single file, with the caption for the default
  // attachment.
  request.multiSelect = mode == kSeveralFiles;
  request.title = LoadResString(request.multiSelect ? Reconst::InsertAttachmentsDialogCaption
                                                    : Reconst::SetDefaultAttachmentDialogCaption);
  return RunFileDialog(attachmentFolder, request);
}

bool SelectFolder(const QString& title, QString& folder) {
  QFileDialog dialog(QApplication::activeWindow(), title, folder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (!folder.isEmpty()) dialog.selectFile(folder);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  // The caller's folder is overwritten only here, after both ways out, so a false result leaves it
  // as it was.
  folder = chosen.first();
  return true;
}

void ForgetRememberedFolders() {
  for (RememberedFolder* remembered :
       {&pictureToInsertFolder, &pictureToSaveFolder, &codeSnippetToOpenFolder,
        &codeSnippetToSaveFolder, &fileToOpenFolder, &notebookToImportFolder, &legacyFilesFolder,
        &legacyFilterFolder, &stateIconsFolder, &exportFileFolder, &notebookToSaveFolder,
        &restoreBackupFolder, &attachmentFolder})
    remembered->folder.clear();
}

}  // namespace Kestrin
