#include "markup/text_extracter.h"

#include <algorithm>
#include <array>
#include <string_view>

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
// The mark of an item of a list without numbers (U+2022), and what follows a number.
constexpr const char* kBulletText = "\xE2\x80\xA2 ";
constexpr const char* kNumberEnd = ". ";

const char* LineEndingText(LineEnding ending) {
  const auto index = static_cast<size_t>(ending);
  return index < kLineEndings.size() ? kLineEndings[index] : kLineEndings[0];
}

// Formatting of words, which the editor writes too: the line goes on after them.
constexpr std::array<std::string_view, 13> kFormattingElements{
    "b", "i", "u", "s", "sub", "sup", "strike", "font", "small", "big", "mark", "del", "ins"};

bool IsListElement(const tinyxml2::XMLElement& element) {
  return IsElementNamed(element, "ul") || IsElementNamed(element, "ol");
}

bool IsFormattingElement(const tinyxml2::XMLElement& element) {
  for (const std::string_view name : kFormattingElements)
    if (IsElementNamed(element, name)) return true;
  return false;
}

// Elements whose text is code for the page, never its words.
bool IsCodeForThePage(const tinyxml2::XMLElement& element) {
  return IsElementNamed(element, "script") || IsElementNamed(element, "style");
}

// Elements that flow on without a line ending of their own.
bool EndsWithoutLineBreak(const tinyxml2::XMLElement& element) {
  return IsInlineElement(element) || IsFormattingElement(element) || IsTodoElement(element) ||
         IsMetadataElement(element) || IsBodyElement(element) || IsTableElement(element) ||
         IsTableSectionElement(element) || IsCodeForThePage(element);
}

bool EndsWithList(const tinyxml2::XMLElement& element) {
  const tinyxml2::XMLNode* last = element.LastChild();
  return last && last->ToElement() && IsListElement(*last->ToElement());
}

}  // namespace

bool TextExtracter::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) {
  if (IsElementNamed(element, "head") || IsCodeForThePage(element)) return false;
  if (IsCheckedTodoElement(element)) {
    text_ += kCheckedTodoText;
    spaceAfterTodo_ = true;
  } else if (IsTodoElement(element)) {
    text_ += kTodoText;
    spaceAfterTodo_ = true;
  } else if (IsListItemElement(element)) {
    for (int level = 0; level < std::max(1, listDepth_); ++level) text_ += kListItemIndent;
    // Plain text keeps what the list showed: its bullets and numbers.
    if (!numbers_.empty() && numbers_.back() > 0) {
      text_ += std::to_string(numbers_.back()++) + kNumberEnd;
    } else {
      text_ += kBulletText;
    }
  } else if (IsListElement(element)) {
    int first = 0;
    if (IsElementNamed(element, "ol")) {
      first = 1;
      const int start = element.IntAttribute("start", 1);
      if (start > 0) first = start;
    }
    numbers_.push_back(first);
    // A list inside an item starts on a line of its own.
    const std::string lineEnding = LineEndingText(ending_);
    if (listDepth_ > 0 && !text_.empty() &&
        text_.compare(text_.size() - std::min(text_.size(), lineEnding.size()), lineEnding.size(),
                      lineEnding) != 0)
      text_ += lineEnding;
    ++listDepth_;
  }
  return true;
}

bool TextExtracter::VisitExit(const tinyxml2::XMLElement& element) {
  const char* lineEnding = LineEndingText(ending_);
  if (IsListElement(element) && listDepth_ > 0) --listDepth_;
  if (IsListElement(element) && !numbers_.empty()) numbers_.pop_back();
  // A nested list's items ended their lines, and its item and itself end with them.
  if ((IsListElement(element) && listDepth_ > 0) ||
      (IsListItemElement(element) && EndsWithList(element)))
    return true;
  // A box's words follow on its line; at a line's end nothing waits for them.
  if (!EndsWithoutLineBreak(element) || IsTableCellElement(element)) spaceAfterTodo_ = false;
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
  if (decoded.empty()) return true;
  // "[ ] task", as a to-do is written by hand, also where the box's words follow it directly.
  if (spaceAfterTodo_ && static_cast<unsigned char>(decoded.front()) > ' ') text_ += ' ';
  spaceAfterTodo_ = false;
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
