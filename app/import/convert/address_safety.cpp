/*
 * Strips addresses that would run code from a tinyxml2 tree, leaving the judgement of each address
 * to the library. RemoveScriptAddresses walks the tree in place and changes attributes alone, so
 * element pointers stay valid. RemoveActiveContent prints the document, has the markup made inert
 * and parses the result back, so pointers into the old tree are dead afterwards.
 */
#include "import/convert/address_safety.h"

#include <QByteArray>
#include <algorithm>
#include <array>

#include "api/text_conversions.h"
#include "interop/core_conversions.h"
#include "interop/inert_html.h"

namespace Kestrin {
namespace {

// A form's target runs as a link does when the form is sent.
constexpr std::array<const char*, 4> kLinkAttributes = {"href", "xlink:href", "action",
                                                        "formaction"};

void ScrubElement(tinyxml2::XMLElement& element) {
  for (const char* name : kLinkAttributes) {
    // An absent attribute reads as null, which counts as no script address, so nothing is deleted
    // for it.
    if (IsScriptAddress(element.Attribute(name))) element.DeleteAttribute(name);
  }
  if (IsScriptAddress(element.Attribute("src"))) element.SetAttribute("src", "");
}

void ScrubTree(tinyxml2::XMLElement& element) {
  ScrubElement(element);
  for (tinyxml2::XMLElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    ScrubTree(*child);
  }
}

}  // namespace

bool IsScriptAddress(const QString& address) { return IsActiveHtmlAddress(address); }

bool IsScriptAddress(const char* address) {
  return address != nullptr && IsScriptAddress(QString::fromUtf8(address));
}

void RemoveScriptAddresses(tinyxml2::XMLElement& element) { ScrubTree(element); }

void RemoveScriptAddresses(tinyxml2::XMLDocument& document) {
  for (tinyxml2::XMLElement* child = document.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    ScrubTree(*child);
  }
}

void RemoveActiveContent(tinyxml2::XMLDocument& document) {
  tinyxml2::XMLPrinter printer(nullptr, true);
  document.Print(&printer);
  // CStrSize counts the printer's terminating zero, which must not reach the library as text: four
  // printed characters give 5, so 4 bytes are passed on.
  const CoreStringPtr markup =
      ToCoreStringFromUtf8(QByteArray(printer.CStr(), std::max(printer.CStrSize() - 1, 0)));
  const CoreStringPtr inert(RemoveActiveMarkup(*markup));
  const QByteArray text = inert ? ToUtf8String(*inert) : QByteArray();
  // What the library could not make inert is not shown at all.
  if (text.isEmpty() ||
      document.Parse(text.constData(), static_cast<size_t>(text.size())) != tinyxml2::XML_SUCCESS)
    document.Clear();
}

}  // namespace Kestrin
