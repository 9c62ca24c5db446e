// A connection: one open SQLite database (a notebook file, one of the program's own small
// databases, or a private in-memory database) with its password and nesting transactions.
// Only the outermost begin and commit reach SQLite; listeners hear every real begin, commit,
// rollback and reopen.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/error_code.h"
#include "api/export.h"
#include "api/fallible.h"
#include "api/string.h"

namespace KestrinCore {

enum class ConnectionEvent : int32_t {
  None = 0,
  BeforeBeginTransaction = 1,   // before the outermost begin, level still 0
  AfterBeginTransaction = 2,    // after the outermost begin succeeded
  BeforeCommitTransaction = 3,  // before the outermost commit runs
  AfterCommitTransaction = 4,   // after it succeeded, level 0
  BeforeRollbackTransaction = 5,
  AfterRollbackTransaction = 6,
  BeforeReconnect = 7,
  AfterOpen = 8,  // after Open or a successful Reconnect keyed and configured the session
};

inline constexpr int32_t kConnectionEventCount = 9;

class ConnectionEventListener {
 public:
  virtual void OnConnectionEvent(ConnectionEvent event) = 0;

 protected:
  virtual ~ConnectionEventListener() = default;
};

class Connection : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Connection() override = default;
  // Listeners are not owned. Adding one twice makes it hear the event twice; removing takes
  // out every occurrence. A listener may remove listeners of the event being raised, itself
  // included: one removed meanwhile is not told, and one added is told from the next event on.
  virtual void AddEventListener(ConnectionEvent event, ConnectionEventListener* listener) = 0;
  virtual void RemoveEventListener(ConnectionEvent event, ConnectionEventListener* listener) = 0;
  virtual void BeginTransaction() = 0;
  // Ends a nested level, or commits the outermost one. Committing a transaction in which an
  // inner level was abandoned rolls it back and raises CommitFailedException (code 29).
  virtual void CommitTransaction() = 0;
  // Ends the whole transaction at any depth; without one it does nothing.
  virtual void RollbackTransaction() = 0;
  virtual bool IsTransaction() const = 0;
  // References the caller does not destroy.
  virtual const String& GetFileName() const = 0;
  virtual const String& GetPassword() const = 0;
};

// The key of an existing encrypted file, derived ahead of opening it from the password and the
// salt the file held then. Keeps a copy of the password, wiped when the key is destroyed.
class DerivedFileKey : public Destroyable {
 public:
  void Destroy() override = 0;

 protected:
  ~DerivedFileKey() override = default;
};

}  // namespace KestrinCore

extern "C" {

// Opens (or creates) the database file and keys it when the password is not empty. A failed
// result has state 11 (wrong password), 10 (no database; also an encrypted file opened
// without a password) or 18 (the file cannot be opened or another failure).
KESTRIN_CORE_API KestrinCore::Fallible<KestrinCore::Connection>* CreateDatabaseFileConnection(
    const KestrinCore::String* fileName, const KestrinCore::String* password);
// The same on a file that must be there: a missing file is state 18 and nothing is made at its
// path (a notebook moved away while open leaves no empty one behind).
KESTRIN_CORE_API KestrinCore::Fallible<KestrinCore::Connection>* OpenDatabaseFileConnection(
    const KestrinCore::String* fileName, const KestrinCore::String* password);
// Derives the key CreateDatabaseFileConnection would derive for the file and the password: the
// slow part of opening an encrypted file (by design), so that it can run on a worker thread
// while the caller goes on. Nothing is opened and nothing is checked; null only when the
// arguments are null or memory runs out. The caller destroys the key.
KESTRIN_CORE_API KestrinCore::DerivedFileKey* DeriveDatabaseFileKey(
    const KestrinCore::String* fileName, const KestrinCore::String* password);
// CreateDatabaseFileConnection with the key's password, with the same results (a wrong password
// still has state 11), but without deriving the key again while the file holds the salt it
// was derived from. The key stays the caller's.
KESTRIN_CORE_API KestrinCore::Fallible<KestrinCore::Connection>*
CreateDatabaseFileConnectionWithKey(const KestrinCore::String* fileName,
                                    const KestrinCore::DerivedFileKey* key);
// The same on a private in-memory database.
KESTRIN_CORE_API KestrinCore::Fallible<KestrinCore::Connection>* CreateDatabaseMemoryConnection(
    const KestrinCore::String* password);
// A failed result with a null value and that code.
KESTRIN_CORE_API KestrinCore::Fallible<KestrinCore::Connection>* CreateInvalidFallibleConnection(
    KestrinCore::ErrorCode code);
// The reads on the connection from here to EndConnectionReads share one shared lock of the
// file, as a transaction that only reads, instead of taking and dropping it at every statement.
// Inside a transaction nothing happens; beginning one, closing or reopening the connection ends
// the shared reads first. Meant for a run of reads without questions to the user in between.
KESTRIN_CORE_API void BeginConnectionReads(KestrinCore::Connection* connection);
KESTRIN_CORE_API void EndConnectionReads(KestrinCore::Connection* connection);
}
