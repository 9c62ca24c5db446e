// The library's own class behind an interface a caller handed in.
#pragma once

#include <string>

#include <Poco/Exception.h>

namespace KestrinCore {

// An object made elsewhere is refused with "not a <what> of this library".
template <class Impl, class Interface>
Impl& ImplementationOf(Interface* object, const char* what) {
  auto* impl = dynamic_cast<Impl*>(object);
  if (impl == nullptr)
    throw Poco::InvalidArgumentException(std::string("not a ") + what + " of this library");
  return *impl;
}

}  // namespace KestrinCore
