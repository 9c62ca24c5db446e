/*
 * Exercises ZipArchive end to end on real archives that the zip command and python3 build in a
 * temporary folder, so both programs must be installed. For a fixture test, SetUp writes three
 * source files, zip or python3 packs the entries, and the test then opens the archive, extracts
 * from it and compares the results with what went in. The done handler's reports gather in one
 * process-wide list that has to be cleared before a run is checked.
 */
#include "import/zip/zip_archive.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace Kestrin {
namespace {

// RecordDone gets no context argument, so its results need a place outside the fixture. The static
// list outlives a test, which is why SetUp empties it.
std::vector<std::pair<QString, QString>>& DoneFiles() {
  static std::vector<std::pair<QString, QString>> files;
  return files;
}

void RecordDone(const QString& fileName, const QString& fullPath) {
  DoneFiles().emplace_back(fileName, fullPath);
}

// waitForFinished also returns false when the program cannot be started, so a missing tool is
// reported by name. An ASSERT leaves just this function: the calling test runs on after a failure
// here.
void RunTool(const QString& program, const QStringList& arguments, const QString& folder) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  ASSERT_TRUE(process.waitForFinished(30000)) << program.toStdString();
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.section(u'/', 0, -2));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  // The marker keeps a file that cannot be opened apart from one that exists but is empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file and link below folder, relative to it, sorted.
QStringList Tree(const QString& folder) {
  QStringList names;
  // QDir::System lists links whose target is missing, and since FollowSymlinks is not given, the
  // walk names a linked folder without entering it.
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(folder).relativeFilePath(it.next());
  names.sort();
  return names;
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    DoneFiles().clear();
    source_ = dir_.filePath("source");
    Write(source_ + "/a.dll", "library");
    Write(source_ + "/Docs/Read Me.txt", "plain text\n");
    Write(source_ + "/secret.txt", QByteArray(5000, 's'));
  }

  // a.dll and Docs/Read Me.txt in the clear, secret.txt encrypted with "pw".
  QString MixedArchive(const QStringList& extra = {}) {
    const QString archive = dir_.filePath("mixed.zip");
    RunTool("zip", QStringList{"-q", "-r"} + extra + QStringList{archive, "a.dll", "Docs"},
            source_);
    // This run adds to the archive the first one made, and -e encrypts just the files added here,
    // which gives one archive with clear and encrypted entries.
    RunTool("zip", QStringList{"-q", "-e", "-P", "pw"} + extra + QStringList{archive, "secret.txt"},
            source_);
    return archive;
  }

  QTemporaryDir dir_;
  QString source_;
};

TEST(ZipMaskTest, MatchesWholeNamesWithoutCase) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  // A mask has to cover the whole path, so a.dll misses x/a.dll, while * also runs across slashes.
  // For *a*b on xxaxxbxb, stopping at the first b after the a leaves xb over; the matcher has to
  // go on to the last b.
  const Case cases[] = {
      {"*", "a/b/c.txt", true},
      {"*.dll", "A.DLL", true},
      {"*.dll", "x/a.dll", true},
      {"*.dll", "a.dll.txt", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"treepad/*.hjt", "TreePad/Tree.HJT", true},
      {"a.dll", "x/a.dll", false},
      {"*a*b", "xxaxxbxb", true},
      {"", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesZipMask(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

TEST_F(ZipArchiveTest, OpensCreatingTheMissingFolderAndFailsOnWhatIsNoZip) {
  ZipArchive zip;
  // Open reports failure because there is no file, yet the folders above it stay created.
  const QString missingFolder = dir_.filePath("new/deeper/archive.zip");
  EXPECT_FALSE(zip.Open(missingFolder));
  EXPECT_TRUE(QDir(dir_.filePath("new/deeper")).exists());
  EXPECT_FALSE(zip.IsOpen());

  Write(dir_.filePath("text.zip"), "not an archive");
  EXPECT_FALSE(zip.Open(dir_.filePath("text.zip")));
  EXPECT_EQ(zip.GetFileName(), QString());
  // Without an open archive the two calls answer differently: Contains throws, ExtractToStream
  // returns false.
  EXPECT_THROW(zip.Contains("*"), ZipArchiveException);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_FALSE(zip.ExtractToStream("a.dll", buffer));

  const QString archive = MixedArchive();
  ASSERT_TRUE(zip.Open(archive));
  EXPECT_EQ(zip.GetFileName(), archive);
  zip.Close();
  EXPECT_FALSE(zip.IsOpen());
  EXPECT_EQ(zip.GetFileName(), QString());

  ZipArchivePtr owned(new ZipArchive);
  ASSERT_TRUE(owned->Open(archive));
  owned.reset();  // the deleter closes the open archive
}

TEST_F(ZipArchiveTest, FindsEntriesByMaskAndTellsWhichAreEncrypted) {
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(MixedArchive()));
  EXPECT_TRUE(zip.ContainsExtension("dll"));
  EXPECT_TRUE(zip.ContainsExtension("TXT"));
  EXPECT_FALSE(zip.ContainsExtension("exe"));
  EXPECT_TRUE(zip.Contains("docs/read me.*"));
  EXPECT_TRUE(zip.IsEncrypted("secret.*"));
  EXPECT_FALSE(zip.IsEncrypted("a.dll"));
  // A mask that fits no entry counts as not encrypted rather than as an error.
  EXPECT_FALSE(zip.IsEncrypted("nothing*"));
}

TEST_F(ZipArchiveTest, ExtractsOneEntryIntoAStreamWithThePasswordSetBefore) {
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(MixedArchive()));
  QBuffer plain;
  plain.open(QIODevice::WriteOnly);
  ASSERT_TRUE(zip.ExtractToStream("DOCS/read me.txt", plain));
  EXPECT_EQ(plain.data(), "plain text\n");

  struct Case {
    QByteArray password;
    bool extracted;
  };
  // The three passwords go to the same open archive in this order, so a refused one must not spoil
  // the later try with pw.
  for (const Case& c : {Case{"", false}, Case{"wrong", false}, Case{"pw", true}}) {
    zip.SetPassword(c.password);
    QBuffer secret;
    secret.open(QIODevice::WriteOnly);
    EXPECT_EQ(zip.ExtractToStream("secret.txt", secret), c.extracted) << c.password.constData();
    if (c.extracted) {
      EXPECT_EQ(secret.data(), QByteArray(5000, 's'));
    }
  }
  QBuffer none;
  none.open(QIODevice::WriteOnly);
  EXPECT_FALSE(zip.ExtractToStream("missing.txt", none));
}

TEST_F(ZipArchiveTest, TypedPasswordsGoThroughTheLegacyCodePage) {
  ZipArchive zip;
  // The letter U+00FC takes two bytes in UTF-8 but one, FC, in the expected password: four bytes
  // in all instead of five.
  zip.SetPassword(QString::fromUtf8("gr\u00fcn"));
  EXPECT_EQ(zip.GetPassword(), QByteArray("gr\xfcn"));
}

TEST_F(ZipArchiveTest, ExtractsAllKeepingFoldersAndReportsEachFile) {
  for (const bool zip64 : {false, true}) {
    SCOPED_TRACE(zip64 ? "zip64" : "plain");
    DoneFiles().clear();
    // zip updates an archive that already exists, so the second round would otherwise work on the
    // plain one left by the first.
    QFile::remove(dir_.filePath("mixed.zip"));
    ZipArchive zip;
    ASSERT_TRUE(zip.Open(MixedArchive(zip64 ? QStringList{"-fz"} : QStringList{})));
    zip.SetPassword(QByteArray("pw"));
    zip.SetFileDoneHandler(&RecordDone);
    const QString target = dir_.filePath(zip64 ? "out64" : "out");
    zip.ExtractAll(target);

    // The folder Docs exists on disk but is missing from the expected reports below: the handler
    // is told of files, not folders.
    EXPECT_EQ(Tree(target), (QStringList{"Docs", "Docs/Read Me.txt", "a.dll", "secret.txt"}));
    EXPECT_EQ(Read(target + "/secret.txt"), QByteArray(5000, 's'));
    EXPECT_EQ(Read(target + "/Docs/Read Me.txt"), "plain text\n");
    std::vector<std::pair<QString, QString>> expected = {
        {"a.dll", target + "/a.dll"},
        {"Docs/Read Me.txt", target + "/Docs/Read Me.txt"},
        {"secret.txt", target + "/secret.txt"}};
    auto done = DoneFiles();
    std::sort(done.begin(), done.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(done, expected);
  }
}

TEST_F(ZipArchiveTest, SkipsEntriesWhosePasswordDoesNotFit) {
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(MixedArchive()));
  for (const QByteArray& password : {QByteArray(), QByteArray("wrong"), QByteArray("pW")}) {
    // A separate folder for each password, for example out-7057 for pW, keeps the files of one
    // round from counting in the next.
    const QString target = dir_.filePath("out-" + QString::fromLatin1(password.toHex()));
    zip.SetPassword(password);
    zip.ExtractAll(target);
    EXPECT_EQ(Tree(target), (QStringList{"Docs", "Docs/Read Me.txt", "a.dll"}));
  }
  const QString dlls = dir_.filePath("dlls");
  zip.ExtractFilesWithExtension("DLL", dlls);
  EXPECT_EQ(Tree(dlls), QStringList{"a.dll"});
}

// Names that leave the folder, and a link that would point out of it, are written nowhere.
TEST_F(ZipArchiveTest, WritesNothingOutsideTheTargetFolder) {
  const QString archive = dir_.filePath("evil.zip");
  ASSERT_TRUE(QFile::link("../../outside-link-target", source_ + "/link"));
  // -y stores the link itself; without it zip would follow the link to a target that does not
  // exist.
  RunTool("zip", {"-q", "-y", archive, "link", "a.dll"}, source_);
  // Python writes these names into the archive as given. The last name in the list,
  // ok/../fine.txt, would end up inside the target, yet it is refused too: the tree expected below
  // has no fine.txt.
  RunTool(
      "python3",
      {"-c",
       "import sys, zipfile\n"
       "with zipfile.ZipFile(sys.argv[1], 'a') as z:\n"
       "    for name in ['../x', '/abs.txt', 'sub/../../y', '..\\\\z', 'C:/w', 'ok/../fine.txt']:\n"
       "        z.writestr(name, 'escaped')\n"
       "    link = zipfile.ZipInfo('dirlink')\n"
       "    link.create_system = 3\n"
       "    link.external_attr = 0o120777 << 16\n"
       "    z.writestr(link, '/tmp')\n"
       "    z.writestr('dirlink/inside.txt', 'escaped')\n",
       archive},
      dir_.path());

  // Two levels are needed to see an escape: ../x from jail/inner would land in jail, and a file
  // one level further up shows in the tree of the temporary folder.
  const QString parent = dir_.filePath("jail");
  const QString target = parent + "/inner";
  QDir().mkpath(target);
  const QStringList parentBefore = Tree(parent);
  const QStringList rootBefore = Tree(dir_.path());

  ZipArchive zip;
  ASSERT_TRUE(zip.Open(archive));
  zip.SetFileDoneHandler(&RecordDone);
  zip.ExtractAll(target);

  // The link entry dirlink is dropped, so dirlink/inside.txt creates a real folder of that name
  // and stays within the target.
  EXPECT_EQ(Tree(target), (QStringList{"a.dll", "dirlink", "dirlink/inside.txt"}));
  EXPECT_FALSE(QFileInfo(target + "/dirlink").isSymLink());
  EXPECT_FALSE(QFileInfo(target + "/link").exists());
  QStringList parentAfter = Tree(parent);
  parentAfter.removeIf([](const QString& name) { return name.startsWith("inner/"); });
  EXPECT_EQ(parentAfter, parentBefore);
  QStringList rootAfter = Tree(dir_.path());
  rootAfter.removeIf([](const QString& name) { return name.startsWith("jail/inner/"); });
  EXPECT_EQ(rootAfter, rootBefore);
  // A file of this name that was on the machine before does not fail the test unless it holds the
  // extracted text.
  EXPECT_FALSE(QFile::exists("/abs.txt") && Read("/abs.txt") == "escaped");
}

// A link already inside the target folder does not carry extraction out of it.
TEST_F(ZipArchiveTest, DoesNotFollowAnExistingLinkOutOfTheFolder) {
  const QString archive = dir_.filePath("through.zip");
  RunTool("python3",
          {"-c",
           "import sys, zipfile\n"
           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
           "    z.writestr('hop/x.txt', 'escaped')\n"
           "    z.writestr('kept.txt', 'kept')\n",
           archive},
          dir_.path());
  const QString target = dir_.filePath("target");
  const QString elsewhere = dir_.filePath("elsewhere");
  QDir().mkpath(target);
  QDir().mkpath(elsewhere);
  // Written plainly, hop/x.txt would pass through this link and land in elsewhere.
  ASSERT_TRUE(QFile::link(elsewhere, target + "/hop"));

  ZipArchive zip;
  ASSERT_TRUE(zip.Open(archive));
  zip.ExtractAll(target);
  EXPECT_EQ(Tree(elsewhere), QStringList());
  // kept.txt shows that one refused entry does not end the extraction of the rest.
  EXPECT_EQ(Read(target + "/kept.txt"), "kept");
}

}  // namespace
}  // namespace Kestrin
