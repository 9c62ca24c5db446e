#include "logging/message_log_store.h"

#include <Poco/Message.h>

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(MessageLogStoreTest, RowsAndTheirIds) {
  SqliteMessageLogStore store(QStringLiteral(":memory:"));
  EXPECT_TRUE(store.IsEmpty());
  EXPECT_EQ(store.Count(), 0);
  MessageLogItem item;
  item.id = 99;  // ignored
  item.timestamp = DateTime(45352.25);
  item.category = QStringLiteral("Kestrin");
  item.level = LogLevel::Debug;
  item.message = QStringLiteral("Grüße");
  store.Add(item);
  item.message = QStringLiteral("second");
  store.Add(item);
  EXPECT_EQ(store.Count(), 2);

  MessageLogEnumeratorPtr rows = store.GetMessagesFrom(1);
  ASSERT_TRUE(rows->MoveNext());
  const MessageLogItem& first = *rows->GetCurrent();
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.message, QStringLiteral("Grüße"));
  EXPECT_EQ(first.timestamp.Value(), 45352.25);
  EXPECT_EQ(first.level, LogLevel::Debug);
  EXPECT_EQ(first.sourceFile, QString());
  EXPECT_FALSE(first.sourceFile.isNull());
  ASSERT_TRUE(rows->MoveNext());
  EXPECT_EQ(rows->GetCurrent()->id, 2);
  EXPECT_FALSE(rows->MoveNext());
  EXPECT_FALSE(store.GetMessagesFrom(3)->MoveNext());
}

TEST(MessageLogStoreTest, TheChannelStoresWholeSecondsOfLocalTime) {
  SqliteMessageLogStore store(QStringLiteral(":memory:"));
  MessageLogStoreChannel channel(&store);
  const QDateTime local(QDate(2024, 3, 1), QTime(14, 5, 9, 999));
  Poco::Message message("Kestrin", "text", Poco::Message::PRIO_NOTICE, "/src/a.cpp", 3);
  message.setTime(Poco::Timestamp(local.toMSecsSinceEpoch() * 1000));
  channel.log(message);
  MessageLogEnumeratorPtr rows = store.GetMessagesFrom(0);
  ASSERT_TRUE(rows->MoveNext());
  EXPECT_EQ(rows->GetCurrent()->timestamp.ToQDateTime(),
            QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));
  EXPECT_EQ(rows->GetCurrent()->level, LogLevel::Information);
  EXPECT_EQ(rows->GetCurrent()->sourceFile, QStringLiteral("/src/a.cpp"));
}

}  // namespace
}  // namespace Kestrin
