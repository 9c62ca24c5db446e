// Every message that passes the logger's level is also a row of an in-memory table, so the
// message-log pane can show the messages of the running process. The table lives as long as the
// process; nothing purges it.
#pragma once

#include <Poco/Channel.h>

#include <QString>
#include <cstdint>
#include <memory>

#include "api/collections.h"
#include "api/connection.h"
#include "api/database.h"
#include "api/object_deleter.h"
#include "base/log_level.h"
#include "platform/date_time.h"

namespace Kestrin {

struct MessageLogItem {
  int32_t id = 0;      // the row id; 0 while being added
  DateTime timestamp;  // local time, whole seconds
  QString category;    // the message source
  LogLevel level = LogLevel::Information;
  QString message;
  QString sourceFile;      // empty when none
  int32_t sourceLine = 0;  // 0 when none
};

using MessageLogEnumerator = KestrinCore::Enumerator<MessageLogItem*>;
using MessageLogEnumeratorPtr = KestrinCore::DestroyingPtr<MessageLogEnumerator>;

class MessageLogStore {
 public:
  virtual ~MessageLogStore() = default;
  // The item's id is ignored.
  virtual void Add(const MessageLogItem& item) = 0;
  virtual bool IsEmpty() = 0;
  virtual int32_t Count() = 0;
  // Every row from the id on, in id order.
  virtual MessageLogEnumeratorPtr GetMessagesFrom(uint32_t firstId) = 0;
};

// The store in a database of the core library (":memory:" for the application's).
class SqliteMessageLogStore : public MessageLogStore {
 public:
  // Raises the core's invalid-access error when the database cannot be opened.
  explicit SqliteMessageLogStore(const QString& databaseName);
  ~SqliteMessageLogStore() override;

  void Add(const MessageLogItem& item) override;
  bool IsEmpty() override { return Count() == 0; }
  int32_t Count() override;
  MessageLogEnumeratorPtr GetMessagesFrom(uint32_t firstId) override;

 private:
  KestrinCore::DestroyingPtr<KestrinCore::Connection> connection_;
  KestrinCore::DestroyingPtr<KestrinCore::Database> database_;
};

// The Poco channel that turns each log message into a row of the store (borrowed).
class MessageLogStoreChannel : public Poco::Channel {
 public:
  explicit MessageLogStoreChannel(MessageLogStore* store) : store_(store) {}
  void log(const Poco::Message& message) override;

 private:
  MessageLogStore* store_;
};

}  // namespace Kestrin
