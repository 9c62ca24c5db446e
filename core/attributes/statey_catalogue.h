// The note icon catalogue: the 436 icon records, the eight categories of the icon picker and
// the lookups that the exported readers give. Built once, on first use, and never changed, so
// any thread may read it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "attributes/statey_traits_impl.h"
#include "base/release_policy.h"
#include "base/vector_list.h"

namespace KestrinCore {

class StateyCatalogue {
 public:
  static const StateyCatalogue& Instance();

  StateyCatalogue(const StateyCatalogue&) = delete;
  StateyCatalogue& operator=(const StateyCatalogue&) = delete;

  // Copies of every record, in the catalogue's order.
  const VectorList<StateyTraits*, DestroyReleasePolicy>& All() const { return all_; }
  // The record with that index, else the fallback: index 0, "Unknown", no keywords.
  const StateyTraitsImpl& TraitsFor(int32_t index) const;
  // The first category in id order that holds the index, and the index's position there;
  // {0, 0} when no category holds it.
  std::pair<int32_t, int32_t> PlaceOf(int32_t index) const;
  // The category with that id, else the fallback: id 0, "Unknown".
  const StateyCategoryTraitsImpl& CategoryTraitsFor(int32_t category) const;
  // Copies of the members of categories 0 (none) to 8 in the picker's order; any other id
  // raises std::out_of_range.
  const VectorList<StateyTraits*, DestroyReleasePolicy>& ByCategory(int32_t category) const;
  // Copies of the members, category by category, whose name or a keyword has a word that
  // starts with the text, ignoring case.
  std::unique_ptr<VectorList<StateyTraits*, DestroyReleasePolicy>> ByKeyword(
      const std::string& text) const;

 private:
  StateyCatalogue();

  std::vector<StateyTraitsImpl> icons_;
  StateyTraitsImpl unknownIcon_;
  // Category id to member indices, 0 (empty) to 8.
  std::map<int32_t, std::vector<int32_t>> members_;
  VectorList<StateyTraits*, DestroyReleasePolicy> all_;
  std::map<int32_t, std::unique_ptr<VectorList<StateyTraits*, DestroyReleasePolicy>>> byCategory_;
  std::vector<StateyCategoryTraitsImpl> categories_;
  std::unique_ptr<StateyCategoryTraitsImpl> unknownCategory_;
};

}  // namespace KestrinCore
