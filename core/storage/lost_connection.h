// The policy for a notebook file that can no longer be reached: its disk, share or connection
// went away, and reads fail with an I/O error, a closed session or a session without a handle.
// An operation that has an answer for that case (an empty list, "unreadable", nothing to drop)
// runs its body through OrWhenConnectionLost: the loss is logged under the operation's name and
// the fallback answers; every other failure passes unchanged.
#pragma once

#include "base/boundary_guard.h"

namespace KestrinCore {

// Whether the exception being handled is a lost connection; call inside a catch block only.
bool IsLostConnection();

template <class Body, class Fallback>
auto OrWhenConnectionLost(const char* operation, Body&& body, Fallback&& fallback)
    -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    if (!IsLostConnection()) throw;
    LogCurrentException(operation);
  }
  return fallback();
}

}  // namespace KestrinCore
