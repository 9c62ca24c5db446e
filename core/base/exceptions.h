// The library's exceptions. Each answers a fixed text; none leaves the library: at the C
// boundary they become Fallible states or error codes.
#pragma once

#include <exception>

#include "api/error_code.h"

namespace KestrinCore {

class KestrinCoreException : public std::exception {
 public:
  const char* what() const noexcept override { return "KestrinCoreException"; }
};

#define KESTRIN_CORE_EXCEPTION(Name)                                             \
  class Name : public KestrinCoreException {                                     \
   public:                                                                       \
    const char* what() const noexcept override { return "KestrinCore::" #Name; } \
  };

KESTRIN_CORE_EXCEPTION(InvalidArgumentException)
KESTRIN_CORE_EXCEPTION(InvalidDatabaseException)
KESTRIN_CORE_EXCEPTION(InvalidOperationException)
KESTRIN_CORE_EXCEPTION(NotImplementedException)
KESTRIN_CORE_EXCEPTION(UnsupportedFutureFileFormatException)
KESTRIN_CORE_EXCEPTION(UnsupportedLegacyFileFormatException)
KESTRIN_CORE_EXCEPTION(WrongPasswordException)

#undef KESTRIN_CORE_EXCEPTION

class CommitFailedException : public KestrinCoreException {
 public:
  explicit CommitFailedException(ErrorCode code) : code_(code) {}
  const char* what() const noexcept override { return "KestrinCore::CommitFailedException"; }
  ErrorCode GetErrorCode() const { return code_; }

 private:
  ErrorCode code_;
};

}  // namespace KestrinCore
