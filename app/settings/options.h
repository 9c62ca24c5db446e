// The program's settings: one Options object between start-up and shut-down, reached through
// GetOptions. Most settings are plain members that their writers assign directly; the ones that
// open windows must follow at once have setters, which raise one options-changed event (with no
// payload) when the value really changes. The stored members and their keys are those of
// "settings.json"; Load fills them from that file or from the stores of older versions.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "api/character_formatting.h"
#include "api/object_deleter.h"
#include "base/dip.h"
#include "base/event_dispatcher.h"
#include "platform/color.h"
#include "platform/date_time.h"
#include "platform/shortcut.h"
#include "settings/app_favorites.h"
#include "settings/ini_file.h"
#include "settings/recent_list.h"
#include "settings/settings_json.h"
#include "settings/spelling_dictionaries.h"

class QWidget;

namespace Kestrin {

class OptionsEventListener {
 public:
  virtual ~OptionsEventListener() = default;
  virtual void OnOptionsChanged(const EventArgs& args) = 0;
};

// The export settings that the exporter copies as one record.
struct ExportOptions {
  bool indent = true;
  int32_t indentType = 0;
  bool numbering = false;
  bool relativeNumbering = true;
  int32_t stateImages = 1;
  bool pageBreak = false;
  bool customDivider = false;
  QString customDividerText;
};

// The folder settings, by kind number.
enum FileLocationKind : int {
  kNotebooksLocation = 0,
  kTemplatesLocation = 1,
  kBackupFilesLocation = 2,
  kExternalFilesLocation = 3,
};

inline constexpr int kFileLocationKindCount = 4;
inline constexpr int kStateSlotCount = 24;
// "UiThemeModeNew" when the settings name none.
inline constexpr char16_t kDefaultUiThemeMode[] = u"SystemMode";
inline constexpr int kRecentFiltersMax = 10;
inline constexpr int kRecentSearchesMax = 10;
inline constexpr int kRecentGoToLinksMax = 100;

class Options : public EventDispatcher<OptionsEventListener>,
                public SpellingDictionariesEventListener {
 public:
  Options();
  ~Options() override;
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;

  void AddListener(OptionsEventListener* listener) override;
  void RemoveListener(OptionsEventListener* listener) override;
  void OnSpellingDictionariesChanged() override;

  void ResetToDefaults();

  // Start-up: "settings.json", or when that yields nothing, the stores of older versions.
  void Load();
  bool LoadFromSettingsJson();
  bool LoadFromJsonFile(const QString& fileName);
  bool LoadFromJson(const KestrinCore::JsonObject& options);
  // Writes the "Options" section; a file error is logged and the settings stay in memory.
  void SaveSettingsJson();
  void WriteSettingsJson(const QString& fileName);
  JsonObjectPtr ToJson() const;

  // Older stores: kind 0 follows the migration source only, kind 1 also falls back to the
  // registry of versions 6 and 5, kind 2 is always the user's "options.ini".
  std::unique_ptr<LegacySettingsStore> OpenLegacySettingsStore(int kind);
  bool LoadFromLegacyStore();
  QString GetLegacyFileLocation();
  QString GetLegacyFavoritesText();
  // The registry the older stores are looked up in; borrowed, and empty on this platform.
  void SetLegacyRegistry(const LegacyRegistry* registry);
  // Rewrites the searches an older store saved in an older search language; without one (as in
  // the program, whose language reads them as they stand) they are taken as they are.
  using SearchTextConversion = QString (*)(const QString& text);
  void SetLegacySearchTextConversion(SearchTextConversion conversion) {
    legacySearchConversion_ = conversion;
  }

  // Placements of forms and the tips' flags, each written to "settings.json" on its own. A
  // placement that cannot be written is logged and dropped: forms save theirs as they close.
  void RestoreFormPlacement(QWidget* form, const QString& key);
  void SaveFormPlacement(QWidget* form, const QString& key);
  QString GetStoredFormSize(const QString& key);
  bool IsTipEnabled(const QString& name);
  void SetTipEnabled(const QString& name, bool enabled);

  // Folder settings; a kind other than 0 to 3 raises InvalidArgumentException.
  QString GetFileLocation(int kind) const;
  void SetFileLocation(int kind, const QString& location);
  QString GetResolvedFileLocation(int kind) const;
  QString GetDefaultFileLocation(int kind) const;
  QString GetStorableFileLocation(int kind) const;

  const KestrinCore::CharacterFormatting& GetTreePaneFormatting() const {
    return *treePaneFormatting_;
  }
  const KestrinCore::CharacterFormatting& GetNoteEditorFormatting() const {
    return *noteEditorFormatting_;
  }
  void SetTreePaneFormatting(const KestrinCore::CharacterFormatting& value);
  void SetNoteEditorFormatting(const KestrinCore::CharacterFormatting& value);

  DIP GetNotebookListPaneWidth() const { return notebookListPaneWidth_; }
  void SetNotebookListPaneWidth(DIP value);
  bool GetMinimizeOnClose() const { return minimizeOnClose_; }
  void SetMinimizeOnClose(bool value);
  Color GetEditorPaneColor() const { return editorPaneColor_; }
  void SetEditorPaneColor(Color value);
  int32_t GetEditorZoomPercent() const { return editorZoomPercent_; }
  void SetEditorZoomPercent(int32_t value);
  int32_t GetSearchArea() const { return searchAreaNew_; }
  void SetSearchArea(int32_t value);
  int32_t GetSearchGrouping() const { return searchGrouping_; }
  void SetSearchGrouping(int32_t value);
  Color GetSearchMarkColor() const { return searchMarkColor_; }
  void SetSearchMarkColor(Color value);
  int32_t GetTagsOrder() const { return tagsOrderNew_; }
  void SetTagsOrder(int32_t value);
  bool GetShowTagsCount() const { return showTagsCount_; }
  void SetShowTagsCount(bool value);
  bool GetGroupAttributesByCategory() const { return groupAttributesByCategory_; }
  void SetGroupAttributesByCategory(bool value);
  bool GetShowPerspectives() const { return showPerspectives_; }
  void SetShowPerspectives(bool value);
  bool GetShowSearchDetails() const { return showSearchDetails_; }
  void SetShowSearchDetails(bool value);
  bool GetShowStatusBar() const { return showStatusBar_; }
  void SetShowStatusBar(bool value);
  bool GetShowTreeLines() const { return showTreeLines_; }
  void SetShowTreeLines(bool value);
  bool GetShowTreeGrid() const { return showTreeGrid_; }
  void SetShowTreeGrid(bool value);
  // "ShowTagEditor"
  bool GetBoolSetting() const { return showTagEditor_; }
  void SetBoolSetting(bool value);
  bool GetCtrlClick() const { return ctrlClick_; }
  void SetCtrlClick(bool value);
  bool GetMarkdownShortcuts() const { return markdownShortcuts_; }
  void SetMarkdownShortcuts(bool value);
  bool GetAutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool value);
  bool GetReadOnlyMode() const { return readOnlyMode_; }
  void SetReadOnlyMode(bool value);
  int32_t GetEditorTabWidth() const { return editorTabWidthInSpaces_; }
  void SetEditorTabWidth(int32_t value);
  bool GetLiveSpelling() const { return liveSpelling_; }
  void SetLiveSpelling(bool value);
  int32_t GetDefaultFilterScope() const { return defaultFilterScope_; }
  void SetDefaultFilterScope(int32_t value);
  bool GetFilterWholeWordsOnly() const { return filterWholeWordsOnly_; }
  void SetFilterWholeWordsOnly(bool value);
  bool GetDoBackups() const { return doBackups_; }
  void SetDoBackups(bool value);
  bool GetIncrementalSearch() const { return incrementalSearchIsEnabled_; }
  void SetIncrementalSearch(bool value);
  bool GetDisableMultiSections() const { return disableMultiSections_; }
  void SetDisableMultiSections(bool value);
  bool GetHideQuickFilter() const { return hideQuickFilter_; }
  void SetHideQuickFilter(bool value);
  int32_t GetBacklinksSortingOrder() const { return backlinksSortingOrder_; }
  void SetBacklinksSortingOrder(int32_t value);
  bool GetAutoExpandBacklinks() const { return autoExpandBacklinks_; }
  void SetAutoExpandBacklinks(bool value);
  bool GetOptimizeEditorWidth() const { return optimizeEditorWidth_; }
  void SetOptimizeEditorWidth(bool value);
  int32_t GetRecentFilesCount() const { return recentFilesCount_; }
  // Also drops the oldest recent files beyond the new count.
  void SetRecentFilesCount(int32_t value);
  int32_t GetMaxFormHeightInRows() const { return maxFormHeightInRows_; }
  // Values of 0 or less are ignored.
  void SetMaxFormHeightInRows(int32_t value);
  bool GetEditorCreateChildNotes() const { return editorCreateChildNotes_; }
  void SetEditorCreateChildNotes(bool value);

  SpellingDictionaries& GetSpellingDictionaries() { return *spellingDictionaries_; }
  AppFavorites& GetFavorites() { return favorites_; }

  // Settings without a setter: their writers assign them and raise no event.
  QString uiThemeMode;
  Color treePaneColor;
  Color treeGridColor;
  bool showGridlines = true;
  bool showTreeHints = true;
  Color colorPickerFrontColor;
  Color colorPickerBackColor;
  Color colorPickerCellColor;
  QStringList colorPickerCustomColors;
  bool alwaysOnTop = false;
  bool runOnStartup = false;
  bool showWelcome = true;
  // Until the first start has run its first-run steps.
  bool firstRun = true;
  bool emptyWorkspaceOnStart = false;
  bool askBeforeClosingMultipleNotebooks = true;
  DIP previewHeight{0};
  DIP searchFieldWidth{0};
  bool browserBelowNotes = false;
  bool expandImmediateChildrenOnly = false;
  bool tabMovesToTextEditor = false;
  bool disableReturnCreate = false;
  int32_t newSectionType = 0;
  int32_t styleDialogCategory = 0;
  bool protectionDialogMaskPassword = true;
  bool showRecentFiles = true;
  QStringList recentFiles;
  QStringList recentLinks;
  QStringList recentAddresses;
  // Kept sorted.
  QStringList savedFilters;
  QStringList savedSearches;
  UnicodeStringRecentList recentFilters{kRecentFiltersMax, true};
  UnicodeStringRecentList recentSearches{kRecentSearchesMax, true};
  UnicodeStringRecentList recentGoToLinks{kRecentGoToLinksMax, true};
  // The 24 state slots: names, and each slot's state-image index as decimal text.
  QStringList stateNames;
  QStringList stateIndices;
  int32_t defaultIndent = 0;
  bool doNotRestoreCursorPosition = false;
  bool oldInplaceEditorCloseShortcut = false;
  int32_t defaultDateTimeFormat = 0;
  QString symbolFontName;
  int32_t symbolCharset = 0;
  int32_t symbolCharCode = 0;
  QString lastCodeSnippetLanguage;
  QString userName;
  bool autoGoToSearchResult = false;
  int32_t searchScope = 0;
  int32_t searchDirection = 0;
  bool matchCase = false;
  bool wholeWords = false;
  bool goToSearchNotebooks = true;
  bool goToSearchSections = true;
  bool goToSearchNotes = true;
  bool goToSearchPerspectives = true;
  bool goToSearchTags = true;
  bool goToRememberLastSearch = false;
  bool saveOriginal = false;
  bool relativeLinks = false;
  bool autoOpenResource = true;
  bool autoOpenCodeFiles = true;
  bool autoRenderMarkdown = true;
  QString internalViewFileExtensions;
  int32_t backupIntervalInMins = 0;
  int32_t numberOfBackups = 0;
  bool autoCompact = true;
  int32_t autoCompactThresholdInMb = 0;
  // Always a whole day.
  DateTime nextCompactCheck;
  ShortCut activateAppUserShortcut;
  ShortCut newNoteUserShortcut;
  ShortCut autoPasteUserShortcut;
  ShortCut quickPasteUserShortcut;
  int32_t sendToAppDestination = 0;
  QString sendToAppFileLocation;
  int32_t autoPasteDestination = 0;
  QString autoPasteSeparator;
  bool includeLinkToSource = true;
  bool includeLinkToSourceNoteEditor = true;
  bool soundOnCapture = true;
  bool notificationOnCapture = true;
  bool reminderShowDialog = true;
  bool reminderPlaySound = true;
  QString reminderSoundFileName;
  bool showRemindersForCompletedTasks = false;
  bool autoAssignState = true;
  bool importFileExtension = true;
  bool smartFolderImport = true;
  bool importHtmlTitle = true;
  bool skipFilesFoldersImport = true;
  bool importWordFiles = true;
  bool preserveImportedDates = true;
  bool importUsesDefaultTemplate = true;
  int32_t fieldDelimiter = 0;
  int32_t textQualifier = 0;
  int32_t decimalSeparator = 0;
  bool skipFirstRow = true;
  bool autoDetectLevel = false;
  QString userStateIconsLegacyFile;
  // name=value lines.
  QStringList userStateIconsReplacements;
  int32_t rangeNew = 0;
  int32_t section = 0;
  ExportOptions exportOptions;
  bool openAfterExport = true;
  int32_t exportRangeNew = 0;
  QString exportExt;
  QString leftHeader;
  QString centerHeader;
  QString rightHeader;
  QString leftFooter;
  QString centerFooter;
  QString rightFooter;
  bool firstPageHeaderFooter = false;
  int32_t topMargin = 0;
  int32_t bottomMargin = 0;
  int32_t leftMargin = 0;
  int32_t rightMargin = 0;
  int32_t orientation = 0;
  bool collate = false;
  QString webSiteTemplate;
  bool sendUsageStats = true;
  QString lastMigration;

  // Run-time members, never stored.
  QString migrationSource;
  bool importLegacyTopics = false;
  QString lastGoToText;
  QStringList legacyRecentFilters;
  QStringList legacyRecentSearches;

  // One row of the settings that are read and written as they stand (options_keys.h).
  struct Key;

 private:
  static const std::vector<Key>& PlainKeys();

  void RaiseOptionsChanged();
  template <class T>
  void Change(T& member, const T& value);
  void LoadSpellingDictionaries(const QString& text);
  void ResetStateSlots();
  void CompleteStateSlots();
  // The keys that the settings file and the older stores read alike; "legacy" picks the names
  // of the older stores.
  void ReadCommonKeys(const class SettingsReader& reader, bool legacy);
  void ReadStateys(const KestrinCore::JsonObject& options);
  void ReadLegacyStateLists(const LegacySettingsStore& store);
  void ApplyMigrationSource();

  EventDispatcherImpl<OptionsEventListener> dispatcher_;
  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> treePaneFormatting_;
  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> noteEditorFormatting_;
  std::unique_ptr<SpellingDictionaries> spellingDictionaries_;
  AppFavorites favorites_;
  const LegacyRegistry* legacyRegistry_;
  SearchTextConversion legacySearchConversion_ = nullptr;
  QString fileLocations_[kFileLocationKindCount];

  Color editorPaneColor_;
  Color searchMarkColor_;
  bool minimizeOnClose_ = true;
  bool showStatusBar_ = false;
  bool showTagEditor_ = true;
  bool showTreeLines_ = true;
  bool showTreeGrid_ = false;
  bool showPerspectives_ = true;
  bool showTagsCount_ = false;
  int32_t tagsOrderNew_ = 0;
  bool groupAttributesByCategory_ = true;
  bool showSearchDetails_ = true;
  DIP notebookListPaneWidth_{0};
  int32_t maxFormHeightInRows_ = 0;
  bool hideQuickFilter_ = false;
  bool disableMultiSections_ = false;
  int32_t backlinksSortingOrder_ = 0;
  bool autoExpandBacklinks_ = false;
  bool incrementalSearchIsEnabled_ = false;
  bool ctrlClick_ = true;
  bool markdownShortcuts_ = true;
  bool autoIndent_ = true;
  int32_t editorTabWidthInSpaces_ = 0;
  int32_t editorZoomPercent_ = 0;
  bool optimizeEditorWidth_ = true;
  bool editorCreateChildNotes_ = true;
  bool liveSpelling_ = true;
  int32_t searchAreaNew_ = 0;
  int32_t searchGrouping_ = 0;
  int32_t defaultFilterScope_ = 0;
  bool filterWholeWordsOnly_ = false;
  bool doBackups_ = true;
  int32_t recentFilesCount_ = 0;
  bool readOnlyMode_ = false;
};

// Creates the one Options object unless it exists; GetOptions is null before and after it.
void CreateOptions();
void DestroyOptions();
Options* GetOptions();
// "FirstRun8": true until a start has run the first-run steps; false without options.
bool IsFirstRun();

// Moves or inserts a text at the top of a recent list and drops its oldest entry beyond the
// maximum; the look-up ignores case. addToShell also tells the desktop's recent documents.
void AddToRecentList(const QString& text, QStringList* list, int maxCount, bool addToShell);
bool IsInternallyViewableFile(const QString& fileName);
// A stored path read against a folder: a relative one is joined to it, an absolute one (on
// another medium, say) stays as it is.
QString ResolveAgainstFolder(const QString& folder, const QString& path);
// What a portable copy stores of a path: relative to the program folder when it lies on the
// program's own medium (file system), else as it is.
QString MakeStorablePath(const QString& path);
bool ShouldOpenInternally(const QString& fileName);

}  // namespace Kestrin
