// The browser engine's message-pump hook. Qt's engine runs its work on Qt's own event loop, so
// the program makes no work scheduler and the hook, looking for one, finds none: every request
// is dropped without effect or error. The seam stays for an engine that asks its host to pump.
#pragma once

#include <cstdint>

namespace Kestrin {

class EngineWorkScheduler {
 public:
  virtual ~EngineWorkScheduler() = default;
  // Runs the engine's work on the UI thread after the delay.
  virtual void ScheduleWork(int64_t delayMs) = 0;
};

// The scheduler the hook forwards to; borrowed, null removes it.
void SetGlobalWorkScheduler(EngineWorkScheduler* scheduler);
EngineWorkScheduler* GetGlobalWorkScheduler();

// Installs the hook; the program's start calls it once.
void StartExternalMessagePumpHandling();
bool IsExternalMessagePumpHandlingStarted();
// The engine's request to pump after the delay; any thread.
void GlobalCEFApp_OnScheduleMessagePumpWork(int64_t delayMs);

}  // namespace Kestrin
