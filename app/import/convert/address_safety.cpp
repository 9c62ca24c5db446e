#include "import/convert/address_safety.h"

#include <QByteArray>
#include <QUrl>
#include <array>
#include <string_view>

#include "bridge/html_titles.h"

namespace Kestrin {
namespace {

constexpr std::array<std::string_view, 3> kScriptPrefixes = {"javascript:", "vbscript:",
                                                             "data:text/html"};
// A form's target runs as a link does when the form is sent.
constexpr std::array<const char*, 4> kLinkAttributes = {"href", "xlink:href", "action",
                                                        "formaction"};

void ScrubElement(tinyxml2::XMLElement& element) {
  for (const char* name : kLinkAttributes) {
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

bool IsEventHandler(const char* name) {
  return (name[0] == 'o' || name[0] == 'O') && (name[1] == 'n' || name[1] == 'N');
}

bool IsScriptElement(const tinyxml2::XMLElement& element) {
  return QByteArray(element.Name()).compare("script", Qt::CaseInsensitive) == 0;
}

void RemoveActiveTree(tinyxml2::XMLNode& node) {
  if (tinyxml2::XMLElement* element = node.ToElement()) {
    ScrubElement(*element);
    for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;) {
      const tinyxml2::XMLAttribute* next = attribute->Next();
      if (IsEventHandler(attribute->Name())) element->DeleteAttribute(attribute->Name());
      attribute = next;
    }
  }
  for (tinyxml2::XMLElement* child = node.FirstChildElement(); child;) {
    tinyxml2::XMLElement* next = child->NextSiblingElement();
    if (IsScriptElement(*child))
      node.DeleteChild(child);
    else
      RemoveActiveTree(*child);
    child = next;
  }
}

}  // namespace

bool IsScriptAddress(const QString& address) {
  // References first, then escapes: "&#37;6A" and "%26%23106;" both end up as a letter.
  QString text = DecodeHtmlEntitiesString(address);
  text = QUrl::fromPercentEncoding(text.toUtf8());
  text = DecodeHtmlEntitiesString(text);
  std::string squeezed;
  for (const QChar c : text) {
    if (c.unicode() <= 0x20 || c.unicode() == 0x7F) continue;
    squeezed += static_cast<char>(c.toLower().unicode() < 0x80 ? c.toLower().unicode() : '?');
  }
  for (std::string_view prefix : kScriptPrefixes) {
    if (std::string_view(squeezed).starts_with(prefix)) return true;
  }
  return false;
}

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

void RemoveActiveContent(tinyxml2::XMLDocument& document) { RemoveActiveTree(document); }

std::string EscapeAttributeValue(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace Kestrin
