#include "views/view_command.h"

#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "base/after_commit.h"
#include "sessions/core_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

constexpr int kNoImage = -1;

}  // namespace

bool ViewCommand::IsEnabled(CommandArgs* /*args*/) { return true; }

void ViewCommand::Execute(const std::string& id, CommandArgs* args) {
  if (!IsEnabled(args)) return;
  if (!NeedsTransaction()) {
    Command::Execute(id, args);
    return;
  }
  CoreSession* session = view_->GetCoreSession();
  KestrinCore::EntityManager* entityManager = session->GetEntityManager();
  ResetUnitOfWorkOutsideTransaction(entityManager);
  // The body's steps wait for the commit around it, not only for the body.
  AfterCommit afterCommit;
  try {
    ScopedTransaction transaction(session);
    Command::Execute(id, args);
    transaction.CommitWithUndo(id, GetUndoCaption(args));
  } catch (...) {
    RethrowStorageFailure(entityManager);
  }
  ResetUnitOfWorkOutsideTransaction(entityManager);
  afterCommit.Run();
}

bool ViewCommand::IsVisible(CommandArgs* /*args*/) { return true; }

bool ViewCommand::IsChecked(CommandArgs* /*args*/) { return false; }

QString ViewCommand::GetCaption(CommandArgs* /*args*/) { return QString(); }

QString ViewCommand::GetHint(CommandArgs* /*args*/) { return QString(); }

bool ViewCommand::DrawImage(CommandArgs* /*args*/, QImage* /*target*/) { return false; }

int ViewCommand::GetImageIndex(CommandArgs* /*args*/) { return kNoImage; }

bool ViewCommand::NeedsTransaction() { return true; }

QString ViewCommand::GetUndoCaption(CommandArgs* /*args*/) { return QString(); }

void ResetUnitOfWorkOutsideTransaction(KestrinCore::EntityManager* entityManager) {
  if (entityManager == nullptr || entityManager->IsTransaction()) return;
  entityManager->GetUnitOfWork()->Clear();
}

}  // namespace Kestrin
