#pragma once

#include <memory>
#include <type_traits>

#include "api/destroyable.h"

namespace KestrinCore {

// Frees a library object through its Destroy operation, never through delete, so the code that
// made the object also frees it.
struct ObjectDeleter {
  template <class T>
  void operator()(T* object) const {
    if (object) const_cast<std::remove_const_t<T>*>(object)->Destroy();
  }
};

template <class T>
using DestroyingPtr = std::unique_ptr<T, ObjectDeleter>;

}  // namespace KestrinCore
