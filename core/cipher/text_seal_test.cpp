/*
 * Checks that sealed bytes open to the same text, and that a change to the buffer, the key or the
 * associated bytes makes opening fail. The first test uses a fixed key directly, while the second
 * derives its keys through a PageCodec, so the password and the salt can be varied too.
 */
#include "cipher/text_seal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cipher/cipher_codec.h"

namespace KestrinCore {
namespace {

constexpr char kNote[] = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Sealed(const TextSeal& seal, const std::string& associated,
                            const std::string& text) {
  const std::vector<uint8_t> plain = Bytes(text);
  return seal.Seal(associated, plain.data(), plain.size());
}

// Besides reporting the result, it checks in passing that a failed Open leaves no bytes in the
// output.
bool Opens(const TextSeal& seal, const std::string& associated,
           const std::vector<uint8_t>& sealed) {
  std::vector<uint8_t> plain;
  const bool opened = seal.Open(associated, sealed.data(), sealed.size(), plain);
  EXPECT_TRUE(opened || plain.empty());
  return opened;
}

TEST(TextSealTest, RoundTripsEveryLengthUnderAFreshNonceWithoutTheText) {
  const TextSeal seal(std::array<uint8_t, TextSeal::kKeySize>{7, 1, 2});
  for (const std::string& text :
       {std::string(), std::string("x"), std::string("Words typed on a full disk: grüne Äpfel"),
        std::string(70000, 'w')}) {
    const std::vector<uint8_t> sealed = Sealed(seal, kNote, text);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(seal.Open(kNote, sealed.data(), sealed.size(), plain)) << text.size();
    EXPECT_EQ(plain, Bytes(text));
    EXPECT_NE(Sealed(seal, kNote, text), sealed) << "every seal takes a fresh nonce";
    // Looks for the first 8 bytes of the text in the sealed buffer. Shorter texts are left out,
    // since a single byte such as x could turn up in the ciphertext by chance.
    if (text.size() > 8) {
      EXPECT_EQ(std::search(sealed.begin(), sealed.end(), text.begin(), text.begin() + 8),
                sealed.end());
    }
  }
}

TEST(TextSealTest, OpensOnlyUnchangedBytesUnderItsKeyAndAssociatedBytes) {
  const CipherSalt salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  CipherParameters parameters = CipherParameters::Version4();
  parameters.kdfIterations = 10;
  const PageCodec codec(parameters, "pw", salt);
  const TextSeal seal(codec);
  const std::vector<uint8_t> sealed = Sealed(seal, kNote, "the words");
  ASSERT_TRUE(Opens(seal, kNote, sealed));
  ASSERT_TRUE(Opens(TextSeal(codec), kNote, sealed)) << "the key is the notebook's, every time";

  // Every part counts: the format byte, the nonce, the ciphertext and the tag.
  for (size_t at : {size_t{0}, size_t{1}, size_t{12}, size_t{14}, sealed.size() - 1}) {
    // The offsets follow the layout: 0 is the format byte, 1 and 12 are the ends of the nonce, 14
    // is the second ciphertext byte and the last one belongs to the tag.
    std::vector<uint8_t> changed = sealed;
    changed[at] ^= 0x20;
    EXPECT_FALSE(Opens(seal, kNote, changed)) << at;
  }
  EXPECT_FALSE(Opens(seal, kNote, std::vector<uint8_t>(sealed.begin(), sealed.end() - 1)));
  EXPECT_FALSE(Opens(seal, kNote, {}));
  EXPECT_FALSE(Opens(seal, "1f8fad5b-d9cb-469f-a165-70867728950e", sealed)) << "another note";
  EXPECT_FALSE(Opens(TextSeal(PageCodec(parameters, "pw2", salt)), kNote, sealed))
      << "another password";
  // One flipped salt bit is enough to derive another key from the same password.
  CipherSalt otherSalt = salt;
  otherSalt[0] ^= 1;
  EXPECT_FALSE(Opens(TextSeal(PageCodec(parameters, "pw", otherSalt)), kNote, sealed))
      << "another notebook with the same password";
}

}  // namespace
}  // namespace KestrinCore
