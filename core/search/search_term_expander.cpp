#include "search/search_term_expander.h"

namespace KestrinCore {

void SearchTermExpander::Visit(SearchTerm* term) {
  const PhraseImpl& phrase = term->GetPhrase();
  const std::string& text = phrase.Text();
  if (phrase.GetWildcardPosition() != WildcardPosition::None) return;
  if (!text.empty() && text.back() == '*') return;
  term->SetPhrase(PhraseImpl(text, WildcardPosition::Trailing));
}

bool SearchTermExpander::Enters(const SearchQueryBase& query) {
  return query.GetOperator() != SearchQueryOperator::Not;
}

}  // namespace KestrinCore
