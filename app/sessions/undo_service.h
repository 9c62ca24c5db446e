// Names each outermost transaction of one notebook for undo. While the service exists the
// library records the notebook's revisions; the pending action (a "Family.Name" identifier and
// a caption) set before a commit becomes that commit's revision, with the current user, and is
// then cleared, as a rollback clears it. A commit without an identifier records nothing.
// Backups, read-only notebooks and a disabled service record nothing and keep the pending
// action. After an undo or redo of a revision whose action info is an id, the receiver the
// service was handed gets a posted RevisionStepEvent.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "api/connection.h"
#include "api/revision.h"
#include "api/uuid.h"
#include "base/private_messages.h"
#include "base/shared_types.h"
#include "interop/core_conversions.h"
#include "sessions/core_session_accessor.h"

namespace Kestrin {

// Event types in Qt's user range.
inline constexpr QEvent::Type kRevisionRedoneEventType = PrivateEventType(RevisionGroupRedoneEvent);
inline constexpr QEvent::Type kRevisionUndoneEventType = PrivateEventType(RevisionGroupUndoneEvent);

// Owns its copy of the action id; the receiver may take it over.
class RevisionStepEvent : public QEvent {
 public:
  RevisionStepEvent(QEvent::Type type, const KestrinCore::Uuid& actionId, SessionId sessionId);
  SessionId GetSessionId() const { return sessionId_; }
  CoreUuidPtr TakeActionId() { return std::move(actionId_); }

 private:
  CoreUuidPtr actionId_;
  SessionId sessionId_;
};

// Where the steps are posted: the hidden application object while it exists; an empty lookup,
// or one that answers null, posts nothing.
using RevisionEventReceiverLookup = std::function<QObject*()>;

class UndoService : public Service,
                    public KestrinCore::ConnectionEventListener,
                    public KestrinCore::RevisionServiceEventListener {
 public:
  // The session's entity manager must work; recording starts here and stops at the end.
  explicit UndoService(CoreSession* session, RevisionEventReceiverLookup receiver = {});
  ~UndoService() override;
  UndoService(const UndoService&) = delete;
  UndoService& operator=(const UndoService&) = delete;

  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  void SetActionInfo(const std::string& actionInfo) { actionInfo_ = actionInfo; }
  void SetActionName(const QString& actionName) { actionName_ = actionName; }
  const std::string& GetActionInfo() const { return actionInfo_; }
  const QString& GetActionName() const { return actionName_; }
  // The notebook's whole revision history.
  void ClearRevisions();

  // Hears 2 (begun), 3 (about to commit) and 5 (about to roll back); any other kind raises
  // InvalidArgumentException.
  void OnConnectionEvent(KestrinCore::ConnectionEvent event) override;
  void OnRevisionsChanged(int32_t) override {}
  void OnRevisionRedone(const KestrinCore::Uuid& actionId) override;
  void OnRevisionUndone(const KestrinCore::Uuid& actionId) override;

 private:
  void Post(QEvent::Type type, const KestrinCore::Uuid& actionId);

  CoreSessionAccessor accessor_;
  RevisionEventReceiverLookup receiver_;
  bool enabled_ = true;
  std::string actionInfo_;
  QString actionName_;
};

}  // namespace Kestrin
