// Small helpers that entity tests share: a listener that counts property changes, and the text
// of a String the test receives and owns.
#pragma once

#include <string>

#include "api/entity.h"
#include "api/object_deleter.h"
#include "api/string.h"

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

}  // namespace KestrinCore::Testing
