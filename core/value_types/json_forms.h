// The short JSON forms stored in notebook columns: users (note locks, revisions), locations and
// their coordinates (Location values) and keyboard shortcuts (text style options). Texts are
// compact, with members in key order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace KestrinCore {

class GeoCoordinate;
class KeyboardShortcut;
class Location;
class User;
class Uuid;

// The empty text for the system user.
std::string UserToJson(const User& user);
// The empty text, null, an empty object or array, or a document without both names as strings
// give a copy of the system user. A text that is not JSON raises nlohmann::json's parse error;
// a document that is a scalar or a non-empty array raises its type error.
User* CreateUserFromJson(const Uuid& id, const std::string& text);

// The program that holds a note lock: its process and where its id counts (the computer and
// the process namespace).
struct LockHolderProcess {
  int64_t processId = 0;
  std::string host;
};
// The user's form with the holder's members added, which CreateUserFromJson reads past; the
// empty text for the system user.
std::string LockHolderToJson(const User& user, const LockHolderProcess& holder);
// The holder's process, when the text names one: rows written before locks named their
// process, the system user's empty text and unreadable texts give none.
std::optional<LockHolderProcess> LockHolderFromJson(const std::string& text);

// Null for an unknown coordinate.
nlohmann::json GeoCoordinateToJsonObject(const GeoCoordinate& coordinate);
// The empty text for an unknown coordinate.
std::string GeoCoordinateToJson(const GeoCoordinate& coordinate);
// Unknown unless both parts are numbers; errors as for CreateUserFromJson.
GeoCoordinate* CreateGeoCoordinateFromJson(const std::string& text);

// The empty text for an unknown location.
std::string LocationToJson(const Location& location);
// Unknown when the coordinate member is missing or unusable; errors as for CreateUserFromJson.
Location* CreateLocationFromJson(const std::string& text);

// Null for an empty shortcut.
nlohmann::json KeyboardShortcutToJson(const KeyboardShortcut& shortcut);
// Null, an empty object or an empty array give a copy of the empty shortcut; a key that is not
// an unsigned integer reads as 0 and a flag that is not a boolean as false. A scalar or a
// non-empty array raises nlohmann::json's type error.
KeyboardShortcut* KeyboardShortcutFromJson(const nlohmann::json& value);

}  // namespace KestrinCore
