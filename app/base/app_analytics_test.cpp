/*
 * Checks events as values (time, key order, first value kept) and the tracking of a restored
 * workspace, with a client that stores what it is given. The events are built and read directly;
 * only the last test needs a registry, which it fills with two statistics functions to see which
 * one runs and when.
 */
#include "base/app_analytics.h"

#include <gtest/gtest.h>

#include <QThread>
#include <vector>

#include "base/program_registry.h"

namespace Kestrin {
namespace {

TEST(AppAnalyticsEventTest, CopiesAndClonesKeepTheTimeOfConstruction) {
  AppAnalyticsEvent event(QStringLiteral("command"));
  event.AddAttribute(QStringLiteral("id"), QStringLiteral("Note.New"));
  event.AddMetric(QStringLiteral("n"), 2);
  // Long enough for the clock to move on, so a copy or clone that read the time anew would differ
  // from the event.
  QThread::msleep(15);
  const std::unique_ptr<AppAnalyticsItem> clone = event.Clone();
  const AppAnalyticsEvent copy = event;
  EXPECT_EQ(clone->GetTime(), event.GetTime());
  EXPECT_EQ(copy.GetTime(), event.GetTime());
  EXPECT_EQ(clone->GetItemName(), QStringLiteral("event"));
  const auto& cloned = dynamic_cast<const AppAnalyticsEvent&>(*clone);
  EXPECT_EQ(cloned.GetName(), QStringLiteral("command"));
  EXPECT_EQ(cloned.GetAttributes(), event.GetAttributes());
  EXPECT_EQ(cloned.GetMetrics(), event.GetMetrics());
}

TEST(AppAnalyticsEventTest, KeysAreOrderedByUtf16CodeUnits) {
  AppAnalyticsEvent event(QStringLiteral("e"));
  // U+1F600 is the surrogate pair D83D DE00, which sorts before U+E000 in UTF-16 though its
  // UTF-8 bytes sort after.
  const QString emoji = QString::fromUcs4(U"\U0001F600");
  const QString privateUse = QString(QChar(0xE000));
  // Added out of order, so the order read back comes from the map: B is 0042, a is 0061, the emoji
  // starts with D83D and the last is E000.
  for (const QString& key : {privateUse, emoji, QStringLiteral("a"), QStringLiteral("B")}) {
    event.AddMetric(key, 1);
  }
  std::vector<QString> keys;
  for (const auto& [key, value] : event.GetMetrics()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<QString>{QStringLiteral("B"), QStringLiteral("a"), emoji, privateUse}));
}

TEST(AppAnalyticsEventTest, ACommandEventCarriesItsIdentifier) {
  const AppAnalyticsEvent event = MakeCommandAnalyticsEvent("Note.New");
  EXPECT_EQ(event.GetName(), QStringLiteral("command"));
  EXPECT_EQ(event.GetAttributes().at(QStringLiteral("id")), QStringLiteral("Note.New"));
  EXPECT_EQ(event.GetMetrics().size(), 0u);
}

TEST(AppAnalyticsEventTest, AnAttributeSetFirstKeepsItsValue) {
  AppAnalyticsEvent event(QStringLiteral("command"));
  event.AddAttribute(QStringLiteral("id"), QStringLiteral("Application.Import"));
  // The second id is dropped without an error; plugin is a new key, so two attributes remain.
  event.AddAttribute(QStringLiteral("id"), QStringLiteral("View.Export"));
  event.AddAttribute(QStringLiteral("plugin"), QStringLiteral("text"));
  EXPECT_EQ(event.GetAttributes().at(QStringLiteral("id")), QStringLiteral("Application.Import"));
  EXPECT_EQ(event.GetAttributes().size(), 2u);
  EXPECT_TRUE(event.GetTime().isValid());
}

// Stores every event, even while disabled, so an empty list proves that the caller asked IsEnabled
// itself. The enabled flag comes from the base class, which starts enabled.
class RecordingClient : public NullAnalyticsClient {
 public:
  void Track(const AppAnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AppAnalyticsEvent> events;
};

TEST(AppAnalyticsEventTest, TheRestoredWorkspaceCarriesTheLastAddedStatisticsOnlyForAKeptEvent) {
  ProgramRegistry registry;
  int added = 0;
  registry.Add(AppAnalyticsNotebookStats{[&added](AppAnalyticsEvent&) { ++added; }});
  registry.Add(AppAnalyticsNotebookStats{[&added](AppAnalyticsEvent& event) {
    ++added;
    event.AddMetric(QStringLiteral("User.Notebooks.Count"), 3);
  }});
  RecordingClient client;
  client.SetEnabled(false);
  TrackWorkspaceRestored(client, registry);
  // Zero shows that a disabled client costs no statistics work, not just that the event was
  // withheld.
  EXPECT_EQ(added, 0);
  EXPECT_TRUE(client.events.empty());

  client.SetEnabled(true);
  TrackWorkspaceRestored(client, registry);
  ASSERT_EQ(client.events.size(), 1u);
  // One call, not two: only the function added last ran, and it alone sets the metric checked
  // below.
  EXPECT_EQ(added, 1);
  EXPECT_EQ(client.events[0].GetName(), QStringLiteral("restoreUserSession"));
  EXPECT_EQ(client.events[0].GetMetrics().at(QStringLiteral("User.Notebooks.Count")), 3);

  // Without the services' part the event still goes, bare.
  client.events.clear();
  TrackWorkspaceRestored(client, ProgramRegistry());
  ASSERT_EQ(client.events.size(), 1u);
  EXPECT_TRUE(client.events[0].GetMetrics().empty());
}

}  // namespace
}  // namespace Kestrin
