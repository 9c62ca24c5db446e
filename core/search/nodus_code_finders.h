// The markup passes behind the has-tokens of a note's text: links (and whether they lead into a
// notebook or out of it), code snippets, pictures and to-do check boxes. Each finder stops
// descending once it holds every token it can find; siblings are still visited.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "markup/base_nodus_visitor.h"

namespace KestrinCore {

class BaseCodeFinder : public BaseNodusVisitor {
 public:
  // The document is borrowed; the finder is accepted by it.
  explicit BaseCodeFinder(const tinyxml2::XMLDocument& document) : document_(document) {}

  bool VisitEnter(const tinyxml2::XMLElement&, const tinyxml2::XMLAttribute*) override {
    return true;
  }
  void Reset() override {}
  bool IsModified() const override { return false; }

  // Byte-wise sorted, no repeats.
  const std::set<std::string>& GetTokens() const { return tokens_; }

 protected:
  void AddToken(const char* token) { tokens_.insert(token); }
  bool Holds(std::size_t count) const { return tokens_.size() >= count; }
  const tinyxml2::XMLDocument& Document() const { return document_; }

 private:
  const tinyxml2::XMLDocument& document_;
  std::set<std::string> tokens_;
};

class NodusCodeSnippetFinder : public BaseCodeFinder {
 public:
  using BaseCodeFinder::BaseCodeFinder;
  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
};

class NodusLinkFinder : public BaseCodeFinder {
 public:
  using BaseCodeFinder::BaseCodeFinder;
  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
};

class NodusImageFinder : public BaseCodeFinder {
 public:
  using BaseCodeFinder::BaseCodeFinder;
  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
};

// The union of the three finders' tokens over the markup, sorted; none when it does not parse.
std::set<std::string> FindMarkupHasTokens(const std::string& markup);
// The same over markup read already by ReadNodus, with its blanks dropped or kept.
std::set<std::string> FindDocumentHasTokens(const tinyxml2::XMLDocument& document);

}  // namespace KestrinCore
