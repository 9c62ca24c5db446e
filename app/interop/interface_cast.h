// The library's secondary interfaces of an object (Cloneable, Stringable and the like) reached
// from its main one. The program and the library each hold their own type information for the
// interface templates, so every dynamic_cast across them compares type names all through the
// object's bases; a tags pane refresh spent a fifth of its time there. The offset from the main
// interface to the secondary one is fixed for each class, so it is worked out once per class
// and thread and reused.
#pragma once

#include <cstddef>
#include <typeinfo>

namespace Kestrin {

// Null when the object does not provide the interface.
template <class To, class From>
const To* InterfaceCast(const From& object) {
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  thread_local Known known;
  const std::type_info& type = typeid(object);
  const char* from = reinterpret_cast<const char*>(&object);
  if (known.type == &type) return reinterpret_cast<const To*>(from + known.offset);
  const To* to = dynamic_cast<const To*>(&object);
  if (to != nullptr) known = {&type, reinterpret_cast<const char*>(to) - from};
  return to;
}

}  // namespace Kestrin
