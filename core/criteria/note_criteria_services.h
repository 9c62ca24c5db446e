// What the note service asks of the criteria subsystem: the formatting rules that apply to a
// section, and whether one note as it stands in memory matches a criteria list. The criteria
// subsystem registers after the notes and fills the slot, so the note service reads it when it
// formats or matches, never when it is made.
#pragma once

#include "api/collections.h"

namespace KestrinCore {

class CriteriaList;
class FormattingRule;
class Note;
class Uuid;

class NoteCriteriaServices {
 public:
  virtual ~NoteCriteriaServices() = default;
  // A new list borrowing the enabled rules that apply to the section, by ascending priority.
  // The answer is kept for a short while per section, until ForgetSectionRules.
  virtual DestroyableList<FormattingRule*>* GetSectionRules(const Uuid& sectionId) = 0;
  // The rules are borrowed from the unit of work: forget them whenever it writes or discards.
  virtual void ForgetSectionRules() = 0;
  // Matched with the entity manager's note repository, note service and tag service.
  virtual bool Matches(const Note& note, const CriteriaList& criteria) = 0;
};

}  // namespace KestrinCore
