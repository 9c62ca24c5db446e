#pragma once

#include <tinyxml2.h>

namespace KestrinCore {

// Prints markup compactly, as it is held (no indentation, entity references as written when
// the document was parsed without entity processing), with HTML's rule for empty elements:
// only void elements ("br", "img", ...) are self-closed, an empty "td" or "p" keeps its end tag.
class Html5Printer : public tinyxml2::XMLPrinter {
 public:
  Html5Printer() : tinyxml2::XMLPrinter(nullptr, /*compact=*/true, /*depth=*/0) {}

  // Attribute values go between double quotes: a '"' that a single-quoted value held is
  // written as a reference, so the output parses again.
  bool VisitEnter(const tinyxml2::XMLDocument& document) override;
  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void CloseElement(bool compactMode) override;
  // Writes protected white space (markup/nodus_whitespace.h) as the white space it stands for.
  bool Visit(const tinyxml2::XMLText& text) override;
  using tinyxml2::XMLPrinter::Visit;
  // One of the 16 names of HTML's void elements, ignoring ASCII case.
  virtual bool IsVoidElement(const char* name) const;

 private:
  // The printed document's; a printer used without one writes values as they are.
  bool processEntities_ = false;
};

}  // namespace KestrinCore
