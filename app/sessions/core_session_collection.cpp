/*
 * Holds the sessions as owning raw pointers in a map and reports additions and removals through
 * the dispatcher. A session is stored before listeners hear of its arrival and erased after they
 * hear of its end, so Get finds it during both calls.
 */
#include "sessions/core_session_collection.h"

#include <algorithm>
#include <memory>

#include "base/exceptions.h"

namespace Kestrin {

CoreSessionCollection::~CoreSessionCollection() {
  for (auto& [id, session] : sessions_) delete session;
}

void CoreSessionCollection::AddListener(CoreSessionCollectionEventListener* listener) {
  dispatcher_.AddListener(listener);
}

void CoreSessionCollection::RemoveListener(CoreSessionCollectionEventListener* listener) {
  dispatcher_.RemoveListener(listener);
}

SessionId CoreSessionCollection::NextId() { return nextId_++; }

SessionId CoreSessionCollection::Add(CoreSession* session) {
  const SessionId id = session->GetId();
  // A second session under a stored id would have no owner.
  if (sessions_.contains(id)) throw InvalidArgumentException();
  sessions_.emplace(id, session);
  dispatcher_.Raise(&CoreSessionCollectionEventListener::OnCoreSessionAdded, session);
  return id;
}

CoreSession* CoreSessionCollection::Get(SessionId id) const {
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) throw NotFoundException();
  return found->second;
}

void CoreSessionCollection::Remove(SessionId id) {
  // A listener may call Remove for the same id again; without this return the session would be
  // deleted twice.
  if (IsRemoving(id)) return;
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) return;
  CoreSession* session = found->second;
  removing_.push_back(id);
  try {
    dispatcher_.Raise(&CoreSessionCollectionEventListener::OnCoreSessionRemoving, session);
  } catch (...) {
    // Clears the mark so that a later Remove can try again.
    std::erase(removing_, id);
    throw;
  }
  std::erase(removing_, id);
  // Erases by id, not by the iterator found above, which a listener adding sessions could have
  // invalidated through a rehash.
  sessions_.erase(id);
  delete session;
}

bool CoreSessionCollection::IsRemoving(SessionId id) const {
  return std::find(removing_.begin(), removing_.end(), id) != removing_.end();
}

}  // namespace Kestrin
