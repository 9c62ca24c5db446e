#include "views/view_command.h"

#include <algorithm>

#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "base/after_commit.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "sessions/core_session.h"
#include "sessions/note_list.h"
#include "sessions/note_recovery.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

constexpr int kNoImage = -1;

AutoUuid SelectedNoteId(View* view) {
  NoteList* list = view->GetActiveNoteList();
  return list != nullptr ? AutoUuid(list->GetSelectedNoteId()) : AutoUuid();
}

// Words of the note that its notebook refused as the body left it: its page keeps them.
bool HoldsRefusedText(CoreSession& session, const AutoUuid& noteId) {
  const UnstoredNoteTexts* unstored = GetUnstoredNoteTexts();
  if (unstored == nullptr) return false;
  const QString& file = session.GetFileName();
  const QString id = UuidToUnicodeString(noteId.Get());
  return std::any_of(
      unstored->GetAll().begin(), unstored->GetAll().end(),
      [&](const UnstoredNoteText& text) { return text.notebookPath == file && text.noteId == id; });
}

// A body that went to a row it made (a note inserted) leaves that row in the list when the
// notebook refuses the commit, though the note went with it: the list shows the notebook as it
// is again, and the note the person was on, unless that note's own words were refused too (the
// list then waits, lest the note be shown without them).
void ReselectAfterRefusal(View* view, const AutoUuid& selected) {
  try {
    NoteList* list = view->GetActiveNoteList();
    CoreSession* session = view->GetCoreSession();
    if (list == nullptr || session == nullptr || selected.Get().IsNull() ||
        UuidEquals(list->GetSelectedNoteId(), selected.Get()) ||
        HoldsRefusedText(*session, selected))
      return;
    list->Refresh();
    list->SelectNote(selected.Get());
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
