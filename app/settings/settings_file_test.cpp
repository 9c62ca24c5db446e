/*
 * Runs options through settings files on disk and checks both what loading makes of odd or damaged
 * input and what saving leaves behind. The loading tests write raw JSON and look at the resulting
 * options; the saving tests write options and then read the bytes, the parsed sections or freshly
 * loaded options. For interrupted saves a child process dies by SIGKILL, either between the
 * finished temporary file and its rename or at an arbitrary moment, and the parent checks that the
 * settings still load.
 */
#include "settings/settings_file.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>

#include "api/color.h"
#include "interop/core_strings.h"
#include "settings/migration_info.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

using SettingsFileTest = SettingsTest;

// Takes the members without their outer braces, so several can be given separated by commas.
QByteArray WithOptions(const QByteArray& members) { return "{\"Options\": {" + members + "}}"; }

// The options written as the program writes them, with the process killed between the written
// temporary and its rename when asked.
void WriteOptions(const Options& options, const QString& file, bool killBeforeReplace) {
  // SIGKILL cannot be caught, so no destructor runs in the killed process and the finished
  // temporary file stays in the folder. The hook runs after the flush to disk, which makes this
  // the last moment at which the old file is still in place.
  WriteSettingsSection(file, "Options", *options.ToJson(),
                       killBeforeReplace ? BeforeSettingsReplace([] { std::raise(SIGKILL); })
                                         : BeforeSettingsReplace());
}

TEST_F(SettingsFileTest, LoadsEachKeyByItsRules) {
  struct Case {
    const char* name;
    QByteArray members;
    std::function<void(const Options&)> check;
  };
  const Options defaults;
  const Case cases[] = {
      {"a string is no integer", "\"TreePaneSize\": \"12\"",
       [&](const Options& o) {
         EXPECT_EQ(o.GetTreePaneFormatting().GetFontSize().GetValue(), 9);
         // Comparing the whole JSON with that of untouched options shows that the rejected value
         // changed no other key either.
         EXPECT_EQ(CoreJsonToText(*o.ToJson(), -1), CoreJsonToText(*defaults.ToJson(), -1));
       }},
      {"search area 0 reads as 3", "\"SearchAreaNew\": 0",
       [](const Options& o) { EXPECT_EQ(o.GetSearchArea(), 3); }},
      {"search area 2", "\"SearchAreaNew\": 2",
       [](const Options& o) { EXPECT_EQ(o.GetSearchArea(), 2); }},
      {"a fraction is no integer and a number no boolean",
       "\"EditorZoomPercent\": 1.5, \"AlwaysOnTop\": 1, \"ExportExt\": 7",
       [](const Options& o) {
         // Values of the wrong type are ignored and not converted: 1.5 is not rounded to 1, the
         // number 1 does not become true, and 7 does not become the text "7". Each option keeps
         // its default.
         EXPECT_EQ(o.GetEditorZoomPercent(), 100);
         EXPECT_FALSE(o.alwaysOnTop);
         EXPECT_EQ(o.exportExt, ".rtf");
       }},
      {"colours are signed bit patterns", "\"TreePaneColor\": -16777208, \"SearchMarkColor\": 255",
       [](const Options& o) {
         // Read as a 32-bit pattern, -16777208 is 0xFF000008, and 255 is 0x000000FF.
         EXPECT_EQ(o.treePaneColor, Color(Color::kWindowText));
         EXPECT_EQ(o.GetSearchMarkColor(), Color(0xFF));
       }},
      {"eleven state slots",
       "\"Stateys\": [" + QByteArray("{\"name\": \"S\", \"index\": 5},").repeated(10) +
           "{\"name\": \"Last\", \"index\": 9}]",
       [](const Options& o) {
         // Ten entries named S fill slots 0 to 9 and Last takes slot 10. The array always ends up
         // with 24 slots, so 11 to 23 are filled with "Undefined" and "0". The index is a number
         // in the file but text in the options.
         ASSERT_EQ(o.stateNames.size(), 24);
         EXPECT_EQ(o.stateNames[0], "S");
         EXPECT_EQ(o.stateNames[10], "Last");
         EXPECT_EQ(o.stateIndices[10], "9");
         EXPECT_EQ(o.stateNames[11], "Undefined");
         EXPECT_EQ(o.stateIndices[11], "0");
       }},
      {"an empty state array", "\"Stateys\": []",
       [](const Options& o) {
         // An empty array is not treated as a short one: slot 0 holds a real name and index here,
         // not "Undefined" and "0".
         EXPECT_EQ(o.stateNames[0], "Punch Pin");
         EXPECT_EQ(o.stateIndices[0], "3");
       }},
      {"thirty state slots",
       "\"Stateys\": [" + QByteArray("{\"name\": \"T\", \"index\": 2},").repeated(29) +
           "{\"name\": \"T\", \"index\": 2}]",
       [](const Options& o) {
         // Of the 29 + 1 = 30 entries the six beyond slot 23 are dropped.
         EXPECT_EQ(o.stateNames, QStringList(24, "T"));
         EXPECT_EQ(o.stateIndices, QStringList(24, "2"));
       }},
      {"the first favourite never starts a group",
       "\"Favorites\": [{\"link\": \"a\", \"startsGroup\": true}, "
       "{\"link\": \"b\", \"startsGroup\": true, \"shortcut\": 16449}, {\"link\": \"c\"}]",
       [](const Options& o) {
         // The check gets a const reference, but the options it is called with are a non-const
         // local of the loop below, so casting the const away is allowed.
         Options& options = const_cast<Options&>(o);
         ASSERT_EQ(options.GetFavorites().GetCount(), 3);
         // The file says true for the first favourite, but a group needs something before it. The
         // second keeps its true, and the third, which has no such member, reads as false.
         EXPECT_FALSE(options.GetFavorites().GetAt(0).StartsGroup());
         EXPECT_TRUE(options.GetFavorites().GetAt(1).StartsGroup());
         EXPECT_EQ(options.GetFavorites().GetAt(1).GetShortcut().Value(), 16449);
         EXPECT_FALSE(options.GetFavorites().GetAt(2).StartsGroup());
       }},
      {"older view extensions seed the new ones", "\"InternalViewFileExtensions2\": \".txt;\"",
       [](const Options& o) { EXPECT_EQ(o.internalViewFileExtensions, ".txt;.docx;.rtf;"); }},
      {"recent go-to links keep the first hundred",
       "\"RecentGoToLinks\": [" + QByteArray("\"x\",").repeated(149) + "\"last\"]",
       [](const Options& o) {
         // The file holds 149 times "x" and then "last", 150 in all. The cut is made at the end,
         // so index 99 is still an "x" and "last" is gone.
         EXPECT_EQ(o.recentGoToLinks.GetCount(), 100);
         EXPECT_EQ(o.recentGoToLinks.GetAt(99), "x");
       }},
      {"stored line breaks", "\"CustomDividerText\": \"a\\u0007b\"",
       [](const Options& o) { EXPECT_EQ(o.exportOptions.customDividerText, "a\r\nb"); }},
      {"name=value replacements", "\"UserStateIconsReplacements\": \"1\\u00082\\u00073\\u00084\"",
       [](const Options& o) {
         // In the stored text U+0008 stands between name and value and U+0007 between two pairs,
         // so the four digits become two entries.
         EXPECT_EQ(o.userStateIconsReplacements, (QStringList{"1=2", "3=4"}));
       }},
      {"recent files are cut to their count",
       "\"RecentFiles\": [\"/1\", \"/2\", \"/3\", \"/4\"], \"RecentFilesCount\": 2",
       [](const Options& o) {
         // The count stands after the list in the file and still limits it, so the result does not
         // depend on the order of the members.
         EXPECT_EQ(o.recentFiles, (QStringList{"/1", "/2"}));
       }},
      {"formatting bits and an unset colour",
       "\"TreePaneBold\": 1, \"TreePaneItalic\": 0, \"TreePaneItemColor\": -16777208, "
       "\"NoteEditorFontColor\": 255, \"NoteEditorFontName\": \"Liberation Serif\"",
       [](const Options& o) {
         // These two are stored as the numbers 1 and 0, unlike AlwaysOnTop above, for which a
         // number is refused.
         EXPECT_TRUE(o.GetTreePaneFormatting().GetBold().GetValue());
         EXPECT_FALSE(o.GetTreePaneFormatting().GetItalic().GetValue());
         EXPECT_FALSE(o.GetTreePaneFormatting().HasColor());
         // 255 sets only the lowest byte of the colour, and that byte is red.
         EXPECT_EQ(o.GetNoteEditorFormatting().GetColor().GetRed(), 255);
         EXPECT_EQ(ToUnicodeString(o.GetNoteEditorFormatting().GetFontName()), "Liberation Serif");
       }},
      {"dictionaries", "\"SpellingInstalledDictionaries\": \"de-DE,fr-FR,\"",
       [](const Options& o) {
         // en-US comes first although the stored text does not name it.
         EXPECT_EQ(SpellingDictionariesToText(const_cast<Options&>(o).GetSpellingDictionaries()),
                   "en-US,de-DE,fr-FR,");
       }},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    WriteFile(SettingsFile(), WithOptions(testCase.members));
    // New options for each case, so that no value of an earlier case can make a later one pass.
    Options options;
    CountingListener listener;
    options.AddListener(&listener);
    ASSERT_TRUE(options.LoadFromSettingsJson());
    testCase.check(options);
  }
}

TEST_F(SettingsFileTest, AFileWithoutOptionsLoadsNothing) {
  Options options;
  options.userName = "kept";
  // This test has not written a file yet, so the first load meets a missing one.
  EXPECT_FALSE(options.LoadFromSettingsJson());
  for (const QByteArray& text : {QByteArray("{}"), QByteArray("{\"Dialogs\": {\"Main\": {}}}"),
                                 QByteArray("{broken"), QByteArray("{\"Options\": []}")}) {
    WriteFile(SettingsFile(), text);
    EXPECT_FALSE(options.LoadFromSettingsJson()) << text.constData();
  }
  // The same object went through all five failed loads, so the name also shows that none of them
  // reset or partly filled it.
  EXPECT_EQ(options.userName, "kept");
}

TEST_F(SettingsFileTest, SavingTwiceGivesTheSameBytesAndKeepsTheOtherSections) {
  WriteFile(SettingsFile(),
            "{\"Dialogs\": {\"Main\": {\"xy\": \"1000x700\"}}, "
            "\"Tips\": {\"Welcome\": false}, \"Zz unknown\": [1, 2]}");
  Options options;
  options.userName = QString::fromUtf8("J\u00fcrgen \u00d6stra\u00df");
  options.exportOptions.customDividerText = "line\r\n";
  options.recentFiles = {"/home/u/a.knb"};
  options.GetFavorites().Add(AppFavorite("kestrinapp://x", ShortCut(0x4041), false));
  options.GetFavorites().Add(AppFavorite("kestrinapp://y", ShortCut(), true));
  options.WriteSettingsJson(SettingsFile());
  const QByteArray first = ReadFile(SettingsFile());
  // This save starts from the file the first one wrote, so any drift in order, spacing or escapes
  // would show as a difference.
  options.WriteSettingsJson(SettingsFile());
  EXPECT_EQ(ReadFile(SettingsFile()), first);

  const auto root = ParseJsonText(QString::fromUtf8(first));
  EXPECT_TRUE(CoreJsonHasKey(*root, "Zz unknown"));
  // The fallback is true, the opposite of the stored value, so a lost member would fail the check
  // as well.
  EXPECT_FALSE(CoreJsonGetBool(*JsonObjectPtr(CoreJsonGetObject(*root, "Tips")), "Welcome", true));
  EXPECT_EQ(CoreJsonGetString(*JsonObjectPtr(CoreJsonGetObject(
                                  *JsonObjectPtr(CoreJsonGetObject(*root, "Dialogs")), "Main")),
                              "xy", ""),
            "1000x700");
  const auto written = JsonObjectPtr(CoreJsonGetObject(*root, "Options"));
  EXPECT_EQ(CoreJsonGetInt(*written, "TreePaneColor", 0), -16777211);
  // The line break at the end of "line\r\n" is not stored.
  EXPECT_EQ(CoreJsonGetString(*written, "CustomDividerText", ""), "line");
  EXPECT_FALSE(CoreJsonHasKey(*written, "InternalViewFileExtensions2"));
  // Two favourites were saved but the member appears once: it is written only for the one that
  // starts a group.
  EXPECT_EQ(
      CoreJsonToText(*ParseJsonText(CoreJsonToText(*written, -1)), -1).count("\"startsGroup\""), 1);
  // Four spaces per level, UTF-8 as it stands, members in the order of their keys' bytes.
  EXPECT_TRUE(first.contains("\n    \"Dialogs\": {\n        \"Main\""));
  EXPECT_TRUE(first.contains("J\xc3\xbcrgen"));
  EXPECT_LT(first.indexOf("\"AlwaysOnTop\""), first.indexOf("\"AskBefore"));
  // WebSiteTemplate lies inside Options, so this compares the place of a whole section with that
  // of the unknown one: O sorts before Z.
  EXPECT_LT(first.indexOf("\"WebSiteTemplate\""), first.indexOf("\"Zz unknown\""));

  // A second, independent parser has to accept the file too. The test needs python3 on the path
  // and fails without it.
  QProcess tool;
  tool.start("python3", {"-m", "json.tool", SettingsFile()});
  ASSERT_TRUE(tool.waitForFinished(30000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
}

TEST_F(SettingsFileTest, WritesEveryKeyAndReadsBackWhatItWrote) {
  Options options;
  options.SetShowStatusBar(true);
  options.SetEditorPaneColor(Color(0x00332211));
  options.SetRecentFilesCount(5);
  options.recentFiles = {"/a", "/b"};
  options.savedSearches = {"alpha", "beta"};
  options.recentSearches.Add("gamma");
  options.stateNames[3] = "Mine";
  options.nextCompactCheck = DateTime(45000.0);
  options.autoPasteSeparator = "--\r\n--";
  options.userStateIconsReplacements = {"a=b", "c=d"};
  options.activateAppUserShortcut = ShortCut(0x6041);
  options.WriteSettingsJson(SettingsFile());

  const auto written = ReadSettingsSection(SettingsFile(), QString::fromUtf16(kOptionsSection));
  // Every key of the table but the older view-extension list, which is only read.
  EXPECT_EQ(CoreJsonToText(*written, -1).count("\":"), 174 + 24 * 2 + 0);

  Options loaded;
  ASSERT_TRUE(loaded.LoadFromSettingsJson());
  // Both sides come from ToJson, so a key that it leaves out would go unnoticed here; the count
  // above covers that.
  EXPECT_EQ(CoreJsonToText(*loaded.ToJson(), 4), CoreJsonToText(*options.ToJson(), 4));
}

TEST_F(SettingsFileTest, ADamagedRootIsKeptBesideTheNewFile) {
  WriteFile(SettingsFile(), "{\"Dialogs\": {\"Main\": ");
  Options options;
  options.WriteSettingsJson(SettingsFile());
  EXPECT_EQ(ReadFile(SettingsFile() + ".bad"), "{\"Dialogs\": {\"Main\": ");
  const auto root = ParseJsonText(QString::fromUtf8(ReadFile(SettingsFile())));
  EXPECT_TRUE(CoreJsonHasKey(*root, "Options"));
  // The new file starts from an empty root, so the sections of the damaged text survive only in
  // the ".bad" copy.
  EXPECT_FALSE(CoreJsonHasKey(*root, "Dialogs"));
}

TEST_F(SettingsFileTest, AProcessKilledWhileSavingLeavesTheOldSettingsReadable) {
  Options options;
  options.userName = "before";
  options.WriteSettingsJson(SettingsFile());
  const QByteArray before = ReadFile(SettingsFile());
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The new name is set in the child only; the options of this process still say "before".
  EXPECT_EXIT(
      {
        options.userName = "after";
        WriteOptions(options, SettingsFile(), true);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(ReadFile(SettingsFile()), before);
  Options reloaded;
  ASSERT_TRUE(reloaded.LoadFromSettingsJson());
  EXPECT_EQ(reloaded.userName, "before");
}

TEST_F(SettingsFileTest, ALinkedSettingsFileStaysALinkToTheChangedTarget) {
  // A relative link through a second link, as dotfile managers make them.
  const QString target = home_.path() + "/dotfiles/kestrin/settings.json";
  WriteFile(target, WithOptions("\"UserName\": \"before\""));
  // The target is relative and is resolved from the folder of the link, not from the current
  // directory.
  ASSERT_TRUE(QFile::link("dotfiles/kestrin", home_.path() + "/kestrin"));
  QDir().mkpath(QFileInfo(SettingsFile()).path());
  // Only the last part of a name is followed as a link when saving. One step leads to
  // kestrin/settings.json, which is a plain file; the linked folder above it is resolved by the
  // system, so the temporary file lands beside the real target.
  ASSERT_TRUE(QFile::link(home_.path() + "/kestrin/settings.json", SettingsFile()));

  Options options;
  options.userName = "after";
  options.WriteSettingsJson(SettingsFile());

  EXPECT_TRUE(QFileInfo(SettingsFile()).isSymLink());
  EXPECT_EQ(QFileInfo(SettingsFile()).canonicalFilePath(), target);
  Options loaded;
  ASSERT_TRUE(loaded.LoadFromSettingsJson());
  EXPECT_EQ(loaded.userName, "after");
  // Nothing was left beside either.
  EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"settings.json"});
  EXPECT_EQ(
      QDir(QFileInfo(SettingsFile()).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
      QStringList{"settings.json"});
}

TEST_F(SettingsFileTest,
       SavesKilledAtAnyPointLeaveReadableSettingsAndNoTemporaryAfterTheNextStart) {
  Options options;
  options.userName = "first";
  options.WriteSettingsJson(SettingsFile());
  constexpr int kKills = 200;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop, so it cannot go on to the checks or clean up the folder it
    // shares with the parent.
    if (child == 0) {
      // Every other run dies between the written temporary and its rename, the rest wherever the
      // signal finds them.
      for (int save = 0;; ++save) {
        options.userName = QString::number(save);
        WriteOptions(options, SettingsFile(), kill % 2 == 0);
      }
    }
    // Even runs die by their own hand in the first save, so only odd ones need the signal. The
    // wait is 0 to 6 ms: run 13 gives 13 % 7 = 6, run 15 gives 1.
    if (kill % 2 != 0) {
      ::usleep(static_cast<useconds_t>(kill % 7) * 1000);
      ::kill(child, SIGKILL);
    }
    int status = 0;
    // Waiting for the child's end keeps a single writer at a time and leaves no dead process
    // behind.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
  }
  const QDir folder(QFileInfo(SettingsFile()).path());
  // Forked children draw the same temporary names, so fewer files than kills are left.
  EXPECT_GT(folder.entryList({"settings.json.*"}, QDir::Files | QDir::Hidden).size(), 0);
  // Which save came last is a matter of timing, so only the loading is checked and not the name.
  Options reloaded;
  EXPECT_TRUE(reloaded.LoadFromSettingsJson());

  // Files changed at or after the given time are kept, so the last temporary has to be clearly
  // older than the time taken next.
  QThread::msleep(10);
  RemoveStaleSettingsTemporaries(SettingsFile(), QDateTime::currentDateTime());
  EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"settings.json"});
}

TEST_F(SettingsFileTest, TakingOverVersionSevenReadsItsFileEmptiesTheRecentFilesAndRecordsIt) {
  WriteFile(SettingsFile(), WithOptions("\"UserName\": \"current\""));
  WriteFile(GetVersion7SettingsFile(),
            WithOptions("\"RecentFiles\": [\"/a\"], \"LastMigration\": \"old\", "
                        "\"UiThemeModeNew\": \"DarkMode\", \"UserName\": \"seven\""));
  Options options;
  // The source has to be set before loading, since it decides which of the two files is read; the
  // name "seven" below proves the choice.
  options.migrationSource = ":kestrin7:";
  options.uiThemeMode = "LightMode";
  ASSERT_TRUE(options.LoadFromSettingsJson());
  EXPECT_TRUE(options.recentFiles.isEmpty());
  EXPECT_EQ(options.lastMigration, ":kestrin7:");
  EXPECT_EQ(options.userName, "seven");
  // The theme set beforehand stays, although the file taken over names another one.
  EXPECT_EQ(options.uiThemeMode, "LightMode");
}

TEST_F(SettingsFileTest, PortableRecentFilesAreStoredRelativeToTheProgram) {
  MakePortable();
  Options options;
  options.recentFiles = {programFolder_ + "Notes/a.knb", "/proc/elsewhere.knb"};
  options.WriteSettingsJson(SettingsFile());
  EXPECT_TRUE(SettingsFile().startsWith(programFolder_ + "Configuration/"));
  const auto written = ReadSettingsSection(SettingsFile(), QString::fromUtf16(kOptionsSection));
  // The path inside the program folder loses that prefix; the one outside stays absolute. Loading
  // puts the prefix back, so the options themselves hold full paths.
  EXPECT_EQ(CoreJsonGetStringList(*written, "RecentFiles"),
            (QStringList{"Notes/a.knb", "/proc/elsewhere.knb"}));
  Options loaded;
  ASSERT_TRUE(loaded.LoadFromSettingsJson());
  EXPECT_EQ(loaded.recentFiles,
            (QStringList{programFolder_ + "Notes/a.knb", "/proc/elsewhere.knb"}));
}

}  // namespace
}  // namespace Kestrin
