/*
 * Seals bytes into one self-contained buffer and opens such a buffer again, with OpenSSL's GCM
 * mode doing both the encryption and the authentication. The key is fixed when a TextSeal is
 * built, either given directly or derived from a page codec, and neither Seal nor Open changes it.
 * Each call makes its own cipher context, so calls share no state but that key. Seal and Open must
 * agree on the buffer layout and on feeding the associated bytes before the text.
 */
#include "cipher/text_seal.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "cipher/cipher_codec.h"

namespace KestrinCore {
namespace {

constexpr uint8_t kFormat = 1;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// Comes to 29 bytes, so a 5-byte text seals to 34 bytes and an empty one to 29, the shortest input
// Open accepts.
constexpr size_t kOverhead = 1 + kNonceSize + kTagSize;
// Changing the label makes every text sealed before unreadable.
constexpr std::string_view kSealLabel = "Kestrin sealed text 1";

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

Context NewContext() {
  Context ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw std::runtime_error("cipher context allocation failed");
  return ctx;
}

}  // namespace

TextSeal::TextSeal(const PageCodec& codec) : key_(codec.DeriveKey(kSealLabel)) {}

TextSeal::~TextSeal() { WipeMemory(key_.data(), key_.size()); }

std::vector<uint8_t> TextSeal::Seal(std::string_view associated, const uint8_t* plain,
                                    size_t size) const {
  std::vector<uint8_t> sealed(kOverhead + size);
  sealed[0] = kFormat;
  uint8_t* nonce = sealed.data() + 1;
  uint8_t* out = nonce + kNonceSize;
  RandomBytes(nonce, kNonceSize);
  const Context ctx = NewContext();
  int written = 0;
  int finalWritten = 0;
  // The order is GCM's own: associated bytes first, with a null output, then the text, then the
  // final step, and the tag can be read only after that. The first update leaves the associated
  // length in written, so for an empty text the final offset must be 0 and not written.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &written,
                        reinterpret_cast<const uint8_t*>(associated.data()),
                        static_cast<int>(associated.size())) != 1 ||
      (size > 0 &&
       EVP_EncryptUpdate(ctx.get(), out, &written, plain, static_cast<int>(size)) != 1) ||
      EVP_EncryptFinal_ex(ctx.get(), out + (size > 0 ? written : 0), &finalWritten) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          out + size) != 1)
    throw std::runtime_error("text seal failed");
  return sealed;
}

bool TextSeal::Open(std::string_view associated, const uint8_t* sealed, size_t size,
                    std::vector<uint8_t>& plain) const {
  plain.clear();
  // The size is tested before the first byte is read, and it also keeps the subtraction for
  // cipherSize from wrapping below zero.
  if (sealed == nullptr || size < kOverhead || sealed[0] != kFormat) return false;
  const uint8_t* nonce = sealed + 1;
  const uint8_t* cipher = nonce + kNonceSize;
  const size_t cipherSize = size - kOverhead;
  // GCM takes the expected tag through a non-const pointer.
  std::array<uint8_t, kTagSize> tag{};
  std::copy(cipher + cipherSize, cipher + cipherSize + kTagSize, tag.begin());
  plain.resize(cipherSize);
  const Context ctx = NewContext();
  int written = 0;
  int finalWritten = 0;
  const bool opened =
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &written,
                        reinterpret_cast<const uint8_t*>(associated.data()),
                        static_cast<int>(associated.size())) == 1 &&
      (cipherSize == 0 || EVP_DecryptUpdate(ctx.get(), plain.data(), &written, cipher,
                                            static_cast<int>(cipherSize)) == 1) &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                          tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + (cipherSize > 0 ? written : 0),
                          &finalWritten) == 1;
  // Decryption writes into plain before the final step has checked the tag, so on failure the
  // buffer may hold unauthenticated text. It is wiped while it still has its size, then emptied.
  if (!opened) {
    WipeMemory(plain.data(), plain.size());
    plain.clear();
  }
  return opened;
}

}  // namespace KestrinCore
