// Every core session alive in the process, by id. It hands out the ids (from 1, never twice in
// a run), owns the sessions it holds and destroys one when it is removed, telling its
// listeners before. Only the open-notebook list adds and removes; everything else asks Get.
#pragma once

#include <unordered_map>
#include <vector>

#include "base/event_dispatcher.h"
#include "sessions/core_session.h"
#include "sessions/core_session_impl.h"

namespace Kestrin {

class CoreSessionCollectionEventListener {
 public:
  virtual ~CoreSessionCollectionEventListener() = default;
  virtual void OnCoreSessionAdded(CoreSession*) {}
  // The session is still stored and alive.
  virtual void OnCoreSessionRemoving(CoreSession*) {}
};

class CoreSessionCollection : public EventDispatcher<CoreSessionCollectionEventListener> {
 public:
  // services: what the sessions of the run are made with (MakeNotebookCoreSession).
  explicit CoreSessionCollection(NotebookServiceMakers services = {})
      : services_(std::move(services)) {}
  // Deletes the sessions left, telling nobody.
  ~CoreSessionCollection() override;
  CoreSessionCollection(const CoreSessionCollection&) = delete;
  CoreSessionCollection& operator=(const CoreSessionCollection&) = delete;

  void AddListener(CoreSessionCollectionEventListener* listener) override;
  void RemoveListener(CoreSessionCollectionEventListener* listener) override;

  SessionId NextId();
  const NotebookServiceMakers& GetServiceMakers() const { return services_; }
  // Takes the session over and returns its id. An id already stored raises
  // InvalidArgumentException and the caller keeps the session. A listener's exception leaves
  // the session stored.
  SessionId Add(CoreSession* session);
  // Still the collection's; NotFoundException for an unknown id.
  CoreSession* Get(SessionId id) const;
  // Nothing for an unknown id or one already being removed. A listener's exception leaves the
  // session stored and alive.
  void Remove(SessionId id);
  // While Remove of the id tells its listeners.
  bool IsRemoving(SessionId id) const;

 private:
  NotebookServiceMakers services_;
  std::unordered_map<SessionId, CoreSession*> sessions_;
  std::vector<SessionId> removing_;
  SessionId nextId_ = 1;
  EventDispatcherImpl<CoreSessionCollectionEventListener> dispatcher_;
};

}  // namespace Kestrin
