#include "search/search_term_extractor.h"

#include <algorithm>
#include <memory>

#include "api/object_deleter.h"

namespace KestrinCore {

PhraseList* SearchTermExtractor::Extract() {
  phrases_.Clear();
  if (root_ != nullptr) root_->Accept(*this);
  DestroyingPtr<PhraseList> result(new PhraseList);
  result->Reserve(static_cast<uint32_t>(phrases_.GetCount()));
  for (const Phrase* phrase : phrases_.Items()) {
    DestroyingPtr<Phrase> clone(phrase->Clone());
    result->Add(clone.get());
    static_cast<void>(clone.release());  // the list owns it now
  }
  return result.release();
}

void SearchTermExtractor::Visit(SearchTerm* term) {
  if (!allowedFields_.empty() && std::find(allowedFields_.begin(), allowedFields_.end(),
                                           term->GetField()) == allowedFields_.end()) {
    return;
  }
  DestroyingPtr<Phrase> clone(term->GetPhrase().Clone());
  phrases_.Add(clone.get());
  static_cast<void>(clone.release());  // the list owns it now
}

bool SearchTermExtractor::Enters(const SearchQueryBase& query) const {
  return !(positiveOnly_ == 1 && query.GetOperator() == SearchQueryOperator::Not);
}

}  // namespace KestrinCore
