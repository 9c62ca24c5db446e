// The notes of all open notebooks that carry a reminder ("Reminder At"), with each one's due time
// in local time and whether it was announced yet. It answers when the next unannounced reminder
// is due, which reminders are due now, and tells its listeners once, 100 ms after the last of a
// burst of changes, that the list changed. Reminders are keyed by the notebook and the note, so
// two notebooks holding the same note id (a notebook and a copy of its file) keep a reminder each.
// UI thread only.
#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "api/domain_events.h"
#include "base/event_dispatcher.h"
#include "base/shared_types.h"
#include "interop/auto_uuid.h"
#include "platform/date_time.h"
#include "services/service_timer.h"
#include "sessions/core_session.h"
#include "sessions/open_core_sessions.h"

namespace Kestrin {

inline constexpr int kReminderNotifyDelayMs = 100;

struct Reminder {
  SessionId session;
  AutoUuid noteId;
  // Local time.
  DateTime due;
  // Not yet announced: set when made and whenever the due time changes.
  bool pending;
};

class ReminderServiceEventListener {
 public:
  virtual ~ReminderServiceEventListener() = default;
  virtual void OnRemindersChanged(const EventArgs&) = 0;
};

class ReminderService final : public EventDispatcher<ReminderServiceEventListener>,
                              public Service,
                              public OpenCoreSessionsEventListener,
                              public KestrinCore::DomainEventListener {
 public:
  // Listens to the open notebooks from here on; the timer runs from creation, so the first
  // notification comes 100 ms after it.
  ReminderService(OpenCoreSessions* openSessions, const ServiceTimerFactory& timers);
  ~ReminderService() override;
  ReminderService(const ReminderService&) = delete;
  ReminderService& operator=(const ReminderService&) = delete;

  void AddListener(ReminderServiceEventListener* listener) override {
    listeners_.AddListener(listener);
  }
  void RemoveListener(ReminderServiceEventListener* listener) override {
    listeners_.RemoveListener(listener);
  }

  // While disabled, note changes are ignored (notebook events are not).
  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  bool HasNextDue() const { return nextDue_ != nullptr; }
  // The empty date (0) when there is none.
  DateTime GetNextDueTime() const { return nextDue_ != nullptr ? nextDue_->due : DateTime(0); }
  // Every pending reminder due at or before the time is announced.
  void ResetDueFlags(const DateTime& time);
  // One walk at a time over every reminder due now, announced or not; a change of the list ends
  // the walk.
  const Reminder* FindFirstDue();
  const Reminder* FindNextDue();
  // Null when the notebook has no reminder for the note.
  const Reminder* Find(SessionId session, const KestrinCore::Uuid& noteId) const;
  std::vector<const Reminder*> GetAll() const;

  void Rebuild();
  void CollectFromSession(CoreSession& session);
  void AddReminder(SessionId session, const KestrinCore::Uuid& noteId, const DateTime& due);
  void RemoveReminder(SessionId session, const KestrinCore::Uuid& noteId);
  void UpdateNextDue();

  void OnCoreSessionOpened(CoreSession* session) override;
  void OnCoreSessionRefreshed(CoreSession* session) override;
  void OnCoreSessionClosing(CoreSession* session) override;
  // InvalidArgumentException for a kind it did not register for.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;

 private:
  using Key = std::pair<SessionId, QString>;

  void OnTimer();
  void RestartTimer();
  // Leaves out the notebook given, which is closing.
  void RebuildWithout(const CoreSession* closing);
  void OnNoteChanged(CoreSession& session, const KestrinCore::Uuid& noteId);
  void OnSectionMoved(CoreSession& session, const KestrinCore::Uuid& sectionId);
  void InvalidateCursor() { cursorValid_ = false; }
  const Reminder* DueFrom(std::map<Key, Reminder>::const_iterator from);

  OpenCoreSessions* openSessions_;
  bool enabled_ = true;
  ServiceTimerPtr timer_;
  // Ordered by notebook, then by note id text, so ties and walks come out the same every run.
  std::map<Key, Reminder> reminders_;
  const Reminder* nextDue_ = nullptr;
  std::map<Key, Reminder>::const_iterator cursor_;
  bool cursorValid_ = false;
  EventDispatcherImpl<ReminderServiceEventListener> listeners_;
};

// The domain kinds it hears from each open notebook.
inline constexpr KestrinCore::DomainEventKind kReminderEventKinds[] = {
    KestrinCore::DomainEventKind::NoteAdded,
    KestrinCore::DomainEventKind::NoteChanged,
    KestrinCore::DomainEventKind::NoteTreePositionChanged,
    KestrinCore::DomainEventKind::NoteRemoved,
    KestrinCore::DomainEventKind::SectionMoved,
    KestrinCore::DomainEventKind::SectionRemoved};

}  // namespace Kestrin
