/*
 * Translates old ids to new ones through one dictionary per kind, keyed by the text form of the
 * old id. The dictionaries share ownership of the new ids, so the references and pointers given
 * out stay valid while the mapping exists.
 */
#include "storage/entity_id_maps.h"

namespace KestrinCore {
namespace {

// Hands out the ids of a map's shared values as plain pointers.
class MappedIdEnumerator : public Enumerator<const Uuid*> {
 public:
  explicit MappedIdEnumerator(Enumerator<std::shared_ptr<PocoUuid>>* values) : values_(values) {}
  // The wrapped enumerator was taken over in the constructor and ends with this one.
  ~MappedIdEnumerator() override { values_->Destroy(); }
  void Destroy() override { delete this; }
  bool MoveNext() override { return values_->MoveNext(); }
  const Uuid* GetCurrent() override { return values_->GetCurrent().get(); }

 private:
  Enumerator<std::shared_ptr<PocoUuid>>* values_;
};

}  // namespace

void EntityIdMaps::AddIdMapping(IdMapKind kind, const Uuid& oldId, const Uuid& newId) {
  MapOf(kind).Add(UuidToStdString(oldId), std::make_shared<PocoUuid>(newId));
}

const Uuid& EntityIdMaps::MapId(IdMapKind kind, const Uuid& oldId) const {
  std::shared_ptr<PocoUuid> found;
  // The reference outlives the local pointer because the map holds a share too.
  if (MapOf(kind).TryGetValue(UuidToStdString(oldId), found)) return *found;
  return NullUuid();
}

const Uuid& EntityIdMaps::MapCloneGroupId(const Uuid& oldId) {
  const Uuid& mapped = MapId(IdMapKind::CloneGroup, oldId);
  if (!mapped.IsNull()) return mapped;
  AddIdMapping(IdMapKind::CloneGroup, oldId, PocoUuid());
  // Looked up again to return the stored clone, not the temporary passed above.
  return MapId(IdMapKind::CloneGroup, oldId);
}

Enumerator<const Uuid*>* EntityIdMaps::GetMappedNoteIds() const {
  return new MappedIdEnumerator(MapOf(IdMapKind::Note).GetEnumerator());
}

int32_t EntityIdMaps::GetMappedNoteCount() const { return MapOf(IdMapKind::Note).GetCount(); }

}  // namespace KestrinCore
