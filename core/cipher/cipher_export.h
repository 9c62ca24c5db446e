// The SQL function sqlcipher_export(target [, source]): copies the schema and every row of the
// source database of the connection (main by default) into the attached target, which is
// usually empty and keyed differently (an encrypted copy of a plain file, or the reverse).
// Tables, indexes, views, triggers, virtual tables with their stored data (FTS5 shadow
// tables), sqlite_sequence, user_version and application_id come along.
#pragma once

struct sqlite3;

namespace KestrinCore {

// Adds the function to one connection; returns SQLite's result code.
int RegisterCipherExport(sqlite3* db);

}  // namespace KestrinCore
