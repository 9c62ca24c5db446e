#include "markup/html5_printer.h"

#include <strings.h>

#include <array>
#include <string>

#include "markup/nodus_whitespace.h"

namespace KestrinCore {
namespace {

constexpr std::array<const char*, 16> kVoidElements{
    "area",  "base",   "br",   "col",  "command", "embed",  "hr",    "img",
    "input", "keygen", "link", "meta", "param",   "source", "track", "wbr"};

}  // namespace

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

bool Html5Printer::IsVoidElement(const char* name) const {
  for (const char* voidName : kVoidElements) {
    if (strcasecmp(name, voidName) == 0) return true;
  }
  return false;
}

}  // namespace KestrinCore
