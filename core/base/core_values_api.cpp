// The exported functions for texts, identifiers, users and versions. No exception leaves them.
#include <new>

#include "api/core_values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/unicode.h"
#include "base/user_impl.h"
#include "base/version_impl.h"

using namespace KestrinCore;

namespace {

std::string_view View(const String* s) {
  return s ? std::string_view(s->c_str(), s->GetSize()) : std::string_view();
}

}  // namespace

extern "C" {

String* CreateString(const char* text) {
  try {
    return new StringImpl(text);
  } catch (...) {
    return nullptr;
  }
}

const String* GetEmptyString() {
  try {
    static const StringImpl* const instance = new StringImpl();
    return instance;
  } catch (...) {
    return nullptr;  // first use without memory; the next call tries again
  }
}

Uuid* CreateRandomUuid() {
  try {
    return new PocoUuid();
  } catch (...) {
    return nullptr;
  }
}

Uuid* CreateUuidFromString(const String* text) {
  try {
    if (text == nullptr || text->IsEmptyOrWhiteSpace()) return NullUuid().Clone();
    return CreateUuidFromStdString(text->c_str());
  } catch (...) {
    return nullptr;
  }
}

const Uuid* GetNullUuid() {
  try {
    return &NullUuid();
  } catch (...) {
    return nullptr;
  }
}

User* CreateUser(const Uuid* id, const String* userName, const String* machineName) {
  try {
    if (id == nullptr || id->IsNull()) return SystemUser().Clone();
    const StringImpl empty;
    return new UserImpl(*id, userName ? *userName : empty, machineName ? *machineName : empty);
  } catch (...) {
    return nullptr;
  }
}

const User* GetSystemUser() {
  try {
    return &SystemUser();
  } catch (...) {
    return nullptr;
  }
}

Version* CreateVersion(int32_t major, int32_t minor, int32_t patch, int32_t build,
                       const String* suffix) {
  try {
    return new VersionImpl(major, minor, patch, build, suffix ? suffix->c_str() : "");
  } catch (...) {
    return nullptr;
  }
}

const Version* GetCoreVersion() {
  try {
    return &CoreVersion();
  } catch (...) {
    return nullptr;
  }
}

bool SameTexts(const String* a, const String* b) {
  try {
    return KestrinCore::SameTexts(View(a), View(b));
  } catch (...) {
    return false;
  }
}

Ordering CompareTexts(const String* a, const String* b) {
  try {
    return KestrinCore::CompareTexts(View(a), View(b));
  } catch (...) {
    return Ordering::Equal;
  }
}

}  // extern "C"
