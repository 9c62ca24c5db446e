#include "entity_manager/connection_storage.h"

#include <Poco/Data/SQLite/SQLiteException.h>

#include "schema/database_schema.h"
#include "storage/connection_impl.h"
#include "storage/prepared_statement.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {

void ConnectionStorage::ConnectionDeleter::operator()(ConnectionImpl* connection) const {
  connection->Destroy();
}

ConnectionStorage::ConnectionStorage(ConnectionImpl* connection) : connection_(connection) {}

// The schema manager borrows the connection's session: it goes first.
ConnectionStorage::~ConnectionStorage() {
  userVersion_.reset();
  schema_.reset();
}

void ConnectionStorage::BeginTransaction() { connection_->BeginTransaction(); }

void ConnectionStorage::BeginWriteTransaction() { connection_->BeginWriteTransaction(); }

void ConnectionStorage::CommitTransaction() { connection_->CommitTransaction(); }

void ConnectionStorage::AbandonTransaction() { connection_->AbandonTransaction(); }

void ConnectionStorage::RollbackTransaction() { connection_->RollbackTransaction(); }

bool ConnectionStorage::IsTransaction() const { return connection_->IsTransaction(); }

bool ConnectionStorage::NextCommitWillEndTransaction() const {
  return connection_->NextCommitWillEndTransaction();
}

bool ConnectionStorage::Reconnect() {
  lastVersion_.reset();
  return connection_->Reconnect();
}

bool ConnectionStorage::ReattachReturnedFile() {
  const bool reattached = connection_->ReattachReturnedFile();
  if (reattached) lastVersion_.reset();
  return reattached;
}

uint32_t ConnectionStorage::GetDataVersion() {
  return GetSqliteDataVersion(connection_->GetSession());
}

FileFormatVersion ConnectionStorage::GetFileFormatVersion() {
  // Asked before every write of pending changes: kept compiled, it costs a tenth of Poco's
  // statement compiled again each time.
  if (!userVersion_) {
    userVersion_ =
        std::make_unique<PreparedStatement>(connection_->GetSession(), "pragma user_version");
  }
  try {
    lastVersion_ = GetSqliteDatabaseFileFormatVersion(*userVersion_);
  } catch (const Poco::Data::SQLite::CantOpenDBFileException&) {
    // An unfinished write whose journal cannot be rolled back, its disk turned read-only, keeps
    // the file from being read until it can be written again; nothing changed its format since.
    if (!lastVersion_) throw;
  }
  return *lastVersion_;
}

void ConnectionStorage::CheckConsistency() {
  CheckSqliteDatabaseConsistency(connection_->GetSession());
  Schema();
}

SchemaUpdate ConnectionStorage::CreateOrUpgradeSchema() { return Schema().CreateOrUpgrade(); }

void ConnectionStorage::RecordRepairs(const SchemaUpdate& update) {
  Schema().RecordRepairs(update);
}

DatabaseSchema& ConnectionStorage::Schema() {
  if (schema_ == nullptr) {
    const String& password = connection_->GetPassword();
    schema_ = std::make_unique<DatabaseSchema>(
        connection_->GetSession(), std::string_view(password.c_str(), password.GetSize()));
  }
  return *schema_;
}

Connection* ConnectionStorage::GetConnection() { return connection_.get(); }

Poco::Data::Session* ConnectionStorage::GetSession() { return &connection_->GetSession(); }

}  // namespace KestrinCore
