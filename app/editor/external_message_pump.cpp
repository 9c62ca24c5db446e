/*
 * Keeps two process-wide atomics, the scheduler pointer and the started flag, neither of which
 * affects the other.
 */
#include "editor/external_message_pump.h"

#include <atomic>

namespace Kestrin {
namespace {

std::atomic<EngineWorkScheduler*> scheduler{nullptr};
std::atomic<bool> started{false};

}  // namespace

void SetGlobalWorkScheduler(EngineWorkScheduler* value) { scheduler = value; }
EngineWorkScheduler* GetGlobalWorkScheduler() { return scheduler; }

void StartExternalMessagePumpHandling() { started = true; }
bool IsExternalMessagePumpHandlingStarted() { return started; }

void GlobalCEFApp_OnScheduleMessagePumpWork(int64_t delayMs) {
  // Loaded once, so a later reset cannot null the pointer between test and call.
  if (EngineWorkScheduler* current = scheduler) current->ScheduleWork(delayMs);
}

}  // namespace Kestrin
