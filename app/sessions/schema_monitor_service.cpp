#include "sessions/schema_monitor_service.h"

#include "base/held_input_wait.h"
#include "base/program_registry.h"
#include "logging/logger.h"
#include "sessions/open_core_sessions.h"

namespace Kestrin {

SessionCheck SessionCheckOf(const ProgramRegistry& registry) {
  SessionCheck check;
  for (const SchemaMonitorParts& added : registry.Items<SchemaMonitorParts>())
    TakeWhereSet(check, added.check);
  return check;
}

bool MarkNotebookChangedElsewhere(CoreSession& session) {
  if (!session.GetEntityManager()->RefreshIfChangedElsewhere()) return false;
  session.SetRefreshNeeded(true);
  return true;
}

SchemaMonitorService::SchemaMonitorService(OpenCoreSessions* openSessions, SessionCheck check)
    : openSessions_(openSessions), check_(std::move(check)), timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(kIntervalMilliseconds);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { OnTimer(); });
  timer_->start();
}

SchemaMonitorService::~SchemaMonitorService() {
  Stop();
  timer_.reset();
}

void SchemaMonitorService::Stop() {
  stopped_ = true;
  enabled_ = false;
  timer_->stop();
}

void SchemaMonitorService::OnTimer() {
  if (!enabled_) return;
  // Long work holds a notebook's connection (a compaction on a worker thread, an import in the
  // middle of its steps); the next tick after it judges the files.
  if (IsLongWorkTurnRunning()) return;
  timer_->stop();
  // Restarted however the checks end; a stop during them (shut-down) keeps it stopped.
  struct Restart {
    SchemaMonitorService* service;
    ~Restart() {
      if (!service->stopped_) service->timer_->start();
    }
  } restart{this};
  try {
    // A check may close notebooks: the count is read again before every step.
    for (unsigned i = 0; i < openSessions_->GetCount(); ++i) {
      CoreSession* session = openSessions_->GetAt(i);
      // Inside a transaction the file cannot be judged; a later tick sees it again.
      if (session->GetEntityManager()->IsTransaction()) continue;
      if (check_) {
        check_(*session);
      } else {
        MarkNotebookChangedElsewhere(*session);
      }
    }
  } catch (...) {
    // A failed check ends this tick only; nothing may leave through the event loop.
    LogCurrentException("Checking the open notebooks failed", __FILE__, __LINE__);
  }
}

}  // namespace Kestrin
