#include "schema/built_in_tables.h"

#include <array>

#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

// Built at load; never destroyed, so that callers may hold the ids until the very end.
const std::array<const PocoUuid*, BuiltInTables::SystemTemplateCount> kSystemTemplateIds{
    new PocoUuid("e004a001-38a9-4111-8f86-9a33d032fa6b"),
    new PocoUuid("e004a002-f5cc-4de4-aa93-ad3199586d52"),
    new PocoUuid("e004a003-14f3-4883-b5ae-a4cda2c4627f"),
    new PocoUuid("e004a004-5d80-4186-8c9d-209fe2a9f75a"),
};

}  // namespace

const Uuid& GetSystemTemplateId(int32_t index) {
  if (index < 0 || index >= BuiltInTables::SystemTemplateCount) return NullUuid();
  return *kSystemTemplateIds[static_cast<size_t>(index)];
}

}  // namespace KestrinCore
