#pragma once

#include <string>

#include <tinyxml2.h>

namespace KestrinCore {

// Where a node stands in its document, as an XPath that finds it again: "/" for the document,
// else one step per ancestor, "text()" for text, "comment()" for comments and the name for
// elements, each with "[n]" when siblings of the same kind stand beside it
// ("/html/body/p[2]/text()"). Declarations and unknown nodes end the path upwards.
std::string XPathForNode(const tinyxml2::XMLNode* node);

}  // namespace KestrinCore
