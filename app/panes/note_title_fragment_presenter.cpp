/*
 * Keeps a note's title bar in step with the notebook and writes renames back to it. Two sources of
 * state meet here: noteId_, set by ShowNote when the active note changes, picks the note for the
 * title and the backlink count, while editability, protection, colour and visibility are asked of
 * the view's active note list at each update. Events lead to the small Update methods, which read
 * afresh and push the result to the fragment. A rename runs the other way, through one undoable
 * transaction, and a failed one puts the stored title back in the field.
 */
#include "panes/note_title_fragment_presenter.h"

#include <algorithm>

#include "api/criteria.h"
#include "api/fallible.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/user.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/current_user.h"
#include "sessions/domain_event_batch.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view_event_args.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {

namespace {

using Kind = KestrinCore::DomainEventKind;
// The constructor and the destructor both walk this list, and OnDomainEvent throws for a kind it
// has no case for, so a kind added here needs a case there.
constexpr Kind kEventKinds[] = {Kind::NoteChanged, Kind::NoteLockChanged, Kind::SectionMoved};

// The built-in attributes that hold the links a note's text makes to other notes by title.
constexpr int kAutoTitleLinkedNotes = 1;
constexpr int kCustomTitleLinkedNotes = 6;

}  // namespace

// Zero and negative counts give an empty caption; UpdateBacklinks hides the button for them too.
QString BacklinksCaption(int count) {
  if (count <= 0) return QString();
  return FormatCountResString(Reconst::BacklinksSingleCountCaption,
                              Reconst::BacklinksMultipleCountCaption, count);
}

NoteTitleFragmentPresenter::NoteTitleFragmentPresenter(
    NoteTitleFragmentView* fragment, CoreSession* session, View* view, WindowSession* windowSession,
    Options* options, ApplicationEventDispatcherImpl* application, CommandExecutor executor)
    : accessor_(session),
      fragment_(fragment),
      view_(view),
      windowSession_(windowSession),
      options_(options),
      application_(application),
      executor_(std::move(executor)) {
  // The bar gets its colour at once. Its title and protection wait for ShowNote, since noteId_ is
  // still null here.
  UpdateTitleColor();
  fragment_->SetListener(this);
  for (Kind kind : kEventKinds) accessor_.GetDomainEvents()->AddListener(kind, this);
  view_->AddListener(this);
  if (windowSession_ != nullptr) windowSession_->AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
}

NoteTitleFragmentPresenter::~NoteTitleFragmentPresenter() {
  // OnDomainEvent may have left a callback that captures this waiting for the end of a batch; it
  // must not run once the presenter is gone.
  DomainEventBatch::Forget(this);
  if (application_ != nullptr) application_->RemoveListener(this);
  if (options_ != nullptr) options_->RemoveListener(this);
  if (windowSession_ != nullptr) windowSession_->RemoveListener(this);
  view_->RemoveListener(this);
  for (Kind kind : kEventKinds) accessor_.GetDomainEvents()->RemoveListener(kind, this);
  fragment_->SetListener(nullptr);
}

// Looks the note up by id on each call instead of keeping a pointer. Callers must expect null,
// both before a note was shown and when the repository finds none for the id.
KestrinCore::Note* NoteTitleFragmentPresenter::FindShownNote() const {
  if (noteId_.Get().IsNull()) return nullptr;
  return accessor_.GetNoteRepository()->Find(noteId_.Get());
}

// Asks about the list's selected note, not noteId_; without an active list nothing is editable.
bool NoteTitleFragmentPresenter::CanEditFocusedNote() const {
  NoteList* list = view_->GetActiveNoteList();
  return list != nullptr && list->CanEditSelectedNote();
}

// Counts the notes that link to noteId through either attribute. Those in the deleted notes
// section match as well, so a second count takes them off: 5 matches with 2 of them deleted give
// 3.
int NoteTitleFragmentPresenter::CountBacklinks(const KestrinCore::Uuid& noteId) {
  const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  criteria->SetMatching(KestrinCore::CriteriaMatching::Any);
  for (int attribute : {kAutoTitleLinkedNotes, kCustomTitleLinkedNotes}) {
    const KestrinCore::DestroyingPtr<KestrinCore::Criterion> criterion(
        KestrinCore::CreateNoteCriterion(GetSystemAttributeUuid(attribute).Get(),
                                         KestrinCore::Condition::Is, noteId));
    criteria->Add(*criterion);
  }
  KestrinCore::NoteRepository* notes = accessor_.GetNoteRepository();
  const uint32_t all = notes->CountNotesMatching(*criteria);
  const uint32_t deleted =
      notes->CountNotesMatchingInSection(*criteria, GetDeletedNotesSectionId());
  // The counts are unsigned and come from two separate queries. Capping the second at the first
  // gives 0 for 3 and 4, where a plain subtraction would wrap to a huge number.
  return static_cast<int>(all - std::min(all, deleted));
}

void NoteTitleFragmentPresenter::OnTitleChanged(const QString& text) {
  if (noteId_.Get().IsNull()) return;
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  try {
    // Declared inside the try block, so a throw destroys it before the handler runs, and the title
    // the handler puts back is read after the transaction has ended.
    ScopedTransaction transaction(accessor_.GetCoreSession());
    const NoteFacade note = NoteFacade::FromNoteId(manager, noteId_.Get());
    // The note may be gone by the time the edit box reports its text; then nothing is committed
    // and nobody is told.
    if (note.GetNote() == nullptr) return;
    note.SetTitle(text);
    // The undo text quotes the title as the note returns it after the write, not the text as
    // typed.
    const QString stored = note.GetTitle();
    transaction.CommitWithUndo(CommandIds::Pseudo::EditAttributeValue,
                               GetSystemAttributeTitle(manager, SystemAttributeIndex::kTitle) +
                                   QLatin1Char('\n') + stored);
  } catch (...) {
    // The field shows what the notebook still holds.
    OnTitleCancelled();
    ReportStorageFailure(&manager);
  }
}

void NoteTitleFragmentPresenter::OnTitleAccepted() {
  CommandArgs args;
  if (view_->Execute(CommandIds::View::ActivateNoteEditor, &args)) return;
  // Until the view holds the command, the frame moves the focus itself.
  if (FrameEditor* frame = view_->GetFrameCore()) frame->FocusNoteEditor();
}

void NoteTitleFragmentPresenter::OnTitleCancelled() {
  KestrinCore::Note* note = FindShownNote();
  if (note == nullptr) return;
  const QString title = NoteFacade(note, accessor_.GetEntityManager()).GetTitle();
  // Setting the title also moves the cursor to the start, so a field that already shows the stored
  // title is left alone.
  if (fragment_->GetTitle() != title) fragment_->SetTitle(title);
}

void NoteTitleFragmentPresenter::OnShowBacklinks() {
  CommandArgs args;
  if (executor_) executor_(CommandIds::View::ShowBacklinks, &args);
}

void NoteTitleFragmentPresenter::OnShowBacklinksPane() {
  // The button is not hidden here: OnWindowSessionChanged runs UpdateBacklinks, which hides it
  // while the pane is shown.
  if (windowSession_ != nullptr) windowSession_->SetPaneVisible(WindowPane::Backlinks, true);
}

// Stores the id first, because FindShownNote and UpdateBacklinks read it. When no note is found
// the bar keeps its contents, and UpdateVisibility alone decides whether it is seen.
void NoteTitleFragmentPresenter::ShowNote(const KestrinCore::Uuid& noteId) {
  noteId_ = AutoUuid(noteId);
  KestrinCore::Note* note = FindShownNote();
  if (note == nullptr) return;
  fragment_->SetTitle(NoteFacade(note, accessor_.GetEntityManager()).GetTitle());
  fragment_->SetTitleEditable(CanEditFocusedNote());
  UpdateBacklinks();
  UpdateProtection();
  UpdateTitleColor();
}

void NoteTitleFragmentPresenter::UpdateBacklinks() {
  // A null id skips the queries: window session events can arrive before any note was shown.
  const int count = noteId_.Get().IsNull() ? 0 : CountBacklinks(noteId_.Get());
  fragment_->SetBacklinksCaption(BacklinksCaption(count));
  const bool paneShown =
      windowSession_ != nullptr && windowSession_->IsPaneVisible(WindowPane::Backlinks);
  // The button only leads to what the pane already lists, so with 3 backlinks and the pane open
  // the caption is set but the button stays hidden.
  fragment_->SetBacklinksVisible(count > 0 && !paneShown);
}

// Decides in order: an editable note shows no picture, a note locked by someone else shows the
// user picture with that person's name, and whatever is left shows the local one. The hint is not
// cleared for an editable note, as both pictures are hidden then.
void NoteTitleFragmentPresenter::UpdateProtection() {
  if (CanEditFocusedNote()) {
    fragment_->SetProtectionKind(NoteProtectionKind::kNone);
    return;
  }
  NoteList* list = view_->GetActiveNoteList();
  const KestrinCore::Uuid* focused = list != nullptr ? &list->GetSelectedNoteId() : nullptr;
  if (focused != nullptr && !focused->IsNull()) {
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::User>> holder(
        accessor_.GetNoteService()->GetNoteLockUser(*focused));
    // A missing, failed or empty answer and the current user's own lock all fall through to the
    // local picture below.
    if (holder != nullptr && holder->IsValid() && holder->GetValue() != nullptr &&
        !UuidEquals(holder->GetValue()->GetId(), GetCurrentUser().GetId())) {
      fragment_->SetProtectionKind(NoteProtectionKind::kUser);
      fragment_->SetProtectionHint(FormatText(LoadResString(Reconst::NoteEditedByUserHint),
                                              {FormatUserDisplayName(*holder->GetValue())}));
      return;
    }
  }
  fragment_->SetProtectionKind(NoteProtectionKind::kLocal);
  fragment_->SetProtectionHint(LoadResString(view_->IsInDeletedItemsSectionGroup()
                                                 ? Reconst::TrashNotesNotEditableHint
                                                 : Reconst::NoteLockedByYouHint));
}

// Starts from the skin's control colour and keeps it unless exactly one focused note exists and
// may be edited. Such a note gives its own background colour, or the skin's content colour when it
// has none, so the bar's colour also shows whether the title can be changed.
void NoteTitleFragmentPresenter::UpdateTitleColor() {
  NoteList* list = view_->GetActiveNoteList();
  Color color = GetSkinLayoutControlColor();
  if (list != nullptr && list->IsSingleFocusedNote()) {
    const NoteFacade note =
        NoteFacade::FromNoteId(*accessor_.GetEntityManager(), list->GetSelectedNoteId());
    if (note.GetNote() != nullptr && list->CanEditSelectedNote())
      color = note.HasBackground() ? GetPaletteColor(note.GetBackgroundColorCode(), false)
                                   : GetSkinContentColor();
  }
  fragment_->SetTitleColor(color);
}

void NoteTitleFragmentPresenter::UpdateVisibility() {
  NoteList* list = view_->GetActiveNoteList();
  // A title belongs to one note, so the bar hides for an empty or a multiple selection and when
  // there is no active list.
  fragment_->SetVisible(list != nullptr && list->IsSingleNoteSelected());
}

void NoteTitleFragmentPresenter::OnActiveNoteChanged(ActiveNoteChangedArgs& args) {
  ShowNote(args.GetNoteId());
}

void NoteTitleFragmentPresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs&) {
  UpdateVisibility();
}

void NoteTitleFragmentPresenter::OnNoteSelectionChanged(ViewEventArgs&) { UpdateVisibility(); }

void NoteTitleFragmentPresenter::OnWindowSessionChanged(WindowSession&) { UpdateBacklinks(); }

void NoteTitleFragmentPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                               const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case Kind::NoteChanged:
      if (UuidEquals(args.GetEntityId(), noteId_.Get()))
        if (KestrinCore::Note* note = FindShownNote()) {
          fragment_->SetTitle(NoteFacade(note, accessor_.GetEntityManager()).GetTitle());
          UpdateTitleColor();
        }
      // Any note's change may add or remove a link to the shown one; a batch of changes counts
      // them once, at its end.
      DomainEventBatch::CallWhenClosed(this, [this] { UpdateBacklinks(); });
      break;
    case Kind::NoteLockChanged:
    case Kind::SectionMoved: {
      const KestrinCore::Uuid& subject =
          kind == Kind::NoteLockChanged ? noteId_.Get() : view_->GetSectionId();
      // A lock event carries a note's id and a move event a section's, so each is compared with
      // its own subject. Moving the view's section matters because it can change whether the note
      // is editable, for instance by way of the trash.
      if (!UuidEquals(args.GetEntityId(), subject)) break;
      fragment_->SetTitleEditable(CanEditFocusedNote());
      UpdateProtection();
      break;
    }
    default:
      // Reached only for a kind outside kEventKinds.
      throw InvalidArgumentException();
  }
}

void NoteTitleFragmentPresenter::OnOptionsChanged(const EventArgs&) { UpdateTitleColor(); }

void NoteTitleFragmentPresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  UpdateTitleColor();
}

}  // namespace Kestrin
