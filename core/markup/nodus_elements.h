// How the library reads the elements of Nodus markup: the predicates and attribute accessors
// every markup pass tests elements with. Names compare case-sensitively: the markup is
// lower-case. Markup is read by markup/nodus_reader.h, which keeps entity references in texts
// and attribute values exactly as written.
#pragma once

#include <string>
#include <string_view>

#include <tinyxml2.h>

namespace KestrinCore {

// The class tokens of to-do check boxes (pictures).
inline constexpr const char* kTodoClass = "kx-todo";
inline constexpr const char* kCheckedTodoClass = "kx-todo-checked";
inline constexpr const char* kCodeLanguageClassPrefix = "language-";

// The attribute's value, empty when it is absent.
std::string GetElementHref(const tinyxml2::XMLElement& element);
std::string GetElementSrc(const tinyxml2::XMLElement& element);
std::string GetElementStyle(const tinyxml2::XMLElement& element);
// The value is stored as markup text: " and < are escaped, and & unless it starts a character
// reference (values are read as written), so no value can end the attribute or open an
// element. Creates the attribute when it is absent.
void SetElementHref(tinyxml2::XMLElement& element, std::string_view value);
void SetElementSrc(tinyxml2::XMLElement& element, std::string_view value);
void SetElementStyle(tinyxml2::XMLElement& element, std::string_view value);
// That escaping of a text meant for an attribute value; other bytes stay.
std::string EscapeAttributeValue(std::string_view value);

bool IsElementNamed(const tinyxml2::XMLElement& element, std::string_view name);
bool IsAttributeNamed(const tinyxml2::XMLAttribute& attribute, std::string_view name);
// A token of the space-separated "class" equals the name.
bool HasClass(const tinyxml2::XMLElement& element, std::string_view name);
// "class" starts with the prefix or holds it right after a space; true for an empty prefix
// when "class" is there.
bool HasClassWithPrefix(const tinyxml2::XMLElement& element, std::string_view prefix);

bool IsAnchorElement(const tinyxml2::XMLElement& element);
bool IsImageElement(const tinyxml2::XMLElement& element);
bool IsParagraphElement(const tinyxml2::XMLElement& element);
bool IsDivElement(const tinyxml2::XMLElement& element);
bool IsListItemElement(const tinyxml2::XMLElement& element);
bool IsBodyElement(const tinyxml2::XMLElement& element);
bool IsTableElement(const tinyxml2::XMLElement& element);
bool IsDataCellElement(const tinyxml2::XMLElement& element);
// "td" or "th".
bool IsTableCellElement(const tinyxml2::XMLElement& element);
// "tbody", "thead" or "tfoot".
bool IsTableSectionElement(const tinyxml2::XMLElement& element);
// "h1" to "h6".
bool IsHeadingElement(const tinyxml2::XMLElement& element);
// "a", "code", "dfn", "em", "q", "span", "strong" or "var".
bool IsInlineElement(const tinyxml2::XMLElement& element);
// "base", "head", "link", "meta", "html", "style" or "title".
bool IsMetadataElement(const tinyxml2::XMLElement& element);
bool IsTodoElement(const tinyxml2::XMLElement& element);
bool IsCheckedTodoElement(const tinyxml2::XMLElement& element);
// A "pre" with a child element, where the "pre" or else its first child element has a class
// beginning "language-".
bool IsCodeSnippetElement(const tinyxml2::XMLElement& element);

}  // namespace KestrinCore
