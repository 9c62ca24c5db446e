/*
 * Removes long-deleted sections and notes, and then unused resources, from the open notebooks when
 * a timer fires. OnTimer checks the interval and PurgeAll walks the open sessions, purging each
 * notebook in one transaction that can be undone. If a commit runs out of memory, the undo history
 * is cleared and the purge is repeated without recording. Other failures are reported once per
 * notebook and do not keep the next one from being purged.
 */
#include "services/purge_service.h"

#include "api/collections.h"
#include "api/core_values.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/resource_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "interop/auto_uuid.h"
#include "logging/logger.h"
#include "sessions/scoped_transaction.h"
#include "startup/guarded_application.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

constexpr int32_t kUpdated = 29;
constexpr int32_t kCommitOutOfMemory = 25;
constexpr int kInformation = 0;

// Recording is switched on again on every path out.
class RecordingOff {
 public:
  // Needs a non-null service that is recording: the destructor starts recording unconditionally,
  // so the caller checks both first.
  explicit RecordingOff(KestrinCore::RevisionService* revisions) : revisions_(revisions) {
    revisions_->StopRecording();
  }
  ~RecordingOff() { revisions_->StartRecording(); }
  RecordingOff(const RecordingOff&) = delete;
  RecordingOff& operator=(const RecordingOff&) = delete;

 private:
  KestrinCore::RevisionService* revisions_;
};

// The order matters: resources go last, so that those used only by the sections and notes just
// removed are already unused and go in the same run. An exception on the way skips the commit, so
// none of the steps is kept alone.
void PurgeInTransaction(CoreSession& session) {
  ScopedTransaction transaction(&session);
  KestrinCore::EntityManager& manager = *session.GetEntityManager();
  const QDateTime cutoff = QDateTime::currentDateTime().addDays(-kPurgeAgeDays);
  PurgeOldDeletedSections(manager, cutoff);
  PurgeOldDeletedNotes(manager, cutoff);
  PurgeUnusedResources(manager);
  transaction.CommitWithUndo(CommandIds::Pseudo::PurgeNotebook, QString());
}

}  // namespace

// Removes the deleted sections last updated before the cutoff; one updated exactly at the cutoff
// stays. They are gathered first and removed afterwards, so the list is not walked while its
// sections are being removed.
void PurgeOldDeletedSections(KestrinCore::EntityManager& manager, const QDateTime& cutoff) {
  KestrinCore::SectionRepository* sections = manager.GetSectionRepository();
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> deleted(
      sections->GetSectionsOfGroup(GetDeletedItemsSectionGroupId()));
  if (!deleted) return;
  const int64_t before = cutoff.toSecsSinceEpoch();
  std::vector<KestrinCore::Section*> old;
  for (int32_t i = 0; i < deleted->GetCount(); ++i) {
    KestrinCore::Section* section = deleted->Get(i);
    // The section that holds deleted notes is in this group too and must stay however old it is;
    // its notes are purged one by one in PurgeOldDeletedNotes.
    if (!UuidEquals(section->GetId(), GetDeletedNotesSectionId()) && section->GetUpdated() < before)
      old.push_back(section);
  }
  for (KestrinCore::Section* section : old) sections->Remove(section);
}

// The query finds old notes anywhere in the notebook, so each match is checked for being in the
// deleted notes section. Without that check, live notes that had not been edited for a while would
// be removed.
void PurgeOldDeletedNotes(KestrinCore::EntityManager& manager, const QDateTime& cutoff) {
  KestrinCore::NoteRepository* notes = manager.GetNoteRepository();
  const DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  const DestroyingPtr<KestrinCore::Criterion> updatedBefore(CreateDateTimeCriterion(
      GetSystemAttributeId(kUpdated), KestrinCore::Condition::Before, cutoff.toSecsSinceEpoch()));
  criteria->Add(*updatedBefore);
  // Holds ids instead of pointers, as the notes are looked up again after the enumeration; one
  // that is no longer found by then is skipped.
  std::vector<AutoUuid> old;
  {
    // The block ends the enumerator before the first removal, so no query is open while notes are
    // removed.
    const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> matching(
        notes->GetNotesMatching(*criteria));
    while (matching && matching->MoveNext()) {
      KestrinCore::Note* note = matching->GetCurrent();
      if (UuidEquals(note->GetOutline()->GetSectionId(), GetDeletedNotesSectionId()))
        old.emplace_back(note->GetId());
    }
  }
  for (const AutoUuid& id : old) {
    if (KestrinCore::Note* note = notes->Find(id.Get())) notes->Remove(note);
  }
}

void PurgeUnusedResources(KestrinCore::EntityManager& manager) {
  manager.GetResourceRepository()->RemoveUnused();
}

// lastRun_ is set a minute ahead, so the first purge waits for the full interval plus that minute
// after the start. The timer and the listeners are started in the body, once all members have
// their values. Both openSessions and events may be null.
PurgeDeletedItemsServiceImpl::PurgeDeletedItemsServiceImpl(OpenCoreSessions* openSessions,
                                                           ApplicationEventDispatcherImpl* events,
                                                           const ServiceTimerFactory& timers,
                                                           ServiceNotifier notifier)
    : openSessions_(openSessions),
      events_(events),
      timer_(timers(kPurgeTimerMs, [this] { OnTimer(); })),
      notifier_(std::move(notifier)),
      lastRun_(QDateTime::currentDateTime().addSecs(60)) {
  timer_->Start();
  if (events_ != nullptr) events_->AddListener(this);
  if (openSessions_ != nullptr) openSessions_->AddListener(this);
}

// Unregisters from both sources and stops the timer, so that none of them calls into an object
// that is gone.
PurgeDeletedItemsServiceImpl::~PurgeDeletedItemsServiceImpl() {
  if (openSessions_ != nullptr) openSessions_->RemoveListener(this);
  if (events_ != nullptr) events_->RemoveListener(this);
  timer_->Stop();
}

void PurgeDeletedItemsServiceImpl::OnTimer() {
  timer_->Stop();
  const QDateTime now = QDateTime::currentDateTime();
  if (now <= lastRun_.addSecs(kPurgeIntervalMinutes * 60)) return;
  // Set before the purge, so the interval counts from the start of a run, and a run with failures
  // also waits for the full interval.
  lastRun_ = now;
  PurgeAll();
}

void PurgeDeletedItemsServiceImpl::PurgeAll() {
  if (openSessions_ == nullptr) return;
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i) PurgeNotebook(*openSessions_->GetAt(i));
}

void PurgeDeletedItemsServiceImpl::PurgeNotebook(CoreSession& session) {
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  // These notebooks are passed over without a report, and a later run tries them again. During an
  // open transaction the purge would get mixed up with a change still in progress.
  if (manager == nullptr || manager->IsTransaction() || !manager->IsFileFormatSupported()) return;
  try {
    PurgeWithRetry(session);
  } catch (const std::exception& error) {
    ReportFirstFailure(session, QString::fromUtf8(error.what()), std::current_exception());
  }
}

// Tries the purge once and repeats it only when the commit ran out of memory while undo was being
// recorded. Any other error goes on to PurgeNotebook, as does a failure of the second attempt.
void PurgeDeletedItemsServiceImpl::PurgeWithRetry(CoreSession& session) {
  KestrinCore::RevisionService* revisions = session.GetEntityManager()->GetRevisionService();
  try {
    PurgeInTransaction(session);
  } catch (const CommitException& error) {
    if (error.ErrorCode() != kCommitOutOfMemory || revisions == nullptr ||
        !revisions->IsRecording())
      throw;
    {
      // The undo history is what the commit could not hold: it goes, and the user is told.
      const RecordingOff off(revisions);
      // The first transaction has already ended while the exception was unwinding, so the repeat
      // starts afresh and does all the steps again. If it throws too, recording is still switched
      // back on.
      revisions->ClearRevisions();
      PurgeInTransaction(session);
    }
    // Reached only when the repeat has succeeded, with recording already on again.
    ShowServiceNotification(
        notifier_, session.GetName(),
        QStringLiteral("The undo history of this notebook was cleared to finish removing old "
                       "deleted items."),
        kInformation);
  }
}

void PurgeDeletedItemsServiceImpl::ReportFirstFailure(CoreSession& session, const QString& message,
                                                      std::exception_ptr error) {
  // insert reports whether the id is new, so a notebook that fails on every run is logged and
  // shown only once, until ForgetFailure drops its id.
  if (!failed_.insert(session.GetId()).second) return;
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsErrorEnabled())
    logger->Error(QStringLiteral("Purging the deleted items of '%1' failed: %2")
                      .arg(session.GetName(), message),
                  __FILE__, __LINE__);
  // The crash report and the error box of the program's uncaught failures; the other notebooks
  // are still purged.
  ReportEventException(error);
}

// Lets the next failure of this notebook be reported again; a null session or an id that was not
// recorded changes nothing.
void PurgeDeletedItemsServiceImpl::ForgetFailure(CoreSession* session) {
  if (session != nullptr) failed_.erase(session->GetId());
}

}  // namespace Kestrin
