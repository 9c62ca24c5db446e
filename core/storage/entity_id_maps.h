// Old-to-new id tables for one import, copy or re-keying run: one table per kind of entity, so
// that every reference to a copied entity can be translated. The maps only grow during a run
// and are dropped with their owner; nothing is persisted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "api/collections.h"
#include "base/poco_uuid.h"
#include "base/unordered_map_dictionary.h"

namespace KestrinCore {

enum class IdMapKind : int32_t {
  Attribute,
  CloneGroup,
  Form,
  FormattingRule,
  Notebook,
  Note,
  Perspective,
  Resource,
  SectionGroup,
  Section,
  Tag,
  TextStyle,
};

class EntityIdMaps {
 public:
  static constexpr size_t kKindCount = 12;

  // Keeps a clone of the new id; a second mapping of the same old id is ignored.
  void AddIdMapping(IdMapKind kind, const Uuid& oldId, const Uuid& newId);
  // The stored new id, else the shared null id; never to be freed.
  const Uuid& MapId(IdMapKind kind, const Uuid& oldId) const;
  // The new clone group of the old one, made (random) and recorded on first request, so that
  // all copies of notes that shared a group share the new one.
  const Uuid& MapCloneGroupId(const Uuid& oldId);
  // A new enumerator over the new ids of the Note map, in no meaningful order; the caller
  // destroys it, the ids stay the maps'.
  Enumerator<const Uuid*>* GetMappedNoteIds() const;
  // The number of notes copied so far.
  int32_t GetMappedNoteCount() const;

 private:
  using Map = UnorderedMapDictionary<std::string, std::shared_ptr<PocoUuid>>;

  Map& MapOf(IdMapKind kind) { return maps_[static_cast<size_t>(kind)]; }
  const Map& MapOf(IdMapKind kind) const { return maps_[static_cast<size_t>(kind)]; }

  std::array<Map, kKindCount> maps_;
};

}  // namespace KestrinCore
