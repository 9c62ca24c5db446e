/*
 * Copies a list of attribute ids into a new list that owns its elements, sending each id through
 * the resolver.
 */
#include "entity_manager/entity_list_copier.h"

#include "api/entity_resolver.h"
#include "api/exceptions.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/vector_list.h"

namespace KestrinCore {

DestroyingPtr<DestroyableList<Uuid*>> EntityListCopier::CopyEntityList(
    const List<Uuid*>& ids) const {
  DestroyingPtr<DestroyableList<Uuid*>> copy(new VectorList<Uuid*, DestroyReleasePolicy>());
  // Empty lists return before the kind is checked, so they are copied for every kind.
  if (ids.IsEmpty()) return copy;
  if (kind_ != EntityType::Attribute) throw NotImplementedException();
  DestroyingPtr<Enumerator<Uuid*>> each(ids.GetEnumerator());
  while (each->MoveNext()) {
    copy->Add(new PocoUuid(resolver_.ResolveAttributeId(*each->GetCurrent())));
  }
  return copy;
}

}  // namespace KestrinCore
