// The one guard at the library's boundary. Every exported function runs its body through
// Guard: an exception of any kind is written to the core logger as
// "<operation> exception: <text>" and the function answers its fallback (null, a code, false).
// The operations of boundary interfaces run through GuardInterface instead: the library's own
// exceptions pass unchanged, anything else is logged the same way and raised again as one of
// the library's exceptions (api/exceptions.h), so no Poco, SQLite or internal type leaves; a
// damaged page of the file leaves as InvalidDatabaseException.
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
// An interface operation under way on this thread. Operations call one another, so only the
// outermost one logs a failure; the inner ones raise it as a library exception without a line
// of their own, and the log names the operation its caller asked for.
class InterfaceScope {
 public:
  InterfaceScope() noexcept;
  ~InterfaceScope();
  InterfaceScope(const InterfaceScope&) = delete;
  InterfaceScope& operator=(const InterfaceScope&) = delete;
};

// GuardInterface's handler, for an operation whose whole body is a function-try-block:
// "void X::Op() try { const InterfaceScope interfaceScope; ... } catch (...) {
// GuardInterfaceFailure("X::Op"); }". Logs unless an outer operation is under way.
[[noreturn]] void GuardInterfaceFailure(const char* operation);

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
    const InterfaceScope interfaceScope;
    return std::forward<Body>(body)();
  } catch (...) {
    GuardInterfaceFailure(operation);
  }
}

}  // namespace KestrinCore
