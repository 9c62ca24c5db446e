#include "services/analytics_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "services/analytics_buffer.h"
#include "services/test_services.h"

namespace Kestrin {
namespace {

class AnalyticsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureServicesApplication();
    ASSERT_TRUE(folder_.isValid());
  }
  QString StoreFile() const {
    return folder_.filePath(QString::fromLatin1(kAnalyticsStoreFileName));
  }
  QByteArray Sql(const QString& sql) {
    return RunTool(QStringLiteral("sqlite3"), {StoreFile(), sql});
  }

  QTemporaryDir folder_;
};

AppAnalyticsTransmission Batch(const QString& content, double timestamp) {
  return {QStringLiteral("https://example.invalid/2/track"), DateTime(timestamp), content};
}

TEST_F(AnalyticsStoreTest, TheFileHoldsExactlyTheTableAndItsIndex) {
  { SqliteAppAnalyticsStore store(StoreFile()); }
  // Opening again runs the schema again without harm.
  SqliteAppAnalyticsStore again(StoreFile());
  EXPECT_EQ(Sql(QStringLiteral(".schema")),
            "CREATE TABLE transmission(endpoint_address TEXT, timestamp REAL, content TEXT);\n"
            "CREATE INDEX transmission_timestamp ON transmission(timestamp);\n");
}

TEST_F(AnalyticsStoreTest, RowsComeOldestFirstByTimestampAndMissingRowsAreEmpty) {
  SqliteAppAnalyticsStore store(StoreFile());
  EXPECT_TRUE(store.IsEmpty());
  EXPECT_EQ(store.GetOldestId(), 0);
  const AppAnalyticsTransmission missing = store.Get(42);
  EXPECT_TRUE(missing.endpointAddress.isEmpty() && missing.content.isEmpty());
  EXPECT_EQ(missing.timestamp.Value(), 0.0);

  store.Add(Batch(QStringLiteral("[\"later\"]"), 46000.75));
  store.Add(Batch(QString::fromUtf8("[\"earlier \xC3\xBC\"]"), 46000.25));
  EXPECT_EQ(store.Count(), 2);
  const int64_t oldest = store.GetOldestId();
  EXPECT_EQ(oldest, 2);
  const AppAnalyticsTransmission read = store.Get(oldest);
  EXPECT_EQ(read.content, QString::fromUtf8("[\"earlier \xC3\xBC\"]"));
  EXPECT_EQ(read.timestamp.Value(), 46000.25);
  EXPECT_EQ(read.endpointAddress, QStringLiteral("https://example.invalid/2/track"));

  store.Remove(oldest);
  EXPECT_EQ(store.Get(store.GetOldestId()).content, QStringLiteral("[\"later\"]"));
  store.RemoveOlderThan(DateTime(46000.75));
  EXPECT_EQ(store.Count(), 1);
  store.RemoveOlderThan(DateTime(46000.76));
  EXPECT_TRUE(store.IsEmpty());
}

TEST_F(AnalyticsStoreTest, AFileThatIsNoDatabaseDoesNotOpen) {
  QFile file(StoreFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  EXPECT_ANY_THROW(SqliteAppAnalyticsStore store(StoreFile()));
  EXPECT_EQ(file.size(), 4096);
}

TEST_F(AnalyticsStoreTest, TheTenthEventOrTheTimerMakesOneRow) {
  SqliteAppAnalyticsStore store(StoreFile());
  AppAnalyticsBuffer buffer;
  AppAnalyticsFlushManager flush(store, buffer);
  EXPECT_EQ(flush.GetTimer().interval(), 30000);
  EXPECT_TRUE(flush.GetTimer().isActive());
  flush.SetEndpointAddress(QStringLiteral("https://example.invalid/2/track"));
  for (int i = 0; i < 9; ++i) buffer.Add(MakeCommandAnalyticsEvent("Note.New"));
  EXPECT_EQ(store.Count(), 0);
  buffer.Add(MakeCommandAnalyticsEvent("Note.Delete"));
  ASSERT_EQ(store.Count(), 1);
  EXPECT_EQ(buffer.GetCount(), 0u);
  const auto batch = nlohmann::json::parse(store.Get(store.GetOldestId()).content.toStdString());
  EXPECT_EQ(batch.size(), 10u);
  EXPECT_EQ(batch[9]["attributes"]["id"], "Note.Delete");

  // A tick with nothing buffered stores nothing; one after three events stores them.
  flush.GetTimer().setInterval(10);
  EXPECT_FALSE(WaitUntil([&] { return store.Count() != 1; }, 60));
  for (int i = 0; i < 3; ++i) buffer.Add(MakeCommandAnalyticsEvent("Note.New"));
  EXPECT_TRUE(WaitUntil([&] { return store.Count() == 2; }, 2000));
  EXPECT_EQ(
      Sql(QStringLiteral("select json_array_length(content) from transmission order by rowid")),
      "10\n3\n");
}

}  // namespace
}  // namespace Kestrin
