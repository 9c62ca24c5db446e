// TreePad ".tpd" archives as the tests and the fuzz target's seeds write them: a header block, a
// directory chain and, per file, an index block and the blocks of its packed stream.
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace Kestrin::TpdWriter {

inline void Put(QByteArray& bytes, qsizetype offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline QByteArray UInt32(uint32_t value) {
  QByteArray bytes(4, '\0');
  Put(bytes, 0, value);
  return bytes;
}

inline QByteArray Deflate(const QByteArray& data) {
  uLongf length = compressBound(data.size());
  QByteArray out(static_cast<qsizetype>(length), '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &length,
           reinterpret_cast<const Bytef*>(data.constData()), data.size());
  out.truncate(static_cast<qsizetype>(length));
  return out;
}

// A packed stream of one chunk per piece; lengthDelta skews the first chunk's unpacked length.
inline QByteArray Pack(const std::vector<QByteArray>& pieces, int lengthDelta = 0) {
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
inline QByteArray Archive(uint32_t blockSize, const std::vector<Entry>& entries,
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

}  // namespace Kestrin::TpdWriter
