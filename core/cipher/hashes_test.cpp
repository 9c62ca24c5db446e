/*
 * Checks the digests at two levels: Md5Hex and Sha1Hex directly, against known vectors and the
 * command-line tools, and then the exported functions that wrap them for strings and objects.
 * Exported results are new objects, so the tests hold them in an owning pointer. The shared empty
 * digests are the exception: they are compared by address and never released.
 */
#include "cipher/hashes.h"
#include "api/object_deleter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/digests.h"
#include "api/large_object.h"

namespace KestrinCore {
namespace {

// Used as a temporary, the owner lives until the end of the full expression, so the c_str() taken
// from it stays valid while the EXPECT macro compares it.
template <class T>
using Owned = DestroyingPtr<T>;

TEST(HashesTest, PublishedTestVectors) {
  // A null md5 or sha1 means that the row has no expected value for that digest and the check is
  // skipped.
  struct Case {
    std::string input;
    const char* md5;
    const char* sha1;
  };
  // The 56-byte row is just too long for its padding and length field to fit one 64-byte block.
  // The last row passes its length explicitly, because a string built from the bare literal would
  // end at the leading zero.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"a", "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0",
       "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b",
       "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f", "761c457bf73b14d27e9e9265c46f4b4dda11f940"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
       "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {std::string("\0\xff\x80", 3), "4fd64cb80c3f86e1e9d0f559af8b370f", nullptr},
  };
  for (const Case& c : cases) {
    if (c.md5) {
      // Only the first 20 characters are printed on failure, or the row of a million letters would
      // flood the log.
      EXPECT_EQ(Md5Hex(c.input), c.md5) << c.input.substr(0, 20);
    }
    if (c.sha1) {
      EXPECT_EQ(Sha1Hex(c.input), c.sha1) << c.input.substr(0, 20);
    }
  }
}

// The tools print the digest first and the file name after it, so the first word is enough.
// Failure gives an empty text, which can't equal a digest, so a missing tool fails the test
// instead of passing it.
std::string RunAndReadFirstWord(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  char buffer[128] = {};
  // The width of 127 leaves one byte of the buffer for the terminator.
  if (fscanf(pipe.get(), "%127s", buffer) != 1) return "";
  return buffer;
}

TEST(HashesTest, RandomBlobsMatchTheCoreutilsTools) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kestrin-hashes-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  // The fixed seed gives the same blobs on each run, so a mismatch can be reproduced.
  std::mt19937 random(20240501);
  // Both digests pad with one byte and an 8-byte length: 55 + 1 + 8 fills a 64-byte block exactly,
  // while 56 spills into a second. 63, 64 and 65 straddle the block size itself.
  for (size_t size : {1u, 55u, 56u, 63u, 64u, 65u, 1000u, 65536u, 100003u}) {
    std::string blob(size, '\0');
    for (char& byte : blob) byte = static_cast<char>(random());
    const auto file = dir / ("blob" + std::to_string(size));
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the tools read it.
    std::ofstream(file, std::ios::binary).write(blob.data(), static_cast<std::streamsize>(size));
    EXPECT_EQ(Md5Hex(blob.data(), blob.size()), RunAndReadFirstWord("md5sum " + file.string()))
        << size;
    EXPECT_EQ(Sha1Hex(blob.data(), blob.size()), RunAndReadFirstWord("sha1sum " + file.string()))
        << size;
  }
  std::filesystem::remove_all(dir);
}

TEST(HashesTest, ExportsDigestTextsAndShareTheEmptyDigests) {
  Owned<String> abc(CreateString("abc"));
  EXPECT_STREQ(Owned<String>(Md5HashFromString(*abc))->c_str(), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_STREQ(Owned<String>(Sha1HashFromString(*abc))->c_str(),
               "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Two bytes, one character in UTF-8: the digest must cover the bytes as they are stored.
  Owned<String> nonAscii(CreateString("\xc3\xa4"));
  EXPECT_EQ(Owned<String>(Md5HashFromString(*nonAscii))->c_str(), Md5Hex("\xc3\xa4"));

  EXPECT_STREQ(NullMd5Hash()->c_str(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_STREQ(NullSha1Hash()->c_str(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  // These compare addresses, not text: both calls must return the one shared instance.
  EXPECT_EQ(NullMd5Hash(), NullMd5Hash());
  EXPECT_EQ(NullSha1Hash(), NullSha1Hash());
  EXPECT_STREQ(Owned<String>(Md5HashFromString(*GetEmptyString()))->c_str(),
               NullMd5Hash()->c_str());
  EXPECT_STREQ(Owned<String>(Sha1HashFromString(*GetEmptyString()))->c_str(),
               NullSha1Hash()->c_str());
}

// Bytes with an embedded zero, so a digest that stopped at it would show.
class BytesObject : public LargeObject {
 public:
  explicit BytesObject(std::string bytes) : bytes_(std::move(bytes)) {}
  // Valid only for instances made with new; those below are locals and are never given to an
  // owner.
  void Destroy() override { delete this; }
  const uint8_t* GetData() const override {
    // An empty std::string still has a non-null data pointer, so null is returned explicitly to
    // exercise the exports' null branch.
    return bytes_.empty() ? nullptr : reinterpret_cast<const uint8_t*>(bytes_.data());
  }
  size_t GetSize() const override { return bytes_.size(); }

 private:
  std::string bytes_;
};

TEST(HashesTest, ObjectDigestsCoverEveryByte) {
  const std::string bytes("ab\0cd", 5);
  const BytesObject object(bytes);
  EXPECT_EQ(Owned<String>(Md5HashFromObject(object))->c_str(), Md5Hex(bytes));
  EXPECT_EQ(Owned<String>(Sha1HashFromObject(object))->c_str(), Sha1Hex(bytes));
  // Shows that the bytes from the zero onwards change the digest; otherwise the two checks above
  // could not reveal a truncated input.
  EXPECT_NE(Md5Hex(bytes), Md5Hex("ab"));

  const BytesObject none("");
  EXPECT_STREQ(Owned<String>(Md5HashFromObject(none))->c_str(), NullMd5Hash()->c_str());
  EXPECT_STREQ(Owned<String>(Sha1HashFromObject(none))->c_str(), NullSha1Hash()->c_str());
  Owned<LargeObject> empty(CreateEmptyObject());
  EXPECT_STREQ(Owned<String>(Sha1HashFromObject(*empty))->c_str(), NullSha1Hash()->c_str());
  EXPECT_STREQ(Owned<String>(Md5HashFromObject(*empty))->c_str(), NullMd5Hash()->c_str());
}

}  // namespace
}  // namespace KestrinCore
