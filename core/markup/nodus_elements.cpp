/*
 * Answers questions about tinyxml2 elements by their names and classes, and reads and writes their
 * link, source and style attributes. Reading returns a value as it stands in the markup, with its
 * references undecoded, while writing escapes whatever would break the attribute. A value that was
 * read can therefore be written back without being escaped twice.
 */
#include "markup/nodus_elements.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/text_utilities.h"

namespace KestrinCore {
namespace {

constexpr const char* kHref = "href";
constexpr const char* kSrc = "src";
constexpr const char* kStyle = "style";
constexpr const char* kClass = "class";
constexpr const char* kClassSeparators = " ";

// A missing attribute and an empty one both give an empty string, so callers cannot tell them
// apart.
std::string AttributeOf(const tinyxml2::XMLElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Names are compared exactly and by case, so "TD" does not match "td".
template <size_t N>
bool IsNamedOneOf(const tinyxml2::XMLElement& element,
                  const std::array<std::string_view, N>& names) {
  const std::string_view name = element.Name();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Unlike the functions of <cctype>, these ignore the locale and accept negative char values, which
// bytes of UTF-8 text can be.
bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiHexDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "&name;", "&#123;" or "&#x7B;" at the start of the text.
bool StartsCharacterReference(std::string_view text) {
  // The caller guarantees that the text starts with "&", so reading begins behind it.
  size_t i = 1;
  // Moves i past all accepted characters and tells whether there was at least one.
  auto run = [&](auto accepts) {
    const size_t start = i;
    while (i < text.size() && accepts(text[i])) ++i;
    return i > start;
  };
  if (i < text.size() && text[i] == '#') {
    ++i;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
      ++i;
      if (!run(IsAsciiHexDigit)) return false;
    } else if (!run(IsAsciiDigit)) {
      return false;
    }
  } else {
    if (i >= text.size() || !IsAsciiAlpha(text[i])) return false;
    // The result is not needed: the first letter is already checked, and a name of one letter is
    // long enough.
    run([](char c) { return IsAsciiAlpha(c) || IsAsciiDigit(c); });
  }
  // Only the form counts, not whether the name is known: "&foo;" is a reference here, "&foo" is
  // not.
  return i < text.size() && text[i] == ';';
}

}  // namespace

// "?a=1&b=2" becomes "?a=1&amp;b=2", because "=" and not ";" follows the name. Escaping that
// result again changes nothing, as each "&" in it now starts a reference.
std::string EscapeAttributeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        // Values are read as written, so a reference already in them stays one.
        out += StartsCharacterReference(value.substr(i)) ? "&" : "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string GetElementHref(const tinyxml2::XMLElement& element) {
  return AttributeOf(element, kHref);
}
std::string GetElementSrc(const tinyxml2::XMLElement& element) {
  return AttributeOf(element, kSrc);
}
std::string GetElementStyle(const tinyxml2::XMLElement& element) {
  return AttributeOf(element, kStyle);
}

// The value is escaped here because tinyxml2 does not do it when entity processing is off, as it
// is for note markup. It copies the string, so the temporary may end with the statement.
void SetElementHref(tinyxml2::XMLElement& element, std::string_view value) {
  element.SetAttribute(kHref, EscapeAttributeValue(value).c_str());
}
void SetElementSrc(tinyxml2::XMLElement& element, std::string_view value) {
  element.SetAttribute(kSrc, EscapeAttributeValue(value).c_str());
}
void SetElementStyle(tinyxml2::XMLElement& element, std::string_view value) {
  element.SetAttribute(kStyle, EscapeAttributeValue(value).c_str());
}

bool IsElementNamed(const tinyxml2::XMLElement& element, std::string_view name) {
  return name == element.Name();
}

bool IsAttributeNamed(const tinyxml2::XMLAttribute& attribute, std::string_view name) {
  return name == attribute.Name();
}

// Compares whole class names, so "big" is not found in "bigger".
bool HasClass(const tinyxml2::XMLElement& element, std::string_view name) {
  const char* classes = element.Attribute(kClass);
  if (classes == nullptr) return false;
  return ExplodeStrings(classes, kClassSeparators).count(std::string(name)) > 0;
}

// A prefix counts only where a class name begins, at the start of the value or after a space. With
// "lang-", the value "x lang-c" matches and "slang-c" does not. An empty prefix matches any
// element that has the attribute.
bool HasClassWithPrefix(const tinyxml2::XMLElement& element, std::string_view prefix) {
  const char* value = element.Attribute(kClass);
  if (value == nullptr) return false;
  const std::string_view classes = value;
  return classes.starts_with(prefix) ||
         classes.find(" " + std::string(prefix)) != std::string_view::npos;
}

bool IsAnchorElement(const tinyxml2::XMLElement& element) { return IsElementNamed(element, "a"); }
bool IsImageElement(const tinyxml2::XMLElement& element) { return IsElementNamed(element, "img"); }
bool IsParagraphElement(const tinyxml2::XMLElement& element) {
  return IsElementNamed(element, "p");
}
bool IsDivElement(const tinyxml2::XMLElement& element) { return IsElementNamed(element, "div"); }
bool IsListItemElement(const tinyxml2::XMLElement& element) {
  return IsElementNamed(element, "li");
}
bool IsBodyElement(const tinyxml2::XMLElement& element) { return IsElementNamed(element, "body"); }
bool IsTableElement(const tinyxml2::XMLElement& element) {
  return IsElementNamed(element, "table");
}
bool IsDataCellElement(const tinyxml2::XMLElement& element) {
  return IsElementNamed(element, "td");
}

// Takes header cells as well, unlike IsDataCellElement.
bool IsTableCellElement(const tinyxml2::XMLElement& element) {
  static constexpr std::array<std::string_view, 2> kNames{"td", "th"};
  return IsNamedOneOf(element, kNames);
}

bool IsTableSectionElement(const tinyxml2::XMLElement& element) {
  static constexpr std::array<std::string_view, 3> kNames{"tbody", "thead", "tfoot"};
  return IsNamedOneOf(element, kNames);
}

bool IsHeadingElement(const tinyxml2::XMLElement& element) {
  static constexpr std::array<std::string_view, 6> kNames{"h1", "h2", "h3", "h4", "h5", "h6"};
  return IsNamedOneOf(element, kNames);
}

// A closed list: other elements, such as "b", "i" or "img", give false.
bool IsInlineElement(const tinyxml2::XMLElement& element) {
  static constexpr std::array<std::string_view, 8> kNames{"a", "code", "dfn",    "em",
                                                          "q", "span", "strong", "var"};
  return IsNamedOneOf(element, kNames);
}

// Includes the "html" and "head" containers, but not "body".
bool IsMetadataElement(const tinyxml2::XMLElement& element) {
  static constexpr std::array<std::string_view, 7> kNames{"base", "head",  "link", "meta",
                                                          "html", "style", "title"};
  return IsNamedOneOf(element, kNames);
}

bool IsTodoElement(const tinyxml2::XMLElement& element) { return HasClass(element, kTodoClass); }

// Looks for the checked class alone and does not ask for the plain to-do class too.
bool IsCheckedTodoElement(const tinyxml2::XMLElement& element) {
  return HasClass(element, kCheckedTodoClass);
}

// The language class may be on the "pre" itself or on its first child element, such as a "code"
// inside it.
bool IsCodeSnippetElement(const tinyxml2::XMLElement& element) {
  if (!IsElementNamed(element, "pre")) return false;
  const tinyxml2::XMLElement* first = element.FirstChildElement();
  // A "pre" that holds nothing but text is no snippet, even with a language class of its own. This
  // also keeps the dereference below from meeting null.
  if (first == nullptr) return false;
  return HasClassWithPrefix(element, kCodeLanguageClassPrefix) ||
         HasClassWithPrefix(*first, kCodeLanguageClassPrefix);
}

}  // namespace KestrinCore
