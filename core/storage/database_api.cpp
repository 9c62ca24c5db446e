// The exported database creator.
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "storage/connection_impl.h"
#include "storage/database_impl.h"
#include "storage/poco_large_object.h"

using namespace KestrinCore;

extern "C" {

// Returns a new object that the caller must release, or null for a null connection; null is also
// the fallback handed to Guard for a failure.
KestrinCore::Database* CreateDatabase(KestrinCore::Connection* connection) {
  return Guard("CreateDatabase", nullptr, [&]() -> KestrinCore::Database* {
    return connection != nullptr ? new KestrinCore::DatabaseImpl(connection) : nullptr;
  });
}
}
