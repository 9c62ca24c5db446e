// The library's own exceptions: the only ones a boundary interface raises. Their type
// information is exported, so a program built against these headers alone can catch them.
// Each answers a fixed name from what(); GetText() holds what went wrong, when known.
#pragma once

#include <exception>
#include <string>

#include "api/error_code.h"
#include "api/export.h"

namespace KestrinCore {

class KESTRIN_CORE_API KestrinCoreException : public std::exception {
 public:
  KestrinCoreException() = default;
  explicit KestrinCoreException(std::string text) : text_(std::move(text)) {}
  ~KestrinCoreException() override;
  const char* what() const noexcept override;
  // The cause in words; empty when there is nothing to say beyond the type.
  const std::string& GetText() const noexcept { return text_; }

 private:
  std::string text_;
};

#define KESTRIN_CORE_EXCEPTION(Name, Base)      \
  class KESTRIN_CORE_API Name : public Base {   \
   public:                                      \
    using Base::Base;                           \
    ~Name() override;                           \
    const char* what() const noexcept override; \
  };

KESTRIN_CORE_EXCEPTION(InvalidArgumentException, KestrinCoreException)
KESTRIN_CORE_EXCEPTION(InvalidDatabaseException, KestrinCoreException)
KESTRIN_CORE_EXCEPTION(InvalidOperationException, KestrinCoreException)
KESTRIN_CORE_EXCEPTION(NotImplementedException, KestrinCoreException)
KESTRIN_CORE_EXCEPTION(OutOfMemoryException, KestrinCoreException)
KESTRIN_CORE_EXCEPTION(UnsupportedFutureFileFormatException, KestrinCoreException)
KESTRIN_CORE_EXCEPTION(UnsupportedLegacyFileFormatException, KestrinCoreException)
KESTRIN_CORE_EXCEPTION(WrongPasswordException, KestrinCoreException)
// A statement or the file failed; the text is SQLite's.
KESTRIN_CORE_EXCEPTION(DatabaseException, KestrinCoreException)
// A UNIQUE, NOT NULL, CHECK or foreign-key rule refused a change.
KESTRIN_CORE_EXCEPTION(ConstraintViolationException, DatabaseException)
// The file is busy or locked by another connection.
KESTRIN_CORE_EXCEPTION(DatabaseBusyException, DatabaseException)

#undef KESTRIN_CORE_EXCEPTION

class KESTRIN_CORE_API CommitFailedException : public KestrinCoreException {
 public:
  explicit CommitFailedException(ErrorCode code) : code_(code) {}
  ~CommitFailedException() override;
  const char* what() const noexcept override;
  ErrorCode GetErrorCode() const { return code_; }

 private:
  ErrorCode code_;
};

}  // namespace KestrinCore
