// Decoding of HTML character references. Note markup is parsed with entity processing off, so
// text extraction and statistics decode the references themselves, here.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace KestrinCore {

// One named reference: its name with the terminating ";" and its UTF-8 replacement.
struct HtmlEntity {
  std::string_view name;
  std::string_view text;
};

// The named references the decoder knows, sorted by name in byte order.
std::span<const HtmlEntity> HtmlEntityTable();

// The text with named, decimal ("&#65;") and hexadecimal ("&#x41;") references replaced by
// their UTF-8 text, in one pass from left to right. Whatever is not a known reference stays as
// written: unknown names, "&" without ";", numbers without digits or with signs or blanks,
// 0, surrogates (D800-DFFF) and values above 10FFFF. Never fails.
std::string DecodeHtmlEntities(std::string_view text);

}  // namespace KestrinCore
