/*
 * Builds the path by climbing from the node through its parents, one step per level, and joining
 * the steps in reverse. The climb ends at the first node without a step name, which for an
 * attached node is normally the document.
 */
#include "markup/xpath_for_node.h"

#include <cstring>
#include <vector>

namespace KestrinCore {
namespace {

// Elements match by exact name. CDATA is text to tinyxml2 and so counts with other text;
// declarations and unknown nodes match only themselves.
bool SameKind(const tinyxml2::XMLNode& a, const tinyxml2::XMLNode& b) {
  if (&a == &b) return true;
  if (a.ToElement() != nullptr && b.ToElement() != nullptr) {
    return std::strcmp(a.Value(), b.Value()) == 0;
  }
  if (a.ToText() != nullptr && b.ToText() != nullptr) return true;
  return a.ToComment() != nullptr && b.ToComment() != nullptr;
}

// The node's own step without position; empty for nodes that have none.
std::string StepName(const tinyxml2::XMLNode& node) {
  if (node.ToText() != nullptr) return "text()";
  if (node.ToComment() != nullptr) return "comment()";
  if (node.ToElement() != nullptr) return node.Value();
  return {};
}

std::string Step(const tinyxml2::XMLNode& node) {
  std::string step = StepName(node);
  const tinyxml2::XMLNode* parent = node.Parent();
  if (step.empty() || parent == nullptr) return step;
  int before = 0;
  bool others = false;
  bool passed = false;
  // The scan goes on past the node, because the first of several siblings needs its "[1]" too. For
  // the second of three "p" elements before is 1, giving "p[2]"; a lone "table" gets no position.
  for (const tinyxml2::XMLNode* sibling = parent->FirstChild(); sibling != nullptr;
       sibling = sibling->NextSibling()) {
    if (sibling == &node) {
      passed = true;
      continue;
    }
    if (!SameKind(*sibling, node)) continue;
    others = true;
    if (!passed) ++before;
  }
  if (others) step += "[" + std::to_string(before + 1) + "]";
  return step;
}

}  // namespace

std::string XPathForNode(const tinyxml2::XMLNode* node) {
  if (node == nullptr || node->ToDocument() != nullptr) return "/";
  std::vector<std::string> steps;
  for (; node != nullptr; node = node->Parent()) {
    std::string step = Step(*node);
    if (step.empty()) break;
    steps.push_back(std::move(step));
  }
  // Reached for a declaration or unknown node, whose first step is already empty.
  if (steps.empty()) return "/";
  std::string path;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += "/" + *it;
  return path;
}

}  // namespace KestrinCore
