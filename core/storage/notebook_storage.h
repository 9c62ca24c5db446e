// What the entity manager needs of a notebook's storage: the connection's nesting transactions,
// the file's versions and the schema manager's create-or-upgrade decision. Kept behind one
// interface so the entity manager's transaction rules do not depend on how a file is opened.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "api/file_format_version.h"
#include "storage/unit_of_work_impl.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class Connection;

enum class SchemaOutcome : int32_t { Created, Upgraded, UpToDate };

// Work that an upgrade asks for after the schema is current, in this order.
enum class SchemaFollowUp : int32_t {
  FixLineHeights = 0,
  RebuildIndex = 1,
  ProcessResourceReferences = 2,
  ProcessLinkedNotes = 3,
  // Each note's text and markup tokens indexed again; the attachments' texts stay as stored.
  ReindexNoteTexts = 4,
};

struct SchemaUpdate {
  SchemaOutcome outcome = SchemaOutcome::UpToDate;
  std::set<SchemaFollowUp> followUps;
  // The one-time repairs, named by their keys in the notebook's settings, that the follow-ups
  // carry out; RecordRepairs notes them done once the follow-ups ran.
  std::set<std::string> repairs;
};

class NotebookStorage : public UnitOfWorkTransaction {
 public:
  virtual ~NotebookStorage() = default;
  // The nesting rules of the connection: only the outermost begin and commit reach SQLite, an
  // abandoned inner scope makes the outermost commit roll back and raise.
  void BeginTransaction() override = 0;
  void CommitTransaction() override = 0;
  void AbandonTransaction() override = 0;
  // A begin that holds the file's write lock from the start, for a first write after reads.
  virtual void BeginWriteTransaction() = 0;
  virtual void RollbackTransaction() = 0;
  virtual bool IsTransaction() const = 0;
  virtual bool NextCommitWillEndTransaction() const = 0;
  // False when the file cannot be opened again.
  virtual bool Reconnect() = 0;
  // Reconnects to the notebook's file come back at its path as another file (a copy put back),
  // when it holds the notebook as last written here; false otherwise, and without a file.
  virtual bool ReattachReturnedFile() { return false; }
  // SQLite's counter that changes when another connection commits to the file.
  virtual uint32_t GetDataVersion() = 0;
  virtual FileFormatVersion GetFileFormatVersion() = 0;
  // Raises InvalidDatabaseException for a file that is not a readable database.
  virtual void CheckConsistency() = 0;
  // Creates the schema of an empty file or upgrades an older one in its own transactions;
  // raises UnsupportedLegacyFileFormatException or UnsupportedFutureFileFormatException without
  // writing anything.
  virtual SchemaUpdate CreateOrUpgradeSchema() = 0;
  // Records the update's repairs as done, inside the caller's transaction, so that the next
  // opening does not ask for them again.
  virtual void RecordRepairs(const SchemaUpdate& update) = 0;
  // Null when the storage has no connection object to hand out.
  virtual Connection* GetConnection() = 0;
  virtual Poco::Data::Session* GetSession() = 0;
};

}  // namespace KestrinCore
