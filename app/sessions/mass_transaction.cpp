/*
 * Groups one entity-manager transaction per open notebook under a single commit or rollback. Begin
 * records a session's id only when it started the transaction there, and Commit and Rollback act
 * on recorded ids alone. Ids rather than pointers are kept, so a session closed in between is
 * skipped instead of dereferenced.
 */
#include "sessions/mass_transaction.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "logging/logger.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {

MassTransaction::~MassTransaction() {
  try {
    Rollback();
  } catch (...) {
    LogCurrentException("Rolling back a transaction over several notebooks failed", __FILE__,
                        __LINE__);
  }
}

void MassTransaction::Begin(const QString& fileName) {
  CoreSession* session = openSessions_->FindByFileName(fileName);
  if (session == nullptr) return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  if (manager->IsTransaction()) return;
  manager->BeginTransaction();
  begun_.push_back(session->GetId());
}

void MassTransaction::Commit() {
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i) {
    CoreSession* session = openSessions_->GetAt(i);
    const auto begun = std::find(begun_.begin(), begun_.end(), session->GetId());
    if (begun == begun_.end()) continue;
    // The id goes before the commit is tried, so the Rollback after a failure touches only
    // notebooks not tried yet: with A, B and C begun and B failing, A stays committed and C is
    // rolled back.
    begun_.erase(begun);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    if (!manager->IsTransaction()) continue;
    try {
      CommitOrThrow(manager);
    } catch (const CommitException& e) {
      Rollback();
      // The message names the notebook already; the log's account gets its path.
      throw CommitException(e.Message(), e.ErrorCode(),
                            session->GetFileName() + QStringLiteral(": ") + e.Detail());
    }
  }
  // Notebooks closed meanwhile took their transactions with them.
  begun_.clear();
}

void MassTransaction::Rollback() {
  // Emptying begun_ first leaves a second call, such as the destructor's after a failed Commit,
  // with nothing to do.
  const std::vector<SessionId> begun = std::exchange(begun_, {});
  for (SessionId id : begun) {
    if (!openSessions_->Contains(id)) continue;
    KestrinCore::EntityManager* manager = openSessions_->GetById(id)->GetEntityManager();
    if (manager->IsTransaction()) manager->Rollback();
  }
}

}  // namespace Kestrin
