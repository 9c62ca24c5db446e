// The exported functions for texts, identifiers, users and versions. No exception leaves them.
#include <new>

#include "api/core_values.h"
#include "base/boundary_guard.h"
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
  return Guard("CreateString", nullptr, [&]() -> String* { return new StringImpl(text); });
}

const String* GetEmptyString() {
  // A first use without memory answers null; the next call tries again.
  return Guard("GetEmptyString", nullptr, [&]() -> const String* {
    static const StringImpl* const instance = new StringImpl();
    return instance;
  });
}

Uuid* CreateRandomUuid() {
  return Guard("CreateRandomUuid", nullptr, [&]() -> Uuid* { return new PocoUuid(); });
}

Uuid* CreateUuidFromString(const String* text) {
  return Guard("CreateUuidFromString", nullptr, [&]() -> Uuid* {
    if (text == nullptr || text->IsEmptyOrWhiteSpace()) return NullUuid().Clone();
    return CreateUuidFromStdString(text->c_str());
  });
}

const Uuid* GetNullUuid() {
  return Guard("GetNullUuid", nullptr, [&]() -> const Uuid* { return &NullUuid(); });
}

User* CreateUser(const Uuid* id, const String* userName, const String* machineName) {
  return Guard("CreateUser", nullptr, [&]() -> User* {
    if (id == nullptr || id->IsNull()) return SystemUser().Clone();
    const StringImpl empty;
    return new UserImpl(*id, userName ? *userName : empty, machineName ? *machineName : empty);
  });
}

const User* GetSystemUser() {
  return Guard("GetSystemUser", nullptr, [&]() -> const User* { return &SystemUser(); });
}

Version* CreateVersion(int32_t major, int32_t minor, int32_t patch, int32_t build,
                       const String* suffix) {
  return Guard("CreateVersion", nullptr, [&]() -> Version* {
    return new VersionImpl(major, minor, patch, build, suffix ? suffix->c_str() : "");
  });
}

const Version* GetCoreVersion() {
  return Guard("GetCoreVersion", nullptr, [&]() -> const Version* { return &CoreVersion(); });
}

bool SameTexts(const String* a, const String* b) {
  return Guard("SameTexts", false,
               [&]() -> bool { return KestrinCore::SameTexts(View(a), View(b)); });
}

Ordering CompareTexts(const String* a, const String* b) {
  return Guard("CompareTexts", Ordering::Equal,
               [&]() -> Ordering { return KestrinCore::CompareTexts(View(a), View(b)); });
}

}  // extern "C"
