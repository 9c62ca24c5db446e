// The forms that the records of interface state take in the workspace file: ids as their
// canonical texts, and reads that give a fallback instead of failing, since the file may come
// from another version or have been edited by hand.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "api/uuid.h"
#include "interop/core_conversions.h"

namespace Kestrin {

nlohmann::json UuidToJson(const KestrinCore::Uuid& id);
// The text of a string member; empty when the member is missing or holds no string.
QString JsonMemberText(const nlohmann::json& object, const char* key);
// The id of a string member; the null id when the text is missing, empty or no id.
CoreUuidPtr JsonMemberId(const nlohmann::json& object, const char* key);
bool HasJsonMember(const nlohmann::json& object, const char* key);

}  // namespace Kestrin
