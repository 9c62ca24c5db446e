/*
 * Tests three small parts of the command machinery: the sending of usage events, the bucket that
 * owns commands, and the attributes of an event.
 */
#include "base/usage_tracking.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/command_bucket.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/test_commands.h"

namespace Kestrin {
namespace {

// Keeps a copy of every event, so a test can look at them after the call.
class TrackedUsageClient : public NullAnalyticsClient {
 public:
  void Track(const AppAnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AppAnalyticsEvent> events;
};

TEST(UsageTrackingTest, AnActionSendsTheCommandEventWithItsIdAndNothingWithoutAClient) {
  TrackedUsageClient client;
  SetAnalyticsClientSource([&client] { return &client; });
  TrackCommandUsage("Note.Drag");
  ASSERT_EQ(client.events.size(), 1u);
  EXPECT_EQ(client.events[0].GetName(), QStringLiteral("command"));
  EXPECT_EQ(client.events[0].GetAttributes(),
            (std::map<QString, QString>{{QStringLiteral("id"), QStringLiteral("Note.Drag")}}));
  // The source refers to the local client and outlives this test unless it is removed here.
  SetAnalyticsClientSource({});
  TrackCommandUsage("Note.Drag");  // no client: dropped
  EXPECT_EQ(client.events.size(), 1u);
}

TEST(CommandBucketTest, HoldsEachIdentifierOnceAndFreesItsCommands) {
  // Counts its living instances, which shows when the bucket frees a command.
  struct Counted : TestCommand {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    int& alive_;
  };
  int alive = 0;
  {
    CommandBucket bucket;
    bucket.Add(CommandIds::Common::Copy, std::make_unique<Counted>(alive));
    EXPECT_THROW(bucket.Add(CommandIds::Common::Copy, std::make_unique<Counted>(alive)),
                 InvalidArgumentException);
    // The second command was already made when Add threw; a count of 1 shows that it was freed and
    // the first kept.
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(bucket.GetCount(), 1);
  }
  EXPECT_EQ(alive, 0);
}

TEST(AppAnalyticsEventTest, AnAttributeSetFirstKeepsItsValue) {
  AppAnalyticsEvent event(QStringLiteral("command"));
  event.AddAttribute(QStringLiteral("id"), QStringLiteral("Application.Import"));
  event.AddAttribute(QStringLiteral("id"), QStringLiteral("View.Export"));
  event.AddAttribute(QStringLiteral("plugin"), QStringLiteral("text"));
  EXPECT_EQ(event.GetAttributes().at(QStringLiteral("id")), QStringLiteral("Application.Import"));
  // Three calls but two names: the second "id" was dropped, not stored beside the first.
  EXPECT_EQ(event.GetAttributes().size(), 2u);
  EXPECT_TRUE(event.GetTime().isValid());
}

}  // namespace
}  // namespace Kestrin
