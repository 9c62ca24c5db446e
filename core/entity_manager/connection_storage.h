#pragma once

#include <memory>
#include <optional>

#include "storage/notebook_storage.h"

namespace KestrinCore {

class ConnectionImpl;
class DatabaseSchema;
class PreparedStatement;

// A notebook file as the entity manager uses it: its connection, the session operations on the
// connection's session and the schema manager. Owns the connection.
class ConnectionStorage : public NotebookStorage {
 public:
  explicit ConnectionStorage(ConnectionImpl* connection);
  ~ConnectionStorage() override;

  void BeginTransaction() override;
  void BeginWriteTransaction() override;
  void CommitTransaction() override;
  void AbandonTransaction() override;
  void RollbackTransaction() override;
  bool IsTransaction() const override;
  bool NextCommitWillEndTransaction() const override;
  bool Reconnect() override;
  bool ReattachReturnedFile() override;
  uint32_t GetDataVersion() override;
  FileFormatVersion GetFileFormatVersion() override;
  // Also prepares the session through the schema manager, once the file is known to be a
  // database: foreign keys only take effect when set outside a transaction.
  void CheckConsistency() override;
  SchemaUpdate CreateOrUpgradeSchema() override;
  void RecordRepairs(const SchemaUpdate& update) override;
  Connection* GetConnection() override;
  Poco::Data::Session* GetSession() override;

 private:
  DatabaseSchema& Schema();

  struct ConnectionDeleter {
    void operator()(ConnectionImpl* connection) const;
  };
  std::unique_ptr<ConnectionImpl, ConnectionDeleter> connection_;
  std::unique_ptr<DatabaseSchema> schema_;
  // Compiled on the connection's session at the first question.
  std::unique_ptr<PreparedStatement> userVersion_;
  // The answer while the file cannot be read for now.
  std::optional<FileFormatVersion> lastVersion_;
};

}  // namespace KestrinCore
