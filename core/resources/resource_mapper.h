// The data mapper of resources: every statement over {resource} and {resource_data}. Bytes are
// stored once per SHA-1, written with INSERT OR IGNORE and never updated; a byte row goes at
// the outermost commit that leaves it unused, once, however many flushes ran inside it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/collections.h"
#include "api/connection.h"
#include "resources/resource_data_loader.h"
#include "storage/abstract_mapper.h"
#include "storage/prepared_statement.h"
#include "storage/table_change_watch.h"

namespace Poco::Data {
class RecordSet;
}

namespace KestrinCore {

class LargeObject;
class Resource;
class ResourceEventListener;

class ResourceMapper : public AbstractMapper,
                       public ResourceDataLoader,
                       private ConnectionEventListener {
 public:
  // Nothing is owned; the listener is given to every resource the mapper loads. The purge runs
  // before the connection's outermost commit; without a connection (a storage that raises no
  // events) every commit of the unit of work is taken as the outermost one.
  ResourceMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                 ResourceEventListener* listener, Connection* connection);
  ~ResourceMapper() override;

  EntityType GetEntityType() const override { return EntityType::Resource; }
  void Insert(Entity* entity) override;
  void Update(Entity* entity) override;
  void Delete(Entity* entity) override;
  // Only without a connection: the purge of the outermost commit.
  void AfterWrite() override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  // Null when the bytes could not be read: a missing row or a full or damaged database. An
  // empty object only for a resource without bytes.
  LargeObject* LoadData(const Resource& resource) override;

  void PurgeUnusedData();
  void ChangeId(const Uuid& oldId, const Uuid& newId);
  // The stored bytes; empty for no row and when the database is full or damaged. The caller
  // owns the object.
  LargeObject* GetDataById(const Uuid& id);
  bool IsReferenced(const Uuid& id);
  int32_t Count();
  // Values of attachment-type attributes, those of the note text's pictures left out.
  int32_t CountAttachmentValues();
  // New enumerators that the caller destroys. The query runs at the first MoveNext; removals
  // made while walking do not disturb the walk.
  Enumerator<const Uuid*>* CreateResourceIdsEnumerator();
  Enumerator<Resource*>* CreateUnusedResourcesEnumerator();

 private:
  // Deletes the byte rows no resource row refers to any more, unless the only changes to
  // either table since the transaction began were this mapper's inserts, which leave none
  // unused.
  void PurgeIfDue();
  void OnConnectionEvent(ConnectionEvent event) override;
  void InsertData(Resource& resource);
  struct StoredData {
    int64_t size = 0;
    std::string sha1;
  };
  // The size and digest the resource's row holds; none without a row.
  std::optional<StoredData> StoredDataOf(const Resource& resource);
  // Deletes the byte rows of released_ that no resource row refers to any more.
  void PurgeReleasedData();
  // Changes to either table as the watches count them; a purge is due while this moved on
  // from cleanCount_.
  uint64_t RowChanges();

  ResourceEventListener* listener_;
  Connection* connection_;
  PreparedStatements statements_;
  TableChangeWatch resourceRows_;
  TableChangeWatch dataRows_;
  // RowChanges when nothing could have left bytes unused: at the begin of the transaction, or
  // after the last purge, moved on by inserts alone.
  uint64_t cleanCount_ = 0;
  bool clean_ = false;
  // The digests this mapper's updates let go of since cleanCount_ last moved on: the purge
  // looks at these alone while nothing else changed the tables.
  std::vector<std::string> released_;
  // A commit of the unit of work ran in the open transaction: only then is a purge looked at,
  // as rows written past the entities are not the mapper's to judge.
  bool written_ = false;
};

}  // namespace KestrinCore
