/*
 * Inflates a zlib stream through a fixed 8192-byte block and appends each block to a growing
 * vector. The loop feeds input when zlib has used up the last piece and runs until zlib reports
 * the end of the stream. Corrupt, short or oversized data raises InflateError, and the wrapper
 * class frees zlib's state on the way out.
 */
#include "resources/zlib_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "api/large_object.h"

namespace KestrinCore {
namespace {

constexpr size_t kBlockSize = 8192;
constexpr int kZlibWindowBits = 15;

class InflateStream {
 public:
  InflateStream() {
    // When this throws, the destructor does not run, as the object was never completed.
    if (inflateInit2(&stream_, kZlibWindowBits) != Z_OK) {
      throw InflateError("the inflater could not be set up");
    }
  }
  ~InflateStream() { inflateEnd(&stream_); }
  z_stream& operator*() { return stream_; }

 private:
  z_stream stream_{};
};

std::string Describe(const z_stream& stream, int code) {
  return stream.msg != nullptr ? std::string(stream.msg) : "zlib error " + std::to_string(code);
}

}  // namespace

std::shared_ptr<std::vector<uint8_t>> InflateZlib(const LargeObject& compressed, size_t maxSize) {
  auto out = std::make_shared<std::vector<uint8_t>>();
  const uint8_t* data = compressed.GetData();
  size_t remaining = data == nullptr ? 0 : compressed.GetSize();
  InflateStream inflater;
  z_stream& stream = *inflater;
  uint8_t block[kBlockSize];
  int code = Z_OK;
  // A block that inflate filled may leave output pending without needing more input.
  bool blockFilled = false;
  while (code != Z_STREAM_END) {
    if (stream.avail_in == 0 && remaining > 0) {
      // zlib counts its input in 32 bits.
      const size_t piece = std::min<size_t>(remaining, UINT32_MAX);
      stream.next_in = const_cast<Bytef*>(data);
      stream.avail_in = static_cast<uInt>(piece);
      data += piece;
      remaining -= piece;
    } else if (stream.avail_in == 0 && !blockFilled) {
      // zlib has no input left and the last block had room to spare, so no output can be waiting
      // either.
      throw InflateError("the compressed data ends before the stream does");
    }
    stream.next_out = block;
    stream.avail_out = kBlockSize;
    code = inflate(&stream, Z_NO_FLUSH);
    // Z_NEED_DICT and Z_BUF_ERROR, a call that made no progress, end here too.
    if (code != Z_OK && code != Z_STREAM_END) throw InflateError(Describe(stream, code));
    const size_t produced = kBlockSize - stream.avail_out;
    blockFilled = stream.avail_out == 0;
    // Checked before the append, so the vector never holds more than maxSize bytes; exactly
    // maxSize passes.
    if (out->size() + produced > maxSize) {
      throw InflateError("the data inflates beyond " + std::to_string(maxSize) + " bytes");
    }
    out->insert(out->end(), block, block + produced);
  }
  return out;
}

}  // namespace KestrinCore
