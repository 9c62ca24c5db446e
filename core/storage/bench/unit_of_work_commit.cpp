// Registers and commits many entities through a unit of work whose mappers write nothing, and
// prints how long registration, commit and clearing take.
#include <chrono>
#include <cstdio>

#include "base/poco_uuid.h"
#include "storage/unit_of_work_impl.h"

using namespace KestrinCore;

namespace {

constexpr int kEntities = 100'000;

class Item : public Entity {
 public:
  // Items come from new in main, so deletion has to go through Destroy; an Item on the stack would
  // break here.
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Note; }
  const Uuid& GetId() const override { return id_; }

 private:
  PocoUuid id_;
};

class SilentMapper : public NullMapper {
 public:
  // Answers the same type as Item, so the single mapper set in main is the one for all the
  // registered entities.
  EntityType GetEntityType() const override { return EntityType::Note; }
};

class NoTransaction : public UnitOfWorkTransaction {
 public:
  void BeginTransaction() override {}
  void CommitTransaction() override {}
  void AbandonTransaction() override {}
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main() {
  // Declared before the unit of work, which takes its address, so it is destroyed after it.
  NoTransaction transaction;
  UnitOfWorkImpl unitOfWork(&transaction);
  unitOfWork.SetMapper(std::make_unique<SilentMapper>());

  auto start = std::chrono::steady_clock::now();
  // Allocating each item and building its id happen inside the timed loop, so the first figure
  // includes them.
  for (int i = 0; i < kEntities; ++i) unitOfWork.RegisterNew(new Item());
  std::printf("register new: %d entities in %.1f ms\n", kEntities, MillisecondsSince(start));

  // Taken again after the printf, which keeps the printing out of the commit time.
  start = std::chrono::steady_clock::now();
  unitOfWork.Commit();
  std::printf("commit:       %.1f ms\n", MillisecondsSince(start));

  start = std::chrono::steady_clock::now();
  unitOfWork.Clear();
  std::printf("clear:        %.1f ms\n", MillisecondsSince(start));
  return 0;
}
