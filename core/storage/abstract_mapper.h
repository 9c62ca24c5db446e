// The base of every data mapper: the lookup by id and the row loader that turn result rows into
// entities through the unit of work's identity maps, so that one row is one object.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <Poco/Nullable.h>

#include "api/unit_of_work.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/vector_list.h"
#include "storage/mapper.h"

namespace Poco::Data {
class RecordSet;
class Session;
class Statement;
}  // namespace Poco::Data

namespace KestrinCore {

class AbstractMapper : public Mapper {
 public:
  // Neither is owned.
  AbstractMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork)
      : session_(session), unitOfWork_(unitOfWork) {}

  // The loaded entity, else Load. Never writes pending changes and registers nothing itself.
  Entity* Find(const Uuid& id) override;
  void AfterWrite() override {}
  // One entity read from the database, or null.
  virtual Entity* Load(const Uuid& id) = 0;
  // A new entity built from the row the record set stands on.
  virtual Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) = 0;

  // The rows of an already formatted SELECT text, before the first; the caller owns them.
  std::unique_ptr<Poco::Data::RecordSet> MapperSelectRecordSet(const std::string& sql);
  // The entity of the first row, or null.
  Entity* MapperFindEntityBySql(const std::string& sql);
  Entity* MapperFindEntityByStatement(Poco::Data::Statement statement);
  // Null for a NULL id and for an id with a pending change of this kind; the loaded instance
  // when there is one, whatever the row says; else a new entity, registered clean.
  Entity* MapperLoadEntityFromRow(Poco::Data::RecordSet& rows);
  // The same for a row read some other way (a compiled statement): create makes the entity.
  Entity* MapperLoadEntity(const Uuid& id, const std::function<Entity*()>& create);
  // Every row's entity in row order; rows that give none are left out. The list borrows them.
  template <class T>
  VectorList<T*, NoReleasePolicy>* MapperLoadList(const std::string& sql);
  // The same over rows already selected, for statements that bind a caller's text.
  template <class T>
  VectorList<T*, NoReleasePolicy>* MapperLoadList(Poco::Data::RecordSet& rows);
  // The rows of a prepared statement with its bindings, before the first; the caller owns them.
  std::unique_ptr<Poco::Data::RecordSet> MapperSelectRecordSet(Poco::Data::Statement statement);

  // The column's text, "null" for SQL NULL, so that a NULL JSON column reads as JSON null.
  static std::string MapperReadColumnText(Poco::Data::RecordSet& rows, const std::string& column);
  // Null for the empty text and for exactly "null": a JSON document with nothing to keep is
  // written as SQL NULL.
  static Poco::Nullable<std::string> ToNullableString(const std::string& text);
  // An id column as mappers write it: NULL for the null id, else the canonical text.
  static Poco::Nullable<std::string> ToNullableIdText(const Uuid& id);
  // The null id for SQL NULL, else the parsed text (Poco::SyntaxException for a bad one).
  static PocoUuid ReadIdColumn(Poco::Data::RecordSet& rows, const std::string& column);
  // Gives the row of the table (its placeholder name, "tag") under the old id the new id.
  void ChangeRowId(const std::string& table, const Uuid& oldId, const Uuid& newId);

 protected:
  Poco::Data::Session& GetSession() const { return session_; }
  UnitOfWork& GetUnitOfWork() const { return unitOfWork_; }

 private:
  bool MoveFirst(Poco::Data::RecordSet& rows);
  bool MoveNext(Poco::Data::RecordSet& rows);

  Poco::Data::Session& session_;
  UnitOfWork& unitOfWork_;
};

template <class T>
VectorList<T*, NoReleasePolicy>* AbstractMapper::MapperLoadList(const std::string& sql) {
  return MapperLoadList<T>(*MapperSelectRecordSet(sql));
}

template <class T>
VectorList<T*, NoReleasePolicy>* AbstractMapper::MapperLoadList(Poco::Data::RecordSet& rows) {
  auto list = std::make_unique<VectorList<T*, NoReleasePolicy>>();
  for (bool more = MoveFirst(rows); more; more = MoveNext(rows)) {
    if (T* entity = dynamic_cast<T*>(MapperLoadEntityFromRow(rows))) list->Add(entity);
  }
  return list.release();
}

}  // namespace KestrinCore
