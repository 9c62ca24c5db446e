#include "import/importers/tpd_archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "import/importers/import_test_frame.h"
#include "import/importers/treepad_import.h"

namespace Kestrin {
namespace {

void Put(QByteArray& bytes, qsizetype offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
QByteArray UInt32(uint32_t value) {
  QByteArray bytes(4, '\0');
  Put(bytes, 0, value);
  return bytes;
}

QByteArray Deflate(const QByteArray& data) {
  uLongf length = compressBound(data.size());
  QByteArray out(static_cast<qsizetype>(length), '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &length,
           reinterpret_cast<const Bytef*>(data.constData()), data.size());
  out.truncate(static_cast<qsizetype>(length));
  return out;
}

// A packed stream of one chunk per piece; lengthDelta skews the first chunk's unpacked length.
QByteArray Pack(const std::vector<QByteArray>& pieces, int lengthDelta = 0) {
  QByteArray stream = "AACS";
  uint32_t total = 0;
  for (const QByteArray& p : pieces) total += p.size();
  stream += UInt32(total + 1) + UInt32(0) + UInt32(static_cast<uint32_t>(pieces.size()));
  stream += QByteArray(112, '\0');
  for (size_t i = 0; i < pieces.size(); ++i) {
    const QByteArray data = Deflate(pieces[i]);
    const uint32_t unpacked = pieces[i].size() + (i == 0 ? lengthDelta : 0);
    stream += UInt32(data.size()) + UInt32(unpacked) + UInt32(0) +
              UInt32(static_cast<uint32_t>(stream.size() + 16 + data.size())) + data;
  }
  return stream;
}

struct Entry {
  QByteArray name;
  uint32_t parent;  // 0xFFFFFFFF at the top
  bool folder;
  QByteArray packed;  // the packed stream of a file
};

// Block 0 the header, then the directory chain, then per file one index block and its data.
QByteArray Archive(uint32_t blockSize, const std::vector<Entry>& entries,
                   uint32_t declaredSize = 0) {
  const uint32_t payload = blockSize - 32;
  const uint32_t perBlock = payload / 512;
  const uint32_t directoryBlocks =
      static_cast<uint32_t>((entries.size() + perBlock - 1) / perBlock);
  std::vector<QByteArray> blocks(1 + directoryBlocks, QByteArray(blockSize, '\0'));
  QByteArray& header = blocks[0];
  header.replace(0, 8, "AASFSSGN");
  Put(header, 16, declaredSize ? declaredSize : blockSize);
  Put(header, 36, directoryBlocks);
  Put(header, 40, 1);
  Put(header, 44, static_cast<uint32_t>(entries.size()));
  for (uint32_t d = 0; d < directoryBlocks; ++d) Put(blocks[1 + d], 0, 2 + d);
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    QByteArray& block = blocks[1 + i / perBlock];
    const qsizetype at = 32 + static_cast<qsizetype>(i % perBlock) * 512;
    Put(block, at + 4, e.packed.size());
    Put(block, at + 36, e.folder ? 0x10 : 0x20);
    Put(block, at + 40, e.parent);
    block.replace(at + 224, e.name.size(), e.name);
    if (e.packed.isEmpty()) continue;
    Put(block, at, static_cast<uint32_t>(blocks.size()));
    QByteArray index(blockSize, '\0');
    Put(index, 0, 0xFFFFFFFF);
    const size_t indexAt = blocks.size();
    blocks.push_back(index);
    for (qsizetype from = 0, slot = 0; from < e.packed.size(); from += payload, ++slot) {
      Put(blocks[indexAt], 32 + 4 * slot, static_cast<uint32_t>(blocks.size()));
      blocks.push_back(QByteArray(32, '\0') +
                       e.packed.mid(from, payload).leftJustified(payload, '\0'));
    }
  }
  QByteArray file = QByteArray("AAMVHFSS").leftJustified(280, '\0');
  for (const QByteArray& b : blocks) file += b;
  return file;
}

constexpr uint32_t kTop = 0xFFFFFFFF;
const QByteArray kTree = "<Treepad version 4.0>\r\n<node>\r\nA\r\n0\r\n<end node> 5P9i0s8y19Z\r\n";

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
  const QByteArray half = kTree.left(30);
  const QString path = Write(Archive(2048, Entries(Pack({half, kTree.mid(30)}))));
  ASSERT_TRUE(IsTpdArchive(path));
  QByteArray tree;
  ASSERT_TRUE(ReadTpdTreeFile(path, tree));
  EXPECT_EQ(tree, kTree);

  const QString folder = dir_.filePath(QStringLiteral("out/pictures"));
  QDir().mkpath(folder);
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
  QByteArray shortFile = QByteArray("AAMVHFSS").leftJustified(327, '\0');
  QByteArray chainOut = Archive(1024, Entries(Pack({kTree})));
  Put(chainOut, 280 + 1024 + 0, 9999);  // the first directory block names a block past the end
  QByteArray tooMany = Archive(1024, Entries(Pack({kTree})));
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
  bad[281] = 'X';
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bad);
  file.close();
  EXPECT_EQ(ImportTreePadFile(frame, path), ImportResult::kFailed);
  EXPECT_EQ(Outline(section), (Lines{"A"}));
}

}  // namespace
}  // namespace Kestrin
