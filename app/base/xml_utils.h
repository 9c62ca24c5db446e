// HTML over the tinyxml2 DOM: finding an element by id and the class test of an
// element for the importers, and building and printing HTML5 pages for the exports. Texts are
// the program's UTF-16 texts; the DOM holds UTF-8.
#pragma once

#include <tinyxml2.h>

#include <QString>
#include <string>

#include "markup/html5_printer.h"

namespace Kestrin {

// The program prints HTML through the library's printer, which knows the void elements.
using KestrinCore::Html5Printer;

// Finds the element whose "id" is the wanted one; elements are tested as the walk leaves them,
// so a descendant is found before its ancestor.
class TinyXmlIdFinder : public tinyxml2::XMLVisitor {
 public:
  explicit TinyXmlIdFinder(std::string id) : id_(std::move(id)) {}
  bool VisitExit(const tinyxml2::XMLDocument& document) override {
    return XMLVisitor::VisitExit(document);
  }
  bool VisitExit(const tinyxml2::XMLElement& element) override;
  const tinyxml2::XMLElement* GetFound() const { return found_; }

 private:
  std::string id_;
  const tinyxml2::XMLElement* found_ = nullptr;
};

const tinyxml2::XMLElement* FindElementById(const tinyxml2::XMLNode& node, const QString& id);
// True when one of the space-separated names of "class" is the name, exactly.
bool HasCssClass(const tinyxml2::XMLElement& element, const QString& className);
QString PrintHtml5(const tinyxml2::XMLDocument& document);

// The builders create a node, append it as the parent's last child and return it.
tinyxml2::XMLElement* AppendElement(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent,
                                    const QString& name);
tinyxml2::XMLText* AppendTextNode(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent,
                                  const QString& text);
tinyxml2::XMLComment* AppendComment(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent,
                                    const QString& text);
// The "<!DOCTYPE html>" line under the document, unless the flag is set.
void AppendHtml5Doctype(tinyxml2::XMLDocument& document, int flag);
tinyxml2::XMLElement* AppendHtmlElement(tinyxml2::XMLDocument& document);
tinyxml2::XMLElement* AppendHeadElement(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent);
tinyxml2::XMLElement* AppendStylesheetLink(tinyxml2::XMLDocument& document,
                                           tinyxml2::XMLNode* parent, const QString& address);
tinyxml2::XMLElement* AppendScriptElement(tinyxml2::XMLDocument& document,
                                          tinyxml2::XMLNode* parent, const QString& address);
// "title" with a text node inside when the text is not empty.
tinyxml2::XMLElement* AppendTitleElement(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent,
                                         const QString& text);
tinyxml2::XMLElement* AppendBodyElement(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent);
tinyxml2::XMLElement* AppendDivElement(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent);
tinyxml2::XMLElement* AppendImage(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent,
                                  const QString& address);
tinyxml2::XMLElement* AppendLinkElement(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent,
                                        const QString& address);

}  // namespace Kestrin
