// The encryption layer under SQLite: a VFS that wraps the platform's default one and encrypts
// the pages of keyed database files (and their rollback journals) in the format of
// cipher_codec.h. A database that is never keyed passes through byte for byte; scratch files
// (temporary databases, sort runs, spilled statement journals) are always encrypted with a
// throw-away key. WAL is refused for keyed databases.
//
// Keys arrive as SQL, the way SQLCipher documents it: "PRAGMA key", "PRAGMA rekey",
// "PRAGMA cipher_page_size", "kdf_iter", "cipher_hmac_algorithm", "cipher_kdf_algorithm",
// "cipher_compatibility" (3 or 4), "cipher_memory_security" (accepted, no effect), the
// "cipher_default_..." forms of them, and "PRAGMA schema.key" for attached databases. Keys
// live only in memory and are wiped when the file closes. As in SQLCipher, a database
// that an ATTACH without KEY or a VACUUM INTO opens takes the main database's key and
// parameters, ATTACH ... KEY '' opens a plain file and KEY 'text' keys it with the defaults;
// the layer reads the clause through each connection's trace hook, which it therefore owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cipher/cipher_codec.h"

namespace KestrinCore {

// Installs the layer as SQLite's default VFS and adds the SQL function sqlcipher_export to
// every connection opened afterwards. Idempotent and thread-safe; connections opened before
// the first call keep the plain VFS.
void RegisterCipherVfs();

// The parameters a file starts with when it is opened (the cipher_default_... pragmas).
CipherParameters GetDefaultCipherParameters();
void SetDefaultCipherParameters(const CipherParameters& parameters);

struct CipherFileDescription {
  bool keyed = false;
  int32_t pageSize = 0;
  int32_t reserve = 0;
  // A rollback of the file's hot journal stopped at a page image that failed authentication
  // while the key opens the file itself: the journal is damaged (and kept), the key is right.
  bool journalDamaged = false;
};

// Operations for sqlite3_file_control on a database of a connection.
// Argument CipherFileDescription*: whether the file is keyed and its page layout.
inline constexpr int kCipherFileControlDescribe = 0x4B430001;

// Argument const std::shared_ptr<const PageCodec>*: a codec derived ahead (DeriveFileCodec) for
// the password the file was just keyed with, which the caller vouches for. Taken only while
// the file has no codec yet and its parameters are the codec's; the salt in the file is
// checked against the codec's at first use, and a file whose salt changed meanwhile gets its
// codec derived as usual.
inline constexpr int kCipherFileControlOfferCodec = 0x4B430002;

// Argument std::shared_ptr<const PageCodec>*: the codec the keyed file is read with (derived now
// when it was not yet), for what seals bytes under the notebook's key; left empty for a file
// without a key or whose key cannot be derived.
inline constexpr int kCipherFileControlGetCodec = 0x4B430003;

// The codec of an existing encrypted file, derived from the password and the salt the file
// holds now: the slow part of opening it, by design, done ahead on any thread. Null when the
// file is shorter than a salt or cannot be read.
std::shared_ptr<const PageCodec> DeriveFileCodec(const std::string& fileName,
                                                 std::string_view password,
                                                 const CipherParameters& parameters);

// The next open of the file as a database is keyed with the password before SQLite reads it
// (an ATTACH of an existing encrypted file). Forget drops an expectation that was not used.
void ExpectCipherKeyOnOpen(const std::string& fileName, const std::string& password);
void ForgetExpectedCipherKey(const std::string& fileName);

}  // namespace KestrinCore
