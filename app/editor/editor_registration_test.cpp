/*
 * Runs the editor's start-up entries on a fresh registry and checks that the message-pump hook is
 * on, then calls the pump function directly. A scheduler is set for one call only, so the delay 7
 * is recorded while 5 and 9 go nowhere.
 */
#include "editor/editor_registration.h"

#include <gtest/gtest.h>

#include "editor/external_message_pump.h"

namespace Kestrin {
namespace {

TEST(EditorRegistrationTest, ProgramStartInstallsThePumpHook) {
  ProgramRegistry registry;
  RegisterEditor(registry);
  // Without a browser profile the preview handler has nowhere to go and nothing fails.
  registry.RunStartUp();
  EXPECT_TRUE(IsExternalMessagePumpHandlingStarted());
}

TEST(EditorRegistrationTest, PumpRequestsWithoutASchedulerHaveNoEffect) {
  ASSERT_EQ(GetGlobalWorkScheduler(), nullptr);
  EXPECT_NO_THROW(GlobalCEFApp_OnScheduleMessagePumpWork(5));

  struct Recording : EngineWorkScheduler {
    std::vector<int64_t> delays;
    void ScheduleWork(int64_t delayMs) override { delays.push_back(delayMs); }
  } recording;
  SetGlobalWorkScheduler(&recording);
  GlobalCEFApp_OnScheduleMessagePumpWork(7);
  // Cleared while the local scheduler still exists, as the global was given its address.
  SetGlobalWorkScheduler(nullptr);
  GlobalCEFApp_OnScheduleMessagePumpWork(9);
  EXPECT_EQ(recording.delays, std::vector<int64_t>{7});
}

}  // namespace
}  // namespace Kestrin
