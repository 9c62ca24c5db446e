/*
 * Finds elements in a tinyxml2 tree and builds and prints HTML pages with it. The element builders
 * go through Append or AppendWith, which insert at the end of the parent, so the order of calls is
 * the order on the page. Nodes belong to the document they are made from: callers must not delete
 * the returned pointers or use them after the document is gone.
 */
#include "base/xml_utils.h"

#include <vector>

#include "base/string_utils.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// The parent must belong to the same document, as tinyxml2 does not insert a node made by another
// one.
XMLElement* Append(XMLDocument& document, XMLNode* parent, const char* name) {
  XMLElement* element = document.NewElement(name);
  parent->InsertEndChild(element);
  return element;
}

// The attributes keep the order of the list; a name given twice would keep its last value.
XMLElement* AppendWith(XMLDocument& document, XMLNode* parent, const char* name,
                       std::initializer_list<std::pair<const char*, QString>> attributes) {
  XMLElement* element = Append(document, parent, name);
  for (const auto& [attribute, value] : attributes) {
    // SetAttribute copies the bytes, so the temporary UTF-8 text may end with this statement.
    element->SetAttribute(attribute, StringToUtf8(value).c_str());
  }
  return element;
}

}  // namespace

bool TinyXmlIdFinder::VisitExit(const XMLElement& element) {
  // Returning false ends the walk among the siblings, but tinyxml2 still calls VisitExit for each
  // ancestor. Without this test an ancestor with the same id would replace the match.
  if (found_) return false;
  const char* id = element.Attribute("id");
  if (id && id_ == id) {
    found_ = &element;
    return false;
  }
  return true;
}

// Searches the node itself and everything below it, and gives null when no element matches.
const XMLElement* FindElementById(const XMLNode& node, const QString& id) {
  TinyXmlIdFinder finder(StringToUtf8(id));
  node.Accept(&finder);
  return finder.GetFound();
}

// Compares whole names: in "big note" the class "note" is found and "not" is not.
bool HasCssClass(const XMLElement& element, const QString& className) {
  const char* classes = element.Attribute("class");
  if (!classes) return false;
  std::vector<QByteArray> names;
  SplitNonBlankUtf8(QByteArray(classes), names, QStringLiteral(" "));
  const QByteArray wanted = className.toUtf8();
  for (const QByteArray& name : names) {
    if (name == wanted) return true;
  }
  return false;
}

// Without a file the printer collects its output in memory. The text from CStr belongs to the
// printer, so it is copied into the result before the printer goes.
QString PrintHtml5(const XMLDocument& document) {
  Html5Printer printer(nullptr, false, 0);
  document.Print(&printer);
  return QString::fromUtf8(printer.CStr());
}

XMLElement* AppendElement(XMLDocument& document, XMLNode* parent, const QString& name) {
  return Append(document, parent, StringToUtf8(name).c_str());
}

tinyxml2::XMLText* AppendTextNode(XMLDocument& document, XMLNode* parent, const QString& text) {
  tinyxml2::XMLText* node = document.NewText(StringToUtf8(text).c_str());
  parent->InsertEndChild(node);
  return node;
}

tinyxml2::XMLComment* AppendComment(XMLDocument& document, XMLNode* parent, const QString& text) {
  tinyxml2::XMLComment* node = document.NewComment(StringToUtf8(text).c_str());
  parent->InsertEndChild(node);
  return node;
}

// Call this before AppendHtmlElement, or the doctype ends up behind the page.
void AppendHtml5Doctype(XMLDocument& document, int flag) {
  // tinyxml2 prints an unknown node between "<!" and ">", so the text here leaves them out.
  if (flag == 0) document.InsertEndChild(document.NewUnknown("DOCTYPE html"));
}

// The document itself is the parent, which makes this the root element.
XMLElement* AppendHtmlElement(XMLDocument& document) { return Append(document, &document, "html"); }

XMLElement* AppendHeadElement(XMLDocument& document, XMLNode* parent) {
  return Append(document, parent, "head");
}

XMLElement* AppendStylesheetLink(XMLDocument& document, XMLNode* parent, const QString& address) {
  return AppendWith(document, parent, "link",
                    {{"rel", QStringLiteral("stylesheet")},
                     {"type", QStringLiteral("text/css")},
                     {"href", address}});
}

XMLElement* AppendScriptElement(XMLDocument& document, XMLNode* parent, const QString& address) {
  return AppendWith(document, parent, "script",
                    {{"type", QStringLiteral("text/javascript")}, {"src", address}});
}

XMLElement* AppendTitleElement(XMLDocument& document, XMLNode* parent, const QString& text) {
  XMLElement* title = Append(document, parent, "title");
  if (!text.isEmpty()) AppendTextNode(document, title, text);
  return title;
}

XMLElement* AppendBodyElement(XMLDocument& document, XMLNode* parent) {
  return Append(document, parent, "body");
}

XMLElement* AppendDivElement(XMLDocument& document, XMLNode* parent) {
  return Append(document, parent, "div");
}

XMLElement* AppendImage(XMLDocument& document, XMLNode* parent, const QString& address) {
  return AppendWith(document, parent, "img", {{"src", address}});
}

XMLElement* AppendLinkElement(XMLDocument& document, XMLNode* parent, const QString& address) {
  return AppendWith(document, parent, "a", {{"href", address}});
}

}  // namespace Kestrin
