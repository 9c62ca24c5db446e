// The page format of encrypted notebook files. Page 1 starts with a random 16-byte salt in
// place of SQLite's magic text; every page is AES-256-CBC over its data area, followed in the
// page's reserved tail by a fresh random IV and an HMAC over ciphertext, IV and the page
// number (4 bytes, little-endian). The encryption key is PBKDF2 over the password and the
// salt; the HMAC key is PBKDF2 over that key and the salt with every byte XORed with 0x3a.
// The files are interchangeable with the other programs that speak this format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace KestrinCore {

enum class CipherDigest : int32_t { Sha1, Sha256, Sha512 };

// Everything about the format that is not the key. The two known sets are the current format
// and the previous one, which older files and peers still use.
struct CipherParameters {
  int32_t pageSize = 4096;
  int32_t kdfIterations = 256000;
  int32_t hmacKdfIterations = 2;
  CipherDigest hmacDigest = CipherDigest::Sha512;
  CipherDigest kdfDigest = CipherDigest::Sha512;

  static CipherParameters Version4();
  static CipherParameters Version3();

  // Bytes at the end of every page that hold the IV and the HMAC, rounded up to the AES block.
  int32_t ReserveSize() const;
  bool operator==(const CipherParameters&) const = default;
};

inline constexpr size_t kCipherSaltSize = 16;
using CipherSalt = std::array<uint8_t, kCipherSaltSize>;

bool IsValidCipherPageSize(int64_t pageSize);
// Name of a digest as the pragmas spell it ("SHA1", "SHA256", "SHA512"); false for others.
bool ParseCipherDigest(std::string name, CipherDigest& digest);
const char* CipherDigestName(CipherDigest digest);

// Fills the buffer from OpenSSL's generator; throws std::runtime_error when it fails.
void RandomBytes(uint8_t* out, size_t size);
// Overwrites memory that held a secret so it does not linger after use.
void WipeMemory(void* data, size_t size);
void WipeString(std::string& text);

// The keys of one file, derived once. Immutable after construction, so files that share a key
// (a copy made from an encrypted database) share one codec across threads. Its OpenSSL contexts
// are keyed once and reused page after page by one thread at a time; a thread that finds them
// busy works on contexts of its own for that page.
class PageCodec {
 public:
  // Runs the key derivation (the slow part, by design).
  PageCodec(const CipherParameters& parameters, std::string_view password, const CipherSalt& salt);
  ~PageCodec();
  PageCodec(const PageCodec&) = delete;
  PageCodec& operator=(const PageCodec&) = delete;

  const CipherParameters& Parameters() const { return parameters_; }
  const CipherSalt& Salt() const { return salt_; }
  // A key for another use of the same notebook (the label names the use): an HMAC-SHA256 of
  // the label under the encryption key, so neither key tells the other.
  std::array<uint8_t, 32> DeriveKey(std::string_view label) const;

  // plain and out are one page each (pageSize bytes) and may not overlap. The plaintext's
  // reserved tail is not stored; page 1's first 16 bytes are replaced by the salt.
  void Encrypt(uint32_t pageNumber, const uint8_t* plain, uint8_t* out) const;
  // False when the HMAC does not match (wrong key, damaged page); out is then undefined. A page
  // of zero bytes (space a file system allocated but never filled) decrypts to zeros.
  bool Decrypt(uint32_t pageNumber, const uint8_t* cipher, uint8_t* out) const;

 private:
  void Mac(void* ctx, uint32_t pageNumber, const uint8_t* data, size_t size, uint8_t* out) const;
  void Mac(uint32_t pageNumber, const uint8_t* data, size_t size, uint8_t* out) const;
  // AES-CBC over the data area with the key, through the keyed context when it is free.
  void Cipher(bool encrypt, const uint8_t* iv, const uint8_t* in, uint8_t* out, size_t size) const;

  CipherParameters parameters_;
  CipherSalt salt_;
  std::array<uint8_t, 32> key_{};
  std::array<uint8_t, 64> hmacKey_{};
  size_t hmacKeySize_ = 32;
  size_t macSize_ = 0;
  // An HMAC context keyed once; a page whose thread finds the contexts busy works on a copy.
  void* macTemplate_ = nullptr;
  // The reused contexts: the HMAC's, and AES's keyed for each direction.
  mutable std::mutex contextsMutex_;
  void* mac_ = nullptr;
  void* encrypt_ = nullptr;
  void* decrypt_ = nullptr;
};

// Encryption of scratch files (temporary databases, sort runs, statement journals) with a key
// that lives only as long as the file: AES-256-CTR keyed at random, addressed by file offset so
// any byte range can be read or written.
class ScratchCipher {
 public:
  ScratchCipher();
  ~ScratchCipher();
  ScratchCipher(const ScratchCipher&) = delete;
  ScratchCipher& operator=(const ScratchCipher&) = delete;
  // Encrypts or decrypts (the same operation) size bytes that sit at offset in the file.
  void Apply(int64_t offset, uint8_t* data, size_t size) const;

 private:
  std::array<uint8_t, 32> key_{};
  std::array<uint8_t, 8> nonce_{};
};

}  // namespace KestrinCore
