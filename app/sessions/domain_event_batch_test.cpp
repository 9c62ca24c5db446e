/*
 * Lets every callback append its word to one string, so the final text shows both how often and in
 * what order they ran.
 */
#include "sessions/domain_event_batch.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestrin {
namespace {

TEST(DomainEventBatchTest, WaitingWorkRunsOnceAtTheOutermostCloseInTheOrderAskedFor) {
  std::string done;
  // Only the addresses matter: three equal values are still three different owners.
  const int first = 0;
  const int second = 0;
  const int gone = 0;
  DomainEventBatch::CallWhenClosed(&first, [&done] { done += "now "; });
  EXPECT_EQ(done, "now ");
  {
    const DomainEventBatch outer;
    {
      const DomainEventBatch inner;
      DomainEventBatch::CallWhenClosed(&second, [&done] { done += "second "; });
      DomainEventBatch::CallWhenClosed(&first, [&done] { done += "first "; });
      // Dropped, because this owner already waits; its place ahead of "first" comes from the
      // earlier request.
      DomainEventBatch::CallWhenClosed(&second, [&done] { done += "again "; });
      DomainEventBatch::CallWhenClosed(&gone, [&done] { done += "gone "; });
      DomainEventBatch::Forget(&gone);
    }
    EXPECT_TRUE(DomainEventBatch::IsOpen());
    EXPECT_EQ(done, "now ");
  }
  EXPECT_FALSE(DomainEventBatch::IsOpen());
  EXPECT_EQ(done, "now second first ");
}

}  // namespace
}  // namespace Kestrin
