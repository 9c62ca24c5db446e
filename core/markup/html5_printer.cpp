#include "markup/html5_printer.h"

#include <string>
#include <string_view>

#include "markup/nodus_whitespace.h"
#include "markup/void_elements.h"

namespace KestrinCore {

Html5Printer::Html5Printer(FILE* file, bool compact, int depth)
    : tinyxml2::XMLPrinter(file, compact, depth), compact_(compact) {}

bool Html5Printer::VisitEnter(const tinyxml2::XMLDocument& document) {
  processEntities_ = document.ProcessEntities();
  return tinyxml2::XMLPrinter::VisitEnter(document);
}

bool Html5Printer::VisitEnter(const tinyxml2::XMLElement& element,
                              const tinyxml2::XMLAttribute* attribute) {
  const tinyxml2::XMLElement* parent =
      element.Parent() != nullptr ? element.Parent()->ToElement() : nullptr;
  // As the base printer: an element opens in its parent's compact mode.
  OpenElement(element.Name(), parent != nullptr ? CompactMode(*parent) : compact_);
  for (; attribute != nullptr; attribute = attribute->Next()) {
    const std::string_view value = attribute->Value();
    // With entity processing on, the base printer escapes the quote itself.
    if (processEntities_ || value.find('"') == std::string_view::npos) {
      PushAttribute(attribute->Name(), attribute->Value());
      continue;
    }
    std::string escaped;
    for (char c : value) {
      if (c == '"') {
        escaped += "&quot;";
      } else {
        escaped += c;
      }
    }
    PushAttribute(attribute->Name(), escaped.c_str());
  }
  return true;
}

void Html5Printer::CloseElement(bool compactMode) {
  // Ending the start tag first makes the base printer write an end tag instead of "/>".
  if (_elementJustOpened && !IsVoidElement(_stack.PeekTop())) SealElementIfJustOpened();
  tinyxml2::XMLPrinter::CloseElement(compactMode);
}

bool Html5Printer::Visit(const tinyxml2::XMLText& text) {
  std::string blanks;
  if (!text.CData() && RestoreWhitespaceRun(text.Value(), blanks)) {
    PushText(blanks.c_str(), false);
    return true;
  }
  return tinyxml2::XMLPrinter::Visit(text);
}

bool Html5Printer::IsVoidElement(const char* name) const { return IsVoidElementName(name); }

bool Html5Printer::CompactMode(const tinyxml2::XMLElement& element) {
  return compact_ || std::string_view(element.Name()) == "pre";
}

}  // namespace KestrinCore
