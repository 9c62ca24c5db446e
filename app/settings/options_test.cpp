/*
 * Checks the settings object against the key table: the defaults, the trip through the settings
 * file and the events raised by changes, then settings with rules of their own such as folders,
 * recent files and attachments. The table-wide tests work through the accessor held in a row, so a
 * new row is covered without a new line here. They move the members off their defaults, run the
 * step under test and list the keys that came out wrong. Event tests count calls on a listener,
 * and the tests that need the global object create and destroy it themselves.
 */
#include "settings/options.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "api/formatting.h"
#include "base/exceptions.h"
#include "interop/core_strings.h"
#include "settings/options_keys.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

using OptionsTest = SettingsTest;

// A text default is held either as a QString or as a function that makes the text when called. For
// a row of another type the second std::get throws std::bad_variant_access, so this is for text
// rows only.
QString DefaultText(const Options::Key::Default& value) {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  return std::get<QString (*)()>(value)();
}

// Each row's default, and another value of its type.
template <class T>
T RowDefault(const Options::Key& key) {
  // Text is split off at compile time because its default may sit in either of two alternatives of
  // the variant. The other types have one alternative each, and std::get throws if a row's default
  // is of another type than its member.
  if constexpr (std::is_same_v<T, QString>)
    return DefaultText(key.defaultValue);
  else
    return std::get<T>(key.defaultValue);
}
// The result must differ from the value given, or starting off the defaults would prove nothing:
// true gives false, 12 gives 13, "abc" gives "abc~". Colours, shortcuts and DIPs are rebuilt from
// their number plus one.
template <class T>
T OtherThan(const T& value) {
  if constexpr (std::is_same_v<T, bool>)
    return !value;
  else if constexpr (std::is_same_v<T, int32_t>)
    return value + 1;
  else if constexpr (std::is_same_v<T, QString>)
    return value + u'~';
  else
    return T(value.Value() + 1);
}

// Writes through the reference that the accessor returns, so no setter and none of its rules run.
void SetEveryRowOffItsDefault(Options& options) {
  for (const Options::Key& key : Options::StoredKeys())
    std::visit(
        [&](auto member) {
          // The reference leads to the member inside options; decay_t strips it from the type, so
          // that RowDefault is asked for bool and not bool&.
          auto& target = member(options);
          target = OtherThan(RowDefault<std::decay_t<decltype(target)>>(key));
        },
        key.member);
}

// The keys of the rows whose member does not hold the row's default; olderStoresOnly looks only
// at the rows an older store holds.
std::vector<std::string> KeysOffDefault(Options& options, bool olderStoresOnly = false) {
  std::vector<std::string> keys;
  for (const Options::Key& key : Options::StoredKeys()) {
    // A row without a legacy name has nothing to be looked up by in an older store, so that road
    // is not held to its default.
    if (olderStoresOnly && key.legacyName == nullptr) continue;
    std::visit(
        [&](auto member) {
          const auto& value = member(options);
          if (!(value == RowDefault<std::decay_t<decltype(value)>>(key)))
            keys.push_back(QString::fromUtf16(key.name).toStdString());
        },
        key.member);
  }
  return keys;
}

// A road is one way in which an object comes by its values. Roads that start from changed values
// show that the default is really written and not just left standing from construction.
TEST_F(OptionsTest, EveryRoadToADefaultGivesTheKeyTablesValue) {
  struct Road {
    const char* name;
    // Whether the road starts from an object whose every row is off its default.
    bool fromChangedValues;
    std::function<void(Options&)> take;
    bool olderStoresOnly;
  };
  // Stands before the roads because their lambdas hold it by reference.
  const QString settingsFile = SettingsFile();
  const Road roads[] = {
      {"constructed", false, [](Options&) {}, false},
      {"reset", true, [](Options& o) { o.ResetToDefaults(); }, false},
      {"a settings file without the keys", true,
       [&](Options& o) {
         // The file is valid and has the section, with one key that no row uses, so the load
         // succeeds and the rows have to fall back on their defaults.
         WriteFile(settingsFile, "{\"Options\": {\"Unrelated\": 1}}");
         // A failed ASSERT leaves this lambda only, which compiles because the lambda returns
         // nothing; the comparison in the loop below still runs.
         ASSERT_TRUE(o.LoadFromSettingsJson());
       },
       false},
      {"an older store without the keys", true, [](Options& o) { o.LoadFromLegacyStore(); }, true},
      {"start-up without a settings file", false,
       [&](Options& o) {
         // The roads share one settings file, and an earlier one has written it, so it has to go
         // before Load runs.
         QFile::remove(settingsFile);
         o.Load();
       },
       false},
      {"start-up with an empty settings file", false,
       [&](Options& o) {
         // An empty file is not valid JSON, unlike the file without the keys above; start-up must
         // still end with the defaults.
         WriteFile(settingsFile, "");
         o.Load();
       },
       false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Options options;
    if (road.fromChangedValues) {
      SetEveryRowOffItsDefault(options);
      // Guards the premise: if a row were still at its default here, a road that does nothing
      // would pass for it.
      ASSERT_EQ(KeysOffDefault(options).size(), Options::StoredKeys().size());
    }
    road.take(options);
    // Comparing with an empty list, instead of asking for the size, makes a failure print the keys
    // that are off.
    EXPECT_EQ(KeysOffDefault(options, road.olderStoresOnly), std::vector<std::string>{});
  }
}

// Before the options object is made, readers get the table's defaults; once it is, the object.
TEST_F(OptionsTest, WithoutAnOptionsObjectReadersGetTheKeyTablesDefaults) {
  // Holds only if no earlier test in the process left the global object behind, which is why tests
  // that create it also destroy it.
  ASSERT_EQ(GetOptions(), nullptr);
  // The walk only reads the members.
  EXPECT_EQ(KeysOffDefault(const_cast<Options&>(OptionsOrDefaults())), std::vector<std::string>{});
  CreateOptions();
  EXPECT_EQ(&OptionsOrDefaults(), GetOptions());
  DestroyOptions();
  // The address of a reference is not null, so this passes once GetOptions gives null again and
  // readers are back on the defaults.
  EXPECT_NE(&OptionsOrDefaults(), GetOptions());
}

// The values are off their defaults and the second object knows them only through the file, so a
// row that is not written or not read shows up as lost.
TEST_F(OptionsTest, EveryRowKeepsAValueOffItsDefaultThroughTheSettingsFile) {
  Options options;
  SetEveryRowOffItsDefault(options);
  options.WriteSettingsJson(SettingsFile());
  Options loaded;
  CountingListener listener;
  // Added before the load, so that the events raised by the load itself are counted.
  loaded.AddListener(&listener);
  ASSERT_TRUE(loaded.LoadFromSettingsJson());
  std::vector<std::string> lost;
  for (const Options::Key& key : Options::StoredKeys())
    std::visit(
        [&](auto member) {
          if (!(member(loaded) == member(options)))
            lost.push_back(QString::fromUtf16(key.name).toStdString());
        },
        key.member);
  EXPECT_EQ(lost, std::vector<std::string>{});
  // Only the rows the panes follow are announced, one event each.
  int announced = 0;
  for (const Options::Key& key : Options::StoredKeys()) announced += key.announced ? 1 : 0;
  // The loaded object starts at the defaults and the file holds other values, so each announced
  // row is a real change. A row announced twice, or a silent row that raises an event, breaks the
  // sum.
  EXPECT_EQ(listener.count, announced);
}

// The flag is worked into the value. For numbers it adds 0 or 1; for switches "value != changed"
// keeps the value when the flag is false and flips it when true, so true != true gives false.
TEST_F(OptionsTest, EachSetterRaisesOneEventOnAChangeAndNoneOnAnEqualValue) {
  Options options;
  CountingListener listener;
  options.AddListener(&listener);
  struct Case {
    const char* name;
    std::function<void(Options&, bool changed)> set;
  };
  // Each setter is called with the current value, then with another one.
  const Case cases[] = {
      {"NotebookListPaneWidth",
       [](Options& o, bool c) {
         o.SetNotebookListPaneWidth(DIP(o.GetNotebookListPaneWidth().Value() + (c ? 1 : 0)));
       }},
      {"MinimizeOnClose",
       [](Options& o, bool c) { o.SetMinimizeOnClose(o.GetMinimizeOnClose() != c); }},
      {"EditorPaneColor",
       [](Options& o, bool c) {
         // A fixed colour counts as a change only while it differs from the current one, so it
         // must not equal the default.
         o.SetEditorPaneColor(c ? Color(0x123456) : o.GetEditorPaneColor());
       }},
      {"EditorZoomPercent",
       [](Options& o, bool c) { o.SetEditorZoomPercent(o.GetEditorZoomPercent() + c); }},
      {"SearchArea", [](Options& o, bool c) { o.SetSearchArea(o.GetSearchArea() + c); }},
      {"SearchGrouping",
       [](Options& o, bool c) { o.SetSearchGrouping(o.GetSearchGrouping() + c); }},
      {"SearchMarkColor",
       [](Options& o, bool c) { o.SetSearchMarkColor(c ? Color(0x10) : o.GetSearchMarkColor()); }},
      {"TagsOrder", [](Options& o, bool c) { o.SetTagsOrder(o.GetTagsOrder() + c); }},
      {"ShowTagsCount", [](Options& o, bool c) { o.SetShowTagsCount(o.GetShowTagsCount() != c); }},
      {"GroupAttributesByCategory",
       [](Options& o, bool c) {
         o.SetGroupAttributesByCategory(o.GetGroupAttributesByCategory() != c);
       }},
      {"ShowPerspectives",
       [](Options& o, bool c) { o.SetShowPerspectives(o.GetShowPerspectives() != c); }},
      {"ShowSearchDetails",
       [](Options& o, bool c) { o.SetShowSearchDetails(o.GetShowSearchDetails() != c); }},
      {"ShowStatusBar", [](Options& o, bool c) { o.SetShowStatusBar(o.GetShowStatusBar() != c); }},
      {"ShowTreeLines", [](Options& o, bool c) { o.SetShowTreeLines(o.GetShowTreeLines() != c); }},
      {"ShowTreeGrid", [](Options& o, bool c) { o.SetShowTreeGrid(o.GetShowTreeGrid() != c); }},
      {"BoolSetting", [](Options& o, bool c) { o.SetBoolSetting(o.GetBoolSetting() != c); }},
      {"CtrlClick", [](Options& o, bool c) { o.SetCtrlClick(o.GetCtrlClick() != c); }},
      {"MarkdownShortcuts",
       [](Options& o, bool c) { o.SetMarkdownShortcuts(o.GetMarkdownShortcuts() != c); }},
      {"AutoIndent", [](Options& o, bool c) { o.SetAutoIndent(o.GetAutoIndent() != c); }},
      {"ReadOnlyMode", [](Options& o, bool c) { o.SetReadOnlyMode(o.GetReadOnlyMode() != c); }},
      {"EditorTabWidth",
       [](Options& o, bool c) { o.SetEditorTabWidth(o.GetEditorTabWidth() + c); }},
      {"LiveSpelling", [](Options& o, bool c) { o.SetLiveSpelling(o.GetLiveSpelling() != c); }},
      {"DefaultFilterScope",
       [](Options& o, bool c) { o.SetDefaultFilterScope(o.GetDefaultFilterScope() + c); }},
      {"FilterWholeWordsOnly",
       [](Options& o, bool c) { o.SetFilterWholeWordsOnly(o.GetFilterWholeWordsOnly() != c); }},
      {"DoBackups", [](Options& o, bool c) { o.SetDoBackups(o.GetDoBackups() != c); }},
      {"IncrementalSearch",
       [](Options& o, bool c) { o.SetIncrementalSearch(o.GetIncrementalSearch() != c); }},
      {"DisableMultiSections",
       [](Options& o, bool c) { o.SetDisableMultiSections(o.GetDisableMultiSections() != c); }},
      {"HideQuickFilter",
       [](Options& o, bool c) { o.SetHideQuickFilter(o.GetHideQuickFilter() != c); }},
      {"BacklinksSortingOrder",
       [](Options& o, bool c) { o.SetBacklinksSortingOrder(o.GetBacklinksSortingOrder() + c); }},
      {"AutoExpandBacklinks",
       [](Options& o, bool c) { o.SetAutoExpandBacklinks(o.GetAutoExpandBacklinks() != c); }},
      {"OptimizeEditorWidth",
       [](Options& o, bool c) { o.SetOptimizeEditorWidth(o.GetOptimizeEditorWidth() != c); }},
      {"RecentFilesCount",
       [](Options& o, bool c) { o.SetRecentFilesCount(o.GetRecentFilesCount() + c); }},
      {"MaxFormHeightInRows",
       [](Options& o, bool c) { o.SetMaxFormHeightInRows(o.GetMaxFormHeightInRows() + c); }},
      {"EditorCreateChildNotes",
       [](Options& o, bool c) { o.SetEditorCreateChildNotes(o.GetEditorCreateChildNotes() != c); }},
      {"TreePaneFormatting",
       [](Options& o, bool c) {
         // The edit is made on a clone. Changing the options' own formatting in place would leave
         // the setter nothing to compare against.
         KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> f(
             o.GetTreePaneFormatting().Clone());
         if (c) f->SetBold(true);
         o.SetTreePaneFormatting(*f);
       }},
      {"NoteEditorFormatting",
       [](Options& o, bool c) {
         KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> f(
             o.GetNoteEditorFormatting().Clone());
         if (c) f->SetFontName(*ToCoreString(QStringLiteral("Serif")));
         o.SetNoteEditorFormatting(*f);
       }},
  };
  for (const Case& testCase : cases) {
    // The options and the listener are shared by all cases, so the count starts again while the
    // values set by earlier cases stay.
    listener.count = 0;
    testCase.set(options, false);
    EXPECT_EQ(listener.count, 0) << testCase.name;
    testCase.set(options, true);
    EXPECT_EQ(listener.count, 1) << testCase.name;
  }
}

TEST_F(OptionsTest, RecentFilesFollowTheirCountAndFormHeightIgnoresNonPositiveValues) {
  Options options;
  // Fills the list directly, without going through the count setting.
  for (int i = 1; i <= 8; ++i) options.recentFiles.append(QString("/n/%1.knb").arg(i));
  options.SetRecentFilesCount(3);
  EXPECT_EQ(options.recentFiles, (QStringList{"/n/1.knb", "/n/2.knb", "/n/3.knb"}));
  // Lowering the count to 3 cut the list for good; raising it again brings nothing back.
  options.SetRecentFilesCount(8);
  EXPECT_EQ(options.recentFiles.size(), 3);

  CountingListener listener;
  options.AddListener(&listener);
  // Zero and negative heights are dropped without an event, and the default of 12 rows stays.
  options.SetMaxFormHeightInRows(0);
  options.SetMaxFormHeightInRows(-4);
  EXPECT_EQ(options.GetMaxFormHeightInRows(), 12);
  EXPECT_EQ(listener.count, 0);
}

TEST_F(OptionsTest, AddToRecentListMovesAnEqualTextUpAndDropsTheOldest) {
  QStringList list{"a", "b", "c", "d", "E", "f", "g", "h"};
  // The match ignores case: "E" is taken out and "e" goes to the front in its new spelling, so the
  // list stays at eight.
  AddToRecentList("e", &list, 8, false);
  EXPECT_EQ(list, (QStringList{"e", "a", "b", "c", "d", "f", "g", "h"}));
  // A text not yet in the list makes nine, one over the limit of 8, so "h" at the end falls out.
  AddToRecentList("new", &list, 8, false);
  EXPECT_EQ(list, (QStringList{"new", "e", "a", "b", "c", "d", "f", "g"}));
  // An empty text and a null list are both accepted and change nothing.
  AddToRecentList("", &list, 8, false);
  AddToRecentList("x", nullptr, 8, false);
  EXPECT_EQ(list.size(), 8);
}

TEST_F(OptionsTest, FolderSettingsResolveAgainstAPortableProgramFolder) {
  Options options;
  // One index past the upper end and one below the lower end are both refused.
  EXPECT_THROW(options.GetFileLocation(4), InvalidArgumentException);
  EXPECT_THROW(options.SetFileLocation(-1, "x"), InvalidArgumentException);
  EXPECT_EQ(options.GetFileLocation(kBackupFilesLocation),
            home_.path() + "/.local/share/Kestrin 8/Backup");

  MakePortable();
  // In a portable set-up a relative folder is taken from the program folder when resolved, and is
  // still stored in its relative form.
  options.SetFileLocation(kNotebooksLocation, "Kestrin Notebooks");
  EXPECT_EQ(options.GetResolvedFileLocation(kNotebooksLocation),
            programFolder_ + "Kestrin Notebooks");
  EXPECT_EQ(options.GetStorableFileLocation(kNotebooksLocation), "Kestrin Notebooks");
  EXPECT_EQ(options.GetDefaultFileLocation(kTemplatesLocation), "Configuration/Templates");
  // /proc is a file system of its own: a drive other than the program's.
  options.SetFileLocation(kExternalFilesLocation, "/proc/self");
  EXPECT_EQ(options.GetStorableFileLocation(kExternalFilesLocation), "/proc/self");
}

TEST_F(OptionsTest, AttachmentsOpenInsideOnlyWhenTheirSettingAllowsIt) {
  // The two functions checked take just a file name and read the settings from the global object,
  // so a local one would not do.
  CreateOptions();
  Options& options = *GetOptions();
  struct Case {
    const char* file;
    bool viewable;
    bool inside;
  };
  auto check = [](const std::vector<Case>& cases, const char* when) {
    for (const Case& c : cases) {
      EXPECT_EQ(IsInternallyViewableFile(c.file), c.viewable) << c.file << " " << when;
      EXPECT_EQ(ShouldOpenInternally(c.file), c.inside) << c.file << " " << when;
    }
  };
  // Replaces the default list, which holds .png, so that the picture below is not viewable.
  options.internalViewFileExtensions = ".pdf;";
  options.autoOpenResource = false;
  options.autoRenderMarkdown = false;
  options.autoOpenCodeFiles = false;
  // Viewable and opened inside are separate answers: with the switches off, Markdown, code and
  // listed files remain viewable but do not open inside. The upper-case .PY shows that case does
  // not matter.
  check({{"notes.md", true, false},
         {"report.pdf", true, false},
         {"main.cpp", true, false},
         {"/a/b/script.PY", true, false},
         {"/a/b/picture.png", false, false},
         {"archive.zip", false, false},
         {"README", false, false}},
        "all off");
  options.autoOpenResource = true;
  options.autoRenderMarkdown = true;
  options.autoOpenCodeFiles = true;
  check({{"notes.MD", true, true},
         {"report.pdf", true, true},
         {"main.cpp", true, true},
         {"archive.zip", false, false}},
        "all on");
  // The reference above leads into the global object and must not be used after this.
  DestroyOptions();
  EXPECT_EQ(GetOptions(), nullptr);
}

TEST_F(OptionsTest, AListenerRemovingItselfDoesNotDisturbTheOthers) {
  Options options;
  class SelfRemoving : public OptionsEventListener {
   public:
    explicit SelfRemoving(Options& options) : options_(options) {}
    void OnOptionsChanged(const EventArgs&) override {
      ++count;
      // Changes the list of listeners while the event is still being handed round. Being
      // registered first, this listener has another behind it that a careless loop would skip.
      options_.RemoveListener(this);
    }
    int count = 0;

   private:
    Options& options_;
  };
  SelfRemoving first(options);
  CountingListener second;
  options.AddListener(&first);
  options.AddListener(&second);
  // Two real changes: the first listener hears one and leaves, the second must hear both.
  options.SetShowStatusBar(true);
  options.SetShowStatusBar(false);
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(second.count, 2);
}

TEST_F(OptionsTest, DefaultsFillTheFormattingsStateSlotsAndDictionaries) {
  Options options;
  EXPECT_EQ(ToUnicodeString(options.GetTreePaneFormatting().GetFontName()), "Segoe UI");
  EXPECT_EQ(options.GetTreePaneFormatting().GetFontSize().GetValue(), 9);
  EXPECT_FALSE(options.GetTreePaneFormatting().HasBold());
  EXPECT_EQ(options.GetNoteEditorFormatting().GetFontSize().GetValue(), 10);
  // An ASSERT, because the lines below index into the list and a shorter one would be read past
  // its end.
  ASSERT_EQ(options.stateNames.size(), kStateSlotCount);
  EXPECT_EQ(options.stateNames[0], "Punch Pin");
  EXPECT_EQ(options.stateNames[23], "Undefined");
  EXPECT_EQ(options.stateIndices[10], "46");
  EXPECT_EQ(SpellingDictionariesToText(options.GetSpellingDictionaries()), "en-US,");
  EXPECT_EQ(options.internalViewFileExtensions,
            ".html;.htm;.mht;.mhtml;.xml;.xhtml;.ico;.pdf;.docx;.rtf;.gif;.png;.jpg;.jpeg;.txt;"
            ".bmp;.svg;");
  // A dictionary chosen by the user tells the options' listeners.
  CountingListener listener;
  options.AddListener(&listener);
  // Changes the collection and calls no setter of the options, so the event has to travel from the
  // collection through the options to the listener.
  options.GetSpellingDictionaries().Add(*CreateSpellingDictionary("de-DE"));
  EXPECT_EQ(listener.count, 1);
}

}  // namespace
}  // namespace Kestrin
