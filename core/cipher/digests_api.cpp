// The exported digest functions. No exception leaves them.
#include "api/digests.h"
#include "api/large_object.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "cipher/hashes.h"

using namespace KestrinCore;

namespace {

// The length comes from GetSize, so a text with an embedded zero is digested whole. The view
// borrows the text's memory and must not outlive it.
std::string_view Bytes(const String& text) {
  return std::string_view(text.c_str(), text.GetSize());
}

// A null data pointer is only allowed for no bytes; it is never handed to the engine.
std::string_view Bytes(const LargeObject& object) {
  // The size is not consulted here: the digest becomes that of no bytes.
  if (!object.GetData()) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(object.GetData()), object.GetSize());
}

}  // namespace

extern "C" {

// Each call builds a new text that the caller has to release. The nullptr given to Guard is the
// result for a call that throws.
String* Md5HashFromString(const String& text) {
  return Guard("Md5HashFromString", nullptr,
               [&]() -> String* { return new StringImpl(Md5Hex(Bytes(text))); });
}

String* Sha1HashFromString(const String& text) {
  return Guard("Sha1HashFromString", nullptr,
               [&]() -> String* { return new StringImpl(Sha1Hex(Bytes(text))); });
}

String* Md5HashFromObject(const LargeObject& object) {
  return Guard("Md5HashFromObject", nullptr,
               [&]() -> String* { return new StringImpl(Md5Hex(Bytes(object))); });
}

String* Sha1HashFromObject(const LargeObject& object) {
  return Guard("Sha1HashFromObject", nullptr,
               [&]() -> String* { return new StringImpl(Sha1Hex(Bytes(object))); });
}

const String* NullMd5Hash() {
  return Guard("NullMd5Hash", nullptr, [&]() -> const String* {
    // Built on the first call and never deleted, so later calls return the same pointer and
    // callers must not release it. If building throws, the static stays unset and the next call
    // tries again.
    static const StringImpl* const instance = new StringImpl(Md5Hex(std::string_view()));
    return instance;
  });
}

const String* NullSha1Hash() {
  return Guard("NullSha1Hash", nullptr, [&]() -> const String* {
    static const StringImpl* const instance = new StringImpl(Sha1Hex(std::string_view()));
    return instance;
  });
}

}  // extern "C"
