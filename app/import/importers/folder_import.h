// A folder of files, with its subfolders, as a tree of notes: a note per folder and per file,
// the file's content imported or the file attached, or in links-only mode a note pointing to
// the file; links between the imported pages become links between the new notes.
#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <utility>

#include "import/importers/import_dates.h"
#include "import/importers/import_links.h"
#include "import/importers/transacted_import.h"
#include "sessions/notebook_opening.h"
#include "settings/option_sets.h"

namespace Kestrin {

namespace FolderImportOption {
inline constexpr int kSaveOriginal = 0;
inline constexpr int kAutoAssignState = 1;
inline constexpr int kImportFileExtension = 2;
inline constexpr int kImportHtmlTitle = 3;
inline constexpr int kImportWordFiles = 4;
inline constexpr int kLinksOnly = 5;
inline constexpr int kPreserveImportedDates = 6;
inline constexpr int kRelativeLinks = 7;
inline constexpr int kSkipFilesFoldersImport = 8;
inline constexpr int kSmartFolderImport = 9;
}  // namespace FolderImportOption

// The folder of a saved web page ("Report_files" beside "Report.html"); case-sensitive.
bool IsPageFolder(const QString& folder);
// The first of folder + ".rtf", ".html", … that exists as a file; empty when none.
QString FindFolderContentFile(const QString& folder);
// RTF, DOCX, Markdown, HTML and ".txt" names.
bool IsContentFileKind(const QString& file);
// A content file with a folder of its name beside it. Names compare exactly, as the file
// system does.
bool IsFolderContentFile(const QString& file, const QString& parentFolder);
// Both flags clear for a path that is neither file nor folder.
ImportedNoteDates ReadFileDates(const QString& path);

class FolderImporter : public TransactedImport {
 public:
  FolderImporter(ViewFrameCore& context, OptionSet options);

  int GetSkippedImageCount() const { return skippedImageCount_; }
  const QStringList& GetFilesNotAttached() const { return filesNotAttached_; }
  const QStringList& GetTextNotImported() const { return textNotImported_; }
  const QStringList& GetFilesLowMemory() const { return filesLowMemory_; }
  const QStringList& GetFilesUnreadable() const { return filesUnreadable_; }

  // Skips the picker (tests and callers that know the folder).
  void SetFolderPath(const QString& path) { folderPath_ = path; }

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override { return topNoteId_; }
  // The folder picker; true when a folder was chosen.
  virtual bool ChooseFolder(QString& folder);

  void ImportFolder(const QString& path, KestrinCore::Note* parent);
  void ImportFile(const NoteFacade& note, const QString& file);
  void ImportFileContent(const NoteFacade& note, const QString& file);
  void ConvertLinks();

 private:
  bool Has(int option) const { return options_.Contains(option); }
  void RecordNote(KestrinCore::Note* note, const QString& path);

  QString folderPath_;
  ImportedFileNames importedFiles_;
  ImportedNoteDatesForNotes noteDates_;
  OutlineBuilderPtr outlineBuilder_;
  OptionSet options_;
  QStringList filesNotAttached_;
  QStringList textNotImported_;
  QStringList filesLowMemory_;
  QStringList filesUnreadable_;
  int skippedImageCount_ = 0;
  AutoUuid topNoteId_;
  // Device and inode of every folder entered: a link back up is not followed again.
  std::set<std::pair<unsigned long long, unsigned long long>> enteredFolders_;
  bool cancelled_ = false;
};

// "Folder (normal)" with its reports, and "Folder (links only)" without them.
ImportResult ImportFromFolder(ViewFrameCore& context, const QString& path);
ImportResult ImportFromFolderVariant(ViewFrameCore& context, const QString& path);

}  // namespace Kestrin
