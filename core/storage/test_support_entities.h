// Small helpers that entity tests share: a listener that counts property changes, the text of a
// String the test receives and owns, and a text's bytes as a large object.
#pragma once

#include <string>

#include "api/entity.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "storage/poco_large_object.h"

namespace KestrinCore::Testing {

class PropertyChangeCounter : public PropertyChangedEventListener {
 public:
  void OnPropertyChanged(Entity*) override { ++calls; }
  int calls = 0;
};

// Destroys the text; "<null>" for none.
inline std::string TakeText(String* owned) {
  DestroyingPtr<String> text(owned);
  return text ? text->c_str() : "<null>";
}

inline PocoLargeObject LargeObjectOf(const std::string& text) {
  return PocoLargeObject(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace KestrinCore::Testing
