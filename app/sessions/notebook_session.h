// The interface state of one notebook that its file does not hold: the section shown last, the
// state of each section (its perspectives and their columns) and the editor's cursor in each
// note. The application keeps one per notebook for the whole run; core sessions only borrow it.
// The maps are keyed by the text of the id and ordered by plain code-unit comparison; lookups
// create what they do not find. Copies are deep: they share no id and carry no listeners.
#pragma once

#include <QString>
#include <map>

#include "api/uuid.h"
#include "interop/core_conversions.h"
#include "sessions/section_session.h"

namespace Kestrin {

class NoteSession {
 public:
  NoteSession() = default;
  NoteSession(QString cursorPath, int32_t cursorOffset)
      : cursorPath_(std::move(cursorPath)), cursorOffset_(cursorOffset) {}

  const QString& GetCursorPath() const { return cursorPath_; }
  void SetCursorPath(const QString& cursorPath) { cursorPath_ = cursorPath; }
  int32_t GetCursorOffset() const { return cursorOffset_; }
  void SetCursorOffset(int32_t cursorOffset) { cursorOffset_ = cursorOffset; }

 private:
  QString cursorPath_;
  int32_t cursorOffset_ = 0;
};

using SectionSessions = std::map<QString, SectionSession>;
using NoteSessions = std::map<QString, NoteSession>;

class NotebookSession {
 public:
  // No active section (the null id), no entries.
  NotebookSession();
  NotebookSession(const KestrinCore::Uuid& activeSectionId, const SectionSessions& sections,
                  const NoteSessions& notes);
  NotebookSession(const NotebookSession& other);
  NotebookSession& operator=(const NotebookSession& other);

  const KestrinCore::Uuid& GetActiveSectionId() const { return *activeSectionId_; }
  void SetActiveSectionId(const KestrinCore::Uuid& sectionId);

  SectionSessions& GetSectionSessions() { return sections_; }
  const SectionSessions& GetSectionSessions() const { return sections_; }
  NoteSessions& GetNoteSessions() { return notes_; }
  const NoteSessions& GetNoteSessions() const { return notes_; }

  // The references last until the entry is erased or this object is assigned or destroyed.
  SectionSession& GetSectionSession(const KestrinCore::Uuid& sectionId);
  // With its perspectives and its listeners; nothing when there is none.
  void RemoveSectionSession(const KestrinCore::Uuid& sectionId);
  bool HasNoteSession(const KestrinCore::Uuid& noteId) const;
  NoteSession& GetNoteSession(const KestrinCore::Uuid& noteId);

 private:
  CoreUuidPtr activeSectionId_;
  SectionSessions sections_;
  NoteSessions notes_;
};

}  // namespace Kestrin
