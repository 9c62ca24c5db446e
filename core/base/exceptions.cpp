#include "base/exceptions.h"

namespace KestrinCore {

// The destructors are the key functions: they put each class's type information into the
// library once, exported, instead of a hidden copy in every user.
KestrinCoreException::~KestrinCoreException() = default;
const char* KestrinCoreException::what() const noexcept { return "KestrinCoreException"; }

#define KESTRIN_CORE_EXCEPTION_BODY(Name) \
  Name::~Name() = default;                \
  const char* Name::what() const noexcept { return "KestrinCore::" #Name; }

KESTRIN_CORE_EXCEPTION_BODY(InvalidArgumentException)
KESTRIN_CORE_EXCEPTION_BODY(InvalidDatabaseException)
KESTRIN_CORE_EXCEPTION_BODY(InvalidOperationException)
KESTRIN_CORE_EXCEPTION_BODY(NotImplementedException)
KESTRIN_CORE_EXCEPTION_BODY(OutOfMemoryException)
KESTRIN_CORE_EXCEPTION_BODY(UnsupportedFutureFileFormatException)
KESTRIN_CORE_EXCEPTION_BODY(UnsupportedLegacyFileFormatException)
KESTRIN_CORE_EXCEPTION_BODY(WrongPasswordException)
KESTRIN_CORE_EXCEPTION_BODY(DatabaseException)
KESTRIN_CORE_EXCEPTION_BODY(ConstraintViolationException)
KESTRIN_CORE_EXCEPTION_BODY(DatabaseBusyException)
KESTRIN_CORE_EXCEPTION_BODY(CommitFailedException)

#undef KESTRIN_CORE_EXCEPTION_BODY

}  // namespace KestrinCore
