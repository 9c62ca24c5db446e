// The program's one watch over the open notebooks: every 2 seconds it runs the session check
// on each open notebook that is not inside a transaction (the check reconnects lost notebooks,
// closes unsupported ones and marks those another process wrote to). The timer stands still
// while the checks run, so a check that asks the user lets no tick pile up behind the
// question; the next tick comes 2 seconds after the last check ended. A check that throws ends its
// tick and is logged.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

#include "base/program_registry.h"
#include "base/shared_types.h"
#include "sessions/core_session.h"

namespace Kestrin {

class OpenCoreSessions;

// Its result is not used.
using SessionCheck = std::function<void(CoreSession&)>;

// What a higher layer adds to the program's registry (ProgramRegistry::Add) for the watch: the
// last check added is the one it runs.
struct SchemaMonitorParts {
  SessionCheck check;
};
SessionCheck SessionCheckOf(const ProgramRegistry& registry);

// True when another connection wrote to the notebook; it is then marked.
bool MarkNotebookChangedElsewhere(CoreSession& session);

class SchemaMonitorService : public Service {
 public:
  static constexpr int kIntervalMilliseconds = 2000;

  // Borrowed; the timer runs from here on. Without a check the watch marks the notebooks that
  // another process changed as needing a refresh.
  explicit SchemaMonitorService(OpenCoreSessions* openSessions, SessionCheck check = {});
  ~SchemaMonitorService() override;
  SchemaMonitorService(const SchemaMonitorService&) = delete;
  SchemaMonitorService& operator=(const SchemaMonitorService&) = delete;

  bool IsEnabled() const override { return enabled_; }
  // The timer keeps running; its ticks do nothing while the service is disabled.
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }
  // Stops the watch for good, before the open-notebook list goes.
  void Stop();
  bool IsTimerActive() const { return timer_->isActive(); }

 private:
  void OnTimer();

  bool enabled_ = true;
  bool stopped_ = false;
  OpenCoreSessions* openSessions_;
  SessionCheck check_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace Kestrin
