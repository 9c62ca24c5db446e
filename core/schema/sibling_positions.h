// Positions of sibling notes (the notes of one section under one parent). Positions are spaced
// 1024 apart so a note can be placed between two siblings without touching the others; these
// functions name a sibling group in SQL and renumber it when two neighbours leave no room. They
// run on the caller's session inside the caller's transaction and open none of their own.
#pragma once

#include <cstdint>
#include <string>

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class Uuid;

// The SQL condition on table note that selects one sibling group: the top level of the section
// for a null parent id, otherwise the children of the parent (a parent lies in one section).
// The group's id is the parameter ":siblings", bound to SiblingGroupIdText. The top level is
// read through the parent index, or through the section's where topLevelBySection says that one
// holds fewer rows.
std::string GetSectionAndParentWhereClausePart(const Uuid& sectionId, const Uuid& parentId,
                                               bool topLevelBySection = false);
// What the condition's parameter takes: the section's id for a null parent id, else the
// parent's.
std::string SiblingGroupIdText(const Uuid& sectionId, const Uuid& parentId);

// Moves the siblings at or above position up, in their present order, to position + 2048,
// position + 3072, ... and returns position + 1024, now free for the note being placed. Siblings
// below position keep theirs. Statement failures pass to the caller, whose rollback undoes the
// steps already run.
uint64_t RebalanceNotesAtAndAfterPosition(Poco::Data::Session& session, const Uuid& sectionId,
                                          const Uuid& parentId, uint64_t position,
                                          bool topLevelBySection = false);

// Renumbers every sibling group of the notebook from 2048 in steps of 1024, so that no two
// siblings share a position afterwards.
void RebalanceNotePositions(Poco::Data::Session& session);

// Fills perspective_attribute once, when an upgrade adds the table: every perspective shows the
// title at position 0 and the attribute of its first sort key, unless that is the title, at 1.
// Inserts without looking for rows that exist.
void AssignAttributesToPerspectives(Poco::Data::Session& session);

}  // namespace KestrinCore
