// Adds notes to a section's outline by indentation level, one note per call, as importers read
// items with their depth. Levels are the library's: the outline's root is -1, a top-level
// note 0. A negative level counts as 0, and a level more than one below the current note nests
// only one level deeper.
#pragma once

#include "api/note.h"
#include "api/outline.h"
#include "api/uuid.h"
#include "sessions/notebook_opening.h"

#include <vector>

namespace Kestrin {

class IndentOutlineBuilder {
 public:
  // The first note goes relative to the start note (the root puts it at the top level); every
  // note gets the template's values unless the template id is the null id.
  IndentOutlineBuilder(KestrinCore::Outline& outline, KestrinCore::Note& startNote,
                       const KestrinCore::Uuid& templateId);
  IndentOutlineBuilder(const IndentOutlineBuilder&) = delete;
  IndentOutlineBuilder& operator=(const IndentOutlineBuilder&) = delete;

  // The new note, owned by the library's unit of work.
  KestrinCore::Note* AddAtLevel(int level);
  // The null id until the first note was added.
  const KestrinCore::Uuid& GetFirstNoteId() const { return *firstNoteId_; }

 private:
  struct Step {
    KestrinCore::Note* note;
    int level;
  };

  OutlineBuilderPtr builder_;
  KestrinCore::Note* start_;
  // The notes from the oldest one still open down to the current note, with their levels. A
  // note's level and parent are queries that write every pending change first: the builder
  // remembers them instead of asking for every note it adds.
  std::vector<Step> path_;
  KestrinCore::DestroyingPtr<KestrinCore::Uuid> firstNoteId_;
};

}  // namespace Kestrin
