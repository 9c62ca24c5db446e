// Whether a list or set owns its elements: an owning container destroys an element exactly
// when the element leaves it.
#pragma once

namespace KestrinCore {

class NoReleasePolicy {
 public:
  static constexpr bool ReleasesElements() { return false; }
  template <class T>
  static void Release(T&) {}
};

class DestroyReleasePolicy {
 public:
  static constexpr bool ReleasesElements() { return true; }
  template <class T>
  static void Release(T& item) {
    if (item != nullptr) item->Destroy();
  }
};

}  // namespace KestrinCore
