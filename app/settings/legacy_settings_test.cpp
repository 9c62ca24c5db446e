/*
 * Checks the reading of older settings from the number parser up to a whole takeover. The tests
 * write INI files below the fixture's home folder, let Options load or look up values, and compare
 * the fields. A fake registry, whose keys are INI files too, covers the choice between registry
 * keys, the options INI file and an older installation's folder.
 */
#include <map>

#include "base/fixed_names.h"
#include "settings/ini_file.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

// Eleven state names as an older store keeps a list: one line, each break a BEL.
const QByteArray kElevenNames = QByteArray("A,B,C,D,E,F,G,H,I,J,K").replace(',', '\x07');

// A registry whose keys exist as soon as a test puts a file name under them in the map.
class FakeRegistry : public LegacyRegistry {
 public:
  bool KeyExists(const QString& key) const override { return files.count(key) != 0; }
  std::unique_ptr<LegacySettingsStore> OpenKey(const QString& key) const override {
    const auto found = files.find(key);
    // Null for an absent key, as the interface asks.
    if (found == files.end()) return nullptr;
    return std::make_unique<IniFile>(found->second);
  }
  // Each key is kept as an INI file of the same sections and values.
  std::map<QString, QString> files;
};

class LegacySettingsTest : public SettingsTest {
 protected:
  // Each store carries its own name as the value of "Which", so a test can tell which one was
  // opened.
  QString MakeStore(const QString& name) {
    const QString file = home_.path() + "/stores/" + name + ".ini";
    WriteFile(file, "[Options]\nWhich=" + name.toUtf8() + "\n");
    return file;
  }
  QString Which(Options& options, int kind) {
    // The section and name are in lower case on purpose or not, it makes no difference, as the
    // stores ignore case. "none" would mean that a store without the value was opened.
    return options.OpenLegacySettingsStore(kind)->ReadString("options", "which", "none");
  }
};

TEST(LegacyIniTest, ReadsNumbersAsTheOlderVersionsWroteThem) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Covers both ends of the 32-bit range and the first values beyond them. "$FF000005" is
  // 4278190085, less 4294967296 makes -16777211; "$100000000" needs 33 bits and is refused.
  const Case cases[] = {
      {"42", true, 42},
      {"-7", true, -7},
      {" 12 ", true, 12},
      {"0x1F", true, 31},
      {"$FF000005", true, -16777211},
      {"0XFFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"12abc", false, 0},
      {"", false, 0},
      {"$", false, 0},
      {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(ParseLegacyInteger(c.text, value), c.ok) << c.text;
    // The value is compared only after a success, as a failed parse leaves the variable as it was.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST_F(LegacySettingsTest, ReadsAnIniFileWithoutRegardToCase) {
  const QString file = home_.path() + "/x.ini";
  // Joins a byte-order mark, CRLF line ends, a comment, mixed case and a repeated name in one
  // file. "Name" appears twice, and the first value counts, without its quotes.
  WriteFile(file, QByteArray("\xEF\xBB\xBF; comment\r\n[OPTIONS]\r\nShowWelcome = 0\r\n"
                             "Name=\"quoted value\"\r\nname=second\r\nColor=$FF\r\n"
                             "Broken=abc\r\n[Other]\r\nX=1\r\n"));
  IniFile ini(file);
  EXPECT_FALSE(ini.ReadBool("Options", "showwelcome", true));
  EXPECT_EQ(ini.ReadString("options", "NAME", ""), "quoted value");
  // "$FF" is hexadecimal 255, while "abc" has no prefix, is therefore tried as decimal, and gives
  // the default 9.
  EXPECT_EQ(ini.ReadInteger("Options", "Color", 0), 255);
  EXPECT_EQ(ini.ReadInteger("Options", "Broken", 9), 9);
  EXPECT_TRUE(ini.ValueExists("other", "x"));
  // "X" stands in the section "Other", and a lookup does not cross sections.
  EXPECT_FALSE(ini.ValueExists("Options", "X"));
  EXPECT_EQ(IniFile(home_.path() + "/missing.ini").ReadString("Options", "X", "d"), "d");
}

TEST_F(LegacySettingsTest, ChoosesTheStoreByTheMigrationSource) {
  const QString config = GetOptionsIniFile();
  WriteFile(config, "[Options]\nWhich=config\n");
  const QString folderWithIni = home_.path() + "/old install";
  WriteFile(folderWithIni + "/options.ini", "[Options]\nWhich=folder\n");
  FakeRegistry both;
  both.files[Version6RegistryKey.toString()] = MakeStore("v6");
  both.files[Version5RegistryKey.toString()] = MakeStore("v5");
  // Lacks the version 6 key, to show that the version 6 marker does not settle for version 5.
  FakeRegistry onlyFive;
  onlyFive.files[Version5RegistryKey.toString()] = both.files[Version5RegistryKey.toString()];
  const EmptyLegacyRegistry none;

  struct Case {
    QString source;
    const LegacyRegistry* registry;
    const char* kind0;
    const char* kind1;
    const char* kind2;
  };
  // With no source, kind 0 stays with the options INI file while kind 1 goes on to the registry
  // and meets version 6 first. The version 6 marker with only a version 5 key ends at the options
  // INI file for both. The version 7 marker names no folder and behaves like no source. A folder
  // with an INI file wins over the registry even for kind 1, and one without it is passed over.
  // Kind 2 gives the options INI file in every row.
  const Case cases[] = {
      {"", &none, "config", "config", "config"},
      {"", &both, "config", "v6", "config"},
      {":kestrin6:", &onlyFive, "config", "config", "config"},
      {":kestrin6:", &both, "v6", "v6", "config"},
      {":kestrin5:", &both, "v5", "v5", "config"},
      {":kestrin7:", &both, "config", "v6", "config"},
      {folderWithIni, &both, "folder", "folder", "config"},
      {home_.path() + "/no ini here", &both, "config", "v6", "config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.toStdString());
    Options options;
    options.SetLegacyRegistry(c.registry);
    options.migrationSource = c.source;
    EXPECT_EQ(Which(options, 0), c.kind0);
    EXPECT_EQ(Which(options, 1), c.kind1);
    EXPECT_EQ(Which(options, 2), c.kind2);
  }
}

TEST_F(LegacySettingsTest, WithoutAnyStoreEverySettingTakesItsDefault) {
  Options options;
  // Comparing the whole object as JSON text covers each setting that ToJson writes, without a list
  // to keep up to date here.
  const QString defaults = CoreJsonToText(*options.ToJson(), -1);
  options.Load();
  EXPECT_EQ(CoreJsonToText(*options.ToJson(), -1), defaults);
}

TEST_F(LegacySettingsTest, TakesOverAnOptionsIniWithItsOwnSpellings) {
  // BEL stands for a line break inside a value. Two literals are split right after an escape,
  // because a hexadecimal escape takes in every hex digit that follows: "\x07alpha" in one piece
  // would swallow the "a".
  WriteFile(GetOptionsIniFile(),
            "[Options]\n"
            "ShowWelcome=0\n"
            "SearchMarkColor=$FF\n"
            "NotebookListPaneWidth=0xC8\n"
            "TreePaneBold=1\n"
            "TreePaneItemColor=-16777208\n"
            "RecentFiles=/a.knb\x07/b.knb\x07\n"
            "RecentFilesCount=1\n"
            "CustomDividerText=x\x07y\n"
            "StatesNames=" +
                kElevenNames +
                "\x07\x07\n"
                "Favorites=kestrinapp://a\x07-\x07kestrinapp://b\n"
                "SavedSearchesUnicode=zeta\x07"
                "alpha\n"
                "RecentSearchesUnicode=r1\x07r2\n"
                "OneInstance=0\n"
                "Portrait=0\n"
                "SendToAppTopicLocation=/inbox.knb\n"
                "SearchAreaNew=0\n"
                "SpellingInstalledDictionaries=de-DE,\n"
                "UiThemeModeNew=DarkMode\n"
                "UserStateIconsReplacements=1\x08"
                "2\n"
                "LastMigration=stored\n");
  Options options;
  // Puts a visible mark before each text, so the checks can tell that the conversion ran. It must
  // be installed before Load, which is when the searches are rewritten.
  options.SetLegacySearchTextConversion([](const QString& text) { return "new:" + text; });
  options.Load();

  EXPECT_FALSE(options.showWelcome);
  EXPECT_EQ(options.GetSearchMarkColor(), Color(0xFF));
  // 0xC8 is 200.
  EXPECT_EQ(options.GetNotebookListPaneWidth(), DIP(200));
  EXPECT_TRUE(options.GetTreePaneFormatting().GetBold().GetValue());
  // -16777208 is the bit pattern $FF000008, of the same form as a system colour, and it is taken
  // as no colour.
  EXPECT_FALSE(options.GetTreePaneFormatting().HasColor());
  // Two files are stored, but "RecentFilesCount" is 1, so the first alone is kept.
  EXPECT_EQ(options.recentFiles, QStringList{"/a.knb"});
  EXPECT_EQ(options.exportOptions.customDividerText, "x\r\ny");
  // Eleven names were stored: index 10 is the last of them and index 11 the first filled slot. The
  // two breaks at the end add no names.
  ASSERT_EQ(options.stateNames.size(), 24);
  EXPECT_EQ(options.stateNames[10], "K");
  EXPECT_EQ(options.stateNames[11], "Undefined");
  EXPECT_EQ(options.stateIndices[0], "3");
  // Three lines make two favourites, because the "-" between them is a separator and shows up as
  // the start of a group at the second one.
  ASSERT_EQ(options.GetFavorites().GetCount(), 2);
  EXPECT_EQ(options.GetFavorites().GetAt(1).GetLink(), "kestrinapp://b");
  EXPECT_TRUE(options.GetFavorites().GetAt(1).StartsGroup());
  // The stored text has no shortcuts, so loading adds "None" to each link.
  EXPECT_TRUE(options.GetFavorites().GetAt(1).GetShortcut().IsNone());
  // The presence of "OneInstance" is enough for the rewriting although its value is 0. The stored
  // order was zeta, alpha.
  EXPECT_EQ(options.savedSearches, (QStringList{"new:alpha", "new:zeta"}));
  EXPECT_EQ(options.recentSearches.GetItems(), (QStringList{"new:r1", "new:r2"}));
  EXPECT_EQ(options.orientation, 0);
  EXPECT_EQ(options.sendToAppFileLocation, "/inbox.knb");
  EXPECT_EQ(options.GetSearchArea(), 3);
  EXPECT_EQ(SpellingDictionariesToText(options.GetSpellingDictionaries()), "en-US,de-DE,");
  EXPECT_EQ(options.uiThemeMode, "SystemMode");
  // The two parts of the stored pair are divided by a backspace character and come back joined by
  // "=".
  EXPECT_EQ(options.userStateIconsReplacements, QStringList{"1=2"});
  EXPECT_EQ(options.lastMigration, "stored");
}

TEST_F(LegacySettingsTest, StateListsAlwaysEndWithTwentyFourSlots) {
  struct Case {
    QByteArray names;
    int fromStore;
  };
  // The first two cases must agree, as breaks at the end are no names. In the third the value is
  // present but empty, so the default names do not step in and all 24 slots are filled.
  const Case cases[] = {
      {kElevenNames, 11},
      {kElevenNames + QByteArray("\x07\x07"), 11},
      {"", 0},
  };
  for (const Case& c : cases) {
    WriteFile(GetOptionsIniFile(), "[Options]\nStatesNames=" + c.names + "\n");
    Options options;
    // Called directly, so the INI file just written is read without a try at the settings JSON.
    options.LoadFromLegacyStore();
    ASSERT_EQ(options.stateNames.size(), 24) << c.names.constData();
    EXPECT_EQ(options.stateNames.count("Undefined"), 24 - c.fromStore) << c.names.constData();
  }
}

TEST_F(LegacySettingsTest, ATakeoverEmptiesTheRecentFilesAndReadsTheOlderLookups) {
  const QString folder = home_.path() + "/Kestrin 6";
  // "LastMigration" is stored with another value on purpose: after the takeover the field must
  // name the folder and not the text from the file.
  WriteFile(folder + "/options.ini",
            "[Options]\nRecentFiles=/x.knb\nLastMigration=stored\n"
            "FileLocations=Notebooks\x07Other\nFavorites=kestrinapp://a\x0BNone\n");
  Options options;
  options.migrationSource = folder;
  options.LoadFromLegacyStore();
  EXPECT_TRUE(options.recentFiles.isEmpty());
  EXPECT_EQ(options.lastMigration, folder);
  // The first of the two stored locations, resolved against the source folder because it is
  // relative.
  EXPECT_EQ(options.GetLegacyFileLocation(), folder + "/Notebooks");
  EXPECT_EQ(options.GetLegacyFavoritesText(), "kestrinapp://a\x0BNone");
  // Neither lookup may leave a change in the source.
  EXPECT_EQ(options.migrationSource, folder);

  // Without a source the lookups go by "LastMigration".
  Options later;
  later.lastMigration = folder;
  EXPECT_EQ(later.GetLegacyFileLocation(), folder + "/Notebooks");
  // The temporary source is gone again once the lookup has returned.
  EXPECT_TRUE(later.migrationSource.isEmpty());
}

}  // namespace
}  // namespace Kestrin
