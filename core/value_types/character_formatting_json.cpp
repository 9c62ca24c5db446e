/*
 * Turns a character formatting into a compact JSON object and back, with one key per property.
 * Writing leaves out what is unset, and reading skips a value of the wrong JSON type, so one bad
 * value does not cost the others. Reading passes each value through the formatting's setters,
 * which keeps their rules in force for loaded text too. A default colour counts as set but is not
 * written, so it does not survive a round trip.
 */
#include "value_types/character_formatting_json.h"
#include "api/object_deleter.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "api/color.h"
#include "value_types/character_formatting_impl.h"
#include "value_types/css_color.h"

namespace KestrinCore {

namespace {

// Both directions share these keys. Changing one makes text already stored under the old key lose
// that property without an error, because unknown keys are ignored on reading.
constexpr const char* kBackgroundColorKey = "bc";
constexpr const char* kBoldKey = "b";
constexpr const char* kColorKey = "c";
constexpr const char* kFontNameKey = "fn";
constexpr const char* kFontSizeKey = "fs";
constexpr const char* kItalicKey = "i";
constexpr const char* kStrikeoutKey = "str";
constexpr const char* kSubscriptKey = "sub";
constexpr const char* kSuperscriptKey = "sup";
constexpr const char* kUnderlineKey = "u";

using Json = nlohmann::json;

// Skips only null; a false is written, so SetBold(false) alone gives {"b":false}.
void PutBool(Json& object, const char* key, const Nullable<bool>& value) {
  if (!value.IsNull()) object[key] = value.GetValue();
}

// The channels of both special colours are 0, so writing them would give "#000000", which reads
// back as ordinary black. A formatting with nothing but a default colour therefore becomes "{}".
void PutColor(Json& object, const char* key, const Color& color) {
  if (!color.IsEmpty() && !color.IsDefault()) object[key] = ToHexColorString(color);
}

// Numbers and strings are not converted: 1 or "true" leaves the property unset. The setter runs at
// most once and is not given a null.
template <class Setter>
void ReadBool(const Json& object, const char* key, Setter set) {
  const auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) set(Nullable<bool>(it->get<bool>()));
}

// Whole numbers keep their low 16 bits, so the unsigned form the writer uses reads back as the
// same signed size; a fraction is cut off first. A float beyond any whole number is no size.
std::optional<int16_t> FontSizeFrom(const Json& value) {
  // The cast keeps the value modulo 65536: 65535 becomes -1, and 70000 becomes 70000 - 65536 =
  // 4464.
  if (value.is_number_unsigned()) return static_cast<int16_t>(value.get<uint64_t>());
  // nlohmann parses whole numbers without a minus sign as unsigned, so this branch serves those
  // that have one.
  if (value.is_number_integer()) return static_cast<int16_t>(value.get<int64_t>());
  // Cuts towards zero: 10.7 gives 10 and -3.9 gives -3.
  const double d = std::trunc(value.get<double>());
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // The range has to be tested before the cast, because converting a double that int64_t cannot
  // hold is undefined. The negated form also turns away NaN. 1e300 ends here and the size stays
  // unset.
  if (!(d > -kLimit && d < kLimit)) return std::nullopt;
  return static_cast<int16_t>(static_cast<int64_t>(d));
}

}  // namespace

std::string CharacterFormattingToJson(const CharacterFormatting& formatting) {
  if (!formatting.HasAnyFormatting()) return std::string();
  Json object = Json::object();
  if (formatting.HasFontName()) object[kFontNameKey] = formatting.GetFontName().c_str();
  if (formatting.HasFontSize()) {
    // Written in unsigned form, so -1 is stored as 65535; FontSizeFrom reverses this.
    object[kFontSizeKey] = static_cast<uint16_t>(formatting.GetFontSize().GetValue());
  }
  PutBool(object, kBoldKey, formatting.GetBold());
  PutBool(object, kItalicKey, formatting.GetItalic());
  PutBool(object, kStrikeoutKey, formatting.GetStrikeout());
  PutBool(object, kSubscriptKey, formatting.GetSubscript());
  PutBool(object, kSuperscriptKey, formatting.GetSuperscript());
  PutBool(object, kUnderlineKey, formatting.GetUnderline());
  PutColor(object, kColorKey, formatting.GetColor());
  PutColor(object, kBackgroundColorKey, formatting.GetBackgroundColor());
  // nlohmann keeps object members sorted by key, which gives the stored order. A font name
  // with broken UTF-8 must not make the note unwritable: its bad bytes become U+FFFD.
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

CharacterFormatting* CreateCharacterFormattingFromJson(const std::string& json) {
  // Owned here until release(), so an exception from the parser does not leak it.
  auto formatting = std::make_unique<CharacterFormattingImpl>();
  // Has to come before the parser, which throws on empty text.
  if (json.empty()) return formatting.release();
  const Json parsed = Json::parse(json);
  // null, an array or a bare number is valid JSON, so it gives an empty formatting instead of an
  // exception.
  if (!parsed.is_object()) return formatting.release();

  if (const auto it = parsed.find(kFontNameKey); it != parsed.end() && it->is_string()) {
    formatting->SetFontName(StringImpl(it->get<std::string>()));
  }
  if (const auto it = parsed.find(kFontSizeKey); it != parsed.end() && it->is_number()) {
    if (const std::optional<int16_t> size = FontSizeFrom(*it)) formatting->SetFontSize(*size);
  }
  CharacterFormattingImpl& f = *formatting;
  ReadBool(parsed, kBoldKey, [&](const Nullable<bool>& v) { f.SetBold(v); });
  ReadBool(parsed, kItalicKey, [&](const Nullable<bool>& v) { f.SetItalic(v); });
  ReadBool(parsed, kStrikeoutKey, [&](const Nullable<bool>& v) { f.SetStrikeout(v); });
  // Subscript is set before superscript, so superscript wins when the text has both as true: the
  // result is subscript false, superscript true. Swapping the two lines would change what such
  // text means.
  ReadBool(parsed, kSubscriptKey, [&](const Nullable<bool>& v) { f.SetSubscript(v); });
  ReadBool(parsed, kSuperscriptKey, [&](const Nullable<bool>& v) { f.SetSuperscript(v); });
  ReadBool(parsed, kUnderlineKey, [&](const Nullable<bool>& v) { f.SetUnderline(v); });
  if (const auto it = parsed.find(kColorKey); it != parsed.end() && it->is_string()) {
    // The parser hands over a new colour, which is destroyed at the end of this block. Text that
    // names no colour gives the empty colour, and setting that leaves the property unset.
    const DestroyingPtr<Color> color(ParseCssColor(it->get<std::string>()));
    f.SetColor(*color);
  }
  if (const auto it = parsed.find(kBackgroundColorKey); it != parsed.end() && it->is_string()) {
    const DestroyingPtr<Color> color(ParseCssColor(it->get<std::string>()));
    f.SetBackgroundColor(*color);
  }
  return formatting.release();
}

}  // namespace KestrinCore
