#include "criteria/note_matcher.h"

#include <memory>

#include "api/criteria.h"
#include "criteria/criterion_matcher.h"

namespace KestrinCore {

NoteMatcher::NoteMatcher(const Note& note, NoteRepository* repository, NoteService* noteService,
                         TagService* tagService)
    : note_(note), repository_(repository), noteService_(noteService), tagService_(tagService) {}

bool NoteMatcher::MatchesCriteriaList(const CriteriaList& criteria) const {
  if (criteria.IsEmpty()) return true;
  // All ends at the first miss, Any at the first hit, as the SQL filter joins them.
  const bool any = criteria.GetMatching() == CriteriaMatching::Any;
  for (uint32_t i = 0; i < criteria.GetCount(); ++i) {
    const std::unique_ptr<CriterionMatcher> matcher =
        CreateCriterionMatcher(criteria.GetItem(i), repository_, noteService_, tagService_);
    if (matcher->Matches(note_) == any) return any;
  }
  return !any;
}

}  // namespace KestrinCore
