// The interface state of one section: the perspectives shown in it, in the order first asked
// for, and the event source of their note-list columns. The column operations find or create
// the perspective and the column they name (a created column is hidden, of the default width)
// and tell the listeners what changed; RemoveColumn and the plain setters of the state tell
// nobody. Listeners are borrowed and never copied with the section's state.
#pragma once

#include "api/uuid.h"
#include "base/event_dispatcher.h"
#include "interop/core_conversions.h"
#include "sessions/perspective_session.h"

namespace Kestrin {

// The pointers inside the arguments are valid only during the notification.
class SectionSessionEventArgs : public EventArgs {
 public:
  explicit SectionSessionEventArgs(const KestrinCore::Uuid* sectionId) : sectionId_(sectionId) {}
  const KestrinCore::Uuid& GetSectionId() const { return *sectionId_; }

 private:
  const KestrinCore::Uuid* sectionId_;
};

class PerspectiveSessionEventArgs : public SectionSessionEventArgs {
 public:
  PerspectiveSessionEventArgs(const KestrinCore::Uuid* sectionId,
                              const KestrinCore::Uuid* perspectiveId)
      : SectionSessionEventArgs(sectionId), perspectiveId_(perspectiveId) {}
  const KestrinCore::Uuid& GetPerspectiveId() const { return *perspectiveId_; }

 private:
  const KestrinCore::Uuid* perspectiveId_;
};

// The column at its place after the change.
class ColumnSessionEventArgs : public PerspectiveSessionEventArgs {
 public:
  ColumnSessionEventArgs(const KestrinCore::Uuid* sectionId, const KestrinCore::Uuid* perspectiveId,
                         ColumnSession* column)
      : PerspectiveSessionEventArgs(sectionId, perspectiveId), column_(column) {}
  ColumnSession& GetColumn() const { return *column_; }

 private:
  ColumnSession* column_;
};

// The attribute after whose column the moved one now stands, as the caller named it.
class MovedColumnSessionEventArgs : public ColumnSessionEventArgs {
 public:
  MovedColumnSessionEventArgs(const KestrinCore::Uuid* sectionId,
                              const KestrinCore::Uuid* perspectiveId, ColumnSession* column,
                              const KestrinCore::Uuid* afterAttributeId)
      : ColumnSessionEventArgs(sectionId, perspectiveId, column),
        afterAttributeId_(afterAttributeId) {}
  const KestrinCore::Uuid& GetAfterAttributeId() const { return *afterAttributeId_; }

 private:
  const KestrinCore::Uuid* afterAttributeId_;
};

class SectionSessionEventListener {
 public:
  virtual ~SectionSessionEventListener() = default;
  virtual void OnColumnMoved(MovedColumnSessionEventArgs*) {}
  virtual void OnColumnWidthChanged(ColumnSessionEventArgs*) {}
  virtual void OnColumnVisibilityChanged(ColumnSessionEventArgs*) {}
  // The perspective's columns were added to or replaced.
  virtual void OnColumnsChanged(PerspectiveSessionEventArgs*) {}
};

class SectionSession : public EventDispatcher<SectionSessionEventListener> {
 public:
  SectionSession(const KestrinCore::Uuid& sectionId, const PerspectiveSessions& perspectives);
  // The state without the listeners.
  SectionSession(const SectionSession& other);
  SectionSession& operator=(const SectionSession&) = delete;

  void AddListener(SectionSessionEventListener* listener) override;
  void RemoveListener(SectionSessionEventListener* listener) override;

  const KestrinCore::Uuid& GetSectionId() const { return *sectionId_; }
  PerspectiveSessions& GetPerspectiveSessions() { return perspectives_; }
  const PerspectiveSessions& GetPerspectiveSessions() const { return perspectives_; }
  // A missing one is appended first, without columns or sorting. The reference lasts until the
  // perspective list changes.
  PerspectiveSession& GetPerspectiveSession(const KestrinCore::Uuid& perspectiveId);

  // Appends a copy of the column, puts it after the anchor's column and tells that the columns
  // changed. An existing column of the same attribute stays.
  void AddColumn(const KestrinCore::Uuid& perspectiveId, const ColumnSession& column,
                 const KestrinCore::Uuid& afterAttributeId);
  // Puts the attribute's column directly after the anchor's; tells nothing when it already
  // stood there. A column after itself stays where it is and is still reported moved.
  void MoveColumn(const KestrinCore::Uuid& perspectiveId, const KestrinCore::Uuid& attributeId,
                  const KestrinCore::Uuid& afterAttributeId);
  // Always tells, also for the same list.
  void SetColumns(const KestrinCore::Uuid& perspectiveId, const ColumnSessions& columns);
  // Each tells only when the value differed.
  void SetColumnVisible(const KestrinCore::Uuid& perspectiveId,
                        const KestrinCore::Uuid& attributeId, bool visible);
  void SetColumnWidth(const KestrinCore::Uuid& perspectiveId, const KestrinCore::Uuid& attributeId,
                      ColumnWidth width);
  // Every column of the attribute in every perspective; tells nobody.
  void RemoveColumn(const KestrinCore::Uuid& attributeId);

 private:
  CoreUuidPtr sectionId_;
  PerspectiveSessions perspectives_;
  EventDispatcherImpl<SectionSessionEventListener> dispatcher_;
};

}  // namespace Kestrin
