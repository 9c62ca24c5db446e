#include "search/single_non_standard_phrase_finder.h"

namespace KestrinCore {

bool SingleNonStandardPhraseFinder::HasSingleNonStandardPhrase() {
  if (root_ != nullptr) root_->Accept(*this);
  return termCount_ == 1 && found_;
}

void SingleNonStandardPhraseFinder::Visit(SearchTerm* term) {
  ++termCount_;
  const WildcardPosition position = term->GetPhrase().GetWildcardPosition();
  if (!found_ && (position == WildcardPosition::Leading || position == WildcardPosition::Both)) {
    found_ = true;
  }
}

}  // namespace KestrinCore
