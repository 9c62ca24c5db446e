// Every statement over {revision} and {revision_item}. Ids are bound as 64-bit values; an item
// run is the id range from a revision's start item to its end item, both included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/collections.h"
#include "revisions/revision_impl.h"

namespace Poco::Data {
class RecordSet;
class Session;
}  // namespace Poco::Data

namespace KestrinCore {

class RevisionMapper {
 public:
  // The session is not owned.
  explicit RevisionMapper(Poco::Data::Session& session) : session_(session) {}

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
  Poco::Data::Session& session_;
};

}  // namespace KestrinCore
