/*
 * Reads files out of a TreePad archive laid out as numbered blocks behind a fixed leading area.
 * The functions that fetch content run a callback through WithArchive, which opens the file and
 * builds a TpdArchiveReader. ReadDirectory has to succeed first, because it reads the header and
 * thereby the block size and counts that ReadContent and ReadBlock depend on. ReadContent then
 * follows an entry's chain of index blocks to its data blocks, joins them and unpacks the zlib
 * chunks.
 */
#include "import/importers/tpd_archive.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <new>
#include <optional>
#include <vector>

#include "base/legacy_encoding.h"

namespace Kestrin {
namespace {

constexpr qint64 kBlockArea = 280;
constexpr uint32_t kBlockHeader = 32;
constexpr uint32_t kEntrySize = 512;
constexpr uint32_t kNoBlock = 0xFFFFFFFF;
constexpr uint32_t kMaxDeclaredSize = 16777216;
constexpr qint64 kMaxOutput = 268435456;

// Assembles the value from the highest byte down, so it is read as little-endian on any machine:
// bytes 01 02 00 00 give 513. The caller must ensure that offset + 3 lies inside bytes.
uint32_t UInt32At(const QByteArray& bytes, qsizetype offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

// path stays empty when the entry cannot be placed, and the lookups then pass it over. parent is
// an index into the directory, with kNoBlock standing for the top level.
struct TpdEntry {
  QString name;
  QString path;
  uint32_t firstIndexBlock = 0;
  uint32_t storedLength = 0;
  uint32_t parent = kNoBlock;
  bool folder = false;
};

// A name becomes one part of a backslash-joined path and is also appended to the output folder, so
// a separator or a double dot would make it point elsewhere.
bool IsValidName(const QString& name) {
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'\\') &&
         !name.contains(u'/') && !name.contains(u':');
}

class TpdArchiveReader {
 public:
  explicit TpdArchiveReader(QFile& file) : file_(file) {}

  std::optional<std::vector<TpdEntry>> ReadDirectory() {
    if (!ReadHeader()) return std::nullopt;
    std::vector<TpdEntry> entries;
    uint32_t block = firstDirectoryBlock_;
    QByteArray bytes;
    // The count bounds the walk, so a chain that loops back on itself still ends.
    for (uint32_t i = 0; i < directoryBlocks_; ++i) {
      if (!ReadBlock(block, bytes)) return std::nullopt;
      for (uint32_t offset = kBlockHeader;
           offset + kEntrySize <= blockSize_ && entries.size() < entryCount_;
           offset += kEntrySize) {
        entries.push_back(ParseEntry(bytes.mid(offset, kEntrySize)));
      }
      block = UInt32At(bytes, 0);
    }
    if (entries.size() != entryCount_) return std::nullopt;
    BuildPaths(entries);
    return entries;
  }

  bool ReadContent(const TpdEntry& entry, QByteArray& out) {
    out.clear();
    if (entry.folder) return false;
    if (entry.storedLength == 0) return true;
    if (entry.storedLength > file_.size()) return false;
    const uint32_t payload = blockSize_ - kBlockHeader;
    const uint32_t slots = payload / 4;
    // Rounds up to whole blocks. With 1024-byte blocks the payload is 992, so 1000 stored bytes
    // need 2 data blocks, and the 1984 bytes read are cut back to 1000 at the end. One index block
    // lists up to 248 data blocks.
    uint64_t remaining = (uint64_t{entry.storedLength} + payload - 1) / payload;
    QByteArray packed;
    packed.reserve(static_cast<qsizetype>(remaining * payload));
    uint32_t index = entry.firstIndexBlock;
    uint64_t indexBlocksRead = 0;
    QByteArray indexBytes;
    QByteArray data;
    while (remaining > 0) {
      if (index == kNoBlock || indexBlocksRead >= blockCount_) return false;
      if (!ReadBlock(index, indexBytes)) return false;
      ++indexBlocksRead;
      const uint64_t take = std::min<uint64_t>(slots, remaining);
      for (uint64_t s = 0; s < take; ++s) {
        if (!ReadBlock(UInt32At(indexBytes, kBlockHeader + 4 * s), data)) return false;
        packed.append(data.mid(kBlockHeader));
      }
      remaining -= take;
      index = UInt32At(indexBytes, 0);
    }
    packed.truncate(entry.storedLength);
    return Unpack(packed, out);
  }

 private:
  bool ReadHeader() {
    if (file_.size() < kBlockArea + 48 || !file_.seek(0)) return false;
    const QByteArray header = file_.read(kBlockArea + 48);
    if (header.size() != kBlockArea + 48 || !header.startsWith("AAMVHFSS") ||
        header.mid(kBlockArea, 8) != "AASFSSGN") {
      return false;
    }
    blockSize_ = UInt32At(header, 296);
    if (blockSize_ < 1024 || blockSize_ > 65536) return false;
    blockCount_ = static_cast<uint64_t>(file_.size() - kBlockArea) / blockSize_;
    directoryBlocks_ = UInt32At(header, 316);
    firstDirectoryBlock_ = UInt32At(header, 320);
    entryCount_ = UInt32At(header, 324);
    // The directory must have room for all its entries: 1024-byte blocks hold one entry each,
    // since 992 / 512 is 1, and 2048-byte blocks hold three. The product is made in 64 bits so
    // that it cannot wrap.
    return directoryBlocks_ <= blockCount_ &&
           uint64_t{directoryBlocks_} * ((blockSize_ - kBlockHeader) / kEntrySize) >= entryCount_;
  }

  bool ReadBlock(uint32_t number, QByteArray& out) {
    if (number >= blockCount_) return false;
    if (!file_.seek(kBlockArea + static_cast<qint64>(number) * blockSize_)) return false;
    out = file_.read(blockSize_);
    return out.size() == static_cast<qsizetype>(blockSize_);
  }

  static TpdEntry ParseEntry(const QByteArray& bytes) {
    TpdEntry entry;
    entry.firstIndexBlock = UInt32At(bytes, 0);
    entry.storedLength = UInt32At(bytes, 4);
    entry.folder = (UInt32At(bytes, 36) & 0x10) != 0;
    entry.parent = UInt32At(bytes, 40);
    QByteArray name = bytes.mid(224, 288);
    const qsizetype zero = name.indexOf('\0');
    if (zero >= 0) name.truncate(zero);
    entry.name = DecodeLegacyText(name);
    return entry;
  }

  // Climbs from each entry to the top, putting folder names in front: p.png in images in TreePad
  // gives TreePad\images\p.png. A parent that is out of range, not a folder or badly named leaves
  // the path empty. The step limit does the same for folders that contain each other.
  void BuildPaths(std::vector<TpdEntry>& entries) const {
    for (TpdEntry& entry : entries) {
      if (!IsValidName(entry.name)) continue;
      QString path = entry.name;
      uint32_t p = entry.parent;
      for (uint32_t steps = 0;; ++steps) {
        if (p == kNoBlock) {
          entry.path = path;
          break;
        }
        if (p >= entryCount_ || steps >= entryCount_ || !entries[p].folder ||
            !IsValidName(entries[p].name)) {
          break;
        }
        path = entries[p].name + u'\\' + path;
        p = entries[p].parent;
      }
    }
  }

  // The stream is a 128-byte header and then chunks, each with a 16-byte header holding its packed
  // length, its unpacked length and the offset where the next chunk starts. That offset must match
  // the end of the packed data, and the last chunk must end the stream exactly. On failure out may
  // hold earlier chunks, so use it only after true.
  static bool Unpack(const QByteArray& packed, QByteArray& out) {
    if (packed.size() < 128 || !packed.startsWith("AACS")) return false;
    const uint32_t declared = UInt32At(packed, 4);
    if (declared > kMaxDeclaredSize) return false;
    const uint32_t chunks = UInt32At(packed, 12);
    qsizetype position = 128;
    for (uint32_t i = 0; i < chunks; ++i) {
      if (packed.size() - position < 16) return false;
      const uint32_t packedLength = UInt32At(packed, position);
      const uint32_t unpackedLength = UInt32At(packed, position + 4);
      const uint32_t next = UInt32At(packed, position + 12);
      position += 16;
      if (packedLength > packed.size() - position || position + packedLength != next ||
          unpackedLength > declared || out.size() + qint64{unpackedLength} > kMaxOutput) {
        return false;
      }
      QByteArray chunk(static_cast<qsizetype>(unpackedLength) + 1, '\0');
      // One byte more than announced, so data that unpacks to a longer result shows up as a wrong
      // length or an error instead of being cut unnoticed. unpackedLength is at most 16777216
      // here, so the addition cannot overflow.
      uLongf length = unpackedLength + 1;
      if (uncompress(reinterpret_cast<Bytef*>(chunk.data()), &length,
                     reinterpret_cast<const Bytef*>(packed.constData() + position),
                     packedLength) != Z_OK ||
          length != unpackedLength) {
        return false;
      }
      out.append(chunk.constData(), unpackedLength);
      position = next;
    }
    return position == packed.size();
  }

  QFile& file_;
  uint32_t blockSize_ = 0;
  uint64_t blockCount_ = 0;
  uint32_t directoryBlocks_ = 0;
  uint32_t firstDirectoryBlock_ = 0;
  uint32_t entryCount_ = 0;
};

// Runs body over the open archive; open failures and out-of-memory give false.
template <class Body>
bool WithArchive(const QString& path, Body body) {
  try {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    TpdArchiveReader reader(file);
    return body(reader);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

QString FolderPart(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'\\');
  return slash < 0 ? QString() : path.left(slash);
}

}  // namespace

bool IsTpdArchive(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(8) == "AAMVHFSS";
}

bool ReadTpdTreeFile(const QString& path, QByteArray& out) {
  return WithArchive(path, [&](TpdArchiveReader& reader) {
    const auto entries = reader.ReadDirectory();
    if (!entries) return false;
    for (const TpdEntry& entry : *entries) {
      if (!entry.folder && entry.path.compare(u"treepad\\tree.hjt", Qt::CaseInsensitive) == 0)
        return reader.ReadContent(entry, out);
    }
    return false;
  });
}

bool ExtractTpdImages(const QString& path, const QString& folder) {
  const QString target = folder.endsWith(u'/') ? folder : folder + u'/';
  return WithArchive(path, [&](TpdArchiveReader& reader) {
    const auto entries = reader.ReadDirectory();
    if (!entries || !QDir().mkpath(target)) return false;
    for (const TpdEntry& entry : *entries) {
      if (entry.folder || entry.name.isEmpty() || entry.path.isEmpty() ||
          FolderPart(entry.path).compare(u"treepad\\images", Qt::CaseInsensitive) != 0) {
        continue;
      }
      QByteArray bytes;
      // An unreadable image is skipped and the others are still written; only the directory and
      // the target folder decide the result.
      if (!reader.ReadContent(entry, bytes)) continue;
      QFile out(target + entry.name);
      if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(bytes);
    }
    return true;
  });
}

}  // namespace Kestrin
