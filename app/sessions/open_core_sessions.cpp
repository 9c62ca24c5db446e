#include "sessions/open_core_sessions.h"

#include <algorithm>
#include <exception>

#include "base/exceptions.h"
#include "base/file_utils.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

void OpenCoreSessions::AddListener(OpenCoreSessionsEventListener* listener) {
  dispatcher_.AddListener(listener);
}

void OpenCoreSessions::RemoveListener(OpenCoreSessionsEventListener* listener) {
  dispatcher_.RemoveListener(listener);
}

CoreSession* OpenCoreSessions::GetAt(unsigned index) const {
  return collection_->Get(order_.at(index));
}

CoreSession* OpenCoreSessions::FindAt(unsigned index) const {
  return index < GetCount() ? GetAt(index) : nullptr;
}

CoreSession* OpenCoreSessions::GetById(SessionId id) const { return collection_->Get(id); }

unsigned OpenCoreSessions::IndexOf(SessionId id) const {
  const auto found = std::find(order_.begin(), order_.end(), id);
  if (found == order_.end()) throw NotFoundException();
  return static_cast<unsigned>(found - order_.begin());
}

bool OpenCoreSessions::Contains(SessionId id) const {
  return std::find(order_.begin(), order_.end(), id) != order_.end();
}

bool OpenCoreSessions::IsFirst(SessionId id) const { return order_.front() == id; }

bool OpenCoreSessions::IsLast(SessionId id) const { return order_.back() == id; }

CoreSession* OpenCoreSessions::FindByFileName(const QString& fileName) const {
  for (SessionId id : order_) {
    CoreSession* session = collection_->Get(id);
    if (SamePath(session->GetFileName(), fileName)) return session;
  }
  return nullptr;
}

bool OpenCoreSessions::ContainsFileName(const QString& fileName) const {
  return FindByFileName(fileName) != nullptr;
}

bool OpenCoreSessions::IsOpenFileName(const QString& fileName) const {
  return FindByFileName(fileName) != nullptr;
}

CoreSession* OpenCoreSessions::FindByNotebookId(const KestrinCore::Uuid* notebookId) const {
  if (notebookId == nullptr) return nullptr;
  for (SessionId id : order_) {
    CoreSession* session = collection_->Get(id);
    const KestrinCore::Uuid* own = session->GetEntityManager()->GetNotebookId();
    if (own != nullptr && UuidEquals(*own, *notebookId)) return session;
  }
  return nullptr;
}

CoreSession* OpenCoreSessions::FindByEntityManager(
    const KestrinCore::EntityManager* entityManager) const {
  for (SessionId id : order_) {
    CoreSession* session = collection_->Get(id);
    if (session->GetEntityManager() == entityManager) return session;
  }
  return nullptr;
}

void OpenCoreSessions::Add(CoreSession* session) {
  const SessionId id = collection_->Add(session);
  order_.push_back(id);
  dispatcher_.Raise(&OpenCoreSessionsEventListener::OnCoreSessionOpened, session);
}

void OpenCoreSessions::SetFileName(SessionId id, const QString& fileName) {
  CoreSession* session = GetById(id);
  session->SetFileName(fileName);
  dispatcher_.Raise(&OpenCoreSessionsEventListener::OnCoreSessionFileNameChanged, session);
}

void OpenCoreSessions::NotifySession(SessionId id) {
  CoreSession* session = GetById(id);
  dispatcher_.Raise(&OpenCoreSessionsEventListener::OnCoreSessionRefreshed, session);
}

void OpenCoreSessions::Move(unsigned fromIndex, unsigned toIndex) {
  const SessionId id = order_.at(fromIndex);
  order_.erase(order_.begin() + fromIndex);
  if (toIndex < order_.size()) {
    order_.insert(order_.begin() + toIndex, id);
  } else {
    order_.push_back(id);
  }
  CoreSessionMovedArgs args{GetById(id), fromIndex, toIndex};
  dispatcher_.Raise(&OpenCoreSessionsEventListener::OnCoreSessionMoved, &args);
}

void OpenCoreSessions::MoveTo(CoreSession* session, CoreSession* target) {
  Move(IndexOf(session->GetId()), IndexOf(target->GetId()));
}

bool OpenCoreSessions::Close(SessionId id) {
  if (!Contains(id)) return false;
  if (std::find(closing_.begin(), closing_.end(), id) != closing_.end()) return false;
  closing_.push_back(id);
  try {
    dispatcher_.Raise(&OpenCoreSessionsEventListener::OnCoreSessionClosing, GetById(id));
    const unsigned index = IndexOf(id);
    order_.erase(order_.begin() + index);
    try {
      collection_->Remove(id);
    } catch (...) {
      // The session stayed alive: it stays open where it was.
      order_.insert(order_.begin() + std::min<size_t>(index, order_.size()), id);
      throw;
    }
  } catch (...) {
    std::erase(closing_, id);
    throw;
  }
  std::erase(closing_, id);
  return true;
}

void OpenCoreSessions::CloseAll(std::optional<SessionId> lastId) {
  EventArgs starting;
  dispatcher_.Raise(&OpenCoreSessionsEventListener::OnCloseAllStarting, &starting);
  std::vector<SessionId> ids(order_.rbegin(), order_.rend());
  if (lastId && std::erase(ids, *lastId) != 0) ids.push_back(*lastId);
  // A notebook that cannot close keeps none of the others open: they close, then the first
  // failure passes on.
  std::exception_ptr failure;
  for (SessionId id : ids) {
    try {
      Close(id);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  EventArgs finished;
  dispatcher_.Raise(&OpenCoreSessionsEventListener::OnCloseAllFinished, &finished);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Kestrin
