// The open notebooks in the user's order (the notebooks bar's and pane's), as session ids over
// the collection, which owns the sessions. It is the only code that adds sessions to the
// collection and removes them; it finds sessions by position, id, file, notebook id and
// entity manager, and tells its listeners of every change. A newly opened notebook goes last.
#pragma once

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "api/entity_manager.h"
#include "api/uuid.h"
#include "base/event_dispatcher.h"
#include "sessions/core_session.h"
#include "sessions/core_session_collection.h"

namespace Kestrin {

// Valid during the call only.
struct CoreSessionMovedArgs {
  CoreSession* session;
  unsigned fromIndex;
  // As requested from Move.
  unsigned toIndex;
};

class OpenCoreSessionsEventListener {
 public:
  virtual ~OpenCoreSessionsEventListener() = default;
  // Already last in the order.
  virtual void OnCoreSessionOpened(CoreSession*) {}
  virtual void OnCoreSessionFileNameChanged(CoreSession*) {}
  // Its content was reloaded as a whole.
  virtual void OnCoreSessionRefreshed(CoreSession*) {}
  virtual void OnCoreSessionMoved(CoreSessionMovedArgs*) {}
  // Still in the order and alive.
  virtual void OnCoreSessionClosing(CoreSession*) {}
  virtual void OnCloseAllStarting(EventArgs*) {}
  virtual void OnCloseAllFinished(EventArgs*) {}
};

class OpenCoreSessions : public EventDispatcher<OpenCoreSessionsEventListener> {
 public:
  // The collection is borrowed and must outlive the list.
  explicit OpenCoreSessions(CoreSessionCollection* collection) : collection_(collection) {}
  OpenCoreSessions(const OpenCoreSessions&) = delete;
  OpenCoreSessions& operator=(const OpenCoreSessions&) = delete;

  void AddListener(OpenCoreSessionsEventListener* listener) override;
  void RemoveListener(OpenCoreSessionsEventListener* listener) override;

  bool IsEmpty() const { return order_.empty(); }
  unsigned GetCount() const { return static_cast<unsigned>(order_.size()); }
  // The index must be below GetCount.
  CoreSession* GetAt(unsigned index) const;
  // Null past the end.
  CoreSession* FindAt(unsigned index) const;
  // Any session of the collection; NotFoundException for an unknown id.
  CoreSession* GetById(SessionId id) const;
  // NotFoundException when the order does not hold the id.
  unsigned IndexOf(SessionId id) const;
  bool Contains(SessionId id) const;
  // The order must not be empty.
  bool IsFirst(SessionId id) const;
  bool IsLast(SessionId id) const;
  // The first session of the order with the same path (SamePath), or null.
  CoreSession* FindByFileName(const QString& fileName) const;
  bool ContainsFileName(const QString& fileName) const;
  bool IsOpenFileName(const QString& fileName) const;
  CoreSession* FindByNotebookId(const KestrinCore::Uuid* notebookId) const;
  CoreSession* FindByEntityManager(const KestrinCore::EntityManager* entityManager) const;
  // Some close is in progress.
  bool IsClosingAny() const { return !closing_.empty(); }
  bool IsClosing(SessionId id) const {
    return std::find(closing_.begin(), closing_.end(), id) != closing_.end();
  }

  // The collection takes the session over (see CoreSessionCollection::Add).
  void Add(CoreSession* session);
  // After the notebook's file was renamed on disk. NotFoundException for an unknown id.
  void SetFileName(SessionId id, const QString& fileName);
  // After the notebook's content was reloaded as a whole (undo, redo, refresh).
  void NotifySession(SessionId id);
  // fromIndex must be below GetCount; a toIndex past the end appends.
  void Move(unsigned fromIndex, unsigned toIndex);
  // The session takes the place the target has before the move.
  void MoveTo(CoreSession* session, CoreSession* target);
  // Closes and destroys the session; false when it is not open or already closing. A
  // listener's exception leaves it open where it was.
  bool Close(SessionId id);
  // Last notebook first, the one of lastId (when given) at the very end. Every one is tried:
  // the first close that raised passes its exception on after the others, and that notebook
  // stays open.
  void CloseAll(std::optional<SessionId> lastId);

 private:
  CoreSessionCollection* collection_;
  std::vector<SessionId> order_;
  std::vector<SessionId> closing_;
  EventDispatcherImpl<OpenCoreSessionsEventListener> dispatcher_;
};

}  // namespace Kestrin
