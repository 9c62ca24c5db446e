#include "sessions/scoped_transaction.h"

#include <QDateTime>

#include "api/connection.h"
#include "api/exceptions.h"
#include "api/string.h"
#include "base/exceptions.h"
#include "base/storage_failure.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/undo_service.h"
#include "startup/guarded_application.h"

namespace Kestrin {
namespace {

const QString kCommitOperation = QStringLiteral("Commit");
const QString kFlushOperation = QStringLiteral("Flush");
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Written on the UI thread only; the crash report reads it.
QString& LastCommitError() {
  static QString text;
  return text;
}

}  // namespace

ScopedTransaction::ScopedTransaction(CoreSession* session)
    : ScopedTransaction(session, session->GetEntityManager()) {}

ScopedTransaction::ScopedTransaction(CoreSession* session,
                                     KestrinCore::EntityManager* entityManager)
    : session_(session), entityManager_(entityManager), active_(true) {
  entityManager_->BeginTransaction();
}

ScopedTransaction ScopedTransaction::FromEntityManager(KestrinCore::EntityManager* entityManager) {
  return ScopedTransaction(nullptr, entityManager);
}

ScopedTransaction::~ScopedTransaction() {
  if (!active_) return;
  try {
    entityManager_->AbandonTransaction();
  } catch (...) {
    LogCurrentException("Abandoning a transaction scope failed", __FILE__, __LINE__);
  }
}

void ScopedTransaction::Commit() { TryCommit().ThrowIfFailed(); }

CommitResult ScopedTransaction::TryCommit() {
  active_ = false;
  return WriteChanges(entityManager_, CommitStep::Commit);
}

void ScopedTransaction::CommitWithUndo(const std::string& actionInfo, const QString& caption) {
  if (session_ == nullptr) throw InvalidOperationException();
  SetUndoStep(session_, actionInfo, caption);
  Commit();
}

void ScopedTransaction::Abandon() {
  active_ = false;
  entityManager_->AbandonTransaction();
}

ScopedReads::ScopedReads(KestrinCore::EntityManager& entityManager)
    : connection_(entityManager.GetConnection()) {
  BeginConnectionReads(connection_);
}

ScopedReads::~ScopedReads() { EndConnectionReads(connection_); }

namespace {

QString FileNameOf(KestrinCore::EntityManager* entityManager) {
  KestrinCore::Connection* connection = entityManager->GetConnection();
  return connection != nullptr ? ToUnicodeString(connection->GetFileName()) : QString();
}

StorageFailureCause CauseOf(int code, const QString& fileName, const QString& engineText) {
  if (code == KestrinCore::ErrorCode::NotEnoughDiskSpace) return StorageFailureCause::DiskFull;
  return FindStorageFailureCause(fileName, engineText);
}

CommitResult ResultOf(int code, KestrinCore::EntityManager* entityManager,
                      const QString& operation) {
  if (code == KestrinCore::ErrorCode::Success) return CommitResult::Written();
  QString detail = operation + QStringLiteral(" error: ") + QString::number(code);
  const QString lastError = ToUnicodeString(entityManager->GetLastErrorText());
  if (!lastError.isEmpty()) detail += QStringLiteral(" (") + lastError + u')';
  const QString fileName = FileNameOf(entityManager);
  LastCommitError() = QDateTime::currentDateTime().toString(kStampFormat) + u' ' + detail;
  if (Logger* logger = GetLogger())
    logger->Error(fileName + QStringLiteral(": ") + detail, __FILE__, __LINE__);
  const StorageFailureCause cause = CauseOf(code, fileName, lastError);
  return CommitResult(code, cause, DescribeStorageFailure(cause, fileName), detail);
}

// An import's failure to write, from the code and the engine's text the failure came with.
QString ImportStorageMessage(KestrinCore::EntityManager* entityManager, int code,
                             const QString& engineText) {
  const QString fileName = FileNameOf(entityManager);
  const StorageFailureCause cause = CauseOf(code, fileName, engineText);
  // Without a cause to name, the import's own words say where to look.
  if (cause == StorageFailureCause::Other)
    return LoadResString(Reconst::ErrorImportCouldNotBeCompleted);
  return DescribeImportStorageFailure(cause, fileName);
}

}  // namespace

void CommitResult::ThrowIfFailed() const {
  if (!IsWritten()) throw CommitException(message_, code_, detail_, cause_);
}

CommitResult WriteChanges(KestrinCore::EntityManager* entityManager, CommitStep step) {
  if (step == CommitStep::Commit)
    return ResultOf(entityManager->Commit(), entityManager, kCommitOperation);
  return ResultOf(entityManager->Flush(), entityManager, kFlushOperation);
}

void ThrowOnStorageError(int code, KestrinCore::EntityManager* entityManager,
                         const QString& operation) {
  ResultOf(code, entityManager, operation).ThrowIfFailed();
}

void CommitOrThrow(KestrinCore::EntityManager* entityManager) {
  WriteChanges(entityManager, CommitStep::Commit).ThrowIfFailed();
}

void FlushOrThrow(KestrinCore::EntityManager* entityManager) {
  // Text converted for no note (no notebook) has nothing to flush.
  if (entityManager == nullptr) return;
  WriteChanges(entityManager, CommitStep::Flush).ThrowIfFailed();
}

QString GetLastCommitError() { return LastCommitError(); }

void SetUndoStep(CoreSession* session, const std::string& actionInfo, const QString& caption) {
  UndoService* undo = session->GetUndoService();
  undo->SetActionInfo(actionInfo);
  if (!caption.isEmpty()) undo->SetActionName(caption);
}

void FlushWithUndo(CoreSession* session, const std::string& actionInfo, const QString& caption) {
  SetUndoStep(session, actionInfo, caption);
  FlushOrThrow(session->GetEntityManager());
}

void CommitWithUndo(CoreSession* session, const std::string& actionInfo, const QString& caption) {
  SetUndoStep(session, actionInfo, caption);
  CommitOrThrow(session->GetEntityManager());
}

void RethrowStorageFailure(KestrinCore::EntityManager* entityManager) {
  try {
    throw;
  } catch (const KestrinCore::KestrinCoreException& error) {
    if (entityManager == nullptr) throw;
    const auto* commit = dynamic_cast<const KestrinCore::CommitFailedException*>(&error);
    ThrowOnStorageError(
        commit != nullptr ? commit->GetErrorCode() : KestrinCore::ErrorCode::OperationFailed,
        entityManager, kCommitOperation);
    throw;
  }
}

QString DescribeImportFailure(KestrinCore::EntityManager* entityManager) {
  LogCurrentException("Import", __FILE__, __LINE__);
  const QString couldNotImport = LoadResString(Reconst::ErrorImportCouldNotBeCompleted);
  try {
    throw;
  } catch (const CommitException& error) {
    if (entityManager == nullptr) return couldNotImport;
    return ImportStorageMessage(entityManager, error.ErrorCode(), error.Detail());
  } catch (const RuntimeException& error) {
    return error.Message();
  } catch (const KestrinCore::CommitFailedException& error) {
    // The library's own write inside the import (a flush of its notes) found no room.
    if (entityManager == nullptr) return couldNotImport;
    const int code = error.GetErrorCode() != KestrinCore::ErrorCode::Success
                         ? error.GetErrorCode()
                         : KestrinCore::ErrorCode::OperationFailed;
    // Logged and kept as the program's own commit failures are.
    const CommitResult failed = ResultOf(code, entityManager, kCommitOperation);
    return ImportStorageMessage(entityManager, code, failed.GetDetail());
  } catch (...) {
    // Other exceptions name their type or the engine's words, which are for the log.
    const QString text = GetCurrentExceptionMessage();
    if (entityManager == nullptr || !IsStorageFailureText(text)) return couldNotImport;
    return ImportStorageMessage(entityManager, KestrinCore::ErrorCode::OperationFailed, text);
  }
}

void ReportStorageFailure(KestrinCore::EntityManager* entityManager) {
  try {
    RethrowStorageFailure(entityManager);
  } catch (...) {
    ReportEventException(std::current_exception());
  }
}

}  // namespace Kestrin
