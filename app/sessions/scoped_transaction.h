// Every change the program makes to a notebook runs in a transaction of its entity manager.
// A ScopedTransaction begins one when made and gives it up when left without a commit. Every
// commit and flush of the program goes through WriteChanges, the one caller of the library's
// Commit and Flush: a result other than 1 becomes a failed CommitResult whose detail names the
// operation, the code and the library's last error, logged and kept (with its local time) as
// the last commit error for crash reports. The throwing functions below turn that failure into
// a CommitException. The undo step (the action's "Family.Name" identifier and its
// caption) goes to the notebook's undo service before the commit that records it. Nested scopes
// are cheap: only the outermost commit writes, and an abandoned inner scope makes it fail.
#pragma once

#include <QString>
#include <string>
#include <utility>

#include "api/entity_manager.h"
#include "base/storage_failure.h"
#include "sessions/core_session.h"

namespace Kestrin {

enum class CommitStep { Commit, Flush };

// How one write of a notebook's pending changes went. A failure carries the library's code,
// its cause, the message for the person and the detail for the log.
class [[nodiscard]] CommitResult {
 public:
  static CommitResult Written() { return CommitResult(); }
  CommitResult(int32_t code, StorageFailureCause cause, QString message, QString detail)
      : code_(code), cause_(cause), message_(std::move(message)), detail_(std::move(detail)) {}

  bool IsWritten() const { return code_ == KestrinCore::ErrorCode::Success; }
  int32_t GetCode() const { return code_; }
  StorageFailureCause GetCause() const { return cause_; }
  const QString& GetMessage() const { return message_; }
  const QString& GetDetail() const { return detail_; }
  // The failure as the CommitException the program's handlers catch; nothing when written.
  void ThrowIfFailed() const;

 private:
  CommitResult() = default;

  int32_t code_ = KestrinCore::ErrorCode::Success;
  StorageFailureCause cause_ = StorageFailureCause::Other;
  QString message_;
  QString detail_;
};

// The one road to the library's Commit and Flush.
[[nodiscard]] CommitResult WriteChanges(KestrinCore::EntityManager* entityManager, CommitStep step);

class ScopedTransaction {
 public:
  explicit ScopedTransaction(CoreSession* session);
  // Cannot record an undo step.
  static ScopedTransaction FromEntityManager(KestrinCore::EntityManager* entityManager);
  // Never throws: a failure to abandon is logged.
  ~ScopedTransaction();
  ScopedTransaction(const ScopedTransaction&) = delete;
  ScopedTransaction& operator=(const ScopedTransaction&) = delete;

  // Each of these ends the scope before it calls the library, so a commit that throws leaves
  // nothing to abandon.
  void Commit();
  // For a caller that tells the person of a failure in words of its own.
  [[nodiscard]] CommitResult TryCommit();
  // Only for a scope made from a session. The pending changes are written before the outermost
  // commit, so a change held only in memory still reaches the recorded revision.
  void CommitWithUndo(const std::string& actionInfo, const QString& caption);
  void Abandon();

  bool IsActive() const { return active_; }

 private:
  ScopedTransaction(CoreSession* session, KestrinCore::EntityManager* entityManager);

  CoreSession* session_;
  KestrinCore::EntityManager* entityManager_;
  bool active_;
};

// The notebook's reads while the scope lasts share one shared lock of its file instead of
// taking it at every statement. Only for a run of reads with no question to the user in
// between; a transaction begun inside ends the sharing first.
class ScopedReads {
 public:
  explicit ScopedReads(KestrinCore::EntityManager& entityManager);
  ~ScopedReads();
  ScopedReads(const ScopedReads&) = delete;
  ScopedReads& operator=(const ScopedReads&) = delete;

 private:
  KestrinCore::Connection* connection_;
};

// Nothing for 1; otherwise keeps the last commit error and throws CommitException with
// "<operation> error: <code>", followed by " (<last error>)" when the library has one.
void ThrowOnStorageError(int code, KestrinCore::EntityManager* entityManager,
                         const QString& operation);
void CommitOrThrow(KestrinCore::EntityManager* entityManager);
// Writes the pending changes in a transaction of its own (nested in an open one).
void FlushOrThrow(KestrinCore::EntityManager* entityManager);
// "yyyy-mm-dd hh:nn:ss <message>" of the last CommitException raised here, in local time;
// empty before the first.
QString GetLastCommitError();
// The identifier always replaces the pending one; an empty caption keeps the one set before.
void SetUndoStep(CoreSession* session, const std::string& actionInfo, const QString& caption);
void FlushWithUndo(CoreSession* session, const std::string& actionInfo, const QString& caption);
void CommitWithUndo(CoreSession* session, const std::string& actionInfo, const QString& caption);

// Only inside the catch that handles a change the notebook could not store (the library or the
// scope has rolled it back): rethrows it, the library's own exception as the program's
// CommitException with its code and the library's last error.
[[noreturn]] void RethrowStorageFailure(KestrinCore::EntityManager* entityManager);
// The same failure handed to the program's one failure report, which shows the person its
// message; for callers that must not let it go on, such as an item view's commit.
void ReportStorageFailure(KestrinCore::EntityManager* entityManager);

// Only inside the catch of an import whose transaction was given up, nothing of it kept: what
// the person is told, the failure logged. A write the notebook refused says why, that nothing
// was imported and that the import can run again; the program's own failures keep their words;
// anything else, such as a library's exception that names only its type, becomes the import's
// plain failure. entityManager may be null before a notebook was reached.
QString DescribeImportFailure(KestrinCore::EntityManager* entityManager);

}  // namespace Kestrin
