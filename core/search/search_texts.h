// The search texts the library makes for itself: the find-all and find-nothing queries and the
// always-true term that lets a negative-only text take its terms away from every note. The
// exported search functions and the subsystems that build queries share these.
#pragma once

#include <memory>
#include <string>

namespace KestrinCore {

class SearchQueryBase;

// Whether the tree has terms at all.
bool IsValidSearchTree(SearchQueryBase* tree);
// Whether the text parses to a tree with terms, none of them outside a NOT.
bool IsNegativeOnlySearchText(const std::string& text);
// The text itself, with the always-true term in front when it is negative-only.
std::string ToFakeNegativeOnlyText(const std::string& text);
std::string FindAllText();
std::string FindNothingText();
// The tree a search runs: a negative-only text gets the always-true term in front, and a text
// without a tree searches for nothing.
std::unique_ptr<SearchQueryBase> ParseForSearch(const std::string& text);

}  // namespace KestrinCore
