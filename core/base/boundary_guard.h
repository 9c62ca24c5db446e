// The one guard at the library's boundary. Every exported function runs its body through
// Guard: an exception of any kind is written to the core logger as
// "<operation> exception: <text>" and the function answers its fallback (null, a code, false).
// The operations of boundary interfaces run through GuardInterface instead: the library's own
// exceptions pass unchanged, anything else is logged the same way and raised again as one of
// the library's exceptions (api/exceptions.h), so no Poco, SQLite or internal type leaves.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

namespace KestrinCore {

// The text of the exception being handled; call inside a catch block only.
std::string CurrentExceptionText();
// Writes "<operation> exception: <text>" for the exception being handled; never throws.
void LogCurrentException(const char* operation) noexcept;
// Raises the exception being handled as a library exception; call inside a catch block only.
[[noreturn]] void RaiseCurrentAsLibraryException();

template <class Body>
auto Guard(const char* operation, std::invoke_result_t<Body> fallback, Body&& body) noexcept
    -> std::invoke_result_t<Body> {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    LogCurrentException(operation);
    return fallback;
  }
}

template <class Body>
void Guard(const char* operation, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    LogCurrentException(operation);
  }
}

template <class Body>
decltype(auto) GuardInterface(const char* operation, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    LogCurrentException(operation);
    RaiseCurrentAsLibraryException();
  }
}

}  // namespace KestrinCore
