/*
 * Runs SELECTs on a Poco session and turns their rows into entities. Rows end up in
 * MapperLoadEntity, which asks the unit of work before it builds anything and so gives back
 * nothing, the loaded instance or a new one. The static helpers translate between SQL NULL and the
 * texts and ids that entities use. ChangeRowId is the one method here that writes, and it goes
 * straight to the database.
 */
#include "storage/abstract_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "base/poco_uuid.h"
#include "sql/format_sql.h"
#include "storage/select_statement.h"

namespace KestrinCore {
namespace {

constexpr const char* kIdColumn = "id";
// Reading and writing share this spelling: SQL NULL is read as this text, and this text is written
// back as SQL NULL.
constexpr const char* kNullText = "null";

}  // namespace

Entity* AbstractMapper::Find(const Uuid& id) {
  if (Entity* loaded = unitOfWork_.FindLoaded(id, GetEntityType())) return loaded;
  return Load(id);
}

std::unique_ptr<Poco::Data::RecordSet> AbstractMapper::MapperSelectRecordSet(
    const std::string& sql) {
  return ExecuteSelectStatement(session_, sql);
}

Entity* AbstractMapper::MapperFindEntityBySql(const std::string& sql) {
  std::unique_ptr<Poco::Data::RecordSet> rows = MapperSelectRecordSet(sql);
  // The record set dies on return, so CreateFromRow must copy what it needs from the row.
  return MoveFirst(*rows) ? MapperLoadEntityFromRow(*rows) : nullptr;
}

Entity* AbstractMapper::MapperFindEntityByStatement(Poco::Data::Statement statement) {
  statement.execute(true);
  Poco::Data::RecordSet rows(statement);
  return MoveFirst(rows) ? MapperLoadEntityFromRow(rows) : nullptr;
}

std::unique_ptr<Poco::Data::RecordSet> AbstractMapper::MapperSelectRecordSet(
    Poco::Data::Statement statement) {
  statement.execute(true);
  // The record set keeps its own handle to the statement, so the parameter may go away.
  return std::make_unique<Poco::Data::RecordSet>(statement);
}

Entity* AbstractMapper::MapperLoadEntityFromRow(Poco::Data::RecordSet& rows) {
  if (rows.isNull(kIdColumn)) return nullptr;
  const PocoUuid id(rows.value(kIdColumn).convert<std::string>());
  // Capturing by reference is enough because create runs, if at all, before MapperLoadEntity
  // returns, with the record set still on this row.
  return MapperLoadEntity(id, [&] { return CreateFromRow(id, rows); });
}

Entity* AbstractMapper::MapperLoadEntity(const Uuid& id, const std::function<Entity*()>& create) {
  const EntityType type = GetEntityType();
  // A row never stands in for an entity with unsaved changes, nor for one about to be deleted.
  if (unitOfWork_.HasPendingChange(id, type)) return nullptr;
  if (Entity* loaded = unitOfWork_.FindLoaded(id, type)) return loaded;
  Entity* created = create();
  // Registered at once, so a later row with the same id finds this object instead of building
  // another.
  unitOfWork_.RegisterClean(created);
  return created;
}

std::string AbstractMapper::MapperReadColumnText(Poco::Data::RecordSet& rows,
                                                 const std::string& column) {
  if (rows.isNull(column)) return kNullText;
  return rows.value(column).convert<std::string>();
}

Poco::Nullable<std::string> AbstractMapper::ToNullableString(const std::string& text) {
  if (text.empty() || text == kNullText) return {};
  return text;
}

Poco::Nullable<std::string> AbstractMapper::ToNullableIdText(const Uuid& id) {
  if (id.IsNull()) return {};
  return UuidToStdString(id);
}

PocoUuid AbstractMapper::ReadIdColumn(Poco::Data::RecordSet& rows, const std::string& column) {
  if (rows.isNull(column)) return PocoUuid(NullUuid());
  return PocoUuid(rows.value(column).convert<std::string>());
}

bool AbstractMapper::MoveFirst(Poco::Data::RecordSet& rows) {
  return rows.rowCount() > 0 && rows.moveFirst();
}

bool AbstractMapper::MoveNext(Poco::Data::RecordSet& rows) { return rows.moveNext(); }

// Changes only the row: the unit of work isn't told, so a loaded entity is not given the new id
// here. An unknown old id updates nothing and raises no error.
void AbstractMapper::ChangeRowId(const std::string& table, const Uuid& oldId, const Uuid& newId) {
  using Poco::Data::Keywords::bind;
  using Poco::Data::Keywords::now;
  // Values bind in placeholder order, new id first. bind copies its value, which these temporaries
  // need; use would keep a reference.
  GetSession() << FormatSql("UPDATE {" + table + "} SET id=:id WHERE id=:oldId"),
      bind(UuidToStdString(newId)), bind(UuidToStdString(oldId)), now;
}

}  // namespace KestrinCore
