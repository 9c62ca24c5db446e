// The data mapper of one entity kind: the only code that holds the SQL of the kind's tables.
#pragma once

#include "api/entity.h"
#include "base/exceptions.h"

namespace KestrinCore {

class Uuid;

class Mapper {
 public:
  virtual ~Mapper() = default;
  virtual EntityType GetEntityType() const = 0;
  // The loaded entity with this id, else the one read from the database; null when none. The
  // entity belongs to the unit of work.
  virtual Entity* Find(const Uuid& id) = 0;
  virtual void Insert(Entity* entity) = 0;
  virtual void Update(Entity* entity) = 0;
  virtual void Delete(Entity* entity) = 0;
  // Called once per commit after every row of every kind is written.
  virtual void AfterWrite() = 0;
};

// The part of the note mapper that the section mapper uses: a section's notes go before its row.
class SectionNotesEraser {
 public:
  virtual void DeleteNotesOfSection(const Uuid& sectionId) = 0;

 protected:
  ~SectionNotesEraser() = default;
};

// The mapper of kind None: finds nothing and writes nothing.
class NullMapper : public Mapper {
 public:
  EntityType GetEntityType() const override { return EntityType::None; }
  Entity* Find(const Uuid&) override { return nullptr; }
  void Insert(Entity*) override {}
  void Update(Entity*) override {}
  void Delete(Entity*) override {}
  void AfterWrite() override {}
};

// Holds the place of a kind whose mapper the unit of work was not given: it finds nothing, and
// refuses to write, so that a change of that kind fails its commit instead of vanishing.
class UnavailableMapper : public Mapper {
 public:
  explicit UnavailableMapper(EntityType type) : type_(type) {}
  EntityType GetEntityType() const override { return type_; }
  Entity* Find(const Uuid&) override { return nullptr; }
  void Insert(Entity*) override { throw NotImplementedException(); }
  void Update(Entity*) override { throw NotImplementedException(); }
  void Delete(Entity*) override { throw NotImplementedException(); }
  void AfterWrite() override {}

 private:
  EntityType type_;
};

}  // namespace KestrinCore
