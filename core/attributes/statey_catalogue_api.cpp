// The exported readers of the note icon catalogue. No exception leaves them.
#include "api/statey_traits.h"
#include "attributes/statey_catalogue.h"
#include "base/boundary_guard.h"

using namespace KestrinCore;

extern "C" {

const List<StateyTraits*>* GetAllStateyTraits() {
  return Guard("GetAllStateyTraits", nullptr,
               [&]() -> const List<StateyTraits*>* { return &StateyCatalogue::Instance().All(); });
}

// An index without a record gives the fallback record, so null here means that the lookup itself
// threw.
const StateyTraits* GetStateyTraitsFor(int32_t index) {
  return Guard("GetStateyTraitsFor", nullptr, [&]() -> const StateyTraits* {
    return &StateyCatalogue::Instance().TraitsFor(index);
  });
}

// Zero has two sources: an icon that is in no category, such as index 67, and a lookup that threw.
int32_t GetStateyCategoryFor(int32_t index) {
  return Guard("GetStateyCategoryFor", 0,
               [&]() -> int32_t { return StateyCatalogue::Instance().PlaceOf(index).first; });
}

// Position 0 says little by itself: index 14 is the first member of category 7, while index 74 has
// no category at all. Ask GetStateyCategoryFor as well to tell them apart.
int32_t GetStateyIndexInCategoryFor(int32_t index) {
  return Guard("GetStateyIndexInCategoryFor", 0,
               [&]() -> int32_t { return StateyCatalogue::Instance().PlaceOf(index).second; });
}

const StateyCategoryTraits* GetStateyCategoryTraitsFor(int32_t category) {
  return Guard("GetStateyCategoryTraitsFor", nullptr, [&]() -> const StateyCategoryTraits* {
    return &StateyCatalogue::Instance().CategoryTraitsFor(category);
  });
}

// The list stays with the catalogue. Id 0 gives an empty list, but id 9 makes ByCategory throw and
// so gives null.
const List<StateyTraits*>* GetStateyTraitsByCategory(int32_t category) {
  return Guard("GetStateyTraitsByCategory", nullptr, [&]() -> const List<StateyTraits*>* {
    return &StateyCatalogue::Instance().ByCategory(category);
  });
}

int32_t GetStateyTraitsCountByCategory(int32_t category) {
  return Guard("GetStateyTraitsCountByCategory", 0, [&]() -> int32_t {
    return StateyCatalogue::Instance().ByCategory(category).GetCount();
  });
}

// release() passes the list to the caller, who ends it with Destroy. No match gives an empty list,
// not null.
DestroyableList<StateyTraits*>* GetStateyTraitsByKeyword(const String& text) {
  return Guard("GetStateyTraitsByKeyword", nullptr, [&]() -> DestroyableList<StateyTraits*>* {
    return StateyCatalogue::Instance().ByKeyword(text.c_str()).release();
  });
}

}  // extern "C"
