// Compacts the open notebooks whose free pages have grown beyond the threshold: checked 20 s
// after the first idle report (so after about 25 s without input; input stops the timer), at
// most once every 10 hours, and only while "AutoCompact" is on. Each compaction is one SQLite
// operation behind a progress text (commands/notebook_compaction.h), so a kill leaves the
// notebook as it was.
#pragma once

#include "base/shared_types.h"
#include "services/service_timer.h"
#include "sessions/core_session.h"
#include "sessions/open_core_sessions.h"
#include "startup/application_events.h"

namespace Kestrin {

inline constexpr int kAutoCompactDelayMs = 20000;
inline constexpr int kAutoCompactCheckIntervalHours = 10;
inline constexpr int64_t kBytesPerMegabyte = 1048576;

class AutoCompactService final : public Service, public ApplicationEventListener {
 public:
  // Borrowed; the timer runs from here on.
  AutoCompactService(OpenCoreSessions* openSessions, ApplicationEventDispatcherImpl* events,
                     int checkIntervalHours, ProgressFactory progress,
                     const ServiceTimerFactory& timers);
  ~AutoCompactService() override;
  AutoCompactService(const AutoCompactService&) = delete;
  AutoCompactService& operator=(const AutoCompactService&) = delete;

  // The checks do not consult it.
  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  void OnApplicationIdle(const ApplicationIdleEventArgs& args) override;
  void OnApplicationAwake(const EventArgs&) override;

  bool IsTimerActive() const { return timer_->IsActive(); }
  void CheckOpenNotebooks();
  void CompactNotebook(CoreSession& session);

 private:
  void OnTimer();

  bool enabled_ = true;
  OpenCoreSessions* openSessions_;
  ApplicationEventDispatcherImpl* events_;
  int checkIntervalHours_;
  ProgressFactory progress_;
  ServiceTimerPtr timer_;
};

}  // namespace Kestrin
