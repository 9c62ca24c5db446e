// Every statement over {revision} and {revision_item}. Ids are bound as 64-bit values; an item
// run is the id range from a revision's start item to its end item, both included.
//
// The recording triggers write their items into a TEMP table of the connection, which costs a
// third of an insert into {revision_item} with its id counter and index. Every statement here
// over the items moves them over first, so they read as if written there directly: in their
// order, with the ids AUTOINCREMENT hands out, which are the ids the triggers' own inserts
// would have had.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/collections.h"
#include "revisions/revision_impl.h"
#include "storage/prepared_statement.h"

namespace Poco::Data {
class RecordSet;
class Session;
}  // namespace Poco::Data

namespace KestrinCore {

// The TEMP table the recording triggers write their items into: (sql TEXT), in rowid order.
inline constexpr const char* kPendingItemsTable = "pending_revision_item";

class RevisionMapper {
 public:
  // The session is not owned.
  explicit RevisionMapper(Poco::Data::Session& session) : session_(session), statements_(session) {}

  // Makes the TEMP table of waiting items unless the connection has it.
  void MakePendingItemsTable();
  // The connection was opened again: its TEMP table is gone.
  void ForgetPendingItemsTable() { pendingTable_ = false; }
  bool HasPendingItems();
  // Into {revision_item}, adopted by the revision (0: by none).
  void MovePendingItems(uint64_t revisionId);

  // Stores the revision, gives it the id AUTOINCREMENT handed out and returns that id.
  uint64_t Insert(RevisionImpl& revision);
  // Raises "AccessInvalidNullableObject" for a revision without an id.
  void Update(const RevisionImpl& revision);
  // Null when no row has the id; the caller owns the revision.
  std::unique_ptr<RevisionImpl> FindById(uint64_t id);
  // Newest first; the caller destroys it. The query runs at the first MoveNext.
  Enumerator<Revision*>* CreateEnumerator();
  uint32_t GetCount();
  uint64_t GetMaxRevisionId();
  uint64_t GetMaxItemId();
  // The last id AUTOINCREMENT handed out for {revision}, 0 before the first.
  uint64_t GetRevisionSequence();
  // Skips the items that already belong to it.
  void AssignItems(const RevisionImpl& revision);
  // The run's statements, highest item id first.
  std::vector<std::string> GetItemStatements(const RevisionImpl& revision);
  void DeleteItems(const RevisionImpl& revision);
  // The revision with this id and every newer one, with their items.
  void DeleteRevisionsFrom(uint64_t revisionId);
  // The newest item that belongs to no revision, 0 when there is none.
  uint64_t GetNewestUnadoptedItemId();
  // Every revision whose run ends below the item, with its items.
  void DeleteRevisionsEndingBefore(uint64_t itemId);
  // Keeps the newest count revisions.
  void DeleteOldRevisions(uint32_t count);
  // Both tables, items of no revision included; the id counters stay.
  void DeleteAll();
  static std::unique_ptr<RevisionImpl> ReadRevision(Poco::Data::RecordSet& rows);

 private:
  void MovePendingItemsFirst() { MovePendingItems(0); }

  Poco::Data::Session& session_;
  PreparedStatements statements_;
  bool pendingTable_ = false;
};

}  // namespace KestrinCore
