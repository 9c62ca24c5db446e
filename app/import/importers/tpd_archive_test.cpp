/*
 * Builds archives in memory, writes them to temporary files and reads them back through the
 * archive functions and the TreePad import. One entry list serves the sound and the damaged
 * archives: the sound ones must give the tree text and images, while changed sizes, links or
 * signatures must make reading fail. The import test also checks that a failed import leaves the
 * outline as it was.
 */
#include "import/importers/tpd_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "import/importers/import_test_frame.h"
#include "import/importers/tpd_test_support.h"
#include "import/importers/treepad_import.h"

namespace Kestrin {
namespace {

using namespace TpdWriter;

constexpr uint32_t kTop = 0xFFFFFFFF;
const QByteArray kTree = "<Treepad version 4.0>\r\n<node>\r\nA\r\n0\r\n<end node> 5P9i0s8y19Z\r\n";

// The number after a name is the index of its parent in this list. loop and cycle, entries 8 and
// 9, are each other's parent, and the last tree.hjt hangs below p.png, which is no folder; none of
// them may get a path. q.png lies one folder too deep and a:b has a name that is refused, so
// neither is extracted.
std::vector<Entry> Entries(const QByteArray& treeStream) {
  return {{"TreePad", kTop, true, {}},
          {"Tree.HJT", 0, false, treeStream},
          {"images", 0, true, {}},
          {"p.png", 2, false, Pack({"picture"})},
          {"empty.png", 2, false, {}},
          {"sub", 2, true, {}},
          {"q.png", 5, false, Pack({"deeper"})},
          {"a:b", 2, false, Pack({"bad name"})},
          {"loop", 9, true, {}},
          {"cycle", 8, true, {}},
          {"tree.hjt", 3, false, Pack({"below a file"})}};
}

class TpdArchiveTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("a%1.tpd").arg(++count_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
  int count_ = 0;
};

TEST_F(TpdArchiveTest, TreeTextAndImagesOfASoundArchive) {
  // The cut falls inside the line break after the node tag, so the two chunks must be joined with
  // nothing in between.
  const QByteArray half = kTree.left(30);
  const QString path = Write(Archive(2048, Entries(Pack({half, kTree.mid(30)}))));
  ASSERT_TRUE(IsTpdArchive(path));
  QByteArray tree;
  ASSERT_TRUE(ReadTpdTreeFile(path, tree));
  EXPECT_EQ(tree, kTree);

  const QString folder = dir_.filePath(QStringLiteral("out/pictures"));
  QDir().mkpath(folder);
  // The file already there is longer than the new picture, so leftover bytes would show if it were
  // not truncated.
  QFile old(folder + QStringLiteral("/p.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old and longer");
  old.close();
  ASSERT_TRUE(ExtractTpdImages(path, folder));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("empty.png"), QStringLiteral("p.png")}));
  QFile picture(folder + QStringLiteral("/p.png"));
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  EXPECT_EQ(picture.readAll(), QByteArray("picture"));
}

TEST_F(TpdArchiveTest, LimitsMakeTheArchiveUnreadable) {
  QByteArray trailing = Pack({kTree});
  trailing += 'x';
  struct Case {
    const char* what;
    QByteArray file;
    bool readable;
  };
  // The header needs 328 bytes, 280 plus 48, and this file is one short; its signature alone still
  // satisfies IsTpdArchive.
  QByteArray shortFile = QByteArray("AAMVHFSS").leftJustified(327, '\0');
  QByteArray chainOut = Archive(1024, Entries(Pack({kTree})));
  Put(chainOut, 280 + 1024 + 0, 9999);  // the first directory block names a block past the end
  QByteArray tooMany = Archive(1024, Entries(Pack({kTree})));
  // A 1024-byte block holds one entry, so the directory blocks made for 11 entries cannot hold 12.
  Put(tooMany, 280 + 44, 12);
  const std::vector<Case> cases{
      {"1024-byte blocks", Archive(1024, Entries(Pack({kTree}))), true},
      {"65536-byte blocks", Archive(65536, Entries(Pack({kTree}))), true},
      {"1023-byte blocks", Archive(1024, Entries(Pack({kTree})), 1023), false},
      {"65537-byte blocks", Archive(65536, Entries(Pack({kTree})), 65537), false},
      {"short file", shortFile, false},
      {"chain past the end", chainOut, false},
      {"more entries than fit", tooMany, false},
      {"trailing byte", Archive(1024, Entries(trailing)), false},
      {"one byte more", Archive(1024, Entries(Pack({kTree}, -1))), false},
      {"one byte less", Archive(1024, Entries(Pack({kTree}, 1))), false},
  };
  for (const Case& c : cases) {
    const QString path = Write(c.file);
    EXPECT_TRUE(IsTpdArchive(path)) << c.what;
    QByteArray tree;
    EXPECT_EQ(ReadTpdTreeFile(path, tree), c.readable) << c.what;
  }
  EXPECT_FALSE(IsTpdArchive(Write("AAMVHFS")));
  EXPECT_FALSE(IsTpdArchive(dir_.filePath(QStringLiteral("missing.tpd"))));
}

class TpdImportTest : public ImportTargetTest {};

TEST_F(TpdImportTest, AnArchivesTreeTextIsImportedAndABadHeaderFails) {
  const AutoUuid section =
      MakeSection(QStringLiteral("Pad"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  const QString path = FilePath(QStringLiteral("pad.tpd"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Archive(1024, Entries(Pack({kTree}))));
  file.close();
  ASSERT_EQ(ImportTreePadFile(frame, path), ImportResult::kCommitted);
  EXPECT_EQ(Outline(section), (Lines{"A"}));

  QByteArray bad = Archive(1024, Entries(Pack({kTree})));
  // Byte 281 belongs to the second signature, at offset 280, so the file still counts as an
  // archive but its header is refused.
  bad[281] = 'X';
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bad);
  file.close();
  EXPECT_EQ(ImportTreePadFile(frame, path), ImportResult::kFailed);
  EXPECT_EQ(Outline(section), (Lines{"A"}));
}

}  // namespace
}  // namespace Kestrin
