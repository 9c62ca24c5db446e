// Visitors that prepare foreign HTML before it becomes note markup. The remover takes out what a
// note must not hold: active and embedded content, form controls, event and data attributes,
// presentational attributes, classes the notebook does not know, style properties outside a
// short list and the colours that are the page's defaults (page_colors.h); a font list gets a
// generic family. The SVG fixer restores the mixed-case element names that HTML cleaning lowers.
#pragma once

#include <tinyxml2.h>

#include "import/convert/page_colors.h"

#include <set>
#include <string>
#include <vector>

namespace Kestrin {

class ProhibitedElementsRemover : public tinyxml2::XMLVisitor {
 public:
  // The allowed classes stay the caller's and must outlive the remover.
  explicit ProhibitedElementsRemover(const std::set<std::string>* allowedClasses)
      : allowedClasses_(allowedClasses) {}

  // Visits the whole document, then deletes the prohibited elements with their subtrees, the
  // last listed first, so that one inside another goes before it.
  void RemoveFrom(tinyxml2::XMLDocument& document);

  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitExit(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;
  bool VisitExit(const tinyxml2::XMLElement& element) override;

 private:
  void FilterAttributes(tinyxml2::XMLElement& element);

  // Inside an "svg" element styles stay as they are; leaving any svg ends that.
  bool inSvg_ = false;
  // The colours the page's body says are its defaults, and for each element entered what those
  // around it leave to it.
  PageDefaultColors page_;
  std::vector<PageColorsAround> around_;
  std::vector<tinyxml2::XMLElement*> elementsToRemove_;
  const std::set<std::string>* allowedClasses_;
};

class SvgCapitalizationFixer : public tinyxml2::XMLVisitor {
 public:
  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  // Element names only; attribute names stay as they are.
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;
};

// The URL of the last candidate of a srcset value, its width or density descriptor dropped.
std::string GetLastSrcsetCandidate(const std::string& srcset);

}  // namespace Kestrin
