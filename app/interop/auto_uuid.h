// The program's owner of one core identifier. It always holds its own identifier object (the
// default one a copy of the null identifier), copies clone it, and it is released with the
// holder. Equality and order are the identifier's value, so sets of AutoUuid hold values.
#pragma once

#include <memory>
#include <set>

#include "api/collections.h"
#include "api/mixins.h"
#include "api/object_deleter.h"
#include "api/uuid.h"

namespace Kestrin {

class AutoUuid {
 public:
  AutoUuid();
  AutoUuid(const AutoUuid& other);
  // Holds a clone; the caller keeps its own object.
  explicit AutoUuid(const KestrinCore::Uuid& id);
  ~AutoUuid() = default;

  AutoUuid& operator=(const AutoUuid& other);
  // Keeps the held object when the value is already the same.
  AutoUuid& operator=(const KestrinCore::Uuid& id);

  // Borrowed; valid while this holder lives and is not assigned.
  const KestrinCore::Uuid& Get() const { return *id_; }

  bool operator==(const AutoUuid& other) const;
  bool operator==(const KestrinCore::Uuid& other) const;
  bool operator<(const AutoUuid& other) const;

 private:
  KestrinCore::DestroyingPtr<KestrinCore::Uuid> id_;
};

using AutoUuidSet = std::set<AutoUuid>;
using AutoUuidSetPtr = std::unique_ptr<AutoUuidSet>;

// A set of the list's identifiers (duplicates collapse); the list keeps its elements.
AutoUuidSetPtr ToAutoUuidSet(const KestrinCore::DestroyableList<KestrinCore::Uuid*>& ids);

// A new core identifier with the same value; the caller owns it.
KestrinCore::Uuid* CloneUuid(const KestrinCore::Uuid& id);
bool UuidEquals(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b);
KestrinCore::Ordering CompareUuids(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b);

}  // namespace Kestrin
