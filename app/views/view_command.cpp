#include "views/view_command.h"

#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "base/after_commit.h"
#include "interop/auto_uuid.h"
#include "sessions/core_session.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

constexpr int kNoImage = -1;

AutoUuid SelectedNoteId(View* view) {
  NoteList* list = view->GetActiveNoteList();
  return list != nullptr ? AutoUuid(list->GetSelectedNoteId()) : AutoUuid();
}

// A body that went to a row it made (a note inserted) leaves that row in the list when the
// notebook refuses the commit, though the note went with it: the list shows the notebook as it
// is again, and the note the person was on. Words of that note its notebook refused too come
// back with it: the page keeps them for the note and shows them when it is loaded again.
void ReselectAfterRefusal(View* view, const AutoUuid& selected) {
  try {
    NoteList* list = view->GetActiveNoteList();
    if (list == nullptr || selected.Get().IsNull()) return;
    list->Refresh();
    if (!UuidEquals(list->GetSelectedNoteId(), selected.Get())) list->SelectNote(selected.Get());
  } catch (...) {
    // The refusal itself is what the person is told.
  }
}

}  // namespace

bool ViewCommand::IsEnabled(CommandArgs* /*args*/) { return true; }

void ViewCommand::Execute(const std::string& id, CommandArgs* args) {
  if (!IsEnabled(args)) return;
  if (!NeedsTransaction()) {
    Command::Execute(id, args);
    return;
  }
  // Words of the shown note the notebook refused were typed before this step: stored now, they
  // come before it in the history, so its Undo loads the note with them and leaves them stored.
  // Still refused, they are not told again here: the step's own commit says what it met.
  if (FrameEditor* frame = view_->GetFrameCore()) frame->StoreRefusedTextFirst(false);
  CoreSession* session = view_->GetCoreSession();
  KestrinCore::EntityManager* entityManager = session->GetEntityManager();
  ResetUnitOfWorkOutsideTransaction(entityManager);
  const AutoUuid selected = SelectedNoteId(view_);
  // The body's steps wait for the commit around it, not only for the body.
  AfterCommit afterCommit;
  try {
    ScopedTransaction transaction(session);
    Command::Execute(id, args);
    transaction.CommitWithUndo(id, GetUndoCaption(args));
  } catch (...) {
    ReselectAfterRefusal(view_, selected);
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
