/*
 * Stores resources as rows and their bytes in a second table keyed by digest, so that resources
 * with equal bytes share one row there. Letting go of bytes does not delete them at once: a purge
 * follows, before the commit when there is a connection, otherwise right after the write. Change
 * counts decide whether that purge may look at the released digests alone or must sweep the whole
 * table. Loaded resources are lazy and come back to this mapper for their bytes, so it must still
 * exist when they first need them.
 */
#include "resources/resource_mapper.h"

#include <Poco/Data/LOB.h>
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include <vector>

#include "api/resource.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "resources/lazy_resource.h"
#include "schema/built_in_tables.h"
#include "schema/system_attributes.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/poco_large_object.h"
#include "storage/select_statement.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// Insert binds its values and Load reads its columns by position in this list, so a change of its
// order must be made in both.
const std::string kColumns = BuiltInTables::ResourceColumns;
constexpr uint32_t kAttachmentAttributeType = 0;

// Throws for null as well as for an entity of another kind, since the cast gives null in both
// cases.
Resource& AsResource(Entity* entity) {
  auto* resource = dynamic_cast<Resource*>(entity);
  if (resource == nullptr) throw InvalidArgumentException();
  return *resource;
}

// The columns after the id, in the order the insert and the update bind them.
struct RowValues {
  // Asks for sizes and digest but not for the bytes themselves.
  explicit RowValues(const Resource& resource)
      : dataSize(resource.GetDataSize()),
        sha1(AsStdString(resource.GetSha1())),
        created(resource.GetCreated()),
        updated(resource.GetUpdated()),
        name(AsStdString(resource.GetName())),
        extension(AsStdString(resource.GetExtension())),
        sourceUrl(AsStdString(resource.GetSourceUrl())),
        fileSize(resource.GetFileSize()),
        isLink(resource.IsLink()) {}
  uint32_t dataSize;
  std::string sha1;
  int64_t created;
  int64_t updated;
  std::string name;
  std::string extension;
  std::string sourceUrl;
  uint32_t fileSize;
  bool isLink;
};

// The query runs at the first step and the walk goes over the fetched rows only.
template <class T>
class RowEnumerator : public Enumerator<T> {
 public:
  RowEnumerator(Poco::Data::Session& session, std::string sql) : select_(session, std::move(sql)) {}
  void Destroy() override { delete this; }
  // Moves to the next row and lets the derived class turn its id into the current item. After the
  // last row the previous item stays current, so the result must be checked before GetCurrent.
  bool MoveNext() override {
    if (!select_.Step()) return false;
    Step(PocoUuid(select_.Rows().value("id").convert<std::string>()));
    return true;
  }

 protected:
  virtual void Step(const PocoUuid& id) = 0;

 private:
  DeferredSelect select_;
};

// The enumerator owns the current id and replaces it at the next step; a caller who wants to keep
// it must copy it. Before the first step it is null.
class ResourceIdsEnumerator : public RowEnumerator<const Uuid*> {
 public:
  using RowEnumerator::RowEnumerator;
  const Uuid* GetCurrent() override { return current_.get(); }

 private:
  void Step(const PocoUuid& id) override { current_ = std::make_unique<PocoUuid>(id); }
  std::unique_ptr<PocoUuid> current_;
};

// Hands out what the mapper finds for each id, so the mapper must outlive the enumerator. The
// current item is null when the mapper finds no resource for the id.
class UnusedResourcesEnumerator : public RowEnumerator<Resource*> {
 public:
  UnusedResourcesEnumerator(Poco::Data::Session& session, std::string sql, ResourceMapper& mapper)
      : RowEnumerator(session, std::move(sql)), mapper_(mapper) {}
  Resource* GetCurrent() override { return current_; }

 private:
  void Step(const PocoUuid& id) override { current_ = dynamic_cast<Resource*>(mapper_.Find(id)); }
  ResourceMapper& mapper_;
  Resource* current_ = nullptr;
};

// The readers of bytes treat these two errors as bytes that cannot be had; every other database
// error goes on to the caller.
bool IsFullOrCorrupt(const Poco::Data::SQLite::SQLiteException& e) {
  return dynamic_cast<const Poco::Data::SQLite::DatabaseFullException*>(&e) != nullptr ||
         dynamic_cast<const Poco::Data::SQLite::CorruptImageException*>(&e) != nullptr;
}

}  // namespace

ResourceMapper::ResourceMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                               ResourceEventListener* listener, Connection* connection)
    : AbstractMapper(session, unitOfWork),
      listener_(listener),
      connection_(connection),
      statements_(session),
      resourceRows_(session, DatabaseConstants::ResourceTable),
      dataRows_(session, DatabaseConstants::ResourceDataTable) {
  // Without a connection there are no transaction events to wait for, and AfterWrite purges
  // directly.
  if (connection_ == nullptr) return;
  connection_->AddEventListener(ConnectionEvent::AfterBeginTransaction, this);
  connection_->AddEventListener(ConnectionEvent::BeforeCommitTransaction, this);
}

// The connection holds a plain pointer to this mapper, so both registrations must end here. That
// also means the connection has to outlive the mapper.
ResourceMapper::~ResourceMapper() {
  if (connection_ == nullptr) return;
  connection_->RemoveEventListener(ConnectionEvent::AfterBeginTransaction, this);
  connection_->RemoveEventListener(ConnectionEvent::BeforeCommitTransaction, this);
}

// Compared with cleanCount_ for equality: a difference means that the two tables changed in a way
// the purge bookkeeping did not account for.
uint64_t ResourceMapper::RowChanges() { return resourceRows_.Count() + dataRows_.Count(); }

void ResourceMapper::AfterWrite() {
  if (connection_ == nullptr) {
    PurgeIfDue();
  } else {
    // Just a note for the commit, so that many writes in one transaction share one purge.
    written_ = true;
  }
}

void ResourceMapper::OnConnectionEvent(ConnectionEvent event) {
  if (event == ConnectionEvent::AfterBeginTransaction) {
    // A new transaction is taken to start without unused bytes. Digests left over from an earlier
    // one, perhaps rolled back, are dropped, and the present count becomes the baseline.
    clean_ = true;
    written_ = false;
    released_.clear();
    cleanCount_ = RowChanges();
  } else if (event == ConnectionEvent::BeforeCommitTransaction && written_) {
    PurgeIfDue();
  }
}

// Chooses the cheap purge when Insert and Update accounted for every change since the baseline.
// Say cleanCount_ is 12: an update that brings the count to 14 also moves cleanCount_ to 14, and
// the released digests suffice. A delete that brings it to 15 leaves cleanCount_ at 14, and the
// full sweep runs.
void ResourceMapper::PurgeIfDue() {
  if (clean_ && resourceRows_.InTransaction() && RowChanges() == cleanCount_) {
    PurgeReleasedData();
    return;
  }
  PurgeUnusedData();
  // The sweep has covered these digests too.
  released_.clear();
  // Outside a transaction no baseline is kept, so the next purge sweeps again.
  clean_ = resourceRows_.InTransaction();
  // Taken after the sweep, whose own deletions change the count.
  cleanCount_ = RowChanges();
}

void ResourceMapper::PurgeReleasedData() {
  if (released_.empty()) return;
  // A released digest may still belong to another resource, or may have been taken up again since,
  // so its bytes go only when no row refers to it.
  static const std::string purge = FormatSql(
      "DELETE FROM {resource_data} WHERE sha1 = :sha1 AND NOT EXISTS "
      "(SELECT 1 FROM {resource} WHERE data_sha1 = :same)");
  PreparedStatement& statement = statements_.Get(purge);
  // The digest fills two parameters. A digest listed twice does no harm: the second run finds
  // nothing to delete.
  for (const std::string& sha1 : released_) statement.Bind(1, sha1).Bind(2, sha1).Run();
  released_.clear();
  cleanCount_ = RowChanges();
}

void ResourceMapper::Insert(Entity* entity) {
  Resource& resource = AsResource(entity);
  const std::string id = UuidToStdString(resource.GetId());
  const RowValues row(resource);
  // An insert leaves no bytes unused: it keeps a purge that was not due from becoming due.
  const bool purgeNotDue = clean_ && RowChanges() == cleanCount_;
  static const std::string insert = "INSERT INTO " + DatabaseConstants::ResourceTable + "(" +
                                    kColumns +
                                    ") VALUES(:id, :data_size, :data_sha1, :created, :updated, "
                                    ":name, :extension, :sourceUrl, :fileSize, :isLink)";
  // The positions follow kColumns, with the id first.
  statements_.Get(insert)
      .Bind(1, id)
      .Bind(2, int64_t{row.dataSize})
      .Bind(3, row.sha1)
      .Bind(4, row.created)
      .Bind(5, row.updated)
      .Bind(6, row.name)
      .Bind(7, row.extension)
      .Bind(8, row.sourceUrl)
      .Bind(9, int64_t{row.fileSize})
      .Bind(10, int64_t{row.isLink})
      .Run();
  // Links and empty resources get no row in the data table.
  if (row.dataSize != 0) InsertData(resource);
  // Takes the insert's own changes into the baseline. When a purge was already due the difference
  // must stay, or the sweep would be missed.
  if (purgeNotDue) cleanCount_ = RowChanges();
}

void ResourceMapper::InsertData(Resource& resource) {
  const LargeObject& data = resource.GetData();
  // Bytes that could not be read must not be stored under the digest of the real ones.
  if (data.GetSize() != resource.GetDataSize()) throw InvalidOperationException();
  const std::string sha1 = AsStdString(resource.GetSha1());
  // No column names are given, so this relies on the data table having exactly the digest and the
  // bytes, in that order.
  static const std::string insert =
      "INSERT OR IGNORE INTO " + DatabaseConstants::ResourceDataTable + " VALUES(:sha1, :data)";
  // Zeros of the data's size, then the bytes block by block: bound whole, the bytes would be
  // copied twice more (the bound value and the row's record), each copy as large as the file.
  PreparedStatement& statement = statements_.Get(insert);
  // The blob gets its final size here, because writing into an SQLite blob cannot change its
  // length.
  statement.Bind(1, sha1).BindZeroBlob(2, data.GetSize()).Run();
  // Nothing to fill when the same bytes are stored already.
  if (statement.Changes() == 0) return;
  statement.WriteBlob(DatabaseConstants::ResourceDataTable.c_str(), "data",
                      statement.LastInsertRowId(), data.GetData(), data.GetSize());
}

// Tells what the row still says about the bytes, as opposed to the resource in memory. Gives no
// value when the resource has no row.
std::optional<ResourceMapper::StoredData> ResourceMapper::StoredDataOf(const Resource& resource) {
  static const std::string select =
      FormatSql("SELECT data_size, data_sha1 FROM {resource} WHERE id = ?");
  PreparedStatement& row = statements_.Get(select).Bind(1, UuidToStdString(resource.GetId()));
  if (!row.Step()) return std::nullopt;
  StoredData stored{row.Integer(0), row.Text(1)};
  // The statement is kept for reuse, and a select left on its row would keep the read open. The
  // values are copied out first.
  row.Reset();
  return stored;
}

void ResourceMapper::Update(Entity* entity) {
  Resource& resource = AsResource(entity);
  // An update that lets go of the bytes it stored before purges those alone at the commit,
  // when nothing else could have left bytes unused: the sweep over every byte row grows with
  // the notebook, and a note's text is updated at every pause in the typing.
  const bool purgeNotDue = clean_ && RowChanges() == cleanCount_;
  // Must run before the UPDATE below overwrites the old digest.
  const std::optional<StoredData> stored = StoredDataOf(resource);
  const std::string sha1 = AsStdString(resource.GetSha1());
  // Size alone is not enough: "abc" replaced by "xyz" keeps size 3 and differs only in the digest.
  const bool dataChanged =
      !stored || stored->size != int64_t{resource.GetDataSize()} || stored->sha1 != sha1;
  // A rename or a new time stamp leaves the bytes alone, so they are neither read nor written
  // again.
  if (resource.GetDataSize() != 0 && dataChanged) InsertData(resource);
  const RowValues row(resource);
  GetSession() << FormatSql(
      "UPDATE {resource} SET data_size=:dataSize, data_sha1=:data_sha1,         "
      "    created=:created, updated=:updated, name=:name, extension=:extension, "
      "source_url=:sourceUrl, file_size=:fileSize,         is_link=:isLink      "
      "   WHERE id=:id"),
      bind(row.dataSize), bind(row.sha1), bind(row.created), bind(row.updated), bind(row.name),
      bind(row.extension), bind(row.sourceUrl), bind(row.fileSize), bind(row.isLink),
      bind(UuidToStdString(resource.GetId())), now;
  // A sweep is already due and will find the old bytes as well. Moving the baseline here would
  // hide that it is needed.
  if (!purgeNotDue) return;
  // Remembers the old digest only if the row has moved to another one. Whether its bytes can go is
  // decided at the purge, since others may share them.
  if (stored && stored->sha1 != row.sha1) released_.push_back(stored->sha1);
  cleanCount_ = RowChanges();
}

// Removes the row alone. cleanCount_ is left behind on purpose of the check in PurgeIfDue, which
// then sweeps and removes the bytes if no other resource has them.
void ResourceMapper::Delete(Entity* entity) {
  Resource& resource = AsResource(entity);
  GetSession() << "DELETE FROM " + DatabaseConstants::ResourceTable + " WHERE id = :id",
      bind(UuidToStdString(resource.GetId())), now;
}

// The outer join leaves the resource side null for bytes that no resource refers to, and those are
// deleted. It goes through the whole data table.
void ResourceMapper::PurgeUnusedData() {
  GetSession() << FormatSql(
      "DELETE FROM {resource_data}          WHERE sha1 IN                      "
      "                                 (SELECT sha1 FROM {resource_data} rd   "
      "                                 LEFT OUTER JOIN {resource} r ON "
      "r.data_sha1 = rd.sha1               WHERE r.data_sha1 IS NULL)"),
      now;
}

Entity* ResourceMapper::Load(const Uuid& id) {
  // Compiled once: every note's content is a resource found by its id.
  static const std::string select = FormatSql("SELECT %s FROM {resource} WHERE id = ?", kColumns);
  PreparedStatement& row = statements_.Get(select).Bind(1, UuidToStdString(id));
  if (!row.Step()) return nullptr;
  // A row whose id is null counts as not found.
  if (row.IsNull(0)) {
    row.Reset();
    return nullptr;
  }
  // The columns of kColumns by position, converted as Poco converts them.
  const auto count = [&](int column) {
    const int64_t value = row.Integer(column);
    // Without this check the cast would wrap around: 4294967296 would turn into a size of 0.
    if (value < 0 || value > static_cast<int64_t>(UINT32_MAX))
      throw Poco::RangeException("Value too large.");
    return static_cast<uint32_t>(value);
  };
  ResourceValues values;
  values.name = row.Text(5);
  values.extension = row.Text(6);
  values.sourceUrl = row.Text(7);
  values.created = row.Integer(3);
  values.updated = row.Integer(4);
  const uint32_t dataSize = count(1);
  values.sha1 = row.Text(2);
  values.fileSize = count(8);
  values.isLink = row.Integer(9) != 0;
  // All values are copied by now, so the shared statement is free again before the entity is made.
  row.Reset();
  return MapperLoadEntity(id, [&] {
    // Gets the size and digest of the row but no bytes; the mapper itself is passed as the loader
    // for them.
    auto* resource = new LazyResource(id, values, dataSize, this);
    resource->SetEventListener(listener_);
    return resource;
  });
}

// The counterpart of Load for a row of a larger result, reading by column name instead of
// position. A new column has to be added in both.
Entity* ResourceMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  ResourceValues values;
  values.name = rows.value("name").convert<std::string>();
  values.extension = rows.value("extension").convert<std::string>();
  values.sourceUrl = rows.value("source_url").convert<std::string>();
  values.created = rows.value("created").convert<int64_t>();
  values.updated = rows.value("updated").convert<int64_t>();
  const uint32_t dataSize = rows.value("data_size").convert<uint32_t>();
  values.sha1 = rows.value("data_sha1").convert<std::string>();
  values.fileSize = rows.value("file_size").convert<uint32_t>();
  values.isLink = rows.value("is_link").convert<bool>();
  auto* resource = new LazyResource(id, values, dataSize, this);
  resource->SetEventListener(listener_);
  return resource;
}

namespace {

// The bytes of the statement's first row, its first column; null when it has no row.
LargeObject* StepToData(PreparedStatement& row) {
  // Null means no row, which differs from a row with an empty blob: that gives an object of size
  // 0.
  if (!row.Step()) return nullptr;
  const std::string_view bytes = row.Bytes(0);
  // The view points into the statement's own memory, which Reset gives up, so the object must be
  // built first.
  auto* data = new PocoLargeObject(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  row.Reset();
  return data;
}

}  // namespace

// Looks the bytes up by digest and not by id, so a clone with a new id finds them even before it
// has a row of its own.
LargeObject* ResourceMapper::LoadData(const Resource& resource) {
  static const std::string select =
      "SELECT data FROM " + DatabaseConstants::ResourceDataTable + " WHERE sha1 = ?";
  try {
    if (LargeObject* data =
            StepToData(statements_.Get(select).Bind(1, AsStdString(resource.GetSha1()))))
      return data;
  } catch (const Poco::Data::SQLite::SQLiteException& e) {
    if (!IsFullOrCorrupt(e)) throw;
    // Null tells the caller that the bytes could not be read, as opposed to being empty.
    return nullptr;
  }
  // A resource whose bytes are gone is not an empty one: saying so would let a later write
  // store size 0 and let the purge take the bytes of every resource sharing them.
  return resource.GetDataSize() == 0 ? new PocoLargeObject() : nullptr;
}

// Finds the bytes through the resource's row, without making a resource. Unlike LoadData it does
// not return null: an unknown id, missing bytes and a full or corrupt database all give an empty
// object, so the caller cannot tell them apart.
LargeObject* ResourceMapper::GetDataById(const Uuid& id) {
  // Compiled once: indexing a note reads its content so.
  static const std::string select = FormatSql(
      "SELECT data FROM {resource_data} rd LEFT JOIN {resource} r ON r.data_sha1 = rd.sha1 "
      "WHERE r.id = ?");
  try {
    if (LargeObject* data = StepToData(statements_.Get(select).Bind(1, UuidToStdString(id))))
      return data;
  } catch (const Poco::Data::SQLite::SQLiteException& e) {
    // The two accepted errors fall through to the empty object below.
    if (!IsFullOrCorrupt(e)) throw;
  }
  return new PocoLargeObject();
}

// The bytes are found by digest, so their row does not depend on the id.
void ResourceMapper::ChangeId(const Uuid& oldId, const Uuid& newId) {
  ChangeRowId("resource", oldId, newId);
}

// True when at least one attribute value names the resource; EXISTS can stop at the first.
bool ResourceMapper::IsReferenced(const Uuid& id) {
  bool referenced = false;
  GetSession() << FormatSql(
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM attribute_value av         WHERE "
      "av.resource_id_value = :id) THEN 1 ELSE 0 END"),
      bind(UuidToStdString(id)), into(referenced), now;
  return referenced;
}

int32_t ResourceMapper::Count() {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {resource}"), into(count), now;
  return count;
}

// Counts values, not resources: one resource attached in two places counts twice. The condition on
// the type also drops values without a matching attribute, and the system attribute for resources
// inside a note's content is left out.
int32_t ResourceMapper::CountAttachmentValues() {
  int32_t count = 0;
  GetSession() << FormatSql(
      "SELECT COUNT(*) FROM {attribute_value} av                LEFT JOIN "
      "{attribute} a ON a.id = av.attribute_id                               "
      "WHERE a.type = %u and a.id <> :attributeId",
      kAttachmentAttributeType),
      bind(UuidToStdString(GetSystemAttributeId(SystemAttribute::NoteContentResources))),
      into(count), now;
  return count;
}

// The caller destroys the enumerator. The query has not run yet when it is returned, so changes
// made before the first step are still seen.
Enumerator<const Uuid*>* ResourceMapper::CreateResourceIdsEnumerator() {
  return new ResourceIdsEnumerator(GetSession(), FormatSql("SELECT id FROM {resource}"));
}

// A resource that no attribute value names comes out of the outer join with a null note id, and
// those rows are the ones kept.
Enumerator<Resource*>* ResourceMapper::CreateUnusedResourcesEnumerator() {
  return new UnusedResourcesEnumerator(
      GetSession(),
      FormatSql("SELECT id                                                         FROM "
                "{resource} r                                                               "
                "LEFT OUTER JOIN {attribute_value} av ON av.resource_id_value = r.id           "
                "  WHERE av.note_id IS NULL"),
      *this);
}

}  // namespace KestrinCore
