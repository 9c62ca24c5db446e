#include "settings/options.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

#include "api/formatting.h"
#include "base/exceptions.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/shared_types.h"
#include "settings/viewable_files.h"

namespace Kestrin {
namespace {

Options* theOptions = nullptr;
constexpr DIP kUnsetWidth{0};

void CheckFileLocationKind(int kind) {
  if (kind < 0 || kind >= kFileLocationKindCount) throw InvalidArgumentException();
}

// What a drive letter is elsewhere: the mount point of the file system that holds the path (or
// its nearest existing parent), so that a portable copy keeps paths on its own medium relative.
QString DrivePart(const QString& path) {
  if (!QDir::isAbsolutePath(path)) return QString();
  QString existing = QDir::cleanPath(path);
  while (!QFileInfo::exists(existing) && existing != u"/") existing = QFileInfo(existing).path();
  return QStorageInfo(existing).rootPath();
}

}  // namespace

// A width has no empty value; ResetToDefaults gives each the table's.
Options::Options()
    : previewHeight(kUnsetWidth),
      searchFieldWidth(kUnsetWidth),
      treePaneFormatting_(CreateCharacterFormatting()),
      noteEditorFormatting_(CreateCharacterFormatting()),
      spellingDictionaries_(CreateSpellingDictionaries()),
      legacyRegistry_(nullptr),
      notebookListPaneWidth_(kUnsetWidth) {
  if (!treePaneFormatting_ || !noteEditorFormatting_) throw std::bad_alloc();
  spellingDictionaries_->SetEventListener(this);
  ResetToDefaults();
}

Options::~Options() {
  spellingDictionaries_->SetEventListener(nullptr);
  if (theOptions == this) theOptions = nullptr;
}

void Options::AddListener(OptionsEventListener* listener) { dispatcher_.AddListener(listener); }

void Options::RemoveListener(OptionsEventListener* listener) {
  dispatcher_.RemoveListener(listener);
}

void Options::OnSpellingDictionariesChanged() { RaiseOptionsChanged(); }

void Options::RaiseOptionsChanged() {
  const EventArgs args;
  dispatcher_.Raise(&OptionsEventListener::OnOptionsChanged, args);
}

void Options::LoadSpellingDictionaries(const QString& text) {
  // Loading is no change the listeners must hear of.
  spellingDictionaries_->SetEventListener(nullptr);
  SpellingDictionariesFromText(*spellingDictionaries_, text);
  spellingDictionaries_->SetEventListener(this);
}

void Options::SetTreePaneFormatting(const KestrinCore::CharacterFormatting& value) {
  if (treePaneFormatting_->Equals(value)) return;
  treePaneFormatting_.reset(value.Clone());
  RaiseOptionsChanged();
}

void Options::SetNoteEditorFormatting(const KestrinCore::CharacterFormatting& value) {
  if (noteEditorFormatting_->Equals(value)) return;
  noteEditorFormatting_.reset(value.Clone());
  RaiseOptionsChanged();
}

void Options::SetNotebookListPaneWidth(DIP value) { Change(notebookListPaneWidth_, value); }
void Options::SetMinimizeOnClose(bool value) { Change(minimizeOnClose_, value); }
void Options::SetEditorPaneColor(Color value) { Change(editorPaneColor_, value); }
void Options::SetEditorZoomPercent(int32_t value) { Change(editorZoomPercent_, value); }
void Options::SetSearchArea(int32_t value) { Change(searchAreaNew_, value); }
void Options::SetSearchGrouping(int32_t value) { Change(searchGrouping_, value); }
void Options::SetSearchMarkColor(Color value) { Change(searchMarkColor_, value); }
void Options::SetTagsOrder(int32_t value) { Change(tagsOrderNew_, value); }
void Options::SetShowTagsCount(bool value) { Change(showTagsCount_, value); }
void Options::SetGroupAttributesByCategory(bool value) {
  Change(groupAttributesByCategory_, value);
}
void Options::SetShowPerspectives(bool value) { Change(showPerspectives_, value); }
void Options::SetShowSearchDetails(bool value) { Change(showSearchDetails_, value); }
void Options::SetShowStatusBar(bool value) { Change(showStatusBar_, value); }
void Options::SetShowTreeLines(bool value) { Change(showTreeLines_, value); }
void Options::SetShowTreeGrid(bool value) { Change(showTreeGrid_, value); }
void Options::SetBoolSetting(bool value) { Change(showTagEditor_, value); }
void Options::SetCtrlClick(bool value) { Change(ctrlClick_, value); }
void Options::SetMarkdownShortcuts(bool value) { Change(markdownShortcuts_, value); }
void Options::SetAutoIndent(bool value) { Change(autoIndent_, value); }
void Options::SetReadOnlyMode(bool value) { Change(readOnlyMode_, value); }
void Options::SetEditorTabWidth(int32_t value) { Change(editorTabWidthInSpaces_, value); }
void Options::SetLiveSpelling(bool value) { Change(liveSpelling_, value); }
void Options::SetDefaultFilterScope(int32_t value) { Change(defaultFilterScope_, value); }
void Options::SetFilterWholeWordsOnly(bool value) { Change(filterWholeWordsOnly_, value); }
void Options::SetDoBackups(bool value) { Change(doBackups_, value); }
void Options::SetIncrementalSearch(bool value) { Change(incrementalSearchIsEnabled_, value); }
void Options::SetDisableMultiSections(bool value) { Change(disableMultiSections_, value); }
void Options::SetHideQuickFilter(bool value) { Change(hideQuickFilter_, value); }
void Options::SetBacklinksSortingOrder(int32_t value) { Change(backlinksSortingOrder_, value); }
void Options::SetAutoExpandBacklinks(bool value) { Change(autoExpandBacklinks_, value); }
void Options::SetOptimizeEditorWidth(bool value) { Change(optimizeEditorWidth_, value); }
void Options::SetEditorCreateChildNotes(bool value) { Change(editorCreateChildNotes_, value); }

void Options::SetRecentFilesCount(int32_t value) {
  if (recentFilesCount_ == value) return;
  recentFilesCount_ = value;
  while (recentFiles.size() > std::max(value, 0)) recentFiles.removeLast();
  RaiseOptionsChanged();
}

void Options::SetMaxFormHeightInRows(int32_t value) {
  if (value <= 0) return;
  Change(maxFormHeightInRows_, value);
}

void Options::SetLegacyRegistry(const LegacyRegistry* registry) { legacyRegistry_ = registry; }

QString Options::GetFileLocation(int kind) const {
  CheckFileLocationKind(kind);
  return fileLocations_[kind];
}

void Options::SetFileLocation(int kind, const QString& location) {
  CheckFileLocationKind(kind);
  fileLocations_[kind] = location;
}

QString Options::GetResolvedFileLocation(int kind) const {
  CheckFileLocationKind(kind);
  if (!IsPortable()) return fileLocations_[kind];
  return ResolveAgainstFolder(GetProgramFolder(), fileLocations_[kind]);
}

QString Options::GetDefaultFileLocation(int kind) const {
  CheckFileLocationKind(kind);
  QString folder;
  switch (kind) {
    case kNotebooksLocation:
      folder = GetDefaultDocumentsFolder();
      break;
    case kTemplatesLocation:
      folder = GetAppFolder(AppFolderKind::UserConfiguration) + TemplatesFolderName.toString();
      break;
    case kBackupFilesLocation:
      folder = GetAppFolder(AppFolderKind::LocalData) + BackupFolderName.toString();
      break;
    default:
      folder = GetMyDocumentsFolder();
      break;
  }
  if (!IsPortable()) return folder;
  return QDir(GetProgramFolder()).relativeFilePath(folder);
}

QString Options::GetStorableFileLocation(int kind) const {
  return MakeStorablePath(GetResolvedFileLocation(kind));
}

QString MakeStorablePath(const QString& path) {
  const QString programFolder = GetProgramFolder();
  if (IsPortable() && QDir::isAbsolutePath(path) && DrivePart(path) == DrivePart(programFolder))
    return QDir(programFolder).relativeFilePath(path);
  return path;
}

void CreateOptions() {
  if (theOptions == nullptr) theOptions = new Options();
}

void DestroyOptions() {
  delete theOptions;
  theOptions = nullptr;
}

Options* GetOptions() { return theOptions; }

const Options& OptionsOrDefaults() {
  if (theOptions != nullptr) return *theOptions;
  static const Options defaults;
  return defaults;
}

bool IsFirstRun() { return theOptions != nullptr && theOptions->firstRun; }

void AddToRecentList(const QString& text, QStringList* list, int maxCount, bool addToShell) {
  if (list == nullptr || text.isEmpty()) return;
  for (qsizetype i = 0; i < list->size(); ++i) {
    if (list->at(i).compare(text, Qt::CaseInsensitive) == 0) {
      list->removeAt(i);
      break;
    }
  }
  list->prepend(text);
  if (addToShell) AddToRecentDocuments(text);
  if (list->size() > maxCount) list->removeLast();
}

bool IsInternallyViewableFile(const QString& fileName) {
  const Options* options = GetOptions();
  const QString extensions = options ? options->internalViewFileExtensions : QString();
  return FileExtensionInList(fileName, extensions) || IsMarkdownFileName(fileName) ||
         IsKnownCodeSnippetFile(fileName);
}

bool ShouldOpenInternally(const QString& fileName) {
  const Options* options = GetOptions();
  if (options == nullptr) return false;
  if (options->autoOpenResource &&
      FileExtensionInList(fileName, options->internalViewFileExtensions))
    return true;
  if (options->autoRenderMarkdown && IsMarkdownFileName(fileName)) return true;
  return options->autoOpenCodeFiles && IsKnownCodeSnippetFile(fileName);
}

QString ResolveAgainstFolder(const QString& folder, const QString& path) {
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  return CombinePath(folder, path);
}

}  // namespace Kestrin
