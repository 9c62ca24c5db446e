// Unicode-aware collations and functions for SQLite: the collations KX_CS and KX_CI (with the
// aliases NU1000 and NU1000_NOCASE), a case-insensitive "like", "upper", "lower" and
// "unaccent" that know every script, not only ASCII, and the full-text tokenizer
// kWordTokenizerName: unicode61 (taking its arguments) that makes each CJK letter one token.
#pragma once

struct sqlite3;
struct sqlite3_api_routines;

namespace KestrinCore {

inline constexpr const char* kWordTokenizerName = "kx_words";

// Registers the set as an SQLite automatic extension, so every connection opened afterwards
// in this process has it. Calling it again is harmless. A non-zero verbose writes the
// extension's version lines to standard error.
void RegisterUnicodeExtension(int verbose);

// Registers the collations and functions on db through the routine table, stopping at the first
// registration that fails; answers its SQLite result code (SQLITE_MISUSE without a table).
int InitUnicodeExtension(sqlite3* db, const sqlite3_api_routines* api);

}  // namespace KestrinCore

extern "C" {

// SQLite extension entry points (both the same): register the collations and functions on db,
// stopping at the first registration that fails and returning its SQLite result code.
int sqlite3_nunicode_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api);
int sqlite3_nusqlite_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api);
}
