/*
 * Keeps one map of the reminders of all open notebooks, by session and note id, and tells its
 * listeners after a short delay when it changes. Opening a notebook adds its reminders, note
 * events add, update or remove single ones, and a refresh, a closing or a removed section rebuilds
 * the map. nextDue_ and cursor_ point into that map, so code that erases entries must reset both.
 * Changes end in a timer restart, so a burst of them leads to one notice.
 */
#include "services/reminder_service.h"

#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/section.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "interop/core_conversions.h"
#include "sessions/note_facade.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;
using KestrinCore::DomainEventKind;

constexpr int32_t kReminderAt = 20;
constexpr int32_t kCompletedAt = 4;

// Completed tasks stay hidden when there are no options.
bool ShowCompletedTasks() {
  const Options* options = GetOptions();
  return options != nullptr && options->showRemindersForCompletedTasks;
}

// The notes of the notebook whose "Reminder At" has a value; the caller checks each one.
std::vector<AutoUuid> QueryReminderNotes(KestrinCore::EntityManager& manager) {
  // Criteria and criterion are declared before the enumerator, so they are destroyed after it.
  const DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  const DestroyingPtr<KestrinCore::Criterion> criterion(CreateValuelessCriterion(
      &GetSystemAttributeId(kReminderAt), KestrinCore::Condition::IsNotEmpty,
      KestrinCore::ValueType::DateTime));
  criteria->Add(*criterion);
  const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> notes(
      manager.GetNoteRepository()->GetNotesMatching(*criteria));
  // Ids are copied out, so callers load and check notes after the enumerator is gone. A null
  // enumerator gives an empty list.
  std::vector<AutoUuid> ids;
  while (notes && notes->MoveNext()) ids.emplace_back(notes->GetCurrent()->GetId());
  return ids;
}

// In this order: not in the Deleted Notes or a Templates section; a reminder that is not null;
// completed tasks only when the option shows them; not deleted.
bool IsReminderCandidate(KestrinCore::EntityManager& manager, const NoteFacade& note,
                         bool showCompleted) {
  if (IsSystemSection(note.GetSectionId())) return false;
  // The query already asks for this, but OnNoteChanged comes here without a query: a note whose
  // reminder was just cleared fails here and is then removed from the map.
  if (!note.HasValue(GetSystemAttributeId(kReminderAt))) return false;
  if (!showCompleted && note.HasValue(GetSystemAttributeId(kCompletedAt))) return false;
  return !manager.GetNoteService()->IsNoteDeleted(note.GetNote()->GetId());
}

}  // namespace

ReminderService::ReminderService(OpenCoreSessions* openSessions, const ServiceTimerFactory& timers)
    : openSessions_(openSessions), timer_(timers(kReminderNotifyDelayMs, [this] { OnTimer(); })) {
  // Started even with no notebook open, so listeners get a first notice in any case.
  timer_->Start();
  if (openSessions_ == nullptr) return;
  openSessions_->AddListener(this);
  // Notebooks opened before the service existed.
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i)
    OnCoreSessionOpened(openSessions_->GetAt(i));
}

// Takes back both kinds of registration, since notebooks still open would otherwise keep calling a
// destroyed object. Those closed earlier were released in OnCoreSessionClosing. The session list
// must outlive the service.
ReminderService::~ReminderService() {
  if (openSessions_ != nullptr) {
    openSessions_->RemoveListener(this);
    for (unsigned i = 0; i < openSessions_->GetCount(); ++i) {
      KestrinCore::EntityManager* manager = openSessions_->GetAt(i)->GetEntityManager();
      if (manager == nullptr) continue;
      for (DomainEventKind kind : kReminderEventKinds)
        manager->GetDomainEvents()->RemoveListener(kind, this);
    }
  }
  timer_->Stop();
}

void ReminderService::RestartTimer() { timer_->Restart(); }

void ReminderService::OnTimer() {
  // Stopped before the listeners run: one that changes a reminder restarts the timer, and a later
  // stop would cancel that notice.
  timer_->Stop();
  listeners_.Raise(&ReminderServiceEventListener::OnRemindersChanged, EventArgs());
}

// The due time decides whether an entry rings again. A reminder for 10:00 that has already rung
// and is saved again with 10:00 stays quiet; moved to 11:00 it becomes pending once more.
void ReminderService::AddReminder(SessionId session, const KestrinCore::Uuid& noteId,
                                  const DateTime& due) {
  const Key key{session, UuidToUnicodeString(noteId)};
  const auto found = reminders_.find(key);
  if (found != reminders_.end()) {
    if (found->second.due == due) {
      // Saved without a change: no new alarm, but a reminder already due is shown afresh.
      if (due <= DateTime::Now()) RestartTimer();
      return;
    }
    // The due time is not part of the key, so the entry keeps its place in the map and the cursor
    // stays usable.
    found->second.due = due;
    found->second.pending = true;
  } else {
    reminders_.emplace(key, Reminder{session, AutoUuid(noteId), due, true});
    InvalidateCursor();
  }
  UpdateNextDue();
  RestartTimer();
}

void ReminderService::RemoveReminder(SessionId session, const KestrinCore::Uuid& noteId) {
  const auto found = reminders_.find(Key{session, UuidToUnicodeString(noteId)});
  if (found == reminders_.end()) return;
  // Must come before the erase, which frees the entry this may point to.
  if (nextDue_ == &found->second) nextDue_ = nullptr;
  reminders_.erase(found);
  InvalidateCursor();
  UpdateNextDue();
  RestartTimer();
}

// The map is ordered by session and note, not by time, so finding the earliest pending entry takes
// a full pass. Null when none is pending.
void ReminderService::UpdateNextDue() {
  nextDue_ = nullptr;
  for (const auto& [key, reminder] : reminders_) {
    if (!reminder.pending) continue;
    // Among equal times the one met last wins.
    if (nextDue_ == nullptr || reminder.due <= nextDue_->due) nextDue_ = &reminder;
  }
}

// Marks as handled what is due up to and including the given time. With 10:00 and pending entries
// at 9:30, 10:00 and 10:30, the first two lose the flag and 10:30 becomes next. They stay in the
// map, so the due search still finds them.
void ReminderService::ResetDueFlags(const DateTime& time) {
  for (auto& [key, reminder] : reminders_) {
    if (reminder.pending && reminder.due <= time) reminder.pending = false;
  }
  UpdateNextDue();
}

// Ignores the pending flag and goes in key order, not by time. The cursor stops on the entry
// returned, or at the end. The clock is read on each call, so an entry that falls due during a
// walk can still turn up.
const Reminder* ReminderService::DueFrom(std::map<Key, Reminder>::const_iterator from) {
  const DateTime now = DateTime::Now();
  for (cursor_ = from; cursor_ != reminders_.end(); ++cursor_) {
    if (cursor_->second.due <= now) return &cursor_->second;
  }
  return nullptr;
}

const Reminder* ReminderService::FindFirstDue() {
  cursorValid_ = true;
  return DueFrom(reminders_.cbegin());
}

const Reminder* ReminderService::FindNextDue() {
  // Once the cursor has been invalidated or has reached the end, the walk is over; FindFirstDue
  // starts a new one.
  if (!cursorValid_ || cursor_ == reminders_.end()) return nullptr;
  return DueFrom(std::next(cursor_));
}

const Reminder* ReminderService::Find(SessionId session, const KestrinCore::Uuid& noteId) const {
  const auto found = reminders_.find(Key{session, UuidToUnicodeString(noteId)});
  return found == reminders_.end() ? nullptr : &found->second;
}

// The pointers lead into the map: they survive insertions, but not the removal of their entry or a
// rebuild.
std::vector<const Reminder*> ReminderService::GetAll() const {
  std::vector<const Reminder*> all;
  for (const auto& [key, reminder] : reminders_) all.push_back(&reminder);
  return all;
}

void ReminderService::Rebuild() { RebuildWithout(nullptr); }

// Empties the map and collects again, so every entry starts out pending.
void ReminderService::RebuildWithout(const CoreSession* closing) {
  reminders_.clear();
  InvalidateCursor();
  // On the empty map this just sets nextDue_ to null; it would otherwise point to a freed entry if
  // nothing is collected below.
  UpdateNextDue();
  if (openSessions_ != nullptr) {
    for (unsigned i = 0; i < openSessions_->GetCount(); ++i) {
      CoreSession* session = openSessions_->GetAt(i);
      // The closing notebook is still listed; its reminders must not ring after it is gone.
      if (session != closing) CollectFromSession(*session);
    }
  }
  // Needed even when nothing was collected, so listeners learn that the list is now empty.
  RestartTimer();
}

void ReminderService::CollectFromSession(CoreSession& session) {
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  if (manager == nullptr) return;
  const bool showCompleted = ShowCompletedTasks();
  for (const AutoUuid& id : QueryReminderNotes(*manager)) {
    const NoteFacade note = NoteFacade::FromNoteId(*manager, id.Get());
    if (note.GetNote() != nullptr && IsReminderCandidate(*manager, note, showCompleted))
      AddReminder(session.GetId(), id.Get(), note.GetReminderAt());
  }
}

// Puts one note through the checks used when collecting. The else branch covers a cleared
// reminder, a completed task, and a note deleted or moved to a system section; for a note that was
// not in the map it does nothing.
void ReminderService::OnNoteChanged(CoreSession& session, const KestrinCore::Uuid& noteId) {
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId);
  if (note.GetNote() != nullptr && IsReminderCandidate(*manager, note, ShowCompletedTasks())) {
    AddReminder(session.GetId(), noteId, note.GetReminderAt());
  } else {
    RemoveReminder(session.GetId(), noteId);
  }
}

// A move can change whether the section's notes count as deleted, so each one with a reminder is
// checked again. The query covers the whole notebook and is narrowed by section here.
void ReminderService::OnSectionMoved(CoreSession& session, const KestrinCore::Uuid& sectionId) {
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  for (const AutoUuid& id : QueryReminderNotes(*manager)) {
    const NoteFacade note = NoteFacade::FromNoteId(*manager, id.Get());
    if (note.GetNote() != nullptr && UuidEquals(note.GetSectionId(), sectionId))
      OnNoteChanged(session, id.Get());
  }
}

void ReminderService::OnCoreSessionOpened(CoreSession* session) {
  if (KestrinCore::EntityManager* manager = session->GetEntityManager()) {
    for (DomainEventKind kind : kReminderEventKinds)
      manager->GetDomainEvents()->AddListener(kind, this);
  }
  CollectFromSession(*session);
}

void ReminderService::OnCoreSessionRefreshed(CoreSession*) { Rebuild(); }

void ReminderService::OnCoreSessionClosing(CoreSession* session) {
  if (KestrinCore::EntityManager* manager = session->GetEntityManager()) {
    for (DomainEventKind kind : kReminderEventKinds)
      manager->GetDomainEvents()->RemoveListener(kind, this);
  }
  RebuildWithout(session);
}

void ReminderService::OnDomainEvent(DomainEventKind kind,
                                    const KestrinCore::DomainEventArgs& args) {
  // Checked ahead of the enabled flag, so an unexpected kind throws even while the service is
  // disabled.
  switch (kind) {
    case DomainEventKind::NoteAdded:
    case DomainEventKind::NoteChanged:
    case DomainEventKind::NoteTreePositionChanged:
    case DomainEventKind::NoteRemoved:
    case DomainEventKind::SectionMoved:
    case DomainEventKind::SectionRemoved:
      break;
    default:
      throw InvalidArgumentException();
  }
  if (!enabled_ || openSessions_ == nullptr) return;
  CoreSession* session = openSessions_->FindByEntityManager(args.GetEntityManager());
  if (session == nullptr) return;
  switch (kind) {
    case DomainEventKind::NoteRemoved:
      // The note can no longer be looked up, but its id is enough for the key.
      RemoveReminder(session->GetId(), args.GetEntityId());
      break;
    case DomainEventKind::SectionMoved:
      OnSectionMoved(*session, args.GetEntityId());
      break;
    case DomainEventKind::SectionRemoved:
      // The map's keys hold no section, so the entries that went with it cannot be picked out;
      // everything is collected anew.
      Rebuild();
      break;
    default:
      // Added, changed or moved within the tree: the note's present state decides.
      OnNoteChanged(*session, args.GetEntityId());
      break;
  }
}

}  // namespace Kestrin
