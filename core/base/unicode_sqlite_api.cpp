// The SQLite extension entry points of the Unicode collations and functions.
#include <sqlite3ext.h>

#include "api/export.h"
#include "base/boundary_guard.h"
#include "base/unicode_sqlite.h"

extern "C" {

// errorMessage stays untouched, so a failure reaches SQLite as the result code alone.
KESTRIN_CORE_API int sqlite3_nunicode_init(sqlite3* db, char** errorMessage,
                                           const sqlite3_api_routines* api) {
  (void)errorMessage;
  return KestrinCore::Guard("sqlite3_nunicode_init", SQLITE_ERROR,
                            [&] { return KestrinCore::InitUnicodeExtension(db, api); });
}

KESTRIN_CORE_API int sqlite3_nusqlite_init(sqlite3* db, char** errorMessage,
                                           const sqlite3_api_routines* api) {
  // Forwarding keeps the two names in step: whatever the first entry point registers or answers,
  // null table included, this one does too.
  return sqlite3_nunicode_init(db, errorMessage, api);
}
}
