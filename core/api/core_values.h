// Exported functions for texts, identifiers, users and versions. The caller destroys what a
// Create... function returns; the Get... functions hand out shared objects that stay the
// library's. A failed allocation returns null.
#pragma once

#include <cstdint>

#include "api/export.h"
#include "api/mixins.h"
#include "api/string.h"
#include "api/user.h"
#include "api/uuid.h"
#include "api/version.h"

extern "C" {

KESTRIN_CORE_API KestrinCore::String* CreateString(const char* text);
KESTRIN_CORE_API const KestrinCore::String* GetEmptyString();

KESTRIN_CORE_API KestrinCore::Uuid* CreateRandomUuid();
// A text that is empty, white space or no identifier gives a new null identifier.
KESTRIN_CORE_API KestrinCore::Uuid* CreateUuidFromString(const KestrinCore::String* text);
KESTRIN_CORE_API const KestrinCore::Uuid* GetNullUuid();

// A null id gives a clone of the system user; the names are then ignored.
KESTRIN_CORE_API KestrinCore::User* CreateUser(const KestrinCore::Uuid* id,
                                               const KestrinCore::String* userName,
                                               const KestrinCore::String* machineName);
KESTRIN_CORE_API const KestrinCore::User* GetSystemUser();

KESTRIN_CORE_API KestrinCore::Version* CreateVersion(int32_t major, int32_t minor, int32_t patch,
                                                     int32_t build,
                                                     const KestrinCore::String* suffix);
KESTRIN_CORE_API const KestrinCore::Version* GetCoreVersion();

KESTRIN_CORE_API bool SameTexts(const KestrinCore::String* a, const KestrinCore::String* b);
KESTRIN_CORE_API KestrinCore::Ordering CompareTexts(const KestrinCore::String* a,
                                                    const KestrinCore::String* b);
}
