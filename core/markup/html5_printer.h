// The one printer that turns a tinyxml2 document back into HTML, in the library and in the
// program alike. It needs tinyxml2 and the standard library only, so the program builds it too.
#pragma once

#include <tinyxml2.h>

#include <cstdio>

namespace KestrinCore {

// Prints markup the way tinyxml2's printer does (entity references as written when the
// document was parsed without entity processing), with HTML's rules: only void elements
// ("br", "img", ...) are self-closed, an empty "td" or "p" keeps its end tag, and a "pre"
// element is printed compact so its text keeps its layout.
class Html5Printer : public tinyxml2::XMLPrinter {
 public:
  // No file: the printed text stays in the printer (CStr). Compact printing adds no line
  // breaks or indentation; the library's markup is always printed compact.
  explicit Html5Printer(FILE* file = nullptr, bool compact = true, int depth = 0);

  // Attribute values go between double quotes: a '"' that a single-quoted value held is
  // written as a reference, so the output parses again.
  bool VisitEnter(const tinyxml2::XMLDocument& document) override;
  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void CloseElement(bool compactMode = false) override;
  // Writes protected white space (markup/nodus_whitespace.h) as the white space it stands for.
  bool Visit(const tinyxml2::XMLText& text) override;
  using tinyxml2::XMLPrinter::Visit;
  // One of the 16 names of HTML's void elements (markup/void_elements.h), ignoring ASCII case.
  virtual bool IsVoidElement(const char* name) const;

 protected:
  // True for an element named exactly "pre", else the flag given at construction.
  bool CompactMode(const tinyxml2::XMLElement& element) override;

 private:
  bool compact_;
  // The printed document's; a printer used without one writes values as they are.
  bool processEntities_ = false;
};

}  // namespace KestrinCore
