// The SQL of note queries by criteria, for the note repository: offered by the criteria
// subsystem through the registry, so the notes below it need not know the builders. Each
// answer is a complete statement, ready to run with ExecuteSelectScript.
#pragma once

#include <string>

namespace KestrinCore {

class CriteriaList;
class OrderSpec;
class Perspective;
class Uuid;

class NoteFilterQueries {
 public:
  virtual ~NoteFilterQueries() = default;
  // One row, one column: the number of matching notes, within the section unless it is null.
  virtual std::string CountNotes(const CriteriaList& criteria, const Uuid& sectionId) const = 0;
  // One row, one column: 1 when any note matches, else 0.
  virtual std::string ExistNotes(const CriteriaList& criteria) const = 0;
  // The ids of the matching notes, column "id".
  virtual std::string SelectNotes(const CriteriaList& criteria) const = 0;
  // The ids (column "id") of the notes the perspective shows, within the section unless it is
  // null, with the group key as column "g1" when the perspective groups; ordered by the group,
  // then the ordering (when not null), then the perspective's sort order.
  virtual std::string SelectPerspectiveNotes(const Perspective& perspective,
                                             const OrderSpec* order,
                                             const Uuid& sectionId) const = 0;
};

}  // namespace KestrinCore
