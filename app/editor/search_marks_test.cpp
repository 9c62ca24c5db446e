#include "editor/search_marks.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

// A wildcard's side decides where a hit may take more of a word; fields and negated terms
// are not marked.
TEST(SearchMarksTest, PhrasesOfTheTextWithTheSideTheirWildcardLeavesOpen) {
  struct Case {
    const char* search;
    std::vector<std::pair<QString, SearchPhrase::Kind>> phrases;
  };
  using K = SearchPhrase::Kind;
  const Case cases[] = {
      {"harbour", {{"harbour", K::Regular}}},
      {"harb*", {{"harb", K::Postfixed}}},
      {"*bour", {{"bour", K::Prefixed}}},
      {"*arbo*", {{"arbo", K::Both}}},
      {"title:walk text:quay -tide", {{"quay", K::Regular}}},
      {"\"along the harbour\"", {{"along the harbour", K::Regular}}},
      {"-tide", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<QString, SearchPhrase::Kind>> found;
    for (const SearchPhrase& phrase : ContentPhrasesOfSearch(QString::fromUtf8(c.search)))
      found.emplace_back(phrase.text, phrase.kind);
    EXPECT_EQ(found, c.phrases) << c.search;
  }
}

}  // namespace
}  // namespace Kestrin
