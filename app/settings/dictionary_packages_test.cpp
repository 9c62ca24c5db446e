/*
 * Exercises the dictionary files on disk: packages are built with libzip and installed, files are
 * removed and renamed, a hunspell dictionary is converted and custom words are written. Each test
 * compares the folder's sorted listing or a file's bytes with what is expected, so leftovers show
 * up as well. Messages to the user are caught in a list instead of opening a box.
 */
#include "settings/dictionary_packages.h"

#include <sys/stat.h>
#include <zip.h>
#include <QLibraryInfo>
#include <QProcess>

#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

struct ZipEntry {
  const char* name;
  QByteArray content;
  bool link = false;
};

// Asserts leave only this function, not the test that called it, and they need it to return void.
void MakeZip(const QString& fileName, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive =
      zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const ZipEntry& entry : entries) {
    // The source refers to the content without copying it, and the data is read when the archive
    // is closed. The entries therefore have to outlive zip_close.
    zip_source_t* source = zip_source_buffer(archive, entry.content.constData(),
                                             static_cast<zip_uint64_t>(entry.content.size()), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name, source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    if (entry.link)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       (S_IFLNK | 0777u) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

class DictionaryPackagesTest : public SettingsTest {
 protected:
  bool Install(const QString& package) {
    // Passing a sink keeps the modal information box from opening and stopping the test.
    return InstallDictionaryPackage(package, [this](const QString& text) { shown.append(text); });
  }
  QStringList InstalledFiles() const {
    return QDir(GetDictionariesFolder()).entryList(QDir::Files, QDir::Name);
  }
  QString Package(const char* name) const { return home_.path() + "/" + name; }
  QStringList shown;
};

TEST_F(DictionaryPackagesTest, InstallsOnlyTheDictionaryFilesOfAPackage) {
  // One dictionary lies in a subfolder and one affix file at the top, to show that both land
  // directly in the dictionaries folder and the text file does not.
  MakeZip(
      Package("en.zip"),
      {{"dicts/en-US-10-1.bdic", "BDIC"}, {"readme.txt", "read me"}, {"en-US-10-1.aff", "AFF"}});
  EXPECT_TRUE(Install(Package("en.zip")));
  EXPECT_EQ(InstalledFiles(), (QStringList{"en-US-10-1.aff", "en-US-10-1.bdic"}));
  EXPECT_EQ(ReadFile(GetDictionariesFolder() + "/en-US-10-1.bdic"), "BDIC");
  EXPECT_EQ(shown, QStringList{"Successfully installed 'en.zip'."});
}

TEST_F(DictionaryPackagesTest, RefusesEmptyBrokenAndUnsafePackages) {
  struct Case {
    const char* package;
    std::vector<ZipEntry> entries;
    const char* message;
  };
  // The texts reach the sink with their carriage returns; only the information box turns them into
  // line feeds.
  const char* empty = "Error installing '%1'.\r\rThis package contains no dictionaries!";
  const char* invalid = "Error installing '%1'!\r\rPlease check if it is valid dictionary package.";
  // The climbing package starts with a good entry, which must not be extracted either. The large
  // one unpacks to 67108865 bytes, one more than the limit, though it packs down to very little.
  const Case cases[] = {
      {"empty.zip", {{"readme.txt", "x"}}, empty},
      {"climbing.zip", {{"ok.bdic", "x"}, {"../../escaped.bdic", "x"}}, invalid},
      {"absolute.zip", {{"/tmp/absolute.aff", "x"}}, invalid},
      {"link.zip", {{"linked.bdic", "/etc/passwd", true}}, invalid},
      {"unpacks-large.zip", {{"large.bdic", QByteArray((64 << 20) + 1, ' ')}}, invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    // The list is shared by all cases, so it is emptied to prove that each one shows exactly one
    // message.
    shown.clear();
    MakeZip(Package(c.package), c.entries);
    EXPECT_FALSE(Install(Package(c.package)));
    EXPECT_EQ(shown, QStringList{QString(c.message).arg(c.package)});
    EXPECT_TRUE(InstalledFiles().isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(home_.path() + "/escaped.bdic"));
  shown.clear();
  // No zip archive at all, so opening it already fails, with the same message as an unsafe entry.
  WriteFile(Package("text.zip"), "just text");
  EXPECT_FALSE(Install(Package("text.zip")));
  EXPECT_EQ(shown, QStringList{QString(invalid).arg("text.zip")});
}

TEST_F(DictionaryPackagesTest, UninstallsEveryFileOfOneDictionary) {
  const QString folder = GetDictionariesFolder();
  // All four names of one dictionary, and a second dictionary that has to survive.
  for (const char* name : {"en-US-10-1.bdic", "en-US-10-1.bdic.disabled", "en-US-10-1.aff",
                           "en-US-10-1.aff.disabled", "de-DE-3-0.bdic"})
    WriteFile(folder + "/" + name, "x");
  EXPECT_EQ(ResolveDictionaryFilePath("de-DE"), folder + "/de-DE-3-0.bdic");
  // With no match the result is the folder and a delimiter, not an empty string.
  EXPECT_EQ(ResolveDictionaryFilePath("fr-FR"), folder + "/");
  EXPECT_EQ(ResolveDictionaryFilePath("/elsewhere/x.bdic"), "/elsewhere/x.bdic");
  UninstallDictionaryFiles("en-US-10-1.bdic");
  EXPECT_EQ(InstalledFiles(), QStringList{"de-DE-3-0.bdic"});
}

TEST_F(DictionaryPackagesTest, SwitchesADictionaryOffAndOnByItsFileNames) {
  const QString folder = GetDictionariesFolder();
  for (const char* name : {"en-US-10-1.bdic", "en-US-10-1.aff", "de-DE-3-0.bdic"})
    WriteFile(folder + "/" + name, "x");
  // The affix file has to move along with the main file, while de-DE keeps its name.
  EXPECT_EQ(SetDictionaryFilesEnabled("en-US-10-1.bdic", false), "en-US-10-1.bdic.disabled");
  EXPECT_EQ(InstalledFiles(),
            (QStringList{"de-DE-3-0.bdic", "en-US-10-1.aff.disabled", "en-US-10-1.bdic.disabled"}));
  EXPECT_EQ(FindDisabledDictionaryFile("en-US"), "en-US-10-1.bdic.disabled");
  EXPECT_EQ(FindDisabledDictionaryFile("de-DE"), QString());
  // Already off, and a dictionary without files: nothing moves.
  EXPECT_EQ(SetDictionaryFilesEnabled("en-US-10-1.bdic.disabled", false),
            "en-US-10-1.bdic.disabled");
  // Nothing matches, so the base is the folder with its delimiter. Neither ".bdic" nor
  // ".bdic.disabled" exists there, and the result is empty.
  EXPECT_EQ(SetDictionaryFilesEnabled("fr-FR-1.bdic", true), QString());
  EXPECT_EQ(SetDictionaryFilesEnabled(QString(), true), QString());
  // The disabled name is accepted as well: both suffixes are stripped before the new names are
  // built.
  EXPECT_EQ(SetDictionaryFilesEnabled("en-US-10-1.bdic.disabled", true), "en-US-10-1.bdic");
  EXPECT_EQ(InstalledFiles(), (QStringList{"de-DE-3-0.bdic", "en-US-10-1.aff", "en-US-10-1.bdic"}));
}

TEST_F(DictionaryPackagesTest, MakesTheEnginesDictionaryFromTheSystemsHunspellDictionary) {
  const QString converter =
      QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/qwebengine_convert_dict";
  // The converter comes with the Qt installation and may be absent, in which case the test is
  // skipped.
  if (!QFileInfo(converter).isExecutable()) GTEST_SKIP() << "no dictionary converter";
  const QString system = home_.path() + "/hunspell";
  // The first line of a hunspell word list is the number of words, here three.
  WriteFile(system + "/xx_XX.dic", "3\nhello\nworld\nkestrin\n");
  WriteFile(system + "/xx_XX.aff", "SET UTF-8\n");
  WriteFile(system + "/zz_ZZ.dic", "1\nalone\n");  // no affix file beside it

  const QString made = MakeDictionaryFromSystem("xx-XX", system, converter);
  EXPECT_EQ(made, GetDictionariesFolder() + "/xx-XX.bdic");
  EXPECT_TRUE(ReadFile(made).startsWith("BDic"));
  // The listing also proves that the ".part" file was renamed and not left behind.
  EXPECT_EQ(InstalledFiles(), QStringList{"xx-XX.bdic"});

  struct Case {
    const char* what;
    const char* code;
    QString converter;
  };
  // The last case does start a program, but one that exits with code 1 and writes no file.
  const Case failing[] = {
      {"no such dictionary", "yy-YY", converter},
      {"no affix file", "zz-ZZ", converter},
      {"no converter", "xx-XX", home_.path() + "/missing"},
      {"the converter fails", "xx-XX", "/bin/false"},
  };
  // Without the good file the folder is empty, so whatever a failing run leaves behind is noticed.
  QFile::remove(made);
  for (const Case& c : failing) {
    EXPECT_EQ(MakeDictionaryFromSystem(c.code, system, c.converter), QString()) << c.what;
    EXPECT_EQ(InstalledFiles(), QStringList()) << c.what;
  }
}

TEST_F(DictionaryPackagesTest, WritesTheCustomDictionaryWithItsChecksum) {
  struct Case {
    QByteArray oldFile;
    QByteArray words;
    QByteArray digest;
  };
  // The length of 36 is given because the text holds zero bytes, which would end a plain C string
  // at once. The words are separated by both kinds of line end, and capitals sort first: "A" is
  // 65, "a" 97 and "z" 122. The second case is an empty file, whose digest is that of no bytes.
  const Case cases[] = {
      {QByteArray("\xFF\xFE") +
           QByteArray("z\0e\0b\0r\0a\0\r\0\n\0A\0p\0p\0l\0e\0\n\0a\0p\0p\0l\0e\0", 36),
       "Apple\napple\nzebra\n", "cc6de8d2580accc73b874477c33d0e7d"},
      {QByteArray(), "", "d41d8cd98f00b204e9800998ecf8427e"},
  };
  for (const Case& c : cases) {
    const QString old = home_.path() + "/customdict.txt";
    WriteFile(old, c.oldFile);
    ImportCustomDictionary(old);
    // The file has to end with the digest, without a final line feed.
    EXPECT_EQ(ReadFile(GetCustomDictionaryFile()), c.words + "checksum_v1 = " + c.digest);
  }
}

}  // namespace
}  // namespace Kestrin
