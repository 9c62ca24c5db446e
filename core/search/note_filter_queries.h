// The SQL of note queries by criteria, for the note repository: offered by the criteria
// subsystem through the registry, so the notes below it need not know the builders. Each
// answer is a complete script, ready to run with ExecuteSelectScript.
#pragma once

#include <string>

#include "storage/select_statement.h"

namespace KestrinCore {

class CriteriaList;
class OrderSpec;
class Perspective;
class Uuid;

class NoteFilterQueries {
 public:
  virtual ~NoteFilterQueries() = default;
  // One row, one column: the number of matching notes, within the section unless it is null.
  virtual SqlScript CountNotes(const CriteriaList& criteria, const Uuid& sectionId) const = 0;
  // One row, one column: 1 when any note matches, else 0.
  virtual SqlScript ExistNotes(const CriteriaList& criteria) const = 0;
  // The ids of the matching notes, column "id".
  virtual SqlScript SelectNotes(const CriteriaList& criteria) const = 0;
  // The ids (column "id") of the notes the perspective shows, within the section unless it is
  // null, with the group key as column "g1" when the perspective groups; ordered by the group,
  // then the ordering (when not null), then the perspective's sort order.
  virtual SqlScript SelectPerspectiveNotes(const Perspective& perspective, const OrderSpec* order,
                                           const Uuid& sectionId) const = 0;
};

}  // namespace KestrinCore
