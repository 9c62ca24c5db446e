#include "attributes/attribute_type_traits_impl.h"

#include <vector>

#include "attributes/attribute_tables.h"

namespace KestrinCore {

namespace {

// Built once and never destroyed, so callers may keep the references to the end.
struct KindTraits {
  std::vector<AttributeTypeTraitsImpl> records;
  VectorList<AttributeTypeTraits*, DestroyReleasePolicy> exported;
  AttributeTypeTraitsImpl unknown{kUnknownAttributeKind.type, kUnknownAttributeKind.name,
                                  kUnknownAttributeKind.userCreatable};

  KindTraits() {
    records.reserve(AttributeKinds().size());
    for (const AttributeKind& kind : AttributeKinds()) {
      records.emplace_back(kind.type, kind.name, kind.userCreatable);
    }
    exported.Reserve(static_cast<uint32_t>(records.size()));
    for (const AttributeTypeTraitsImpl& record : records) {
      exported.Add(new AttributeTypeTraitsImpl(record));
    }
  }
};

const KindTraits& Kinds() {
  static const KindTraits* const kinds = new KindTraits();
  return *kinds;
}

}  // namespace

const VectorList<AttributeTypeTraits*, DestroyReleasePolicy>& AllAttributeTypeTraits() {
  return Kinds().exported;
}

const AttributeTypeTraits& AttributeTypeTraitsFor(AttributeType type) {
  const KindTraits& kinds = Kinds();
  for (const AttributeTypeTraitsImpl& record : kinds.records) {
    if (record.GetType() == type) return record;
  }
  return kinds.unknown;
}

}  // namespace KestrinCore
