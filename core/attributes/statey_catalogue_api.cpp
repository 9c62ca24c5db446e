// The exported readers of the note icon catalogue. No exception leaves them.
#include "api/statey_traits.h"
#include "attributes/statey_catalogue.h"

using namespace KestrinCore;

extern "C" {

const List<StateyTraits*>* GetAllStateyTraits() {
  try {
    return &StateyCatalogue::Instance().All();
  } catch (...) {
    return nullptr;
  }
}

const StateyTraits* GetStateyTraitsFor(int32_t index) {
  try {
    return &StateyCatalogue::Instance().TraitsFor(index);
  } catch (...) {
    return nullptr;
  }
}

int32_t GetStateyCategoryFor(int32_t index) {
  try {
    return StateyCatalogue::Instance().PlaceOf(index).first;
  } catch (...) {
    return 0;
  }
}

int32_t GetStateyIndexInCategoryFor(int32_t index) {
  try {
    return StateyCatalogue::Instance().PlaceOf(index).second;
  } catch (...) {
    return 0;
  }
}

const StateyCategoryTraits* GetStateyCategoryTraitsFor(int32_t category) {
  try {
    return &StateyCatalogue::Instance().CategoryTraitsFor(category);
  } catch (...) {
    return nullptr;
  }
}

const List<StateyTraits*>* GetStateyTraitsByCategory(int32_t category) {
  try {
    return &StateyCatalogue::Instance().ByCategory(category);
  } catch (...) {
    return nullptr;
  }
}

int32_t GetStateyTraitsCountByCategory(int32_t category) {
  try {
    return StateyCatalogue::Instance().ByCategory(category).GetCount();
  } catch (...) {
    return 0;
  }
}

DestroyableList<StateyTraits*>* GetStateyTraitsByKeyword(const String* text) {
  try {
    return StateyCatalogue::Instance().ByKeyword(text ? text->c_str() : "").release();
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
