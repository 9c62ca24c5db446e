#include "base/hashes.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>
#include <Poco/SHA1Engine.h>

namespace KestrinCore {
namespace {

std::string HexDigest(Poco::DigestEngine& engine, const void* data, size_t size) {
  // The engines take no null pointer, even for zero bytes.
  if (size > 0) engine.update(data, size);
  return Poco::DigestEngine::digestToHex(engine.digest());
}

}  // namespace

std::string Md5Hex(const void* data, size_t size) {
  Poco::MD5Engine engine;
  return HexDigest(engine, data, size);
}

std::string Sha1Hex(const void* data, size_t size) {
  Poco::SHA1Engine engine;
  return HexDigest(engine, data, size);
}

}  // namespace KestrinCore
