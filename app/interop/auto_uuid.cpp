/*
 * Gives core identifiers value semantics by asking them at run time for their cloning, equality
 * and ordering interfaces. The holder's constructors, assignments and operators go through the
 * three free functions, so an identifier lacking an interface shows up as
 * InvalidArgumentException.
 */
#include "interop/auto_uuid.h"

#include <new>

#include "api/core_values.h"
#include "api/mixins.h"
#include "base/exceptions.h"
#include "interop/interface_cast.h"

namespace Kestrin {

using KestrinCore::Uuid;

Uuid* CloneUuid(const Uuid& id) {
  const auto* cloneable = InterfaceCast<KestrinCore::Cloneable<Uuid>>(id);
  if (!cloneable) throw InvalidArgumentException();
  Uuid* copy = cloneable->Clone();
  // A failed clone becomes an exception, so that a holder never stores null and can dereference
  // without checking.
  if (!copy) throw std::bad_alloc();
  return copy;
}

bool UuidEquals(const Uuid& a, const Uuid& b) {
  // Only the first identifier is asked for the interface; the second is just handed to it.
  const auto* equatable = InterfaceCast<KestrinCore::Equatable<Uuid>>(a);
  if (!equatable) throw InvalidArgumentException();
  return equatable->Equals(b);
}

KestrinCore::Ordering CompareUuids(const Uuid& a, const Uuid& b) {
  const auto* comparable = InterfaceCast<KestrinCore::Comparable<Uuid>>(a);
  if (!comparable) throw InvalidArgumentException();
  return comparable->CompareTo(b);
}

AutoUuid::AutoUuid() : id_(CloneUuid(*GetNullUuid())) {}

AutoUuid::AutoUuid(const AutoUuid& other) : id_(CloneUuid(*other.id_)) {}

AutoUuid::AutoUuid(const Uuid& id) : id_(CloneUuid(id)) {}

AutoUuid& AutoUuid::operator=(const AutoUuid& other) {
  // The clone is made before reset frees the old object, so a throw leaves the holder as it was.
  if (this != &other) id_.reset(CloneUuid(*other.id_));
  return *this;
}

AutoUuid& AutoUuid::operator=(const Uuid& id) {
  if (!UuidEquals(*id_, id)) id_.reset(CloneUuid(id));
  return *this;
}

bool AutoUuid::operator==(const AutoUuid& other) const { return UuidEquals(*id_, *other.id_); }

bool AutoUuid::operator==(const Uuid& other) const { return UuidEquals(*id_, other); }

bool AutoUuid::operator<(const AutoUuid& other) const {
  return CompareUuids(*id_, *other.id_) == KestrinCore::Ordering::Less;
}

AutoUuidSetPtr ToAutoUuidSet(const KestrinCore::DestroyableList<Uuid*>& ids) {
  auto set = std::make_unique<AutoUuidSet>();
  // The cast serves only to call Get; the list is not changed.
  auto& readable = const_cast<KestrinCore::DestroyableList<Uuid*>&>(ids);
  for (int32_t i = 0; i < ids.GetCount(); ++i) set->insert(AutoUuid(*readable.Get(i)));
  return set;
}

}  // namespace Kestrin
