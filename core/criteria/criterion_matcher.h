// The in-memory test of one criterion against a note, chosen from the criterion's built-in
// attribute first and its value type second. A matcher borrows its criterion and services.
#pragma once

#include <memory>

namespace KestrinCore {

class Criterion;
class Note;
class NoteRepository;
class NoteService;
class TagService;

class CriterionMatcher {
 public:
  virtual ~CriterionMatcher() = default;
  // Raises Poco::InvalidArgumentException for a condition the matcher does not handle.
  virtual bool Matches(const Note& note) const = 0;
};

// Raises Poco::NotImplementedException for a value type that nothing matches (Formatting,
// TagCollection, Location, ColorCode, NoteCollection).
std::unique_ptr<CriterionMatcher> CreateCriterionMatcher(const Criterion& criterion,
                                                         NoteRepository* repository,
                                                         NoteService* noteService,
                                                         TagService* tagService);

}  // namespace KestrinCore
