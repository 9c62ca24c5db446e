#include "cipher/cipher_codec.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace KestrinCore {

namespace {

constexpr int32_t kIvSize = 16;
constexpr int32_t kAesBlockSize = 16;
constexpr size_t kKeySize = 32;
constexpr uint8_t kHmacSaltMask = 0x3a;
constexpr int32_t kMinPageSize = 512;
constexpr int32_t kMaxPageSize = 65536;

const EVP_MD* DigestOf(CipherDigest digest) {
  switch (digest) {
    case CipherDigest::Sha1:
      return EVP_sha1();
    case CipherDigest::Sha256:
      return EVP_sha256();
    case CipherDigest::Sha512:
      return EVP_sha512();
  }
  return EVP_sha512();
}

int32_t DigestSize(CipherDigest digest) { return EVP_MD_get_size(DigestOf(digest)); }

void Pbkdf2(const uint8_t* password, size_t passwordSize, const uint8_t* salt, size_t saltSize,
            int32_t iterations, CipherDigest digest, uint8_t* out, size_t outSize) {
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password), static_cast<int>(passwordSize),
                        salt, static_cast<int>(saltSize), iterations, DigestOf(digest),
                        static_cast<int>(outSize), out) != 1)
    throw std::runtime_error("key derivation failed");
}

// One cipher context per thread, re-initialised for every page: cheaper than allocating one
// per call and safe for codecs shared between connections on different threads.
EVP_CIPHER_CTX* ThreadCipherContext() {
  struct Holder {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~Holder() { EVP_CIPHER_CTX_free(ctx); }
  };
  thread_local Holder holder;
  if (holder.ctx == nullptr) throw std::runtime_error("cipher context allocation failed");
  return holder.ctx;
}

void RunCipher(const EVP_CIPHER* cipher, bool encrypt, const uint8_t* key, const uint8_t* iv,
               const uint8_t* in, uint8_t* out, size_t size) {
  EVP_CIPHER_CTX* ctx = ThreadCipherContext();
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherInit_ex(ctx, cipher, nullptr, key, iv, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx, 0) != 1 ||
      EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(ctx, out + written, &finalWritten) != 1)
    throw std::runtime_error("page cipher failed");
}

// A context that keeps the key's schedule; each page sets only its IV.
EVP_CIPHER_CTX* KeyedCipherContext(bool encrypt, const uint8_t* key) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (ctx == nullptr ||
      EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
    EVP_CIPHER_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}

}  // namespace

CipherParameters CipherParameters::Version4() { return CipherParameters{}; }

CipherParameters CipherParameters::Version3() {
  CipherParameters p;
  p.pageSize = 1024;
  p.kdfIterations = 64000;
  p.hmacDigest = CipherDigest::Sha1;
  p.kdfDigest = CipherDigest::Sha1;
  return p;
}

int32_t CipherParameters::ReserveSize() const {
  const int32_t raw = kIvSize + DigestSize(hmacDigest);
  return (raw + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize;
}

bool IsValidCipherPageSize(int64_t pageSize) {
  return pageSize >= kMinPageSize && pageSize <= kMaxPageSize && (pageSize & (pageSize - 1)) == 0;
}

bool ParseCipherDigest(std::string name, CipherDigest& digest) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* prefix : {"PBKDF2_HMAC_", "HMAC_"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::strlen(prefix));
  if (name == "SHA1")
    digest = CipherDigest::Sha1;
  else if (name == "SHA256")
    digest = CipherDigest::Sha256;
  else if (name == "SHA512")
    digest = CipherDigest::Sha512;
  else
    return false;
  return true;
}

const char* CipherDigestName(CipherDigest digest) {
  switch (digest) {
    case CipherDigest::Sha1:
      return "SHA1";
    case CipherDigest::Sha256:
      return "SHA256";
    case CipherDigest::Sha512:
      return "SHA512";
  }
  return "SHA512";
}

void RandomBytes(uint8_t* out, size_t size) {
  if (RAND_bytes(out, static_cast<int>(size)) != 1)
    throw std::runtime_error("random generator failed");
}

void WipeMemory(void* data, size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

void WipeString(std::string& text) {
  WipeMemory(text.data(), text.size());
  text.clear();
}

PageCodec::PageCodec(const CipherParameters& parameters, std::string_view password,
                     const CipherSalt& salt)
    : parameters_(parameters), salt_(salt), macSize_(DigestSize(parameters.hmacDigest)) {
  Pbkdf2(reinterpret_cast<const uint8_t*>(password.data()), password.size(), salt_.data(),
         salt_.size(), parameters_.kdfIterations, parameters_.kdfDigest, key_.data(), kKeySize);
  CipherSalt hmacSalt = salt_;
  for (uint8_t& b : hmacSalt) b ^= kHmacSaltMask;
  Pbkdf2(key_.data(), kKeySize, hmacSalt.data(), hmacSalt.size(), parameters_.hmacKdfIterations,
         parameters_.kdfDigest, hmacKey_.data(), hmacKeySize_);
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  EVP_MAC_CTX* ctx = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
  EVP_MAC_free(mac);
  char digestName[16];
  std::snprintf(digestName, sizeof digestName, "%s", CipherDigestName(parameters_.hmacDigest));
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0), OSSL_PARAM_END};
  if (ctx == nullptr || EVP_MAC_init(ctx, hmacKey_.data(), hmacKeySize_, params) != 1) {
    EVP_MAC_CTX_free(ctx);
    WipeMemory(key_.data(), key_.size());
    WipeMemory(hmacKey_.data(), hmacKey_.size());
    throw std::runtime_error("page HMAC set-up failed");
  }
  macTemplate_ = ctx;
  mac_ = EVP_MAC_CTX_dup(ctx);
  encrypt_ = KeyedCipherContext(true, key_.data());
  decrypt_ = KeyedCipherContext(false, key_.data());
  if (mac_ == nullptr || encrypt_ == nullptr || decrypt_ == nullptr) {
    EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(mac_));
    EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(encrypt_));
    EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(decrypt_));
    EVP_MAC_CTX_free(ctx);
    WipeMemory(key_.data(), key_.size());
    WipeMemory(hmacKey_.data(), hmacKey_.size());
    throw std::runtime_error("page cipher set-up failed");
  }
}

PageCodec::~PageCodec() {
  // Freeing a context wipes the key material it holds.
  EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(mac_));
  EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(encrypt_));
  EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(decrypt_));
  EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(macTemplate_));
  WipeMemory(key_.data(), key_.size());
  WipeMemory(hmacKey_.data(), hmacKey_.size());
}

std::array<uint8_t, 32> PageCodec::DeriveKey(std::string_view label) const {
  std::array<uint8_t, 32> derived{};
  size_t written = 0;
  char digestName[] = "SHA256";
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0), OSSL_PARAM_END};
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, nullptr, params, key_.data(), key_.size(),
                reinterpret_cast<const uint8_t*>(label.data()), label.size(), derived.data(),
                derived.size(), &written) == nullptr ||
      written != derived.size())
    throw std::runtime_error("key derivation failed");
  return derived;
}

void PageCodec::Mac(void* context, uint32_t pageNumber, const uint8_t* data, size_t size,
                    uint8_t* out) const {
  const uint8_t pageBytes[4] = {
      static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageNumber >> 8),
      static_cast<uint8_t>(pageNumber >> 16), static_cast<uint8_t>(pageNumber >> 24)};
  auto* ctx = static_cast<EVP_MAC_CTX*>(context);
  size_t written = 0;
  if (ctx == nullptr || EVP_MAC_update(ctx, data, size) != 1 ||
      EVP_MAC_update(ctx, pageBytes, sizeof pageBytes) != 1 ||
      EVP_MAC_final(ctx, out, &written, macSize_) != 1)
    throw std::runtime_error("page HMAC failed");
}

void PageCodec::Mac(uint32_t pageNumber, const uint8_t* data, size_t size, uint8_t* out) const {
  std::unique_lock<std::mutex> lock(contextsMutex_, std::try_to_lock);
  if (lock.owns_lock()) {
    // Initialising without a key starts over with the key it holds.
    if (EVP_MAC_init(static_cast<EVP_MAC_CTX*>(mac_), nullptr, 0, nullptr) != 1)
      throw std::runtime_error("page HMAC failed");
    Mac(mac_, pageNumber, data, size, out);
    return;
  }
  EVP_MAC_CTX* ctx = EVP_MAC_CTX_dup(static_cast<EVP_MAC_CTX*>(macTemplate_));
  try {
    Mac(ctx, pageNumber, data, size, out);
  } catch (...) {
    EVP_MAC_CTX_free(ctx);
    throw;
  }
  EVP_MAC_CTX_free(ctx);
}

void PageCodec::Cipher(bool encrypt, const uint8_t* iv, const uint8_t* in, uint8_t* out,
                       size_t size) const {
  std::unique_lock<std::mutex> lock(contextsMutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    RunCipher(EVP_aes_256_cbc(), encrypt, key_.data(), iv, in, out, size);
    return;
  }
  auto* ctx = static_cast<EVP_CIPHER_CTX*>(encrypt ? encrypt_ : decrypt_);
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv, -1) != 1 ||
      EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(ctx, out + written, &finalWritten) != 1)
    throw std::runtime_error("page cipher failed");
}

void PageCodec::Encrypt(uint32_t pageNumber, const uint8_t* plain, uint8_t* out) const {
  const size_t pageSize = static_cast<size_t>(parameters_.pageSize);
  const size_t reserve = static_cast<size_t>(parameters_.ReserveSize());
  const size_t offset = pageNumber == 1 ? kCipherSaltSize : 0;
  const size_t dataSize = pageSize - reserve - offset;
  uint8_t* tail = out + pageSize - reserve;
  // The whole tail is random; its first bytes are the IV, the HMAC follows.
  RandomBytes(tail, reserve);
  Cipher(true, tail, plain + offset, out + offset, dataSize);
  Mac(pageNumber, out + offset, dataSize + kIvSize, tail + kIvSize);
  if (pageNumber == 1) std::memcpy(out, salt_.data(), kCipherSaltSize);
}

bool PageCodec::Decrypt(uint32_t pageNumber, const uint8_t* cipher, uint8_t* out) const {
  const size_t pageSize = static_cast<size_t>(parameters_.pageSize);
  if (std::all_of(cipher, cipher + pageSize, [](uint8_t b) { return b == 0; })) {
    std::memset(out, 0, pageSize);
    return true;
  }
  const size_t reserve = static_cast<size_t>(parameters_.ReserveSize());
  const size_t offset = pageNumber == 1 ? kCipherSaltSize : 0;
  const size_t dataSize = pageSize - reserve - offset;
  const uint8_t* tail = cipher + pageSize - reserve;
  uint8_t mac[64];
  Mac(pageNumber, cipher + offset, dataSize + kIvSize, mac);
  if (CRYPTO_memcmp(mac, tail + kIvSize, macSize_) != 0) return false;
  Cipher(false, tail, cipher + offset, out + offset, dataSize);
  std::memcpy(out + pageSize - reserve, tail, reserve);
  if (pageNumber == 1) std::memcpy(out, "SQLite format 3", kCipherSaltSize);
  return true;
}

ScratchCipher::ScratchCipher() {
  RandomBytes(key_.data(), key_.size());
  RandomBytes(nonce_.data(), nonce_.size());
}

ScratchCipher::~ScratchCipher() { WipeMemory(key_.data(), key_.size()); }

void ScratchCipher::Apply(int64_t offset, uint8_t* data, size_t size) const {
  if (size == 0) return;
  const uint64_t block = static_cast<uint64_t>(offset) / kAesBlockSize;
  const size_t skip = static_cast<size_t>(offset % kAesBlockSize);
  uint8_t iv[16];
  std::memcpy(iv, nonce_.data(), nonce_.size());
  for (int i = 0; i < 8; ++i) iv[8 + i] = static_cast<uint8_t>(block >> (56 - 8 * i));
  std::vector<uint8_t> buffer(skip + size);
  std::memcpy(buffer.data() + skip, data, size);
  RunCipher(EVP_aes_256_ctr(), true, key_.data(), iv, buffer.data(), buffer.data(), buffer.size());
  std::memcpy(data, buffer.data() + skip, size);
  WipeMemory(buffer.data(), buffer.size());
}

}  // namespace KestrinCore
