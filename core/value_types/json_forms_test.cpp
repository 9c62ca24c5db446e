/*
 * Pins the exact texts of the stored JSON forms and how the readers treat incomplete or malformed
 * input. Most tests write a value, compare the text, read it back and then run a table of texts
 * that must fall back to a default. Three outcomes are kept apart: a usable value, a default copy,
 * and an exception for broken JSON or a document of the wrong kind. Since stored documents rely on
 * these member names, a changed expected text here means that existing data would read
 * differently.
 */
#include "value_types/json_forms.h"
#include "api/object_deleter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/keyboard_shortcut.h"
#include "api/location.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/user_impl.h"
#include "value_types/keyboard_shortcut_impl.h"
#include "value_types/location_impl.h"

namespace KestrinCore {
namespace {

// Takes over the raw pointers that the readers return, so they are freed also when an assertion
// leaves the test early.
template <class T>
using Owned = DestroyingPtr<T>;

using nlohmann::json;

TEST(JsonFormsTest, UsersWriteNameAndMachineAndReadBackOrFallBackToTheSystemUser) {
  const PocoUuid id("6f1c3d5e-0000-4000-8000-00000000abcd");
  const UserImpl ann(id, StringImpl("Ann \xc3\x84"), StringImpl("desk"));
  const std::string text = UserToJson(ann);
  // Members come out sorted by name, "mn" before "un", although the writer sets the user name
  // first. The non-ASCII character stays as raw UTF-8 instead of becoming an escape.
  EXPECT_EQ(text, "{\"mn\":\"desk\",\"un\":\"Ann \xc3\x84\"}");
  Owned<User> back(CreateUserFromJson(id, text));
  EXPECT_EQ(AsStdString(back->GetUserName()), "Ann \xc3\x84");
  EXPECT_EQ(AsStdString(back->GetMachineName()), "desk");
  EXPECT_EQ(PocoValueOf(back->GetId()), id.GetPocoUuid());
  EXPECT_EQ(UserToJson(SystemUser()), "");

  // Each of these reads as a copy of the system user, whatever the id.
  for (const char* text : {"", "null", "{}", "[]", R"({"un":"x"})", R"({"un":"x","mn":1})"}) {
    Owned<User> user(CreateUserFromJson(id, text));
    EXPECT_TRUE(user->GetId().IsNull()) << text;
    // The result must be a clone, because the owner here destroys it and the shared system user
    // has to survive.
    EXPECT_NE(user.get(), &SystemUser());
    EXPECT_EQ(AsStdString(user->GetUserName()), "System");
  }
  // The loop's own variable is gone, so this is Ann's complete text again: a null id alone is
  // enough to give the system user.
  EXPECT_TRUE(Owned<User>(CreateUserFromJson(NullUuid(), text))->GetId().IsNull());
  EXPECT_THROW(CreateUserFromJson(id, "{"), json::parse_error);
  // 7 and [1] are valid JSON, so parsing succeeds and the error comes from the member access,
  // hence type_error and not parse_error.
  EXPECT_THROW(CreateUserFromJson(id, "7"), json::type_error);
  EXPECT_THROW(CreateUserFromJson(id, "[1]"), json::type_error);
}

TEST(JsonFormsTest, CoordinatesReadOnlyWhenBothPartsAreNumbers) {
  const GeoCoordinateImpl known(48.1234, -11.5);
  EXPECT_EQ(GeoCoordinateToJson(known), R"({"la":48.1234,"lo":-11.5})");
  EXPECT_EQ(GeoCoordinateToJsonObject(known)["la"].get<double>(), 48.1234);
  EXPECT_TRUE(GeoCoordinateToJsonObject(UnknownGeoCoordinate()).is_null());
  EXPECT_EQ(GeoCoordinateToJson(UnknownGeoCoordinate()), "");

  struct Case {
    const char* text;
    bool known;
    double latitude, longitude;
  };
  // Integers and exponent forms count as numbers, so -1.5e1 reads as -15. A number in quotes, a
  // missing part or a null part makes the whole coordinate unknown.
  const Case cases[] = {
      {R"({"la":1,"lo":2})", true, 1, 2},
      {R"({"la":-1.5e1,"lo":2.25})", true, -15, 2.25},
      {R"({"la":"1","lo":2})", false, 0, 0},
      {R"({"la":1})", false, 0, 0},
      {R"({"la":1,"lo":null})", false, 0, 0},
      {"", false, 0, 0},
      {"null", false, 0, 0},
      {"{}", false, 0, 0},
      {"[]", false, 0, 0},
  };
  for (const Case& c : cases) {
    Owned<GeoCoordinate> read(CreateGeoCoordinateFromJson(c.text));
    EXPECT_EQ(!read->IsUnknown(), c.known) << c.text;
    // The zeros in the rows for unknown coordinates are fillers and are not compared.
    if (c.known) {
      EXPECT_EQ(read->GetLatitude().GetValue(), c.latitude) << c.text;
      EXPECT_EQ(read->GetLongitude().GetValue(), c.longitude) << c.text;
    }
  }
  EXPECT_THROW(CreateGeoCoordinateFromJson("1.5"), json::type_error);
  EXPECT_THROW(CreateGeoCoordinateFromJson("{la:1}"), json::parse_error);
}

TEST(JsonFormsTest, LocationsRoundTripAndUnusableCoordinatesReadAsUnknown) {
  const LocationImpl location(GeoCoordinateImpl(-33.8688, 151.2093));
  const std::string text = LocationToJson(location);
  EXPECT_EQ(text, R"({"gc":{"la":-33.8688,"lo":151.2093}})");
  Owned<Location> back(CreateLocationFromJson(text));
  EXPECT_TRUE(back->Equals(location));
  EXPECT_EQ(LocationToJson(UnknownLocation()), "");
  // A coordinate with a latitude but no longitude counts as unknown, so the location is written as
  // the empty text.
  EXPECT_EQ(LocationToJson(LocationImpl(GeoCoordinateImpl(Nullable<double>(1.0), {}))), "");

  // The list covers empty documents, a null coordinate, a document without the member, and a
  // coordinate that lacks its longitude.
  for (const char* unknown :
       {"", "null", "{}", "[]", R"({"gc":null})", R"({"x":1})", R"({"gc":{"la":1}})"}) {
    EXPECT_TRUE(Owned<Location>(CreateLocationFromJson(unknown))->IsUnknown()) << unknown;
  }
  EXPECT_NE(Owned<Location>(CreateLocationFromJson("")).get(), &UnknownLocation());
  EXPECT_THROW(CreateLocationFromJson("{\"gc\":"), json::parse_error);
  EXPECT_THROW(CreateLocationFromJson("true"), json::type_error);
}

TEST(JsonFormsTest, ShortcutsKeepKeyAndEveryFlag) {
  // Every combination of the four flags survives writing and reading back.
  for (int bits = 0; bits < 16; ++bits) {
    // Each bit drives one flag in the order alt, control, meta, shift; bits = 5 sets alt and meta.
    const KeyboardModifiersImpl modifiers(bits & 1, bits & 2, bits & 4, bits & 8);
    // The key must not be 0, or the shortcut would be empty and written as null.
    const KeyboardShortcutImpl shortcut(112, modifiers);
    const json written = KeyboardShortcutToJson(shortcut);
    ASSERT_TRUE(written.is_object());
    // The key and all four flags are written, including flags that are false.
    EXPECT_EQ(written.size(), 5u);
    // Going through text matters because parsing chooses the number kinds afresh, and the key must
    // still arrive as unsigned.
    Owned<KeyboardShortcut> back(KeyboardShortcutFromJson(json::parse(written.dump())));
    EXPECT_TRUE(back->Equals(shortcut)) << written.dump();
  }
  const KeyboardShortcutImpl ctrlShiftF(70, *GetControlShiftKeyboardModifiers());
  EXPECT_EQ(KeyboardShortcutToJson(ctrlShiftF).dump(),
            R"({"a":false,"c":true,"k":70,"m":false,"s":true})");

  // Key 0 is empty whatever the modifiers, and is written as null.
  const KeyboardShortcutImpl noKey(0, *GetControlKeyboardModifiers());
  EXPECT_TRUE(noKey.IsEmpty());
  EXPECT_TRUE(KeyboardShortcutToJson(noKey).is_null());

  struct Case {
    const char* text;
    uint8_t key;
    bool alt, control, meta, shift;
  };
  // Key and flags fail separately: an unusable key reads as 0 while valid flags are kept, and a
  // flag given as 1 or "true" reads as false. The key 321 wraps to 321 - 256 = 65.
  const Case cases[] = {
      {"null", 0, false, false, false, false},
      {"{}", 0, false, false, false, false},
      {"[]", 0, false, false, false, false},
      {R"({"k":65,"a":true,"c":true})", 65, true, true, false, false},
      {R"({"k":65.0,"a":true})", 0, true, false, false, false},
      {R"({"k":-65,"s":true})", 0, false, false, false, true},
      {R"({"k":321,"m":true})", 65, false, false, true, false},
      {R"({"k":"65","a":1,"c":"true","m":null,"s":true})", 0, false, false, false, true},
  };
  for (const Case& c : cases) {
    Owned<KeyboardShortcut> read(KeyboardShortcutFromJson(json::parse(c.text)));
    EXPECT_EQ(read->GetKey(), c.key) << c.text;
    const KeyboardModifiers& m = read->GetModifiers();
    EXPECT_EQ(m.IsAlt(), c.alt) << c.text;
    EXPECT_EQ(m.IsControl(), c.control) << c.text;
    EXPECT_EQ(m.IsMeta(), c.meta) << c.text;
    EXPECT_EQ(m.IsShift(), c.shift) << c.text;
  }
  EXPECT_TRUE(Owned<KeyboardShortcut>(KeyboardShortcutFromJson(json()))
                  ->Equals(*GetEmptyKeyboardShortcut()));
  // Only null and empty containers mean "no shortcut"; another scalar or a filled array is an
  // error.
  EXPECT_THROW(KeyboardShortcutFromJson(json(5)), json::type_error);
  EXPECT_THROW(KeyboardShortcutFromJson(json::parse("[1]")), json::type_error);
}

}  // namespace
}  // namespace KestrinCore
