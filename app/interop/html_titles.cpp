/*
 * Two visitors walk a tinyxml2 tree and keep the decoded text of title elements, a later match
 * overwriting an earlier one. Both find functions clear the kept title first, so a finder can be
 * used again, and both report an empty title as not found.
 */
#include "interop/html_titles.h"

#include <string_view>

#include "api/html_entities.h"
#include "interop/auto_string.h"
#include "interop/core_strings.h"

namespace Kestrin {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

bool TitleFinder::VisitEnter(const XMLElement& element, const tinyxml2::XMLAttribute*) {
  if (std::string_view(element.Name()) != "title") return true;
  // GetText gives null for an element without text; the kept title then becomes empty.
  const char* text = element.GetText();
  title_ = DecodeHtmlEntitiesString(text ? QString::fromUtf8(text) : QString());
  // False keeps the walk out of this element's children; its siblings are still visited.
  return false;
}

bool LastTitleFinder::VisitEnter(const XMLElement& element, const tinyxml2::XMLAttribute*) {
  if (std::string_view(element.Name()) != "title") return true;
  const XMLNode* child = element.FirstChild();
  while (child && child->ToComment()) child = child->NextSibling();
  const tinyxml2::XMLText* text = child ? child->ToText() : nullptr;
  title_ = DecodeHtmlEntitiesString(text ? QString::fromUtf8(text->Value()) : QString());
  return false;
}

bool LastTitleFinder::FindTitle(const tinyxml2::XMLDocument& document) {
  title_.clear();
  document.Accept(this);
  return !title_.isEmpty();
}

QString DecodeHtmlEntitiesString(const QString& text) {
  return AutoString(DecodeHtmlEntities(*ToCoreString(text))).ToString();
}

bool FindHtmlTitle(TitleFinder& finder, const XMLNode& node) {
  finder.SetTitle(QString());
  node.Accept(&finder);
  return !finder.GetTitle().isEmpty();
}

}  // namespace Kestrin
