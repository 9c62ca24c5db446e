// A minimal entity and mapper over rows of the tag table, for tests of the mapper base and of
// what an entity manager caches, and a unit-of-work transaction straight on a session.
#pragma once

#include <string>

#include "api/entity.h"
#include "base/poco_uuid.h"
#include "storage/abstract_mapper.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore::Testing {

class NamedTag : public Entity {
 public:
  NamedTag(const Uuid& id, std::string name) : id_(id), name(std::move(name)) {}
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Tag; }
  const Uuid& GetId() const override { return id_; }

 private:
  PocoUuid id_;

 public:
  std::string name;
};

// Reads id and name of tag rows; writes nothing. Counts its loads and the entities it makes.
class TagRowMapper : public AbstractMapper {
 public:
  using AbstractMapper::AbstractMapper;
  EntityType GetEntityType() const override { return EntityType::Tag; }
  void Insert(Entity*) override {}
  void Update(Entity*) override {}
  void Delete(Entity*) override {}
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  int loads = 0;
  int created = 0;
};

// Nesting transactions over the session: only the outermost level reaches SQLite.
class SessionTransaction : public UnitOfWorkTransaction {
 public:
  explicit SessionTransaction(Poco::Data::Session& session) : session_(session) {}
  void BeginTransaction() override;
  void CommitTransaction() override;
  void AbandonTransaction() override;

 private:
  Poco::Data::Session& session_;
  int depth_ = 0;
  bool failed_ = false;
};

}  // namespace KestrinCore::Testing
