/*
 * Writes ids as JSON strings and reads text or id members back, with an empty text standing in for
 * whatever cannot be read.
 */
#include "sessions/session_json.h"

namespace Kestrin {

nlohmann::json UuidToJson(const KestrinCore::Uuid& id) { return UuidToStdString(id); }

QString JsonMemberText(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return QString();
  const auto found = object.find(key);
  // get_ref throws on another type, so a member holding 5 must be turned away here.
  if (found == object.end() || !found->is_string()) return QString();
  return QString::fromStdString(found->get_ref<const std::string&>());
}

CoreUuidPtr JsonMemberId(const nlohmann::json& object, const char* key) {
  return ToCoreUuid(JsonMemberText(object, key));
}

bool HasJsonMember(const nlohmann::json& object, const char* key) {
  return object.is_object() && object.contains(key);
}

}  // namespace Kestrin
