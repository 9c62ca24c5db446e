/*
 * Pins the stored text byte for byte and checks what becomes of unusual input. The reading cases
 * write the formatting back after reading it, so each row runs both directions, and an expected ""
 * means that nothing was set. The last test covers the conversion between CSS colour text and
 * library colours, on which the two colour properties depend.
 */
#include "value_types/character_formatting_json.h"
#include "api/object_deleter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/color.h"
#include "api/formatting.h"
#include "base/string_impl.h"
#include "value_types/css_color.h"

namespace KestrinCore {
namespace {

using OwnedFormatting = DestroyingPtr<CharacterFormatting>;
using OwnedColor = DestroyingPtr<Color>;

// Lets a parse error pass through, which the EXPECT_THROW checks below rely on.
OwnedFormatting FromJson(const std::string& json) {
  return OwnedFormatting(CreateCharacterFormattingFromJson(json));
}

TEST(CharacterFormattingJsonTest, WritesSetPropertiesCompactlyInKeyOrder) {
  OwnedFormatting f(CreateCharacterFormatting());
  EXPECT_EQ(CharacterFormattingToJson(*f), "");

  // A set false must appear in the text; only unset properties are left out.
  f->SetBold(false);
  EXPECT_EQ(CharacterFormattingToJson(*f), R"({"b":false})");

  f->SetBold(true);
  f->SetColor(*OwnedColor(CreateColor(255, 0, 0)));
  f->SetFontSize(int16_t{12});
  EXPECT_EQ(CharacterFormattingToJson(*f), R"({"b":true,"c":"#FF0000","fs":12})");

  // These calls follow a different order from the keys, so the expected text shows that the output
  // does not depend on the order of setting.
  f->SetUnderline(false);
  f->SetSuperscript(true);
  f->SetSubscript(false);
  f->SetStrikeout(true);
  f->SetItalic(true);
  f->SetFontName(StringImpl("Seg\u00F6e \"UI\""));
  f->SetBackgroundColor(*OwnedColor(CreateColor(10, 128, 255)));
  const std::string full =
      R"({"b":true,"bc":"#0A80FF","c":"#FF0000","fn":"Seg)"
      "\u00F6"
      R"(e \"UI\"","fs":12,"i":true,"str":true,"sub":false,"sup":true,"u":false})";
  EXPECT_EQ(CharacterFormattingToJson(*f), full);

  // The round trip gives the same formatting and the same bytes.
  OwnedFormatting back = FromJson(full);
  EXPECT_TRUE(*back == *f);
  EXPECT_EQ(CharacterFormattingToJson(*back), full);

  // A negative size is stored as its unsigned 16-bit form, 65536 - 1 = 65535, and has to come back
  // as -1.
  f->SetFontSize(int16_t{-1});
  EXPECT_NE(CharacterFormattingToJson(*f).find(R"("fs":65535)"), std::string::npos);
  EXPECT_EQ(FromJson(CharacterFormattingToJson(*f))->GetFontSize(), Nullable<int16_t>(-1));
}

TEST(CharacterFormattingJsonTest, InvalidUtf8InTheFontNameIsReplacedWhenWritten) {
  OwnedFormatting f(CreateCharacterFormatting());
  // The literal is split after \xff because a hex escape takes in every hex digit that follows,
  // and b is one.
  f->SetFontName(
      StringImpl(std::string("a\xff"
                             "b\xc3")));
  // 0xFF cannot occur in UTF-8, and 0xC3 starts a two-byte sequence that the text ends too early.
  // Each is replaced by EF BF BD, the UTF-8 bytes of U+FFFD.
  EXPECT_EQ(CharacterFormattingToJson(*f),
            "{\"fn\":\"a\xef\xbf\xbd"
            "b\xef\xbf\xbd\"}");
}

TEST(CharacterFormattingJsonTest, DefaultColourIsSetButNotWritten) {
  OwnedFormatting f(CreateCharacterFormatting());
  f->SetColor(*GetDefaultColor());
  EXPECT_TRUE(f->HasColor());
  EXPECT_TRUE(f->HasAnyFormatting());
  // Something is set, so an object is begun, but its one member is left out. That gives "{}" and
  // not "".
  EXPECT_EQ(CharacterFormattingToJson(*f), "{}");
  f->SetItalic(false);
  f->SetBackgroundColor(*GetDefaultColor());
  EXPECT_EQ(CharacterFormattingToJson(*f), R"({"i":false})");
}

TEST(CharacterFormattingJsonTest, ReadsKnownKeysOfTheExpectedTypeOnly) {
  struct Case {
    const char* json;
    const char* written;  // the formatting read, written back
  };
  // Beyond the number forms, the rows show that keys are case-sensitive ("B" is not "b"), that a
  // colour has to be a string, and that an empty font name reads as unset. Where input has a bad
  // value beside good ones, only the good ones come back.
  const Case cases[] = {
      {"", ""},
      {"null", ""},
      {"{}", ""},
      {"[]", ""},
      {"[1, 2]", ""},
      {"12", ""},
      {R"({"fs": 10.7})", R"({"fs":10})"},
      {R"({"fs": -3.9})", R"({"fs":65533})"},
      {R"({"fs": 70000})", R"({"fs":4464})"},
      {R"({"fs": 1e300})", ""},
      {R"({"fs": "12"})", ""},
      {R"({"c": "transparent"})", ""},
      {R"({"c": "no colour"})", ""},
      {R"({"c": "red", "bc": "#0f0"})", R"({"bc":"#00FF00","c":"#FF0000"})"},
      {R"({"c": 16711680})", ""},
      {R"({"b": 1, "i": "true", "u": null})", ""},
      {R"({"fn": "", "str": false})", R"({"str":false})"},
      {R"({"fn": 5, "x": true, "B": true})", ""},
      {R"({"sub": true, "sup": true})", R"({"sub":false,"sup":true})"},
  };
  for (const Case& c : cases) {
    // The input is added to the message because the line number alone would not tell which row
    // failed.
    EXPECT_EQ(CharacterFormattingToJson(*FromJson(c.json)), c.written) << c.json;
  }
  // Text that is cut short throws, whereas complete JSON of the wrong shape, as in the rows above,
  // gives an empty formatting.
  EXPECT_THROW(FromJson("{\"b\": tru"), nlohmann::json::parse_error);
  EXPECT_THROW(FromJson("not json"), nlohmann::json::parse_error);
}

TEST(CssColorTest, ConvertsToAndFromLibraryColours) {
  struct Case {
    const char* text;
    bool empty;
    int red, green, blue;
  };
  // The alpha value is not kept: 0.5 gives the same opaque red as "red". An alpha of 0 gives the
  // empty colour, as does text that is no colour.
  const Case cases[] = {
      {"red", false, 255, 0, 0},
      {"hsla(0, 100%, 50%, 0.5)", false, 255, 0, 0},
      {"rgba(1, 2, 3, 0)", true, 0, 0, 0},
      {"transparent", true, 0, 0, 0},
      {"#12", true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OwnedColor color(ParseCssColor(c.text));
    // Asserted, not just expected, since the next lines dereference it.
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->IsEmpty(), c.empty) << c.text;
    EXPECT_EQ(color->GetRed(), c.red) << c.text;
    EXPECT_EQ(color->GetGreen(), c.green) << c.text;
    EXPECT_EQ(color->GetBlue(), c.blue) << c.text;
  }
  // Each channel takes two upper-case digits with a leading zero: 10 is 0A, 128 is 80, 255 is FF.
  EXPECT_EQ(ToHexColorString(*OwnedColor(CreateColor(10, 128, 255))), "#0A80FF");
  EXPECT_EQ(ToHexColorString(*OwnedColor(CreateColor(0, 0, 0))), "#000000");
  // The text does not tell the empty colour from black, so a caller that cares has to ask IsEmpty
  // first.
  EXPECT_EQ(ToHexColorString(*GetEmptyColor()), "#000000");
}

}  // namespace
}  // namespace KestrinCore
