/*
 * Keeps one notebook's state in two maps keyed by id text, next to an owned active section id. The
 * lookups turn the id into its text, then find or create the entry, so two id objects with equal
 * values reach the same state. Copying goes through the constructor that clones the id, and
 * assignment swaps in such a copy.
 */
#include "sessions/notebook_session.h"

#include "api/core_values.h"

namespace Kestrin {

NotebookSession::NotebookSession() : activeSectionId_(CloneUuid(*GetNullUuid())) {}

NotebookSession::NotebookSession(const KestrinCore::Uuid& activeSectionId,
                                 const SectionSessions& sections, const NoteSessions& notes)
    : activeSectionId_(CloneUuid(activeSectionId)), sections_(sections), notes_(notes) {}

NotebookSession::NotebookSession(const NotebookSession& other)
    : NotebookSession(other.GetActiveSectionId(), other.sections_, other.notes_) {}

NotebookSession& NotebookSession::operator=(const NotebookSession& other) {
  // Without this, assigning an object to itself would swap in copies that have lost their
  // listeners.
  if (this == &other) return *this;
  // Built afresh, so the section states take over no listener of this object's.
  NotebookSession copy(other);
  // Nothing here changes until the copy is complete; the old state is destroyed with it on return.
  activeSectionId_.swap(copy.activeSectionId_);
  sections_.swap(copy.sections_);
  notes_.swap(copy.notes_);
  return *this;
}

void NotebookSession::SetActiveSectionId(const KestrinCore::Uuid& sectionId) {
  // The clone is made before the old id is freed, so the current active id may be passed in.
  activeSectionId_.reset(CloneUuid(sectionId));
}

SectionSession& NotebookSession::GetSectionSession(const KestrinCore::Uuid& sectionId) {
  const QString key = UuidToUnicodeString(sectionId);
  auto found = sections_.find(key);
  if (found == sections_.end()) {
    // A section state needs its id to be built, so operator[] could not create the entry.
    found = sections_.emplace(key, SectionSession(sectionId, PerspectiveSessions())).first;
  }
  return found->second;
}

void NotebookSession::RemoveSectionSession(const KestrinCore::Uuid& sectionId) {
  sections_.erase(UuidToUnicodeString(sectionId));
}

bool NotebookSession::HasNoteSession(const KestrinCore::Uuid& noteId) const {
  return notes_.contains(UuidToUnicodeString(noteId));
}

NoteSession& NotebookSession::GetNoteSession(const KestrinCore::Uuid& noteId) {
  // A missing note gets an empty path and offset 0; HasNoteSession asks without creating.
  return notes_[UuidToUnicodeString(noteId)];
}

}  // namespace Kestrin
