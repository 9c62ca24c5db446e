/*
 * Turns the exception being handled into a text, a log entry or one of the library's own exception
 * types. The functions take no exception as an argument but rethrow the current one, so they must
 * be called from a catch handler; elsewhere the bare throw ends the program. InterfaceScope counts
 * nested interface calls for each thread, and GuardInterfaceFailure uses that count to log a
 * failure at the outermost call.
 */
#include "base/boundary_guard.h"

#include <exception>
#include <new>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>

#include "api/core_logging.h"
#include "base/exceptions.h"

namespace KestrinCore {

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const KestrinCoreException& e) {
    return e.GetText().empty() ? std::string(e.what()) : std::string(e.what()) + ": " + e.GetText();
  } catch (const Poco::Exception& e) {
    return e.displayText();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

void LogCurrentException(const char* operation) noexcept {
  try {
    const std::string text = std::string(operation) + " exception: " + CurrentExceptionText();
    GetDefaultLogger().error(text);
  } catch (...) {
    // The log is the last resort: failing to write it must not change the answer.
  }
}

// Does not return. Library exceptions pass unchanged, keeping their exact type. The SQLite
// handlers precede the one for DataException, their base, which would otherwise turn a locked
// database into a general DatabaseException.
void RaiseCurrentAsLibraryException() {
  try {
    throw;
  } catch (const KestrinCoreException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryException();
  } catch (const Poco::Data::SQLite::ConstraintViolationException& e) {
    throw ConstraintViolationException(e.displayText());
  } catch (const Poco::Data::SQLite::DBLockedException& e) {
    throw DatabaseBusyException(e.displayText());
  } catch (const Poco::Data::SQLite::TableLockedException& e) {
    throw DatabaseBusyException(e.displayText());
  } catch (const Poco::Data::SQLite::NoMemoryException& e) {
    throw OutOfMemoryException(e.displayText());
  } catch (const Poco::Data::SQLite::CorruptImageException& e) {
    // A damaged page of the file: the notebook is no longer one the library can read.
    throw InvalidDatabaseException(e.displayText());
  } catch (const Poco::Data::DataException& e) {
    throw DatabaseException(e.displayText());
  } catch (const Poco::InvalidArgumentException& e) {
    throw InvalidArgumentException(e.displayText());
  } catch (...) {
    // The original is still being handled here, so CurrentExceptionText can rethrow it to get its
    // text.
    throw KestrinCoreException(CurrentExceptionText());
  }
}

namespace {

// The number of interface scopes open on this thread. Calls on other threads do not count.
thread_local int interfaceDepth = 0;

}  // namespace

InterfaceScope::InterfaceScope() noexcept { ++interfaceDepth; }

InterfaceScope::~InterfaceScope() { --interfaceDepth; }

// With one interface call inside another, the inner failure finds a depth of 1 and is not logged.
// When it reaches the outer call, the depth is 0 and it is logged once.
void GuardInterfaceFailure(const char* operation) {
  // The scope of the failed operation has already ended here.
  if (interfaceDepth == 0) LogCurrentException(operation);
  RaiseCurrentAsLibraryException();
}

}  // namespace KestrinCore
