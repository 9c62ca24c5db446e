#include "base/checksum.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "api/checksum.h"

namespace KestrinCore {
namespace {

TEST(ChecksumTest, KnownValues) {
  EXPECT_EQ(ChecksumFromData("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(GetNullChecksum(), 0u);
  EXPECT_EQ(ChecksumFromData("", 0), GetNullChecksum());
  EXPECT_EQ(ChecksumFromData(nullptr, 5), GetNullChecksum());
}

TEST(ChecksumTest, AgreesWithZlibOnRandomBuffers) {
  std::mt19937 random(20261215);
  for (size_t size : {1u, 3u, 64u, 1000u, 65537u}) {
    std::vector<unsigned char> bytes(size);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    const uint32_t expected =
        static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
    EXPECT_EQ(ChecksumFromData(bytes.data(), bytes.size()), expected) << size;
    bytes[size / 2] ^= 1;
    EXPECT_NE(ChecksumFromData(bytes.data(), bytes.size()), expected) << size;
  }
}

}  // namespace
}  // namespace KestrinCore
