// The program's settings: one Options object between start-up and shut-down, reached through
// GetOptions. Most settings are plain members that their writers assign directly; the ones that
// open windows must follow at once have setters, which raise one options-changed event (with no
// payload) when the value really changes. The stored members and their keys are those of
// "settings.json"; Load fills them from that file or from the stores of older versions.
// A stored member's default is its row's in the key table (StoredKeys) or, for the few with
// rules of their own, set beside those rules; the members here carry none, so that no second
// default can disagree. The constructor runs ResetToDefaults.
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

// The export settings that the exporter copies as one record; rows of the key table.
struct ExportOptions {
  bool indent;
  int32_t indentType;
  bool numbering;
  bool relativeNumbering;
  int32_t stateImages;
  bool pageBreak;
  bool customDivider;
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
  bool showGridlines;
  bool showTreeHints;
  Color colorPickerFrontColor;
  Color colorPickerBackColor;
  Color colorPickerCellColor;
  QStringList colorPickerCustomColors;
  bool alwaysOnTop;
  bool runOnStartup;
  bool showWelcome;
  // Until the first start has run its first-run steps.
  bool firstRun;
  bool emptyWorkspaceOnStart;
  bool askBeforeClosingMultipleNotebooks;
  DIP previewHeight;
  DIP searchFieldWidth;
  bool browserBelowNotes;
  bool expandImmediateChildrenOnly;
  bool tabMovesToTextEditor;
  bool disableReturnCreate;
  int32_t newSectionType;
  int32_t styleDialogCategory;
  bool protectionDialogMaskPassword;
  bool showRecentFiles;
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
  int32_t defaultIndent;
  bool doNotRestoreCursorPosition;
  bool oldInplaceEditorCloseShortcut;
  int32_t defaultDateTimeFormat;
  QString symbolFontName;
  int32_t symbolCharset;
  int32_t symbolCharCode;
  QString lastCodeSnippetLanguage;
  QString userName;
  bool autoGoToSearchResult;
  int32_t searchScope;
  int32_t searchDirection;
  bool matchCase;
  bool wholeWords;
  bool goToSearchNotebooks;
  bool goToSearchSections;
  bool goToSearchNotes;
  bool goToSearchPerspectives;
  bool goToSearchTags;
  bool goToRememberLastSearch;
  bool saveOriginal;
  bool relativeLinks;
  bool autoOpenResource;
  bool autoOpenCodeFiles;
  bool autoRenderMarkdown;
  QString internalViewFileExtensions;
  int32_t backupIntervalInMins;
  int32_t numberOfBackups;
  bool autoCompact;
  int32_t autoCompactThresholdInMb;
  // Always a whole day.
  DateTime nextCompactCheck;
  ShortCut activateAppUserShortcut;
  ShortCut newNoteUserShortcut;
  ShortCut autoPasteUserShortcut;
  ShortCut quickPasteUserShortcut;
  int32_t sendToAppDestination;
  QString sendToAppFileLocation;
  int32_t autoPasteDestination;
  QString autoPasteSeparator;
  bool includeLinkToSource;
  bool includeLinkToSourceNoteEditor;
  bool soundOnCapture;
  bool notificationOnCapture;
  bool reminderShowDialog;
  bool reminderPlaySound;
  QString reminderSoundFileName;
  bool showRemindersForCompletedTasks;
  bool autoAssignState;
  bool importFileExtension;
  bool smartFolderImport;
  bool importHtmlTitle;
  bool skipFilesFoldersImport;
  bool importWordFiles;
  bool preserveImportedDates;
  bool importUsesDefaultTemplate;
  int32_t fieldDelimiter;
  int32_t textQualifier;
  int32_t decimalSeparator;
  bool skipFirstRow;
  bool autoDetectLevel;
  QString userStateIconsLegacyFile;
  // name=value lines.
  QStringList userStateIconsReplacements;
  int32_t rangeNew;
  int32_t section;
  ExportOptions exportOptions;
  bool openAfterExport;
  int32_t exportRangeNew;
  QString exportExt;
  QString leftHeader;
  QString centerHeader;
  QString rightHeader;
  QString leftFooter;
  QString centerFooter;
  QString rightFooter;
  bool firstPageHeaderFooter;
  int32_t topMargin;
  int32_t bottomMargin;
  int32_t leftMargin;
  int32_t rightMargin;
  int32_t orientation;
  bool collate;
  QString webSiteTemplate;
  bool sendUsageStats;
  QString lastMigration;

  // Run-time members, never stored.
  QString migrationSource;
  bool importLegacyTopics = false;
  QString lastGoToText;
  QStringList legacyRecentFilters;
  QStringList legacyRecentSearches;

  // One row of the settings that are read and written as they stand (options_keys.h).
  struct Key;
  // Each such setting's key, type and default, which every road to a default reads.
  static const std::vector<Key>& StoredKeys();

 private:
  void RaiseOptionsChanged();
  template <class T>
  void Change(T& member, const T& value) {
    if (member == value) return;
    member = value;
    RaiseOptionsChanged();
  }
  void LoadSpellingDictionaries(const QString& text);
  void ResetStateSlots();
  // The built-in slots' state-image indices, as decimal text.
  static QStringList DefaultStateIndices();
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
  bool minimizeOnClose_;
  bool showStatusBar_;
  bool showTagEditor_;
  bool showTreeLines_;
  bool showTreeGrid_;
  bool showPerspectives_;
  bool showTagsCount_;
  int32_t tagsOrderNew_;
  bool groupAttributesByCategory_;
  bool showSearchDetails_;
  DIP notebookListPaneWidth_;
  int32_t maxFormHeightInRows_;
  bool hideQuickFilter_;
  bool disableMultiSections_;
  int32_t backlinksSortingOrder_;
  bool autoExpandBacklinks_;
  bool incrementalSearchIsEnabled_;
  bool ctrlClick_;
  bool markdownShortcuts_;
  bool autoIndent_;
  int32_t editorTabWidthInSpaces_;
  int32_t editorZoomPercent_;
  bool optimizeEditorWidth_;
  bool editorCreateChildNotes_;
  bool liveSpelling_;
  int32_t searchAreaNew_;
  int32_t searchGrouping_;
  int32_t defaultFilterScope_;
  bool filterWholeWordsOnly_;
  bool doBackups_;
  int32_t recentFilesCount_;
  bool readOnlyMode_ = false;
};

// Creates the one Options object unless it exists; GetOptions is null before and after it.
void CreateOptions();
void DestroyOptions();
Options* GetOptions();
// The options in use, else (before they are made and after they are gone) the settings' defaults.
const Options& OptionsOrDefaults();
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
