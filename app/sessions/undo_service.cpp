/*
 * Turns the transactions of a session's connection into named revisions and passes undo and redo
 * steps on as Qt events. A revision begins after a transaction begins and is ended, with the
 * pending action's name and info, just before the commit; a rollback drops that name and info. The
 * service registers itself with the revision service and the connection for its whole life, so the
 * session must outlive it.
 */
#include "sessions/undo_service.h"

#include <QCoreApplication>
#include <utility>

#include "base/exceptions.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "sessions/current_user.h"

namespace Kestrin {
namespace {

using KestrinCore::ConnectionEvent;

// The constructor and the destructor both walk this list, so registrations and removals match. An
// event added here also needs a case in OnConnectionEvent, whose default throws.
constexpr ConnectionEvent kHeardEvents[] = {ConnectionEvent::AfterBeginTransaction,
                                            ConnectionEvent::BeforeCommitTransaction,
                                            ConnectionEvent::BeforeRollbackTransaction};

}  // namespace

// The event waits in the queue after the listener call has returned, so it keeps its own clone of
// the id instead of the caller's reference.
RevisionStepEvent::RevisionStepEvent(QEvent::Type type, const KestrinCore::Uuid& actionId,
                                     SessionId sessionId)
    : QEvent(type), actionId_(CloneUuid(actionId)), sessionId_(sessionId) {}

UndoService::UndoService(CoreSession* session, RevisionEventReceiverLookup receiver)
    : accessor_(session), receiver_(std::move(receiver)) {
  KestrinCore::RevisionService* revisions = accessor_.GetRevisionService();
  revisions->StartRecording();
  revisions->AddListener(this);
  for (ConnectionEvent event : kHeardEvents)
    accessor_.GetConnection()->AddEventListener(event, this);
}

UndoService::~UndoService() {
  KestrinCore::RevisionService* revisions = accessor_.GetRevisionService();
  revisions->RemoveListener(this);
  revisions->StopRecording();
  for (ConnectionEvent event : kHeardEvents) {
    accessor_.GetConnection()->RemoveEventListener(event, this);
  }
}

void UndoService::ClearRevisions() { accessor_.GetRevisionService()->ClearRevisions(); }

void UndoService::OnConnectionEvent(ConnectionEvent event) {
  // Events that fail one of these three checks are ignored, and a pending action name and info
  // stay as they are.
  if (!enabled_) return;
  if (!accessor_.GetCoreSession()->IsEditable()) return;
  KestrinCore::RevisionService* revisions = accessor_.GetRevisionService();
  if (!revisions->IsRecording()) return;
  switch (event) {
    case ConnectionEvent::AfterBeginTransaction:
      revisions->BeginRevision();
      return;
    case ConnectionEvent::BeforeCommitTransaction: {
      // Without action info this commit makes no EndRevision call.
      if (actionInfo_.empty()) return;
      // Both fields are emptied before the revision is ended, so an action's texts cannot label a
      // later transaction, even if EndRevision throws.
      const CoreStringPtr info = ToCoreStringFromStd(std::exchange(actionInfo_, std::string()));
      const CoreStringPtr name = ToCoreString(std::exchange(actionName_, QString()));
      revisions->EndRevision(*name, *info, GetCurrentUser());
      return;
    }
    case ConnectionEvent::BeforeRollbackTransaction:
      // The action was undone with its transaction, so its texts must not reach the next commit.
      actionInfo_.clear();
      actionName_.clear();
      return;
    default:
      throw InvalidArgumentException();
  }
}

void UndoService::OnRevisionRedone(const KestrinCore::Uuid& actionId) {
  Post(kRevisionRedoneEventType, actionId);
}

void UndoService::OnRevisionUndone(const KestrinCore::Uuid& actionId) {
  Post(kRevisionUndoneEventType, actionId);
}

void UndoService::Post(QEvent::Type type, const KestrinCore::Uuid& actionId) {
  // The receiver is looked up for each step, since it may change or be absent. Without one, or
  // without an application object, the step is dropped. Posting means that the receiver handles
  // the event later, from its event loop, and not inside the library's callback.
  QObject* receiver = receiver_ ? receiver_() : nullptr;
  if (receiver == nullptr || QCoreApplication::instance() == nullptr) return;
  // The event queue owns the event, and frees it also when the receiver goes first.
  QCoreApplication::postEvent(
      receiver, new RevisionStepEvent(type, actionId, accessor_.GetCoreSession()->GetId()));
}

}  // namespace Kestrin
