/*
 * Exercises the page codec, the scratch cipher and the digest parser. The page test encrypts a
 * patterned page, reads it back with the same codec, then expects refusal under another password,
 * another page number or a changed byte. The remaining tests cover reserve sizes, all-zero pages,
 * byte ranges and digest spellings.
 */
#include "cipher/cipher_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KestrinCore {
namespace {

// Takes the set by value and lowers only the password derivation, from the default 256000 rounds
// to 10, so building several codecs stays quick while page size and digests are unchanged.
CipherParameters Fast(CipherParameters p) {
  p.kdfIterations = 10;
  return p;
}

// Since 31 is odd, the pattern runs through all 256 byte values before repeating. The 16 copied
// bytes are 15 characters and the terminating zero; page 1 must start with them to round-trip,
// because the salt takes their place on disk.
std::vector<uint8_t> SamplePage(int32_t pageSize) {
  std::vector<uint8_t> page(static_cast<size_t>(pageSize));
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 31 + 7);
  std::memcpy(page.data(), "SQLite format 3", 16);
  return page;
}

// A 16-byte IV and a 64-byte SHA-512 HMAC make 80; with SHA-256 it is 16 + 32 = 48.
TEST(CipherCodecTest, ReserveHoldsIvAndMacRoundedToTheBlock) {
  EXPECT_EQ(CipherParameters::Version4().ReserveSize(), 80);
  EXPECT_EQ(CipherParameters::Version3().ReserveSize(), 48);
  CipherParameters sha256 = CipherParameters::Version4();
  sha256.hmacDigest = CipherDigest::Sha256;
  EXPECT_EQ(sha256.ReserveSize(), 48);
}

TEST(CipherCodecTest, PagesRoundTripAndAuthenticateKeyContentAndPosition) {
  const CipherSalt salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (const CipherParameters& parameters :
       {Fast(CipherParameters::Version4()), Fast(CipherParameters::Version3())}) {
    const int32_t pageSize = parameters.pageSize;
    const size_t usable = static_cast<size_t>(pageSize - parameters.ReserveSize());
    const PageCodec codec(parameters, "pw", salt);
    const PageCodec otherKey(parameters, "pw2", salt);
    for (uint32_t pageNumber : {1u, 2u, 77u}) {
      const std::vector<uint8_t> plain = SamplePage(pageSize);
      std::vector<uint8_t> cipher(plain.size());
      std::vector<uint8_t> back(plain.size());
      codec.Encrypt(pageNumber, plain.data(), cipher.data());
      if (pageNumber == 1) {
        EXPECT_EQ(std::memcmp(cipher.data(), salt.data(), salt.size()), 0);
      }
      ASSERT_TRUE(codec.Decrypt(pageNumber, cipher.data(), back.data()));
      // The comparison stops before the reserved tail: 4096 - 80 = 4016 bytes for Version4.
      EXPECT_EQ(std::memcmp(back.data(), plain.data(), usable), 0);

      std::vector<uint8_t> again(plain.size());
      codec.Encrypt(pageNumber, plain.data(), again.data());
      EXPECT_NE(again, cipher) << "every write takes a fresh IV";

      EXPECT_FALSE(otherKey.Decrypt(pageNumber, cipher.data(), back.data()));
      // The HMAC covers the page number, so page 1 offered as page 2 must fail.
      EXPECT_FALSE(codec.Decrypt(pageNumber + 1, cipher.data(), back.data()));
      std::vector<uint8_t> tampered = cipher;
      tampered[100] ^= 1;
      EXPECT_FALSE(codec.Decrypt(pageNumber, tampered.data(), back.data()));
    }
  }
}

TEST(CipherCodecTest, ZeroPagesDecryptToZeros) {
  const CipherParameters p = Fast(CipherParameters::Version4());
  const PageCodec codec(p, "pw", CipherSalt{});
  std::vector<uint8_t> zeros(static_cast<size_t>(p.pageSize), 0);
  // Filled with 0xff so that a Decrypt that returned true without writing would be noticed.
  std::vector<uint8_t> out(zeros.size(), 0xff);
  EXPECT_TRUE(codec.Decrypt(3, zeros.data(), out.data()));
  EXPECT_EQ(out, zeros);
}

TEST(CipherCodecTest, ScratchCipherWorksOnAnyByteRange) {
  const ScratchCipher cipher;
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> whole = data;
  cipher.Apply(5, whole.data(), whole.size());
  EXPECT_NE(whole, data);
  // Decrypting in uneven pieces gives the same bytes back.
  std::vector<uint8_t> part(whole.begin() + 17, whole.begin() + 530);
  // File offset 22 is six bytes into the second 16-byte AES block, so the keystream has to start
  // mid-block.
  cipher.Apply(5 + 17, part.data(), part.size());
  EXPECT_TRUE(std::equal(part.begin(), part.end(), data.begin() + 17));
}

TEST(CipherCodecTest, DigestNamesParseInBothPragmaSpellings) {
  struct Case {
    const char* text;
    bool ok;
    CipherDigest digest;
  };
  for (const Case& c :
       {Case{"HMAC_SHA1", true, CipherDigest::Sha1},
        Case{"pbkdf2_hmac_sha256", true, CipherDigest::Sha256},
        Case{"SHA512", true, CipherDigest::Sha512}, Case{"MD5", false, CipherDigest::Sha1}}) {
    CipherDigest d = CipherDigest::Sha1;
    EXPECT_EQ(ParseCipherDigest(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.digest) << c.text;
    }
  }
}

}  // namespace
}  // namespace KestrinCore
