// MD5 and SHA-1 digests as lower-case hexadecimal text. Only hashes.cpp talks to the digest
// engines; everything else calls these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KestrinCore {

// 32 hexadecimal digits, first digest byte first.
std::string Md5Hex(const void* data, size_t size);
// 40 hexadecimal digits, first digest byte first.
std::string Sha1Hex(const void* data, size_t size);

inline std::string Md5Hex(std::string_view bytes) { return Md5Hex(bytes.data(), bytes.size()); }
inline std::string Sha1Hex(std::string_view bytes) { return Sha1Hex(bytes.data(), bytes.size()); }

}  // namespace KestrinCore
