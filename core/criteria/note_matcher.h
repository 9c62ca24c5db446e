// Whether one note, as it stands in memory, satisfies a criteria list, without SQL: the test
// behind conditional formatting and the note service's match question. The SQL form of the same
// criteria is built separately; both follow the list's All/Any mode.
#pragma once

namespace KestrinCore {

class CriteriaList;
class Note;
class NoteRepository;
class NoteService;
class TagService;

// Borrows everything; built on the stack for one note. Without a repository every note is on
// level 1; without a note service sizes are 0 and no tag or list item is held.
class NoteMatcher {
 public:
  NoteMatcher(const Note& note, NoteRepository* repository, NoteService* noteService,
              TagService* tagService);

  // An empty list matches. Criteria are evaluated in list order and evaluation stops as soon as
  // the answer is known. A condition that the attribute does not offer raises
  // Poco::InvalidArgumentException, a value type without a matcher Poco::NotImplementedException.
  bool MatchesCriteriaList(const CriteriaList& criteria) const;

 private:
  const Note& note_;
  NoteRepository* repository_;
  NoteService* noteService_;
  TagService* tagService_;
};

}  // namespace KestrinCore
