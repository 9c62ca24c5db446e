// Member names of the JSON forms of locations, users and keyboard shortcuts. Notebooks store
// documents under these names, so they never change.
#pragma once

namespace KestrinCore {

// Location: its coordinate object.
inline constexpr char kGeoCoordinateJsonKey[] = "gc";
// Coordinate: latitude and longitude, written as doubles.
inline constexpr char kLatitudeJsonKey[] = "la";
inline constexpr char kLongitudeJsonKey[] = "lo";
// User: name, and the machine name that the program fills in.
inline constexpr char kUserNameJsonKey[] = "un";
inline constexpr char kMachineNameJsonKey[] = "mn";
// Note lock holder: the user's members, the holding program's process id and where that id
// counts (host name and process namespace).
inline constexpr char kLockProcessJsonKey[] = "pi";
inline constexpr char kLockHostJsonKey[] = "hn";
// Keyboard shortcut: the virtual-key code and the four modifier flags.
inline constexpr char kShortcutKeyJsonKey[] = "k";
inline constexpr char kShortcutAltJsonKey[] = "a";
inline constexpr char kShortcutControlJsonKey[] = "c";
inline constexpr char kShortcutMetaJsonKey[] = "m";
inline constexpr char kShortcutShiftJsonKey[] = "s";

}  // namespace KestrinCore
