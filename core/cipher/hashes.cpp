#include "cipher/hashes.h"

#include <openssl/evp.h>

#include "api/exceptions.h"

namespace KestrinCore {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The library's digests use the processor's own instructions where it has them: a long note's
// text is digested at every store.
std::string HexDigest(const EVP_MD* kind, const void* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The library takes no null pointer, even for zero bytes.
  static const unsigned char kNoBytes = 0;
  // It fails only when it cannot make its context.
  if (EVP_Digest(size > 0 ? data : &kNoBytes, size, digest, &length, kind, nullptr) != 1)
    throw OutOfMemoryException();
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHexDigits[digest[i] >> 4];
    hex += kHexDigits[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace

std::string Md5Hex(const void* data, size_t size) { return HexDigest(EVP_md5(), data, size); }

std::string Sha1Hex(const void* data, size_t size) { return HexDigest(EVP_sha1(), data, size); }

}  // namespace KestrinCore
