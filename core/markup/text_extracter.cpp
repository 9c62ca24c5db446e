#include "markup/text_extracter.h"

#include <array>

#include "markup/html_entities.h"
#include "markup/nodus_elements.h"
#include "markup/nodus_reader.h"
#include "markup/nodus_whitespace.h"

namespace KestrinCore {
namespace {

// Indexed by LineEnding.
constexpr std::array<const char*, 4> kLineEndings{"\r\n", "\r\n", "\n", "\r"};
constexpr const char* kListItemIndent = "    ";
constexpr const char* kCheckedTodoText = "[x]";
constexpr const char* kTodoText = "[ ]";

const char* LineEndingText(LineEnding ending) {
  const auto index = static_cast<size_t>(ending);
  return index < kLineEndings.size() ? kLineEndings[index] : kLineEndings[0];
}

// Elements that flow on without a line ending of their own.
bool EndsWithoutLineBreak(const tinyxml2::XMLElement& element) {
  return IsInlineElement(element) || IsTodoElement(element) || IsMetadataElement(element) ||
         IsBodyElement(element) || IsTableElement(element) || IsTableSectionElement(element);
}

}  // namespace

bool TextExtracter::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) {
  if (IsElementNamed(element, "head")) return false;
  if (IsCheckedTodoElement(element)) {
    text_ += kCheckedTodoText;
  } else if (IsTodoElement(element)) {
    text_ += kTodoText;
  } else if (IsListItemElement(element)) {
    text_ += kListItemIndent;
  }
  return true;
}

bool TextExtracter::VisitExit(const tinyxml2::XMLElement& element) {
  const char* lineEnding = LineEndingText(ending_);
  if (IsTableCellElement(element)) {
    text_ += '\t';
  } else if (IsHeadingElement(element)) {
    text_ += lineEnding;
    text_ += lineEnding;
  } else if (!EndsWithoutLineBreak(element)) {
    text_ += lineEnding;
  }
  return true;
}

bool TextExtracter::Visit(const tinyxml2::XMLText& text) {
  if (text.Parent() != nullptr && text.Parent()->ToDocument() != nullptr) return true;
  std::string decoded;
  if (!RestoreWhitespaceRun(text.Value(), decoded)) decoded = DecodeHtmlEntities(text.Value());
  if (!decoded.empty() && decoded.front() == '\n') decoded.erase(0, 1);
  if (!decoded.empty() && decoded.back() == '\n') decoded.pop_back();
  text_ += decoded;
  return true;
}

std::string ExtractTextFromHtmlStdString(std::string_view html, LineEnding ending) {
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  // Blanks between tags are text too: "<b>a</b> <i>b</i>" reads "a b".
  if (!IsRead(ReadNodus(document, html, NodusBlanks::Kept))) return {};
  return ExtractTextFromDocument(document, ending);
}

std::string ExtractTextFromDocument(const tinyxml2::XMLDocument& document, LineEnding ending) {
  TextExtracter extracter(ending);
  document.Accept(&extracter);
  return extracter.GetText();
}

}  // namespace KestrinCore
