// Removes for good what has lain in a notebook's deleted items for more than 30 days (deleted
// sections by their Updated time, the notes of the Deleted Notes section by theirs), then the
// resources nothing uses. It runs while the user leaves the program idle (each idle report starts
// a 1 s timer, input stops it), at most once every 10 minutes, the first no earlier than 11
// minutes after start; each notebook in one transaction that is one undo step, so a kill leaves
// the notebook as it was. The first failure of a notebook goes to the program's crash report and
// error box, later ones are silent until the notebook is refreshed or closed. UI thread only.
#pragma once

#include <QDateTime>
#include <exception>
#include <set>

#include "base/shared_types.h"
#include "services/service_notifications.h"
#include "services/service_timer.h"
#include "sessions/core_session.h"
#include "sessions/open_core_sessions.h"
#include "startup/application_events.h"

namespace Kestrin {

inline constexpr int kPurgeTimerMs = 1000;
inline constexpr int kPurgeIntervalMinutes = 10;
inline constexpr int kPurgeAgeDays = 30;

class PurgeDeletedItemsService : public Service {
 public:
  virtual void PurgeAll() = 0;
};

class PurgeDeletedItemsServiceImpl final : public PurgeDeletedItemsService,
                                           public ApplicationEventListener,
                                           public OpenCoreSessionsEventListener {
 public:
  PurgeDeletedItemsServiceImpl(OpenCoreSessions* openSessions,
                               ApplicationEventDispatcherImpl* events,
                               const ServiceTimerFactory& timers, ServiceNotifier notifier = {});
  ~PurgeDeletedItemsServiceImpl() override;
  PurgeDeletedItemsServiceImpl(const PurgeDeletedItemsServiceImpl&) = delete;
  PurgeDeletedItemsServiceImpl& operator=(const PurgeDeletedItemsServiceImpl&) = delete;

  // The purge does not consult it.
  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  void PurgeAll() override;
  void PurgeNotebook(CoreSession& session);
  void ForgetFailure(CoreSession* session);
  bool IsTimerActive() const { return timer_->IsActive(); }

  void OnApplicationIdle(const ApplicationIdleEventArgs&) override { timer_->Start(); }
  void OnApplicationAwake(const EventArgs&) override { timer_->Stop(); }
  void OnCoreSessionRefreshed(CoreSession* session) override { ForgetFailure(session); }
  void OnCoreSessionClosing(CoreSession* session) override { ForgetFailure(session); }

 private:
  void OnTimer();
  void PurgeWithRetry(CoreSession& session);
  void ReportFirstFailure(CoreSession& session, const QString& message, std::exception_ptr error);

  bool enabled_ = true;
  OpenCoreSessions* openSessions_;
  ApplicationEventDispatcherImpl* events_;
  ServiceTimerPtr timer_;
  ServiceNotifier notifier_;
  QDateTime lastRun_;
  std::set<SessionId> failed_;
};

// The three steps of one notebook's purge, inside the caller's transaction; the cut-off is the
// time before which deleted items go.
void PurgeOldDeletedSections(KestrinCore::EntityManager& manager, const QDateTime& cutoff);
void PurgeOldDeletedNotes(KestrinCore::EntityManager& manager, const QDateTime& cutoff);
void PurgeUnusedResources(KestrinCore::EntityManager& manager);

}  // namespace Kestrin
