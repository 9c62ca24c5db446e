// Bytes that leave an encrypted notebook for a file of the program's own (a note's text kept
// when the notebook refused it) are sealed under the notebook's key, never written in the
// clear. AES-256-GCM under a key derived from the notebook's page key for this use alone (an
// HMAC-SHA256 of a fixed label), so the page key itself never serves two ciphers. A sealed
// text is: a format byte (1), a fresh random 12-byte nonce, the ciphertext, the 16-byte tag.
// The associated bytes (what the text belongs to, such as its note's id) are authenticated and
// not stored: the same bytes must be given to open it. Immutable; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace KestrinCore {

class PageCodec;

class TextSeal {
 public:
  static constexpr size_t kKeySize = 32;
  explicit TextSeal(const std::array<uint8_t, kKeySize>& key) : key_(key) {}
  // The seal of the notebook whose pages the codec encrypts.
  explicit TextSeal(const PageCodec& codec);
  ~TextSeal();
  TextSeal(const TextSeal&) = delete;
  TextSeal& operator=(const TextSeal&) = delete;

  // Throws std::runtime_error when OpenSSL fails.
  std::vector<uint8_t> Seal(std::string_view associated, const uint8_t* plain, size_t size) const;
  // False when the bytes were not sealed under this key with these associated bytes, were
  // changed, or are no sealed text; plain is then empty.
  bool Open(std::string_view associated, const uint8_t* sealed, size_t size,
            std::vector<uint8_t>& plain) const;

 private:
  std::array<uint8_t, kKeySize> key_;
};

}  // namespace KestrinCore
