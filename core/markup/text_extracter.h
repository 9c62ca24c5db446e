#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tinyxml2.h>

#include "api/text_conversions.h"

namespace KestrinCore {

// Collects the plain text of a document: block elements end with a line ending, headings with
// two, table cells with a tab, list items start with four spaces a level and their bullet ("• ")
// or number ("1. ", from the list's "start"), a list inside an item on a line of its own, to-do
// pictures read "[ ]" or "[x]" and a space before the words after them; inline elements and the
// formatting of words ("b", "i", "u" ...) flow on; the head, scripts and style sheets are
// skipped. Texts are decoded from their entity references.
class TextExtracter : public tinyxml2::XMLVisitor {
 public:
  explicit TextExtracter(LineEnding ending) : ending_(ending) {}

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  bool VisitExit(const tinyxml2::XMLElement& element) override;
  bool Visit(const tinyxml2::XMLText& text) override;

  const std::string& GetText() const { return text_; }

 private:
  LineEnding ending_;
  std::string text_;
  int listDepth_ = 0;
  // A to-do box was written and no word of its line yet.
  bool spaceAfterTodo_ = false;
  // Per open list, the next item's number; 0 for a list without numbers.
  std::vector<int> numbers_;
};

// The text of note markup or HTML, read by ReadNodus (markup/nodus_reader.h): HTML's unclosed
// void elements and broken markup give their text too. Empty only for markup without text or
// that not even the HTML cleaner could read.
std::string ExtractTextFromHtmlStdString(std::string_view html, LineEnding ending);
// The same of markup read already, by ReadNodus with its blanks kept.
std::string ExtractTextFromDocument(const tinyxml2::XMLDocument& document, LineEnding ending);

}  // namespace KestrinCore
