/*
 * Runs the usage clients against a real store file in a temporary folder and reads back what was
 * written, mostly with the sqlite3 command line tool. The first fixture builds the client parts
 * directly, while the second goes through service registration and the application object. Events
 * reach the file when the channel is destroyed, so the tests end a block or the application before
 * they read.
 */
#include "services/analytics_clients.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "base/file_locations.h"
#include "services/services_registration.h"
#include "services/test_services.h"
#include "startup/app_impl.h"

namespace Kestrin {
namespace {

using EventJson = nlohmann::json;

class AnalyticsClientsTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureServicesApplication();
    ASSERT_TRUE(folder_.isValid());
  }
  QString StoreFile() const {
    return folder_.filePath(QString::fromLatin1(kAnalyticsStoreFileName));
  }
  // Every stored event, batches in row order.
  std::vector<EventJson> StoredEvents() {
    // A second store object on the file is enough for reading, but it offers rows by id, so the
    // ids come from the sqlite3 tool.
    SqliteAppAnalyticsStore store(StoreFile());
    std::vector<EventJson> events;
    std::vector<int64_t> ids;
    for (const QByteArray& line :
         RunTool(QStringLiteral("sqlite3"),
                 {StoreFile(), QStringLiteral("select rowid from transmission order by rowid")})
             .split('\n')) {
      // The tool ends its output with a line break, which leaves an empty last piece after the
      // split.
      if (line.isEmpty()) continue;
      // One stored batch is a JSON array, so its events are unpacked into a single flat list.
      for (const EventJson& event :
           EventJson::parse(store.Get(line.toLongLong()).content.toStdString()))
        events.push_back(event);
    }
    return events;
  }
  static std::vector<std::string> Names(const std::vector<EventJson>& events) {
    std::vector<std::string> names;
    for (const EventJson& event : events) names.push_back(event["eventName"]);
    return names;
  }

  QTemporaryDir folder_;
};

TEST_F(AnalyticsClientsTest, TheSwitchRecordsItsOwnChangeAndDropsWhatFollowsWhileOff) {
  {
    // Of the eight calls five are stored. The exit command is excluded, the second switch-off
    // changes nothing, and the deletion comes while the client is off. Five stay below the
    // threshold of ten, so it is the end of the block that writes them.
    AppAnalyticsParts parts =
        MakeAppAnalytics(StoreFile(), QStringLiteral("https://example.invalid/2/track"));
    AppAnalyticsClient& client = *parts.client;
    client.Track(MakeCommandAnalyticsEvent("Note.New"));
    client.Track(MakeCommandAnalyticsEvent("Application.Exit"));
    TrackAnalyticsEnabledChange(client, false);
    TrackAnalyticsEnabledChange(client, false);
    client.Track(MakeCommandAnalyticsEvent("Note.Delete"));
    TrackAnalyticsEnabledChange(client, true);
    client.Track(MakeCommandAnalyticsEvent("Note.Rename"));
    client.EndSession();
    // The client goes first because it refers to the channel, which is destroyed with the rest of
    // the parts.
    parts.client.reset();
  }
  const std::vector<EventJson> events = StoredEvents();
  EXPECT_EQ(Names(events),
            (std::vector<std::string>{"command", "analyticsEnabledChange", "analyticsEnabledChange",
                                      "command", "endSession"}));
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0]["attributes"]["id"], "Note.New");
  // Switching off is recorded with state 0, so that event must be tracked before the flag changes;
  // switching on is tracked after it, with state 1.
  EXPECT_EQ(events[1]["attributes"]["state"], "0");
  EXPECT_EQ(events[2]["attributes"]["state"], "1");
  EXPECT_EQ(events[3]["attributes"]["id"], "Note.Rename");
  EXPECT_EQ(events[0]["name"], "event");
}

TEST_F(AnalyticsClientsTest, AClientAddedToADisabledCompositeStartsDisabledAndTrackStillReachesIt) {
  struct Recording : NullAnalyticsClient {
    void Track(const AppAnalyticsEvent&) override { ++tracked; }
    int tracked = 0;
  };
  CompositeAppAnalyticsClient composite;
  composite.SetEnabled(false);
  auto recording = std::make_unique<Recording>();
  // The composite takes ownership, so a plain pointer is kept for looking at the client
  // afterwards.
  Recording* added = recording.get();
  composite.AddClient(std::move(recording));
  EXPECT_FALSE(added->IsEnabled());
  // The composite passes events on without looking at its own flag; dropping them is left to each
  // client.
  composite.Track(AppAnalyticsEvent(QStringLiteral("e")));
  EXPECT_EQ(added->tracked, 1);
}

TEST_F(AnalyticsClientsTest, OldBatchesAreDeletedWhenTheChannelIsMade) {
  {
    SqliteAppAnalyticsStore store(StoreFile());
    const double now = DateTime::Now().Value();
    // The two dates lie one day on either side of the 30-day limit, so just the second batch may
    // remain.
    store.Add({QString(), DateTime(now - 31), QStringLiteral("[\"31\"]")});
    store.Add({QString(), DateTime(now - 29), QStringLiteral("[\"29\"]")});
  }
  TelemetryAppAnalyticsChannel channel(StoreFile(), QString());
  EXPECT_EQ(RunTool(QStringLiteral("sqlite3"),
                    {StoreFile(), QStringLiteral("select content from transmission")}),
            "[\"29\"]\n");
}

// The program's own path: the services' factory, the application object, start-up and exit.
class AnalyticsRunTest : public AnalyticsClientsTest {
 protected:
  void SetUp() override {
    AnalyticsClientsTest::SetUp();
    // The private home is set up in the temporary folder before any service is registered, so the
    // application's folders are looked up under it.
    home_.emplace(folder_.path());
    RegisterServices(registry_);
    registry_.RunBeforeApplication();
  }
  void TearDown() override { home_.reset(); }
  // One run of the program with the options as given; where its store is.
  QString Run(const std::function<void()>& during) {
    auto app = std::make_unique<AppImpl>(AppAnalyticsFactoryOf(registry_));
    // The global pointer is set before start-up and cleared only after the application is
    // destroyed, so code run in between can still reach it.
    theApp = app.get();
    const QString store = app->GetAppFolder(1) + QString::fromLatin1(kAnalyticsStoreFileName);
    registry_.RunStartUp();
    during();
    registry_.RunShutDown();
    app.reset();
    theApp = nullptr;
    return store;
  }

  std::optional<ScopedPrivateHome> home_;
  ProgramRegistry registry_;
};

TEST_F(AnalyticsRunTest, ARunStoresItsSessionAndWhatWasTrackedLast) {
  const QString store = Run([] {
    AppAnalyticsClient* client = theApp->GetAnalyticsClient();
    EXPECT_NE(dynamic_cast<CompositeAppAnalyticsClient*>(client), nullptr);
    client->Track(MakeCommandAnalyticsEvent("Note.New"));
  });
  const QByteArray names =
      RunTool(QStringLiteral("sqlite3"),
              {store, QStringLiteral("select group_concat(json_extract(e.value, '$.eventName')) "
                                     "from transmission, json_each(content) e")});
  // All three events come in order, although no flush was asked for: shutting down and destroying
  // the application has to write them.
  EXPECT_EQ(names, "startSession,command,endSession\n");
  const QByteArray snapshot = RunTool(
      QStringLiteral("sqlite3"),
      {store,
       QStringLiteral("select json_extract(content, '$[0].attributes.\"App.ReleaseChannel\"'), "
                      "json_extract(content, '$[0].attributes.\"OS.Family\"'), "
                      "json_extract(content, '$[0].context.releaseChannel') from transmission")});
  // The tool separates columns with a bar. Index 0 is the first event of the batch, the session
  // start, which is the one carrying the settings snapshot.
  EXPECT_EQ(snapshot, "stable|linux|stable\n");
}

TEST_F(AnalyticsRunTest, ADamagedStoreLeavesTheProgramRunningWithAClientThatKeepsNothing) {
  auto app = std::make_unique<AppImpl>(AppAnalyticsFactoryOf(registry_));
  theApp = app.get();
  const QString store = app->GetAppFolder(1) + QString::fromLatin1(kAnalyticsStoreFileName);
  QFile file(store);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Fills the file with 4096 bytes that are no database, before the client is first asked for.
  file.write(QByteArray(4096, 'x'));
  file.close();
  AppAnalyticsClient* client = app->GetAnalyticsClient();
  EXPECT_NE(dynamic_cast<NullAnalyticsClient*>(client), nullptr);
  client->Track(MakeCommandAnalyticsEvent("Note.New"));
  app.reset();
  theApp = nullptr;
  // The unchanged size shows that the damaged file was neither replaced nor extended.
  EXPECT_EQ(QFile(store).size(), 4096);
}

}  // namespace
}  // namespace Kestrin
