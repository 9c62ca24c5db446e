#include "logging/message_log_store.h"

#include <Poco/Message.h>

#include <QDateTime>

#include "api/connection.h"
#include "api/core_values.h"
#include "base/misc_routines.h"
#include "interop/core_strings.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;
using KestrinCore::Statement;
using KestrinCore::StatementResult;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS log(timestamp REAL, category TEXT, level INTEGER, message TEXT, "
    "source_file TEXT, source_line INTEGER)";
constexpr const char* kCreateIndex = "CREATE INDEX IF NOT EXISTS log_timestamp ON log(timestamp)";
constexpr const char* kInsert =
    "INSERT INTO log(timestamp, category, level, message, source_file, source_line) "
    "VALUES(?, ?, ?, ?, ?, ?)";
constexpr int64_t kMicrosecondsPerSecond = 1000000;

QString ColumnText(Statement& statement, size_t column) {
  const CoreStringPtr text(statement.GetString(column));
  return ToUnicodeString(text.get());
}

class SqliteMessageLogEnumerator : public MessageLogEnumerator {
 public:
  explicit SqliteMessageLogEnumerator(Statement* statement) : statement_(statement) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (!statement_ || statement_->Step() != StatementResult::Row) return false;
    Statement& row = *statement_;
    current_.id = static_cast<int32_t>(row.GetInt64(0));
    current_.timestamp = DateTime(row.GetDouble(1));
    current_.category = ColumnText(row, 2);
    current_.level = static_cast<LogLevel>(row.GetInt(3));
    current_.message = ColumnText(row, 4);
    current_.sourceFile = ColumnText(row, 5);
    current_.sourceLine = row.GetInt(6);
    return true;
  }
  MessageLogItem* GetCurrent() override { return &current_; }

 private:
  DestroyingPtr<Statement> statement_;
  MessageLogItem current_;
};

}  // namespace

SqliteMessageLogStore::SqliteMessageLogStore(const QString& databaseName) {
  const CoreStringPtr name = ToCoreString(databaseName);
  DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      CreateDatabaseFileConnection(name.get(), GetEmptyString()));
  connection_.reset(opened->GetValue());
  database_.reset(CreateDatabase(connection_.get()));
  database_->Execute(*ToCoreString(QString::fromLatin1(kCreateTable)));
  database_->Execute(*ToCoreString(QString::fromLatin1(kCreateIndex)));
}

SqliteMessageLogStore::~SqliteMessageLogStore() {
  // The database borrows the connection.
  database_.reset();
  connection_.reset();
}

void SqliteMessageLogStore::Add(const MessageLogItem& item) {
  DestroyingPtr<Statement> insert(
      database_->CreateStatement(*ToCoreString(QString::fromLatin1(kInsert))));
  insert->BindDouble(DateTimeValue(item.timestamp));
  insert->BindString(*ToCoreString(item.category));
  insert->BindInt(static_cast<int32_t>(item.level));
  insert->BindString(*ToCoreString(item.message));
  insert->BindString(*ToCoreString(item.sourceFile));
  insert->BindInt(item.sourceLine);
  insert->Execute();
}

int32_t SqliteMessageLogStore::Count() {
  DestroyingPtr<Statement> count(
      database_->CreateStatement(*ToCoreString(QStringLiteral("SELECT COUNT(*) FROM log"))));
  return count->Step() == StatementResult::Row ? count->GetInt(0) : 0;
}

MessageLogEnumeratorPtr SqliteMessageLogStore::GetMessagesFrom(uint32_t firstId) {
  const QString sql = QStringLiteral(
                          "SELECT rowid, timestamp, category, level, message, source_file, "
                          "source_line FROM log WHERE rowid >= %1 ORDER BY rowid")
                          .arg(firstId);
  return MessageLogEnumeratorPtr(
      new SqliteMessageLogEnumerator(database_->CreateStatement(*ToCoreString(sql))));
}

void MessageLogStoreChannel::log(const Poco::Message& message) {
  MessageLogItem item;
  const int64_t seconds = message.getTime().epochMicroseconds() / kMicrosecondsPerSecond;
  item.timestamp = DateTime::FromQDateTime(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime());
  item.category = QString::fromStdString(message.getSource());
  item.level = FromPocoPriority(message.getPriority());
  item.message = QString::fromStdString(message.getText());
  item.sourceFile =
      message.getSourceFile() ? QString::fromUtf8(message.getSourceFile()) : QString();
  item.sourceLine = message.getSourceLine();
  store_->Add(item);
}

}  // namespace Kestrin
