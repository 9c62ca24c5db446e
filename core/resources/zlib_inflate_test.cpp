/*
 * Packs known bytes with zlib itself and checks what comes back, mostly through the exported
 * function and, for the size limit, through InflateZlib directly. Good streams must return their
 * bytes, broken ones an empty object and a single log line, and data one byte over the limit an
 * exception.
 */
#include "resources/zlib_inflate.h"

#include <zlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/entity_limits.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/large_object.h"
#include "api/object_deleter.h"
#include "base/test_support_log.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {
namespace {

// windowBits picks the format: 15 writes a zlib header, 15 + 16 a gzip one, and -15 raw deflate
// without a header. The last two serve as streams the inflater has to refuse.
std::vector<uint8_t> Deflate(const std::string& bytes, int windowBits = 15) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
            Z_OK);
  // With room for the worst case, a single deflate call with Z_FINISH reaches the end of the
  // stream.
  std::vector<uint8_t> out(deflateBound(&stream, bytes.size()));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

DestroyingPtr<LargeObject> Decompress(const std::vector<uint8_t>& compressed) {
  DestroyingPtr<LargeObject> in(
      CreateLargeObject(compressed.data(), static_cast<uint32_t>(compressed.size())));
  return DestroyingPtr<LargeObject>(DecompressZlibLargeObject(in.get()));
}

TEST(ZlibInflateTest, InflatesZlibStreams) {
  DestroyingPtr<LargeObject> abc = Decompress(Deflate("abc"));
  ASSERT_NE(abc, nullptr);
  EXPECT_EQ(ToStdString(*abc), "abc");

  // More than one output block, with bytes that do not repeat.
  std::string large;
  // The largest product is 791,892,081, which fits an int; the text passes 780,000 bytes, over 90
  // output blocks.
  for (int i = 0; i < 100'000; ++i) large += std::to_string(i * 7919);
  EXPECT_EQ(ToStdString(*Decompress(Deflate(large))), large);
  // Exactly one block: the end of the stream follows a full block.
  const std::string block(8192, 'z');
  EXPECT_EQ(ToStdString(*Decompress(Deflate(block))), block);

  DestroyingPtr<LargeObject> none(DecompressZlibLargeObject(nullptr));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetSize(), 0u);
  EXPECT_EQ(none->GetData(), nullptr);
}

TEST(ZlibInflateTest, BrokenStreamsGiveEmptyObjectsAndALogLine) {
  const std::vector<uint8_t> good = Deflate("some attachment text");
  std::vector<uint8_t> corrupt = good;
  corrupt[corrupt.size() / 2] ^= 0xFF;
  // Dropping six bytes takes the four-byte checksum and the last two bytes of the deflate data.
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'},
      std::vector<uint8_t>(good.begin(), good.end() - 6),  // cut short
      corrupt,
      Deflate("gzip, not zlib", 15 + 16),
      Deflate("raw deflate", -15),
  };
  for (const std::vector<uint8_t>& compressed : cases) {
    Testing::RecordedLog log;
    DestroyingPtr<LargeObject> result = Decompress(compressed);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetSize(), 0u);
    ASSERT_EQ(log.texts.size(), 1u) << compressed.size();
    // rfind with position 0 tests only the start of the text, so the reason after the colon may
    // vary.
    EXPECT_EQ(log.texts[0].rfind("DecompressZlibLargeObject exception: ", 0), 0u) << log.texts[0];
  }
}

TEST(ZlibInflateTest, StopsAtTheNoteLimitOfTheEntityManager) {
  Fallible<EntityManager>* made =
      GetEntityManagerFactory()->CreateInMemory(kRestrictedEntityManagerProfile);
  ASSERT_TRUE(made->IsValid());
  DestroyingPtr<EntityManager> manager(made->GetValue());
  made->Destroy();
  const size_t limit = manager->GetLimits()->GetMaxNoteSize();
  ASSERT_EQ(limit, kRestrictedMaxNoteSize);

  const std::string atLimit(limit, '\0');
  const std::vector<uint8_t> fitting = Deflate(atLimit);
  // The limit itself is allowed: the size check refuses only what is greater, so the one extra
  // byte below throws.
  EXPECT_EQ(InflateZlib(PocoLargeObject(fitting.data(), fitting.size()), limit)->size(), limit);
  const std::vector<uint8_t> beyond = Deflate(atLimit + "!");
  EXPECT_THROW(InflateZlib(PocoLargeObject(beyond.data(), beyond.size()), limit), InflateError);
}

}  // namespace
}  // namespace KestrinCore
