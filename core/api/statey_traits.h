// The catalogue of note icons ("stateys"): 436 icons, each with an index that notes store in
// their "Icon" value, a display name and search keywords, grouped into eight categories for the
// icon picker. Everything the readers return stays the library's unless said otherwise.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/destroyable.h"
#include "api/export.h"
#include "api/string.h"

namespace KestrinCore {

class StateyTraits : public Destroyable {
 public:
  void Destroy() override = 0;
  ~StateyTraits() override = default;
  // The icon's index; 0 is "None".
  virtual int32_t GetIndex() const = 0;
  // The display name, held by the record.
  virtual const String& GetName() const = 0;
};

class StateyCategoryTraits : public Destroyable {
 public:
  void Destroy() override = 0;
  ~StateyCategoryTraits() override = default;
  // The category's id, 1 to 8.
  virtual int32_t GetIndex() const = 0;
  virtual const String& GetName() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// Every icon, in the catalogue's order.
KESTRIN_CORE_API const KestrinCore::List<KestrinCore::StateyTraits*>* GetAllStateyTraits();
// The icon with that index; an unknown index gives a record with index 0 named "Unknown".
KESTRIN_CORE_API const KestrinCore::StateyTraits* GetStateyTraitsFor(int32_t index);
// The first category (1 to 8) that holds the icon, and the icon's position in it; 0 and 0 for
// an icon of no category.
KESTRIN_CORE_API int32_t GetStateyCategoryFor(int32_t index);
KESTRIN_CORE_API int32_t GetStateyIndexInCategoryFor(int32_t index);
// The category with that id; an unknown id gives a record with id 0 named "Unknown".
KESTRIN_CORE_API const KestrinCore::StateyCategoryTraits* GetStateyCategoryTraitsFor(
    int32_t category);
// The icons of a category in the picker's order; category 0 has none. A category outside 0 to 8
// gives null and a count of 0.
KESTRIN_CORE_API const KestrinCore::List<KestrinCore::StateyTraits*>* GetStateyTraitsByCategory(
    int32_t category);
KESTRIN_CORE_API int32_t GetStateyTraitsCountByCategory(int32_t category);
// Copies of the icons whose name or one of whose keywords has a word starting with the text,
// ignoring case, category by category (an icon of two categories comes twice, one of none
// never); the empty text finds every member. A new list that the caller destroys, with its
// records; null when it could not be made.
KESTRIN_CORE_API KestrinCore::DestroyableList<KestrinCore::StateyTraits*>* GetStateyTraitsByKeyword(
    const KestrinCore::String& text);
}
