// The one implementation of Connection, used directly by the entity manager, the unit of work
// and the database-file operations.
#pragma once

#include <sys/types.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "api/connection.h"
#include "base/string_impl.h"
#include "storage/transaction_nesting.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class ReadTogether;

class ConnectionImpl : public Connection {
 public:
  // Takes the session; the texts are copied. Runs no SQL.
  ConnectionImpl(std::unique_ptr<Poco::Data::Session> session, const String& fileName,
                 const String& password);
  ~ConnectionImpl() override;

  void Destroy() override { delete this; }
  void AddEventListener(ConnectionEvent event, ConnectionEventListener* listener) override;
  void RemoveEventListener(ConnectionEvent event, ConnectionEventListener* listener) override;
  void BeginTransaction() override;
  // The same, holding the file's write lock from the start (waiting for it up to the busy
  // time-out), for work that reads and then writes.
  void BeginWriteTransaction();
  void CommitTransaction() override;
  void RollbackTransaction() override;
  bool IsTransaction() const override { return nesting_.IsActive(); }
  const String& GetFileName() const override { return *fileName_; }
  const String& GetPassword() const override { return *password_; }

  Poco::Data::Session& GetSession() { return *session_; }
  int32_t GetTransactionNestingLevel() const { return nesting_.Level(); }
  bool IsAbandoned() const { return nesting_.IsAbandoned(); }
  bool NextCommitWillEndTransaction() const { return nesting_.NextCommitEnds(); }
  // Below level 2 a plain rollback; deeper, the level ends and the outermost commit fails.
  void AbandonTransaction();
  // Opens the closed session on another file, keys and configures it, raises AfterOpen.
  void Open(const String& fileName);
  void Close();
  // Closes and reopens the same database, keyed and configured; false when it cannot be
  // opened again. Level and abandoned flag stay as they were.
  bool Reconnect();
  // A notebook file that came back: when the open file was deleted and the file now at its
  // path holds the same notebook as this connection last wrote it (a copy put back), reconnects
  // to it (see Reconnect) and answers true. False, and nothing changed, otherwise or inside a
  // transaction: an open file some name still links to (moved away, or kept aside while another
  // stands at its path) is the notebook, which may come back with the writes it holds, however
  // like it the file at the path is. A file refused once is not read again until it changes.
  bool ReattachReturnedFile();
  // Only the stored text: nothing is re-keyed.
  void SetPassword(const String& password);
  // The reads from here to EndSharedReads keep one shared lock of the file instead of taking it
  // at every statement. Nothing happens inside a transaction; beginning one, closing or
  // reopening ends the shared reads first, so they never hold a write.
  void BeginSharedReads();
  void EndSharedReads();

 private:
  void Begin(bool write);
  void Raise(ConnectionEvent event);
  void KeyAndConfigure();
  void ReplacePassword(const String& password);
  // Takes the device and inode of the file at the path, which the session has just opened.
  void NoteOpenFile();

  std::unique_ptr<Poco::Data::Session> session_;
  std::unique_ptr<ReadTogether> sharedReads_;
  TransactionNesting nesting_;
  std::unique_ptr<StringImpl> fileName_;
  std::unique_ptr<StringImpl> password_;
  // The file at the path that ReattachReturnedFile last refused: its inode, size and time.
  std::string refusedFile_;
  // The file the session opened, as its path named it then: device and inode, 0 when unknown.
  dev_t openDevice_ = 0;
  ino_t openInode_ = 0;
  std::array<std::vector<ConnectionEventListener*>, kConnectionEventCount> listeners_;
};

// Overwrites a local copy of a password when it goes out of scope.
class ScopedPasswordWipe {
 public:
  explicit ScopedPasswordWipe(const StringImpl& password) : password_(password) {}
  ~ScopedPasswordWipe();
  ScopedPasswordWipe(const ScopedPasswordWipe&) = delete;
  ScopedPasswordWipe& operator=(const ScopedPasswordWipe&) = delete;

 private:
  const StringImpl& password_;
};

// A connection over the session with an empty file name and password; no keying, no check.
std::unique_ptr<ConnectionImpl> CreateConnectionForTest(
    std::unique_ptr<Poco::Data::Session> session);

}  // namespace KestrinCore
