/*
 * Converts users, lock holders, coordinates, locations and keyboard shortcuts to short JSON and
 * back. Writers turn the system user or an unknown value into the empty text, or into null where
 * they return a JSON value. Readers check for empty input first, then fetch members through
 * MemberOf and test their types, falling back to a clone of the matching default. The pointers
 * they return are new objects owned by the caller.
 */
#include "value_types/json_forms.h"

#include <memory>

#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/user_impl.h"
#include "value_types/json_keys.h"
#include "value_types/json_object_impl.h"
#include "value_types/keyboard_shortcut_impl.h"
#include "value_types/location_impl.h"

namespace KestrinCore {

using nlohmann::json;

namespace {

// Null, {} and [] all stand for "nothing stored".
bool IsEmptyDocument(const json& value) {
  // Scalars and non-empty arrays are not empty here, so they go on to MemberOf, which raises the
  // type error for them.
  return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

// The member, or null when it is absent; a value that is no object raises the engine's type
// error, as any member access on a scalar or array does.
json MemberOf(const json& value, const char* key) { return value.value(key, json()); }

}  // namespace

std::string UserToJson(const User& user) {
  // The id alone decides: a user with the system user's id is written as the empty text whatever
  // its names are.
  if (PocoValueOf(user.GetId()) == PocoValueOf(SystemUser().GetId())) return "";
  json document;
  document[kUserNameJsonKey] = AsStdString(user.GetUserName());
  document[kMachineNameJsonKey] = AsStdString(user.GetMachineName());
  return DumpJson(document);
}

User* CreateUserFromJson(const Uuid& id, const std::string& text) {
  // Must come before the parse, which would raise an error on an empty text.
  if (text.empty()) return SystemUser().Clone();
  const json document = json::parse(text);
  if (IsEmptyDocument(document)) return SystemUser().Clone();
  const json name = MemberOf(document, kUserNameJsonKey);
  const json machine = MemberOf(document, kMachineNameJsonKey);
  // A missing member arrives as null and so fails the string test too. A null id also gives the
  // system user, since that is the id the system user has.
  if (!name.is_string() || !machine.is_string() || id.IsNull()) return SystemUser().Clone();
  return new UserImpl(id, StringImpl(name.get<std::string>()),
                      StringImpl(machine.get<std::string>()));
}

std::string LockHolderToJson(const User& user, const LockHolderProcess& holder) {
  const std::string userText = UserToJson(user);
  if (userText.empty()) return userText;
  // Parsing the user's text again puts the holder's members into the same object, so one text
  // serves both CreateUserFromJson and LockHolderFromJson.
  json document = json::parse(userText);
  document[kLockProcessJsonKey] = holder.processId;
  document[kLockHostJsonKey] = holder.host;
  return DumpJson(document);
}

std::optional<LockHolderProcess> LockHolderFromJson(const std::string& text) {
  // With exceptions off, a bad text gives a discarded value, which is no object. The next test
  // therefore covers bad and empty texts, null, scalars and arrays together, and MemberOf cannot
  // raise.
  const json document = json::parse(text, nullptr, false);
  if (!document.is_object()) return std::nullopt;
  const json process = MemberOf(document, kLockProcessJsonKey);
  const json host = MemberOf(document, kLockHostJsonKey);
  if (!process.is_number_integer() || !host.is_string()) return std::nullopt;
  return LockHolderProcess{process.get<int64_t>(), host.get<std::string>()};
}

json GeoCoordinateToJsonObject(const GeoCoordinate& coordinate) {
  if (coordinate.IsUnknown()) return json();
  json object;
  object[kLatitudeJsonKey] = coordinate.GetLatitude().GetValue();
  object[kLongitudeJsonKey] = coordinate.GetLongitude().GetValue();
  return object;
}

std::string GeoCoordinateToJson(const GeoCoordinate& coordinate) {
  if (coordinate.IsUnknown()) return "";
  return DumpJson(GeoCoordinateToJsonObject(coordinate));
}

GeoCoordinate* CreateGeoCoordinateFromJson(const std::string& text) {
  if (text.empty()) return UnknownGeoCoordinate().Clone();
  const json document = json::parse(text);
  if (IsEmptyDocument(document)) return UnknownGeoCoordinate().Clone();
  const json latitude = MemberOf(document, kLatitudeJsonKey);
  const json longitude = MemberOf(document, kLongitudeJsonKey);
  if (!latitude.is_number() || !longitude.is_number()) return UnknownGeoCoordinate().Clone();
  // Integers are accepted as well, so a latitude written as 1 reads as 1.0.
  return new GeoCoordinateImpl(latitude.get<double>(), longitude.get<double>());
}

std::string LocationToJson(const Location& location) {
  if (location.IsUnknown()) return "";
  json document;
  document[kGeoCoordinateJsonKey] = GeoCoordinateToJsonObject(location.GetCoordinate());
  return DumpJson(document);
}

Location* CreateLocationFromJson(const std::string& text) {
  if (text.empty()) return UnknownLocation().Clone();
  const json document = json::parse(text);
  if (IsEmptyDocument(document)) return UnknownLocation().Clone();
  // The coordinate goes through its own text reader, so both forms read alike.
  std::unique_ptr<GeoCoordinate, void (*)(GeoCoordinate*)> coordinate(
      CreateGeoCoordinateFromJson(DumpJson(MemberOf(document, kGeoCoordinateJsonKey))),
      [](GeoCoordinate* c) { c->Destroy(); });
  // A missing coordinate member was dumped as "null" and read as the unknown coordinate. The
  // temporary coordinate is destroyed on return, also when this constructor throws.
  return new LocationImpl(*coordinate);
}

json KeyboardShortcutToJson(const KeyboardShortcut& shortcut) {
  if (shortcut.IsEmpty()) return json();
  const KeyboardModifiers& modifiers = shortcut.GetModifiers();
  json object;
  // Stored as unsigned, the one number kind that KeyboardShortcutFromJson accepts for a key.
  object[kShortcutKeyJsonKey] = static_cast<uint64_t>(shortcut.GetKey());
  object[kShortcutAltJsonKey] = modifiers.IsAlt();
  object[kShortcutControlJsonKey] = modifiers.IsControl();
  object[kShortcutMetaJsonKey] = modifiers.IsMeta();
  object[kShortcutShiftJsonKey] = modifiers.IsShift();
  return object;
}

KeyboardShortcut* KeyboardShortcutFromJson(const json& value) {
  if (IsEmptyDocument(value)) return EmptyKeyboardShortcut().Clone();
  const json key = MemberOf(value, kShortcutKeyJsonKey);
  const auto flag = [&value](const char* name) {
    const json member = MemberOf(value, name);
    return member.is_boolean() && member.get<bool>();
  };
  // The cast keeps the low eight bits, so 321 becomes 321 - 256 = 65. Negative numbers and 65.0
  // are not unsigned integers and give 0.
  const uint8_t code = key.is_number_unsigned() ? static_cast<uint8_t>(key.get<uint64_t>()) : 0;
  const KeyboardModifiersImpl modifiers(flag(kShortcutAltJsonKey), flag(kShortcutControlJsonKey),
                                        flag(kShortcutMetaJsonKey), flag(kShortcutShiftJsonKey));
  return new KeyboardShortcutImpl(code, modifiers);
}

}  // namespace KestrinCore
