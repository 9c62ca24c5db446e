/*
 * Visits the elements of a markup tree and rewrites the class attribute where it holds the given
 * name as a whole word.
 */
#include "styles/text_style_remover.h"

#include <sstream>

#include <tinyxml2.h>

namespace KestrinCore {

// Each kept word is followed by one space: "a b c" without "b" gives "a c ". Repeated occurrences
// all go, and an empty result becomes a single space.
std::string RemoveClassName(const std::string& classes, const std::string& name) {
  std::istringstream words(classes);
  std::string word;
  std::string kept;
  while (words >> word) {
    if (word == name) continue;
    kept += word;
    kept += ' ';
  }
  return kept.empty() ? std::string(" ") : kept;
}

bool TextStyleRemover::VisitEnter(const tinyxml2::XMLElement& element,
                                  const tinyxml2::XMLAttribute*) {
  const char* classes = element.Attribute("class");
  if (classes == nullptr || identifier_.empty()) return true;
  std::istringstream words(classes);
  std::string word;
  bool holds = false;
  while (!holds && words >> word) holds = word == identifier_;
  // Elements without the name keep their attribute untouched, spacing included, and do not count
  // as modified.
  if (!holds) return true;
  // The visitor interface hands out const elements of the document this pass may rewrite.
  const_cast<tinyxml2::XMLElement&>(element).SetAttribute(
      "class", RemoveClassName(classes, identifier_).c_str());
  ++changes_;
  return true;
}

}  // namespace KestrinCore
