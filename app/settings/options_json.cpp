/*
 * Keeps the program's options in step with a JSON section of a settings file, in both directions.
 * Most options are rows of one table, which names the stored key, the member and the default, and
 * resetting, loading and saving all walk that table. Values that need converting or belong
 * together, such as fonts, paths, dates, state slots and favourites, are handled by hand beside
 * it, so a new one needs its own code in ResetToDefaults, in the loading methods and in ToJson.
 * Loading goes from file to section to LoadFromJson, which fills the recent files, runs
 * ReadCommonKeys, and applies a pending migration last. Saving builds a complete object in ToJson
 * and hands it to the settings file.
 */
#include <QDateTime>
#include <QDir>
#include <cmath>

#include "api/color.h"
#include "api/formatting.h"
#include "base/file_locations.h"
#include "base/fixed_names.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "interop/color_utils.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "platform/string_list.h"
#include "settings/migration_info.h"
#include "settings/options_keys.h"
#include "settings/settings_file.h"

namespace Kestrin {
namespace {

using KestrinCore::JsonObject;

// The two font sizes serve both ResetToDefaults and the fallback in ReadCommonKeys, so a file
// without the key ends up with the same size as a reset.
constexpr int32_t kTreePaneFontSize = 9;
constexpr int32_t kNoteEditorFontSize = 10;
// Also replaces a stored search area of 0, see the end of ReadCommonKeys.
constexpr int32_t kDefaultSearchArea = 3;
constexpr char16_t kDefaultCustomDivider[] = u"======================";
// Each entry ends in a semicolon, the last one too. ExtensionsWithDocxAndRtf relies on this when
// it looks for entries and appends them.
constexpr char16_t kDefaultViewExtensions[] =
    u".html;.htm;.mht;.mhtml;.xml;.xhtml;.ico;.pdf;.docx;.rtf;.gif;.png;.jpg;.jpeg;.txt;.bmp;.svg;";
// The dot and the semicolon belong to the search text, so that only a whole entry matches: ".rtf;"
// is not found in ".rtfx;".
constexpr char16_t kDocxExtensionEntry[] = u".docx;";
constexpr char16_t kRtfExtensionEntry[] = u".rtf;";
// Kept as text because stateIndices is a list of strings; the JSON holds the number.
constexpr char16_t kUndefinedStateIndex[] = u"0";
// The position is the slot, the number is the index stored for it. Eleven values are given: a
// smaller kStateSlotCount would not compile, a larger one would leave 0 in the slots after them.
constexpr int kBuiltInStateIndices[kStateSlotCount] = {3, 7, 8, 9, 10, 11, 12, 13, 6, 45, 46};
constexpr char16_t kCrLf[] = u"\r\n";
// Marks a row loaded through Change (options_keys.h).
constexpr bool kAnnounced = true;

// Falls back to LOGNAME when USER is unset or empty; with neither, the name is empty.
QString DefaultUserName() {
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
  return name;
}
// This and the next two functions give the table defaults of the exact type QString (*)(). They
// are called when a default is needed, not when the table is built.
QString DefaultReminderSoundFile() { return GetDefaultReminderSoundFile(); }
QString DefaultSendToAppFile() { return GetDefaultNotebookFile(); }
QString DefaultUserStateIconsLegacyFile() { return GetLegacyCustomStateImagesFile(); }

// The whole day of now plus 24 hours.
DateTime DefaultNextCompactCheck() {
  // Built from the date alone, so the result is midnight: at 15:30 on the 4th it is 0:00 on the
  // 5th. DayNumber therefore loses nothing of it when it is stored.
  return DateTime::FromQDateTime(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
}

// Counterpart of DayNumber for loading; the result has no time of day.
DateTime WholeDay(int32_t dayNumber) { return DateTime(static_cast<double>(dayNumber)); }
// The whole part of the value is the day and the fraction the time, so 45000.75 gives 45000.
// Rounding down rather than towards zero keeps negative values on their day too: -1.25 gives -2,
// not -1.
int32_t DayNumber(DateTime date) { return static_cast<int32_t>(std::floor(date.Value())); }

// A text default is either the text itself or a function that supplies it. Any other kind in the
// variant makes std::get throw, so this may be called for text rows only.
QString DefaultText(const Options::Key::Default& value) {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  return std::get<QString (*)()>(value)();
}

// One row's value as the reader has it; a missing value or one of another kind is the default.
template <class T>
T ReadStored(const SettingsReader& reader, const QString& name,
             const Options::Key::Default& value) {
  // T comes from the member, and std::get demands a default of exactly that type; a row whose
  // default has another type throws std::bad_variant_access here. Colours travel as signed
  // integers, so 0xFF000005 is stored as -16777211 and cast back. Shortcuts keep just the low 16
  // bits of the number. The last branch is for DIP, so a further member type needs a branch of its
  // own before it.
  if constexpr (std::is_same_v<T, bool>)
    return reader.ReadBool(name, std::get<bool>(value));
  else if constexpr (std::is_same_v<T, int32_t>)
    return reader.ReadInt(name, std::get<int32_t>(value));
  else if constexpr (std::is_same_v<T, QString>)
    return reader.ReadText(name, DefaultText(value));
  else if constexpr (std::is_same_v<T, Color>)
    return Color(static_cast<uint32_t>(
        reader.ReadInt(name, static_cast<int32_t>(std::get<Color>(value).Value()))));
  else if constexpr (std::is_same_v<T, ShortCut>)
    return ShortCut(static_cast<uint16_t>(reader.ReadInt(name, std::get<ShortCut>(value).Value())));
  else
    return DIP(reader.ReadInt(name, std::get<DIP>(value).Value()));
}

// The stored names of one pane's font settings. ReadFormatting and WriteFormatting take the same
// set, which keeps the two directions on the same keys.
struct FormattingKeys {
  const char16_t* name;
  const char16_t* size;
  // Bold and italic are stored as the integers 0 and 1, unlike the table's bool rows, which are
  // stored as JSON booleans.
  const char16_t* bold;
  const char16_t* italic;
  // Holds the text colour, or Color::kWindowText when the formatting has none.
  const char16_t* color;
};
// The colour key is TreePaneItemColor because TreePaneColor is already a row of StoredKeys. All
// names share one JSON object, so a name used twice would overwrite the other value.
constexpr FormattingKeys kTreePaneKeys{u"TreePaneName", u"TreePaneSize", u"TreePaneBold",
                                       u"TreePaneItalic", u"TreePaneItemColor"};
// These names follow a slightly different pattern from the tree pane's. They are what existing
// files contain, so changing one would lose the stored value.
constexpr FormattingKeys kNoteEditorKeys{u"NoteEditorFontName", u"NoteEditorFontSize",
                                         u"NoteEditorBold", u"NoteEditorItalic",
                                         u"NoteEditorFontColor"};

// Reads one formatting through the given integer and text reads; the colour clWindowText means
// "unset" and leaves the formatting's colour alone.
template <class ReadInt, class ReadText>
void ReadFormatting(KestrinCore::CharacterFormatting& formatting, const FormattingKeys& keys,
                    const QString& defaultFont, int32_t defaultSize, ReadInt readInt,
                    ReadText readText) {
  // Name, size, bold and italic are set in every case, to the stored value or to the fallback, so
  // nothing of the earlier formatting survives in them.
  formatting.SetFontName(*ToCoreString(readText(keys.name, defaultFont)));
  // The size is narrowed to 16 bits without a range check, so the stored number has to fit.
  formatting.SetFontSize(static_cast<int16_t>(readInt(keys.size, defaultSize)));
  // Any number other than 0 counts as bold, and a missing key as not bold.
  formatting.SetBold(readInt(keys.bold, 0) != 0);
  formatting.SetItalic(readInt(keys.italic, 0) != 0);
  // The marker for "unset" is also the fallback, so a missing key and a stored marker take the
  // same path.
  const Color color(
      static_cast<uint32_t>(readInt(keys.color, static_cast<int32_t>(Color::kWindowText))));
  // The colour is left alone rather than cleared: one that the formatting already had before
  // loading stays in place.
  if (color.Value() != Color::kWindowText) {
    // A colour without a counterpart in the core is skipped, and the formatting again keeps what
    // it had.
    if (auto coreColor = ToCoreColor(color)) formatting.SetColor(*coreColor);
  }
}

// Every key is written, even for an attribute that is not set. An unset size becomes 0, unset bold
// or italic becomes 0, and an unset colour becomes the marker that ReadFormatting understands.
void WriteFormatting(JsonObject& json, const KestrinCore::CharacterFormatting& formatting,
                     const FormattingKeys& keys) {
  CoreJsonSetString(json, QString::fromUtf16(keys.name), ToUnicodeString(formatting.GetFontName()));
  CoreJsonSetInt(json, QString::fromUtf16(keys.size), formatting.GetFontSize().GetValueOr(0));
  CoreJsonSetInt(json, QString::fromUtf16(keys.bold),
                 formatting.GetBold().GetValueOr(false) ? 1 : 0);
  CoreJsonSetInt(json, QString::fromUtf16(keys.italic),
                 formatting.GetItalic().GetValueOr(false) ? 1 : 0);
  // Color::kWindowText stands for "no colour", so a formatting that really has this colour also
  // reads back as one without a colour.
  const uint32_t color =
      formatting.HasColor() ? FromCoreColor(formatting.GetColor()).Value() : Color::kWindowText;
  CoreJsonSetInt(json, QString::fromUtf16(keys.color), static_cast<int32_t>(color));
}

// Appends what is missing and leaves the rest in its order: ".txt;.rtf;" becomes
// ".txt;.rtf;.docx;", and a list with both entries comes back unchanged. The entries are put
// directly behind the text, so a list that is not empty has to end in a semicolon. The comparison
// is case-sensitive.
QString ExtensionsWithDocxAndRtf(QString extensions) {
  if (!extensions.contains(kDocxExtensionEntry)) extensions += kDocxExtensionEntry;
  if (!extensions.contains(kRtfExtensionEntry)) extensions += kRtfExtensionEntry;
  return extensions;
}

// Works on its own copy and ignores case, so "alpha" comes before "Beta".
QStringList Sorted(QStringList list) {
  list.sort(Qt::CaseInsensitive);
  return list;
}

// Indexed by the file location kind, so the order has to follow the kinds, and there must be a
// name for each kind below kFileLocationKindCount. Swapping two names would swap the folders of
// existing settings.
const char16_t* const kFileLocationKeys[] = {u"NotebooksLocation", u"TemplatesLocation",
                                             u"BackupFilesLocation", u"ExternalFilesLocation"};

// Turns the UTF-16 literals used for keys into the QString that the readers and the JSON functions
// take.
QString KeyText(const char16_t* name) { return QString::fromUtf16(name); }

}  // namespace

// The single list of options that can be stored as they are. A row gives the current key, the key
// in the legacy settings or nullptr if there is none, an accessor to the member, the default, and
// optionally kAnnounced. The legacy key can differ: SendToAppFileLocation is read there as
// SendToAppTopicLocation, and Orientation as Portrait. The accessor's type selects the conversion,
// so the default has to be of the same type; a text row may name a function instead.
const std::vector<Options::Key>& Options::StoredKeys() {
  // Built once, on the first call, and shared from then on. The plus before each lambda turns it
  // into a plain function pointer, which is the form the row's variant can hold. Changing a
  // current key makes values in existing files unreachable, and they then load as defaults.
  static const std::vector<Key> keys = {
      {u"TreePaneColor", u"TreePaneColor", +[](Options& o) -> Color& { return o.treePaneColor; },
       Color(0xFF000005)},
      {u"EditorPaneColor", u"EditorPaneColor",
       +[](Options& o) -> Color& { return o.editorPaneColor_; }, Color(0xFF000005)},
      {u"TreeGridColor", u"TreeGridColor", +[](Options& o) -> Color& { return o.treeGridColor; },
       Color(0x00808080)},
      {u"ShowGridlines", u"ShowGridlines", +[](Options& o) -> bool& { return o.showGridlines; },
       true},
      {u"ShowTreeHints", u"ShowTreeHints", +[](Options& o) -> bool& { return o.showTreeHints; },
       true},
      {u"ColorPickerFrontColor", u"ColorPickerFrontColor",
       +[](Options& o) -> Color& { return o.colorPickerFrontColor; }, Color(0x1FFFFFFF)},
      {u"ColorPickerBackColor", u"ColorPickerBackColor",
       +[](Options& o) -> Color& { return o.colorPickerBackColor; }, Color(0x0000FFFF)},
      {u"ColorPickerCellColor", nullptr,
       +[](Options& o) -> Color& { return o.colorPickerCellColor; }, Color(0x1FFFFFFF)},
      {u"AlwaysOnTop", u"AlwaysOnTop", +[](Options& o) -> bool& { return o.alwaysOnTop; }, false},
      {u"MinimizeOnClose", u"MinimizeOnClose",
       +[](Options& o) -> bool& { return o.minimizeOnClose_; }, true},
      {u"RunOnStartup", u"RunOnStartup", +[](Options& o) -> bool& { return o.runOnStartup; },
       false},
      {u"ShowWelcome", u"ShowWelcome", +[](Options& o) -> bool& { return o.showWelcome; }, true},
      {u"FirstRun8", u"FirstRun8", +[](Options& o) -> bool& { return o.firstRun; }, true},
      {u"EmptyWorkspaceOnStart", u"EmptyWorkspaceOnStart",
       +[](Options& o) -> bool& { return o.emptyWorkspaceOnStart; }, false},
      {u"AskBeforeClosingMultipleNotebooks", u"AskBeforeClosingMultipleNotebooks",
       +[](Options& o) -> bool& { return o.askBeforeClosingMultipleNotebooks; }, true},
      {u"ShowStatusBar", u"ShowStatusBar", +[](Options& o) -> bool& { return o.showStatusBar_; },
       false},
      {u"ShowPerspectives", u"ShowPerspectives",
       +[](Options& o) -> bool& { return o.showPerspectives_; }, true},
      {u"ShowTagsCount", u"ShowTagsCount", +[](Options& o) -> bool& { return o.showTagsCount_; },
       false},
      {u"TagsOrderNew", u"TagsOrderNew", +[](Options& o) -> int32_t& { return o.tagsOrderNew_; },
       int32_t{0}},
      {u"GroupAttributesByCategory", u"GroupAttributesByCategory",
       +[](Options& o) -> bool& { return o.groupAttributesByCategory_; }, true},
      {u"ShowSearchDetails", u"ShowSearchDetails",
       +[](Options& o) -> bool& { return o.showSearchDetails_; }, true},
      {u"RecentFilesCount", u"RecentFilesCount",
       +[](Options& o) -> int32_t& { return o.recentFilesCount_; }, int32_t{8}, kAnnounced},
      {u"SearchMarkColor", u"SearchMarkColor",
       +[](Options& o) -> Color& { return o.searchMarkColor_; }, Color(0x0000CCFF), kAnnounced},
      {u"ShowTagEditor", u"ShowTagEditor", +[](Options& o) -> bool& { return o.showTagEditor_; },
       true, kAnnounced},
      {u"ShowTreeLines", u"ShowTreeLines", +[](Options& o) -> bool& { return o.showTreeLines_; },
       true, kAnnounced},
      {u"ShowTreeGrid", u"ShowTreeGrid", +[](Options& o) -> bool& { return o.showTreeGrid_; },
       false, kAnnounced},
      {u"NotebookListPaneWidth", u"NotebookListPaneWidth",
       +[](Options& o) -> DIP& { return o.notebookListPaneWidth_; }, DIP(185)},
      {u"PreviewHeight", u"PreviewHeight", +[](Options& o) -> DIP& { return o.previewHeight; },
       DIP(300)},
      {u"SearchFieldWidth", u"SearchFieldWidth",
       +[](Options& o) -> DIP& { return o.searchFieldWidth; }, DIP(150)},
      {u"MaxFormHeightInRows", nullptr,
       +[](Options& o) -> int32_t& { return o.maxFormHeightInRows_; }, int32_t{12}},
      {u"BrowserBelowNotes", u"BrowserBelowNotes",
       +[](Options& o) -> bool& { return o.browserBelowNotes; }, false},
      {u"HideQuickFilter", u"HideQuickFilter",
       +[](Options& o) -> bool& { return o.hideQuickFilter_; }, false},
      {u"DisableMultiSections", u"DisableMultiSections",
       +[](Options& o) -> bool& { return o.disableMultiSections_; }, false},
      {u"BacklinksSortingOrder", u"BacklinksSortingOrder",
       +[](Options& o) -> int32_t& { return o.backlinksSortingOrder_; }, int32_t{0}},
      {u"AutoExpandBacklinks", u"AutoExpandBacklinks",
       +[](Options& o) -> bool& { return o.autoExpandBacklinks_; }, false},
      {u"ExpandImmediateChildrenOnly", u"ExpandImmediateChildrenOnly",
       +[](Options& o) -> bool& { return o.expandImmediateChildrenOnly; }, false},
      {u"TabMovesToTextEditor", u"TabMovesToTextEditor",
       +[](Options& o) -> bool& { return o.tabMovesToTextEditor; }, false},
      {u"DisableReturnCreate", u"DisableReturnCreate",
       +[](Options& o) -> bool& { return o.disableReturnCreate; }, false},
      {u"IncrementalSearchIsEnabled", u"IncrementalSearchIsEnabled",
       +[](Options& o) -> bool& { return o.incrementalSearchIsEnabled_; }, false},
      {u"NewSectionType", u"NewSectionType",
       +[](Options& o) -> int32_t& { return o.newSectionType; }, int32_t{1}},
      {u"StyleDialogCategory", u"StyleDialogCategory",
       +[](Options& o) -> int32_t& { return o.styleDialogCategory; }, int32_t{0}},
      {u"ProtectionDialogMaskPassword", u"ProtectionDialogMaskPassword",
       +[](Options& o) -> bool& { return o.protectionDialogMaskPassword; }, true},
      {u"ShowRecentFiles", u"ShowRecentFiles",
       +[](Options& o) -> bool& { return o.showRecentFiles; }, true},
      {u"CtrlClick", u"CtrlClick", +[](Options& o) -> bool& { return o.ctrlClick_; }, true},
      {u"MarkdownShortcuts", nullptr, +[](Options& o) -> bool& { return o.markdownShortcuts_; },
       true},
      {u"AutoIndent", u"AutoIndent", +[](Options& o) -> bool& { return o.autoIndent_; }, true},
      {u"EditorTabWidthInSpaces", u"EditorTabWidthInSpaces",
       +[](Options& o) -> int32_t& { return o.editorTabWidthInSpaces_; }, int32_t{4}},
      {u"DefaultIndent", u"DefaultIndent", +[](Options& o) -> int32_t& { return o.defaultIndent; },
       int32_t{47}},
      {u"EditorZoomPercent", u"EditorZoomPercent",
       +[](Options& o) -> int32_t& { return o.editorZoomPercent_; }, int32_t{100}},
      {u"OptimizeEditorWidth", nullptr, +[](Options& o) -> bool& { return o.optimizeEditorWidth_; },
       true},
      {u"EditorCreateChildNotes", nullptr,
       +[](Options& o) -> bool& { return o.editorCreateChildNotes_; }, true},
      {u"DoNotRestoreCursorPosition", nullptr,
       +[](Options& o) -> bool& { return o.doNotRestoreCursorPosition; }, false},
      {u"OldInplaceEditorCloseShortcut", u"OldInplaceEditorCloseShortcut",
       +[](Options& o) -> bool& { return o.oldInplaceEditorCloseShortcut; }, false},
      {u"DefaultDateTimeFormat", u"DefaultDateTimeFormat",
       +[](Options& o) -> int32_t& { return o.defaultDateTimeFormat; }, int32_t{0}},
      {u"SymbolFontName", u"SymbolFontName",
       +[](Options& o) -> QString& { return o.symbolFontName; }, QString::fromUtf16(u"Symbol")},
      {u"SymbolCharset", u"SymbolCharset", +[](Options& o) -> int32_t& { return o.symbolCharset; },
       int32_t{0}},
      {u"SymbolCharCode", u"SymbolCharCode",
       +[](Options& o) -> int32_t& { return o.symbolCharCode; }, int32_t{183}},
      {u"LastCodeSnippetLanguage", nullptr,
       +[](Options& o) -> QString& { return o.lastCodeSnippetLanguage; },
       QString::fromUtf16(u"none")},
      {u"LiveSpelling", u"LiveSpelling", +[](Options& o) -> bool& { return o.liveSpelling_; },
       true},
      {u"UserName", u"UserName", +[](Options& o) -> QString& { return o.userName; },
       &DefaultUserName},
      {u"AutoGoToSearchResult", u"AutoGoToSearchResult",
       +[](Options& o) -> bool& { return o.autoGoToSearchResult; }, false},
      {u"SearchGrouping", u"SearchGrouping",
       +[](Options& o) -> int32_t& { return o.searchGrouping_; }, int32_t{0}},
      {u"SearchScope", u"SearchScope", +[](Options& o) -> int32_t& { return o.searchScope; },
       int32_t{0}},
      {u"SearchDirection", u"SearchDirection",
       +[](Options& o) -> int32_t& { return o.searchDirection; }, int32_t{1}},
      {u"MatchCase", u"MatchCase", +[](Options& o) -> bool& { return o.matchCase; }, false},
      {u"WholeWords", u"WholeWords", +[](Options& o) -> bool& { return o.wholeWords; }, false},
      {u"DefaultFilterScope", u"DefaultFilterScope",
       +[](Options& o) -> int32_t& { return o.defaultFilterScope_; }, int32_t{0}},
      {u"FilterWholeWordsOnly", u"FilterWholeWordsOnly",
       +[](Options& o) -> bool& { return o.filterWholeWordsOnly_; }, false},
      {u"GoToSearchNotebooks", nullptr, +[](Options& o) -> bool& { return o.goToSearchNotebooks; },
       true},
      {u"GoToSearchSections", nullptr, +[](Options& o) -> bool& { return o.goToSearchSections; },
       true},
      {u"GoToSearchNotes", nullptr, +[](Options& o) -> bool& { return o.goToSearchNotes; }, true},
      {u"GoToSearchPerspectives", nullptr,
       +[](Options& o) -> bool& { return o.goToSearchPerspectives; }, true},
      {u"GoToSearchTags", nullptr, +[](Options& o) -> bool& { return o.goToSearchTags; }, true},
      {u"GoToRememberLastSearch", nullptr,
       +[](Options& o) -> bool& { return o.goToRememberLastSearch; }, false},
      {u"SaveOriginal", u"SaveOriginal", +[](Options& o) -> bool& { return o.saveOriginal; },
       false},
      {u"RelativeLinks", u"RelativeLinks", +[](Options& o) -> bool& { return o.relativeLinks; },
       false},
      {u"AutoOpenResource", u"AutoOpenResource",
       +[](Options& o) -> bool& { return o.autoOpenResource; }, true},
      {u"AutoOpenCodeFiles", nullptr, +[](Options& o) -> bool& { return o.autoOpenCodeFiles; },
       true},
      {u"AutoRenderMarkdown", nullptr, +[](Options& o) -> bool& { return o.autoRenderMarkdown; },
       true},
      {u"DoBackups", u"DoBackups", +[](Options& o) -> bool& { return o.doBackups_; }, true},
      {u"BackupIntervalInMins", u"BackupIntervalInMins",
       +[](Options& o) -> int32_t& { return o.backupIntervalInMins; }, int32_t{1440}},
      {u"NumberOfBackups", u"NumberOfBackups",
       +[](Options& o) -> int32_t& { return o.numberOfBackups; }, int32_t{2}},
      {u"AutoCompact", u"AutoCompact", +[](Options& o) -> bool& { return o.autoCompact; }, true},
      {u"AutoCompactThresholdInMb", u"AutoCompactThresholdInMb",
       +[](Options& o) -> int32_t& { return o.autoCompactThresholdInMb; }, int32_t{10}},
      {u"ActivateAppUserShortcut", nullptr,
       +[](Options& o) -> ShortCut& { return o.activateAppUserShortcut; }, ShortCut()},
      {u"NewNoteUserShortcut", nullptr,
       +[](Options& o) -> ShortCut& { return o.newNoteUserShortcut; }, ShortCut()},
      {u"AutoPasteUserShortcut", nullptr,
       +[](Options& o) -> ShortCut& { return o.autoPasteUserShortcut; }, ShortCut()},
      {u"QuickPasteUserShortcut", nullptr,
       +[](Options& o) -> ShortCut& { return o.quickPasteUserShortcut; }, ShortCut()},
      {u"SendToAppDestination", u"SendToAppDestination",
       +[](Options& o) -> int32_t& { return o.sendToAppDestination; }, int32_t{1}},
      {u"SendToAppFileLocation", u"SendToAppTopicLocation",
       +[](Options& o) -> QString& { return o.sendToAppFileLocation; }, &DefaultSendToAppFile},
      {u"AutoPasteDestination", u"AutoPasteDestination",
       +[](Options& o) -> int32_t& { return o.autoPasteDestination; }, int32_t{0}},
      {u"IncludeLinkToSource", u"IncludeLinkToSource",
       +[](Options& o) -> bool& { return o.includeLinkToSource; }, true},
      {u"IncludeLinkToSourceNoteEditor", u"IncludeLinkToSourceNoteEditor",
       +[](Options& o) -> bool& { return o.includeLinkToSourceNoteEditor; }, true},
      {u"SoundOnCapture", u"SoundOnCapture", +[](Options& o) -> bool& { return o.soundOnCapture; },
       true},
      {u"NotificationOnCapture", u"NotificationOnCapture",
       +[](Options& o) -> bool& { return o.notificationOnCapture; }, true},
      {u"ReminderShowDialog", u"ReminderShowDialog",
       +[](Options& o) -> bool& { return o.reminderShowDialog; }, true},
      {u"ReminderPlaySound", u"ReminderPlaySound",
       +[](Options& o) -> bool& { return o.reminderPlaySound; }, true},
      {u"ReminderSoundFileName", u"ReminderSoundFileName",
       +[](Options& o) -> QString& { return o.reminderSoundFileName; }, &DefaultReminderSoundFile},
      {u"ShowRemindersForCompletedTasks", nullptr,
       +[](Options& o) -> bool& { return o.showRemindersForCompletedTasks; }, false},
      {u"AutoAssignState", u"AutoAssignState",
       +[](Options& o) -> bool& { return o.autoAssignState; }, true},
      {u"ImportFileExtension", u"ImportFileExtension",
       +[](Options& o) -> bool& { return o.importFileExtension; }, true},
      {u"SmartFolderImport", u"SmartFolderImport",
       +[](Options& o) -> bool& { return o.smartFolderImport; }, true},
      {u"ImportHtmlTitle", u"ImportHtmlTitle",
       +[](Options& o) -> bool& { return o.importHtmlTitle; }, true},
      {u"SkipFilesFoldersImport", u"SkipFilesFoldersImport",
       +[](Options& o) -> bool& { return o.skipFilesFoldersImport; }, true},
      {u"ImportWordFiles", u"ImportWordFiles",
       +[](Options& o) -> bool& { return o.importWordFiles; }, true},
      {u"PreserveImportedDates", nullptr,
       +[](Options& o) -> bool& { return o.preserveImportedDates; }, true},
      {u"ImportUsesDefaultTemplate", u"ImportUsesDefaultTemplate",
       +[](Options& o) -> bool& { return o.importUsesDefaultTemplate; }, true},
      {u"FieldDelimiter", u"FieldDelimiter",
       +[](Options& o) -> int32_t& { return o.fieldDelimiter; }, int32_t{0}},
      {u"TextQualifier", u"TextQualifier", +[](Options& o) -> int32_t& { return o.textQualifier; },
       int32_t{0}},
      {u"DecimalSeparator", u"DecimalSeparator",
       +[](Options& o) -> int32_t& { return o.decimalSeparator; }, int32_t{0}},
      {u"SkipFirstRow", u"SkipFirstRow", +[](Options& o) -> bool& { return o.skipFirstRow; }, true},
      {u"AutoDetectLevel", u"AutoDetectLevel",
       +[](Options& o) -> bool& { return o.autoDetectLevel; }, false},
      {u"UserStateIconsLegacyFile", u"UserStateIconsLegacyFile",
       +[](Options& o) -> QString& { return o.userStateIconsLegacyFile; },
       &DefaultUserStateIconsLegacyFile},
      {u"RangeNew", u"RangeNew", +[](Options& o) -> int32_t& { return o.rangeNew; }, int32_t{0}},
      {u"Section", u"Section", +[](Options& o) -> int32_t& { return o.section; }, int32_t{2}},
      {u"Indent", u"Indent", +[](Options& o) -> bool& { return o.exportOptions.indent; }, true},
      {u"IndentType", u"IndentType",
       +[](Options& o) -> int32_t& { return o.exportOptions.indentType; }, int32_t{0}},
      {u"Numbering", u"Numbering", +[](Options& o) -> bool& { return o.exportOptions.numbering; },
       false},
      {u"RelativeNumbering", u"RelativeNumbering",
       +[](Options& o) -> bool& { return o.exportOptions.relativeNumbering; }, true},
      {u"StateImages", u"StateImages",
       +[](Options& o) -> int32_t& { return o.exportOptions.stateImages; }, int32_t{1}},
      {u"PageBreak", u"PageBreak", +[](Options& o) -> bool& { return o.exportOptions.pageBreak; },
       false},
      {u"CustomDivider", u"CustomDivider",
       +[](Options& o) -> bool& { return o.exportOptions.customDivider; }, false},
      {u"OpenAfterExport", u"OpenAfterExport",
       +[](Options& o) -> bool& { return o.openAfterExport; }, true},
      {u"ExportRangeNew", u"ExportRangeNew",
       +[](Options& o) -> int32_t& { return o.exportRangeNew; }, int32_t{0}},
      {u"ExportExt", u"ExportExt", +[](Options& o) -> QString& { return o.exportExt; },
       QString::fromUtf16(u".rtf")},
      {u"LeftHeader", u"LeftHeader", +[](Options& o) -> QString& { return o.leftHeader; },
       QString::fromUtf16(u"")},
      {u"CenterHeader", u"CenterHeader", +[](Options& o) -> QString& { return o.centerHeader; },
       QString::fromUtf16(u"")},
      {u"RightHeader", u"RightHeader", +[](Options& o) -> QString& { return o.rightHeader; },
       QString::fromUtf16(u"&p")},
      {u"LeftFooter", u"LeftFooter", +[](Options& o) -> QString& { return o.leftFooter; },
       QString::fromUtf16(u"")},
      {u"CenterFooter", u"CenterFooter", +[](Options& o) -> QString& { return o.centerFooter; },
       QString::fromUtf16(u"")},
      {u"RightFooter", u"RightFooter", +[](Options& o) -> QString& { return o.rightFooter; },
       QString::fromUtf16(u"")},
      {u"FirstPageHeaderFooter", u"FirstPageHeaderFooter",
       +[](Options& o) -> bool& { return o.firstPageHeaderFooter; }, false},
      {u"TopMargin", u"TopMargin", +[](Options& o) -> int32_t& { return o.topMargin; },
       int32_t{25}},
      {u"BottomMargin", u"BottomMargin", +[](Options& o) -> int32_t& { return o.bottomMargin; },
       int32_t{25}},
      {u"LeftMargin", u"LeftMargin", +[](Options& o) -> int32_t& { return o.leftMargin; },
       int32_t{25}},
      {u"RightMargin", u"RightMargin", +[](Options& o) -> int32_t& { return o.rightMargin; },
       int32_t{25}},
      {u"Orientation", u"Portrait", +[](Options& o) -> int32_t& { return o.orientation; },
       int32_t{1}},
      {u"Collate", u"Collate", +[](Options& o) -> bool& { return o.collate; }, false},
      {u"WebSiteTemplate", u"WebSiteTemplate",
       +[](Options& o) -> QString& { return o.webSiteTemplate; }, QString::fromUtf16(u"")},
      {u"SendUsageStats", u"SendUsageStats", +[](Options& o) -> bool& { return o.sendUsageStats; },
       true},
      {u"LastMigration", u"LastMigration", +[](Options& o) -> QString& { return o.lastMigration; },
       QString::fromUtf16(u"")},
  };
  // The reference stays valid until the program ends, so callers can loop over it without a copy.
  return keys;
}

// Assigns the defaults directly, also to announced rows, so no listener is called for a single
// option. ResetToDefaults reports the whole change once instead.
void ResetPlainKeys(Options& options, const std::vector<Options::Key>& keys) {
  for (const Options::Key& key : keys) {
    // The variant holds one function pointer type for each kind of member; visiting it compiles
    // the body once for each of them, with T as the type of the member.
    std::visit(
        [&](auto member) {
          // The accessor returns a reference, so assigning to target changes the option itself.
          // Without the & in auto& it would change a copy.
          auto& target = member(options);
          using T = std::decay_t<decltype(target)>;
          // Text goes through DefaultText because its default may be a function; the other kinds
          // hold the value directly.
          if constexpr (std::is_same_v<T, QString>)
            target = DefaultText(key.defaultValue);
          else
            target = std::get<T>(key.defaultValue);
        },
        key.member);
  }
}

// The built-in indices as text, the form in which stateIndices keeps them.
QStringList Options::DefaultStateIndices() {
  QStringList indices;
  for (int index : kBuiltInStateIndices) indices.append(QString::number(index));
  return indices;
}

// Replaces names and indices together, since entry i of one list belongs to entry i of the other.
void Options::ResetStateSlots() {
  // The names come as one resource text separated by carriage returns. A separator at its end
  // yields an empty last piece, which CompleteStateSlots removes.
  stateNames = LoadResString(Reconst::DefaultStateNames).split(u'\r');
  stateIndices = DefaultStateIndices();
  CompleteStateSlots();
}

// Brings both lists to at least kStateSlotCount entries, so that code can index any slot. Longer
// lists are not shortened. A second call changes nothing once the lists are full and do not end in
// an empty entry.
void Options::CompleteStateSlots() {
  for (QStringList* list : {&stateNames, &stateIndices}) {
    // Splitting "a\rb\r" gives "a", "b" and an empty piece. Only one empty entry is dropped, and
    // only at the end, because removing one further up would shift the slots after it.
    if (!list->isEmpty() && list->last().isEmpty()) list->removeLast();
    // Missing names get the text for an undefined state, missing indices get "0".
    const QString filler = list == &stateNames ? LoadResString(Reconst::UndefinedStateName)
                                               : QString::fromUtf16(kUndefinedStateIndex);
    while (list->size() < kStateSlotCount) list->append(filler);
  }
}

// Puts the options in the state that loading an empty set of keys would largely give as well: the
// defaults here and the fallbacks in ReadCommonKeys use the same constants and functions and have
// to be changed together. migrationSource is not touched, since loading still depends on it.
void Options::ResetToDefaults() {
  ResetPlainKeys(*this, StoredKeys());
  uiThemeMode = QString::fromUtf16(kDefaultUiThemeMode);
  readOnlyMode_ = false;
  importLegacyTopics = false;
  searchAreaNew_ = kDefaultSearchArea;
  // These lists have no row in StoredKeys, so a new list option has to be added here to be emptied
  // by a reset.
  for (QStringList* list :
       {&colorPickerCustomColors, &recentFiles, &recentLinks, &recentAddresses, &savedFilters,
        &savedSearches, &userStateIconsReplacements, &legacyRecentFilters, &legacyRecentSearches})
    list->clear();
  recentFilters.Clear();
  recentSearches.Clear();
  recentGoToLinks.Clear();
  for (int kind = 0; kind < kFileLocationKindCount; ++kind)
    fileLocations_[kind] = GetDefaultFileLocation(kind);
  // Computed at the moment of the reset, so the next check falls on the day after it.
  nextCompactCheck = DefaultNextCompactCheck();
  exportOptions.customDividerText = QString::fromUtf16(kDefaultCustomDivider);
  autoPasteSeparator = QString::fromUtf16(kCrLf);
  // The default list already has both entries and passes through unchanged. The call matches the
  // one in ReadCommonKeys and still holds if the default list is edited.
  internalViewFileExtensions = ExtensionsWithDocxAndRtf(QString::fromUtf16(kDefaultViewExtensions));
  LoadSpellingDictionaries(DefaultSpellingDictionaries());
  // Needs no check for existing entries: both state lists are replaced as a whole.
  ResetStateSlots();
  // The panes showing the tags and the perspectives must follow a reset.
  RaiseOptionsChanged();

  // Starts from an empty formatting, so a colour that was set earlier is gone. ReadFormatting
  // could not remove it, as it leaves the colour alone when none is stored.
  treePaneFormatting_->ClearAll();
  treePaneFormatting_->SetFontName(*ToCoreString(DefaultUiFontName.toString()));
  treePaneFormatting_->SetFontSize(static_cast<int16_t>(kTreePaneFontSize));
  // Here bold and italic are cleared one at a time, and whatever else this formatting holds stays
  // as it is.
  noteEditorFormatting_->ClearBold();
  noteEditorFormatting_->ClearItalic();
  noteEditorFormatting_->SetFontName(*ToCoreString(DefaultContentFontName.toString()));
  noteEditorFormatting_->SetFontSize(static_cast<int16_t>(kNoteEditorFontSize));
}

// Returns false if the chosen file yields no options; the members then keep the values they had.
bool Options::LoadFromSettingsJson() {
  // While a version-7 installation is taken over, its own file is read; writing always goes to
  // the current one.
  return LoadFromJsonFile(MigratedFromVersion7(migrationSource) ? GetVersion7SettingsFile()
                                                                : GetSettingsJsonFile());
}

// Reads the same section that WriteSettingsJson writes. An empty section is reported as false
// before any member is changed, so the caller can tell "nothing stored" from "loaded".
bool Options::LoadFromJsonFile(const QString& fileName) {
  const JsonObjectPtr options = ReadSettingsSection(fileName, KeyText(kOptionsSection));
  if (options->IsEmpty()) return false;
  return LoadFromJson(*options);
}

// Reads the state slots by position. Slots that the file does not mention keep the name and index
// they had before, and entries beyond kStateSlotCount are ignored.
void Options::ReadStateys(const JsonObject& options) {
  // The list has to live through the loop, because slot below is a reference to one of its
  // objects.
  const JsonObjectListPtr slots =
      JsonObjectListPtr(CoreJsonGetObjectList(options, QStringLiteral("Stateys")));
  for (int i = 0; i < slots->GetCount() && i < kStateSlotCount; ++i) {
    const JsonObject& slot = *slots->Get(i);
    while (stateNames.size() <= i) stateNames.append(QString());
    while (stateIndices.size() <= i) stateIndices.append(QString());
    // The lists were extended to cover position i just before, so both assignments are in range. A
    // missing name becomes an empty string.
    stateNames[i] = CoreJsonGetString(slot, QStringLiteral("name"), QString());
    // The file holds the index as a number, the member holds it as text; ToJson converts it back.
    stateIndices[i] = QString::number(CoreJsonGetInt(slot, QStringLiteral("index"), 0));
  }
  // With no name or a single one there is no usable set, for example when the file has no slots
  // and none were loaded before. Names and indices then both return to the built-in set.
  if (stateNames.size() <= 1) ResetStateSlots();
  // Fills up a set with fewer slots than needed, and replaces an empty name at the end of a full
  // one.
  CompleteStateSlots();
}

// Does nothing in a normal start. During a takeover it has to run after the keys are read, because
// LastMigration is itself a row of StoredKeys and the recent files come from the file as well;
// called earlier, both changes would be overwritten.
void Options::ApplyMigrationSource() {
  if (migrationSource.isEmpty()) return;
  lastMigration = migrationSource;
  recentFiles.clear();
}

namespace {

// Lets ReadCommonKeys read from JSON through the SettingsReader interface, so the same method can
// serve another kind of source.
class JsonReader : public SettingsReader {
 public:
  // Explicit, so that a JSON object is not turned into a reader by accident.
  explicit JsonReader(const JsonObject& options) : options_(options) {}
  bool ReadBool(const QString& name, bool defaultValue) const override {
    return CoreJsonGetBool(options_, name, defaultValue);
  }
  int32_t ReadInt(const QString& name, int32_t defaultValue) const override {
    return CoreJsonGetInt(options_, name, defaultValue);
  }
  QString ReadText(const QString& name, const QString& defaultValue) const override {
    return CoreJsonGetString(options_, name, defaultValue);
  }

 private:
  // A reference, not a copy: the JSON object has to outlive the reader. LoadFromJson creates the
  // reader just for one call, which meets this.
  const JsonObject& options_;
};

}  // namespace

// Loads the table rows and the hand-written values that different sources have in common. With
// legacy set, rows are looked up under their legacy names, while the keys spelled out below stay
// the same for both. recentFiles has to be filled beforehand, since it is cut to the loaded count
// here.
void Options::ReadCommonKeys(const SettingsReader& reader, bool legacy) {
  // The announced rows last, so that their listeners find the others loaded.
  for (const bool announced : {false, true}) {
    for (const Key& key : StoredKeys()) {
      const char16_t* keyName = legacy ? key.legacyName : key.name;
      // A row without a legacy name is skipped, so in a legacy load its member keeps its present
      // value and is not set to the default. The second condition makes each row run in just one
      // of the two passes.
      if (keyName == nullptr || key.announced != announced) continue;
      const QString name = KeyText(keyName);
      // As in ResetPlainKeys, the accessor's type decides how the value is read.
      std::visit(
          [&](auto member) {
            auto& target = member(*this);
            using T = std::decay_t<decltype(target)>;
            // Read into a separate value first, because an announced row has to go through Change
            // rather than be assigned directly.
            const T value = ReadStored<T>(reader, name, key.defaultValue);
            if (key.announced)
              Change(target, value);
            else
              target = value;
          },
          key.member);
    }
  }
  // Shorthands for the keys outside the table. They are also handed to ReadFormatting, which
  // therefore does not need to know the reader.
  auto readInt = [&](const char16_t* key, int32_t fallback) {
    return reader.ReadInt(KeyText(key), fallback);
  };
  auto readText = [&](const char16_t* key, const QString& fallback) {
    return reader.ReadText(KeyText(key), fallback);
  };

  // A loaded list must fit its count, changed or not.
  while (recentFiles.size() > std::max(recentFilesCount_, 0)) recentFiles.removeLast();

  ReadFormatting(*treePaneFormatting_, kTreePaneKeys, DefaultUiFontName.toString(),
                 kTreePaneFontSize, readInt, readText);
  ReadFormatting(*noteEditorFormatting_, kNoteEditorKeys, DefaultContentFontName.toString(),
                 kNoteEditorFontSize, readInt, readText);

  // A location that is not stored gets the default for its kind, the same one that a reset uses.
  for (int kind = 0; kind < kFileLocationKindCount; ++kind)
    fileLocations_[kind] = readText(kFileLocationKeys[kind], GetDefaultFileLocation(kind));

  // Only the day number is stored. The fallback goes through DayNumber and back, so a missing key
  // gives tomorrow at midnight, as after a reset.
  nextCompactCheck = WholeDay(readInt(u"NextCompactCheck", DayNumber(DefaultNextCompactCheck())));
  // The stored form has its line breaks replaced by CollapseLineBreaks in ToJson; this and the
  // next value have to be expanded again to be usable.
  exportOptions.customDividerText = ExpandStoredLineBreaks(
      readText(u"CustomDividerText", QString::fromUtf16(kDefaultCustomDivider)));
  autoPasteSeparator =
      ExpandStoredLineBreaks(readText(u"AutoPasteSeparator", QString::fromUtf16(kCrLf)));

  LoadSpellingDictionaries(
      readText(u"SpellingInstalledDictionaries", DefaultSpellingDictionaries()));

  // Two generations of the key are tried. A list under the third name is taken exactly as stored,
  // so an entry the user removed stays removed. Without it, the list under the second name gets
  // the two newer entries: ".txt;" becomes ".txt;.docx;.rtf;". With neither key the default list
  // is used.
  const QString olderExtensions =
      readText(u"InternalViewFileExtensions2", QString::fromUtf16(kDefaultViewExtensions));
  internalViewFileExtensions =
      readText(u"InternalViewFileExtensions3", ExtensionsWithDocxAndRtf(olderExtensions));

  // Reverses ToJson, which joins the lines and then encodes them: the text is decoded first and
  // split into lines afterwards.
  userStateIconsReplacements =
      TextToStringList(DecodeStoredNameValues(readText(u"UserStateIconsReplacements", QString())));

  // A stored 0 is treated like a missing key: 0 becomes 3, while 2 stays 2. The value goes through
  // SetSearchArea and not straight into searchAreaNew_.
  const int32_t searchArea = readInt(u"SearchAreaNew", kDefaultSearchArea);
  SetSearchArea(searchArea == 0 ? kDefaultSearchArea : searchArea);
}

// Fills the options from a section that has already been read. Missing keys are no error: the
// table rows then take their defaults. The order of the steps matters, as noted at each of them.
bool Options::LoadFromJson(const JsonObject& options) {
  // While settings are taken over, the theme chosen at the takeover stays.
  if (migrationSource.isEmpty())
    uiThemeMode = CoreJsonGetString(options, QStringLiteral("UiThemeModeNew"),
                                    QString::fromUtf16(kDefaultUiThemeMode));

  // Has to come before ReadCommonKeys, which trims this list to recentFilesCount_: with 12 stored
  // files and a count of 8 the last four are dropped, and a negative count empties the list.
  recentFiles = CoreJsonGetStringList(options, QStringLiteral("RecentFiles"));
  // A portable installation may have moved since the last save, so its paths are resolved against
  // the folder the program is in now. ToJson passes each path through MakeStorablePath for the
  // opposite direction.
  if (IsPortable())
    for (QString& file : recentFiles) file = ResolveAgainstFolder(GetProgramFolder(), file);
  // The reader is a temporary that lives until the call returns, which is as long as it is needed.
  ReadCommonKeys(JsonReader(options), false);

  colorPickerCustomColors =
      CoreJsonGetStringList(options, QStringLiteral("ColorPickerCustomColors"));
  recentLinks = CoreJsonGetStringList(options, QStringLiteral("RecentLinks"));
  recentAddresses = CoreJsonGetStringList(options, QStringLiteral("RecentAddresses"));
  // The saved filters and searches are ordered by name. The recent lists keep the order of the
  // file, as it carries their meaning.
  savedFilters = Sorted(CoreJsonGetStringList(options, QStringLiteral("SavedFiltersUnicode")));
  savedSearches = Sorted(CoreJsonGetStringList(options, QStringLiteral("SavedSearchesUnicode")));

  ReadStateys(options);

  const JsonObjectListPtr favorites =
      JsonObjectListPtr(CoreJsonGetObjectList(options, QStringLiteral("Favorites")));
  for (int i = 0; i < favorites->GetCount(); ++i) {
    const JsonObject& favorite = *favorites->Get(i);
    // The first favourite never starts a group.
    const bool startsGroup = favorites_.GetCount() > 0 &&
                             CoreJsonGetBool(favorite, QStringLiteral("startsGroup"), false);
    // Missing parts are read as an empty link, a shortcut of 0 and no group start. ToJson depends
    // on this when it leaves out the shortcut and the group flag. The shortcut is cut to 16 bits.
    favorites_.Add(AppFavorite(
        CoreJsonGetString(favorite, QStringLiteral("link"), QString()),
        ShortCut(static_cast<uint16_t>(CoreJsonGetInt(favorite, QStringLiteral("shortcut"), 0))),
        startsGroup));
  }

  // The three recent lists are objects with their own item handling, so they are filled through
  // SetItems and written from GetItems.
  recentFilters.SetItems(CoreJsonGetStringList(options, QStringLiteral("RecentFiltersUnicode")));
  recentSearches.SetItems(CoreJsonGetStringList(options, QStringLiteral("RecentSearchesUnicode")));
  recentGoToLinks.SetItems(CoreJsonGetStringList(options, QStringLiteral("RecentGoToLinks")));

  // Last, so that nothing read above can undo it.
  ApplyMigrationSource();
  // Any section counts as loaded, however few of its keys were known; the empty one is sorted out
  // in LoadFromJsonFile.
  return true;
}

// Builds the whole section anew from the members. A value that is missing here is lost at the next
// save, even if loading knows it.
JsonObjectPtr Options::ToJson() const {
  JsonObjectPtr json = NewJsonObject();
  // The accessors in StoredKeys take a modifiable Options, while this method is const. The cast is
  // acceptable because the values are bound to const references below and are not changed.
  Options& self = const_cast<Options&>(*this);
  // Writes under the current names, also after a load that used legacy ones, and includes the
  // announced rows in a single pass.
  for (const Key& key : StoredKeys()) {
    const QString name = KeyText(key.name);
    std::visit(
        [&](auto member) {
          const auto& value = member(self);
          using T = std::decay_t<decltype(value)>;
          // Has to mirror ReadStored, or a value would not survive saving and loading. A colour is
          // cast to a signed number, and the last branch serves both DIP and ShortCut, which have
          // a Value().
          if constexpr (std::is_same_v<T, bool>)
            CoreJsonSetBool(*json, name, value);
          else if constexpr (std::is_same_v<T, int32_t>)
            CoreJsonSetInt(*json, name, value);
          else if constexpr (std::is_same_v<T, QString>)
            CoreJsonSetString(*json, name, value);
          else if constexpr (std::is_same_v<T, Color>)
            CoreJsonSetInt(*json, name, static_cast<int32_t>(value.Value()));
          else
            CoreJsonSetInt(*json, name, value.Value());
        },
        key.member);
  }
  // Not a row of the table, because LoadFromJson must be able to leave it out during a takeover.
  CoreJsonSetString(*json, QStringLiteral("UiThemeModeNew"), uiThemeMode);
  // The paths are converted in a separate list, so recentFiles keeps the full paths that the
  // running program uses.
  QStringList storedRecentFiles;
  for (const QString& file : recentFiles) storedRecentFiles.append(MakeStorablePath(file));
  CoreJsonSetStringList(*json, QStringLiteral("RecentFiles"), storedRecentFiles);
  WriteFormatting(*json, *treePaneFormatting_, kTreePaneKeys);
  WriteFormatting(*json, *noteEditorFormatting_, kNoteEditorKeys);
  CoreJsonSetStringList(*json, QStringLiteral("ColorPickerCustomColors"), colorPickerCustomColors);
  CoreJsonSetStringList(*json, QStringLiteral("RecentLinks"), recentLinks);
  CoreJsonSetStringList(*json, QStringLiteral("RecentAddresses"), recentAddresses);
  CoreJsonSetStringList(*json, QStringLiteral("SavedFiltersUnicode"), savedFilters);
  CoreJsonSetStringList(*json, QStringLiteral("SavedSearchesUnicode"), savedSearches);
  // Writes the storable form of each location rather than the member itself, under the key that
  // ReadCommonKeys uses for the same kind.
  for (int kind = 0; kind < kFileLocationKindCount; ++kind)
    CoreJsonSetString(*json, KeyText(kFileLocationKeys[kind]), GetStorableFileLocation(kind));
  // The time of day is dropped, so after loading the check is due from the start of that day.
  CoreJsonSetInt(*json, QStringLiteral("NextCompactCheck"), DayNumber(nextCompactCheck));
  CoreJsonSetString(*json, QStringLiteral("CustomDividerText"),
                    CollapseLineBreaks(exportOptions.customDividerText));
  CoreJsonSetString(*json, QStringLiteral("AutoPasteSeparator"),
                    CollapseLineBreaks(autoPasteSeparator));
  CoreJsonSetString(*json, QStringLiteral("SpellingInstalledDictionaries"),
                    SpellingDictionariesToText(*spellingDictionaries_));

  CoreList<JsonObject> slots;
  // Runs over the names, so an index without a name is not saved. A name without an index, or with
  // one that is not a number, is saved with index 0.
  for (int i = 0; i < stateNames.size(); ++i) {
    JsonObjectPtr slot = NewJsonObject();
    CoreJsonSetString(*slot, QStringLiteral("name"), stateNames[i]);
    CoreJsonSetInt(*slot, QStringLiteral("index"),
                   i < stateIndices.size() ? stateIndices[i].toInt() : 0);
    // release gives up the pointer's ownership; otherwise the object would be destroyed at the end
    // of this pass while the list still refers to it.
    slots.Add(slot.release());
  }
  CoreJsonSetObjectList(*json, QStringLiteral("Stateys"), slots);

  // The order of the list is the order of the favourites and is kept when loading.
  CoreList<JsonObject> favorites;
  for (int i = 0; i < favorites_.GetCount(); ++i) {
    const AppFavorite& favorite = favorites_.GetAt(i);
    JsonObjectPtr item = NewJsonObject();
    CoreJsonSetString(*item, QStringLiteral("link"), favorite.GetLink());
    // Left out when there is none, which loads as 0.
    if (!favorite.GetShortcut().IsNone())
      CoreJsonSetInt(*item, QStringLiteral("shortcut"), favorite.GetShortcut().Value());
    // The first favourite never starts a group.
    if (favorite.StartsGroup() && i > 0)
      CoreJsonSetBool(*item, QStringLiteral("startsGroup"), true);
    favorites.Add(item.release());
  }
  CoreJsonSetObjectList(*json, QStringLiteral("Favorites"), favorites);

  // Only the newest key is written. From then on the list is read as it is, and loading no longer
  // adds entries to it.
  CoreJsonSetString(*json, QStringLiteral("InternalViewFileExtensions3"),
                    internalViewFileExtensions);
  CoreJsonSetStringList(*json, QStringLiteral("RecentFiltersUnicode"), recentFilters.GetItems());
  CoreJsonSetStringList(*json, QStringLiteral("RecentSearchesUnicode"), recentSearches.GetItems());
  CoreJsonSetStringList(*json, QStringLiteral("RecentGoToLinks"), recentGoToLinks.GetItems());
  // The lines are joined into one text before encoding, the reverse of the steps in
  // ReadCommonKeys.
  CoreJsonSetString(
      *json, QStringLiteral("UserStateIconsReplacements"),
      EncodeStoredNameValues(userStateIconsReplacements.join(QString::fromUtf16(kCrLf))));
  CoreJsonSetInt(*json, QStringLiteral("SearchAreaNew"), searchAreaNew_);
  return json;
}

// Passes a SettingsFileException on to the caller, so code that writes to a file of its own choice
// can react to the failure.
void Options::WriteSettingsJson(const QString& fileName) {
  WriteSettingsSection(fileName, KeyText(kOptionsSection), *ToJson());
}

// Saving to the regular file must not stop the program: a SettingsFileException is logged and goes
// no further, and the caller is not told. Exceptions of other types still pass through.
void Options::SaveSettingsJson() {
  try {
    WriteSettingsJson(GetSettingsJsonFile());
  } catch (const SettingsFileException&) {
    // Has to be called inside the handler, since the current exception is available only there.
    LogCurrentException("Saving the options failed", __FILE__, __LINE__);
  }
}

}  // namespace Kestrin
