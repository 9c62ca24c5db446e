/*
 * Runs one SQLite session behind counted transactions, listener events and shared reads.
 * Beginning, committing and rolling back first ask nesting_ what the call amounts to, and SQLite
 * hears of it only when the answer calls for it. Shared reads lean on the session, so they end
 * before a transaction begins and before the session is closed or reopened. Open and Reconnect
 * finish alike: reopen, note the file's device and inode, key, configure, then raise AfterOpen.
 * ReattachReturnedFile compares the open file with the one now at the path and goes on to
 * Reconnect when both hold the same notebook.
 */
#include "storage/connection_impl.h"

#include "base/boundary_guard.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/Session.h>
#include <Poco/Exception.h>

#include "base/exceptions.h"
#include "cipher/cipher_codec.h"
#include "storage/prepared_statement.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {

namespace {

constexpr char kNoTransactionActive[] = "no transaction is active";
// Each descriptor the process holds, as a link to the file it has open.
constexpr char kOwnDescriptors[] = "/proc/self/fd";

// Whether a file this process holds open still has a name anywhere: moved away or linked under
// another name, unlike one deleted, whose last name is gone.
bool IsOpenFileStillLinked(dev_t device, ino_t inode) {
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty walk, and the answer is
  // false.
  for (const auto& entry : std::filesystem::directory_iterator(kOwnDescriptors, error)) {
    struct stat at {};
    // stat follows the descriptor's link to the open file itself, even after its deletion; the
    // link count is then 0.
    if (::stat(entry.path().c_str(), &at) == 0 && at.st_dev == device && at.st_ino == inode)
      return at.st_nlink > 0;
  }
  return false;
}

void Wipe(const StringImpl* text) {
  if (text != nullptr) WipeMemory(const_cast<char*>(text->c_str()), text->GetSize());
}

}  // namespace

ScopedPasswordWipe::~ScopedPasswordWipe() { Wipe(&password_); }

ConnectionImpl::ConnectionImpl(std::unique_ptr<Poco::Data::Session> session, const String& fileName,
                               const String& password)
    : session_(std::move(session)),
      fileName_(std::make_unique<StringImpl>(fileName)),
      password_(std::make_unique<StringImpl>(password)) {
  // Relies on the caller having just opened the session on this path.
  NoteOpenFile();
}

ConnectionImpl::~ConnectionImpl() {
  // The shared reads were built on the session, so they must go before it.
  sharedReads_.reset();
  session_.reset();
  Wipe(password_.get());
}

void ConnectionImpl::AddEventListener(ConnectionEvent event, ConnectionEventListener* listener) {
  // An event outside the array makes at() throw. A listener added twice is called twice, and one
  // removal takes out both entries.
  listeners_.at(static_cast<size_t>(event)).push_back(listener);
}

void ConnectionImpl::RemoveEventListener(ConnectionEvent event, ConnectionEventListener* listener) {
  auto& list = listeners_.at(static_cast<size_t>(event));
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void ConnectionImpl::Raise(ConnectionEvent event) {
  // A listener may remove listeners, itself among them, while it hears the event: those
  // removed meanwhile hear nothing more, and those added hear the next event.
  const auto& current = listeners_[static_cast<size_t>(event)];
  const std::vector<ConnectionEventListener*> listeners = current;
  for (ConnectionEventListener* listener : listeners) {
    // With listeners A and B, if A removes B during its call, B is still in the copy but no longer
    // in the current list, so it is skipped. Without this test a listener already destroyed could
    // be called.
    if (std::find(current.begin(), current.end(), listener) != current.end())
      listener->OnConnectionEvent(event);
  }
}

void ConnectionImpl::BeginTransaction() {
  return GuardInterface("Connection::BeginTransaction", [&] { Begin(false); });
}

void ConnectionImpl::BeginWriteTransaction() {
  return GuardInterface("Connection::BeginWriteTransaction", [&] { Begin(true); });
}

void ConnectionImpl::Begin(bool write) {
  // Done before nesting_ counts the new level, so listeners of BeforeBeginTransaction still see no
  // active transaction.
  if (!nesting_.IsActive()) {
    EndSharedReads();
    Raise(ConnectionEvent::BeforeBeginTransaction);
  }
  // A nested begin is only counted, so the write argument has no effect there: the lock depends on
  // how the outermost level began.
  if (nesting_.Begin() != TransactionNesting::Step::Outermost) return;
  if (!session_) throw Poco::NullPointerException();
  if (write) {
    // A deferred transaction that reads first cannot wait for another writer's lock: SQLite
    // refuses its upgrade at once. Taking the lock at the start waits the busy time-out.
    *session_ << "BEGIN IMMEDIATE", Poco::Data::Keywords::now;
  } else {
    session_->begin();
  }
  Raise(ConnectionEvent::AfterBeginTransaction);
}

void ConnectionImpl::CommitTransaction() {
  return GuardInterface("Connection::CommitTransaction", [&] {
    const TransactionNesting::Step step = nesting_.Commit();
    if (step == TransactionNesting::Step::Nothing) return;
    // An inner level gave up earlier, so the outermost commit undoes everything and the exception
    // tells the caller that nothing was stored.
    if (step == TransactionNesting::Step::RollBackAbandoned) {
      RollbackTransaction();
      throw CommitFailedException(ErrorCode::TransactionAbandoned);
    }
    Raise(ConnectionEvent::BeforeCommitTransaction);
    if (!session_) throw Poco::NullPointerException();
    session_->commit();
    // Only after the commit has succeeded: if it throws, the transaction still counts as active
    // and can be rolled back. Listeners of AfterCommitTransaction already find it ended.
    nesting_.Ended();
    Raise(ConnectionEvent::AfterCommitTransaction);
  });
}

void ConnectionImpl::RollbackTransaction() {
  return GuardInterface("Connection::RollbackTransaction", [&] {
    if (nesting_.Rollback() == TransactionNesting::Step::Nothing) return;
    Raise(ConnectionEvent::BeforeRollbackTransaction);
    if (!session_) throw Poco::NullPointerException();
    try {
      session_->rollback();
    } catch (const Poco::Exception& e) {
      // SQLite ends a transaction by itself after some errors, such as a full disk. The rollback
      // then finds nothing to undo, which counts as success, and the After event still follows.
      if (e.displayText().find(kNoTransactionActive) == std::string::npos) throw;
    }
    Raise(ConnectionEvent::AfterRollbackTransaction);
  });
}

void ConnectionImpl::AbandonTransaction() {
  // Deeper down nothing is rolled back yet; the mark left in nesting_ later sends
  // CommitTransaction down its RollBackAbandoned path.
  if (nesting_.Abandon() == TransactionNesting::Step::Outermost) RollbackTransaction();
}

// The path may later name another file, while device and inode keep identifying the one opened.
// Both are 0 when stat fails.
void ConnectionImpl::NoteOpenFile() {
  struct stat at {};
  const bool known = ::stat(fileName_->c_str(), &at) == 0;
  openDevice_ = known ? at.st_dev : 0;
  openInode_ = known ? at.st_ino : 0;
}

void ConnectionImpl::KeyAndConfigure() {
  if (!password_->IsEmpty()) SetSessionEncryption(*session_, password_->Text());
  ConfigureSession(*session_);
}

void ConnectionImpl::Open(const String& fileName) {
  if (!session_) throw Poco::NullPointerException();
  EndSharedReads();
  ReopenSqliteSession(*session_, fileName.c_str());
  // Replaced only once the reopening has succeeded, so a failure keeps the old name. NoteOpenFile
  // reads this name and therefore has to come after it.
  fileName_ = std::make_unique<StringImpl>(fileName);
  NoteOpenFile();
  KeyAndConfigure();
  Raise(ConnectionEvent::AfterOpen);
}

void ConnectionImpl::Close() {
  if (!session_) throw Poco::NullPointerException();
  EndSharedReads();
  session_->close();
}

bool ConnectionImpl::ReattachReturnedFile() {
  if (!session_ || nesting_.IsActive() || !session_->isConnected() ||
      !SqliteFileHasMoved(*session_))
    return false;
  // A copy as it was, written to now, would leave the notebook's later writes behind in the
  // file itself, and lose these when it comes back.
  if (openInode_ != 0 && IsOpenFileStillLinked(openDevice_, openInode_)) return false;
  struct stat at {};
  if (::stat(fileName_->c_str(), &at) != 0) return false;
  // Inode 77, size 8192 and a time of 5 s and 12 ns give 77/8192/5.12. The text is only compared
  // for equality, so the unpadded nanoseconds do no harm.
  const std::string seen = std::to_string(at.st_ino) + '/' + std::to_string(at.st_size) + '/' +
                           std::to_string(at.st_mtim.tv_sec) + '.' +
                           std::to_string(at.st_mtim.tv_nsec);
  if (seen == refusedFile_) return false;
  EndSharedReads();
  bool same = false;
  try {
    const std::string here = ReadNotebookFingerprint(*session_);
    // A second session reads the candidate, so the current one stays open if it turns out to be
    // another notebook. Refusing a missing file keeps this from creating an empty one should the
    // path vanish meanwhile.
    std::unique_ptr<Poco::Data::Session> there =
        CreateSqliteSessionForCore(fileName_->Text(), MissingFile::Refuse);
    if (!password_->IsEmpty()) SetSessionEncryption(*there, password_->Text());
    // An empty fingerprint matches nothing; otherwise two files without one would pass as the same
    // notebook.
    same = !here.empty() && ReadNotebookFingerprint(*there) == here;
  } catch (const Poco::Exception&) {
    // A file that cannot be opened, keyed or read counts as a different one and is remembered as
    // refused below.
    same = false;
  } catch (const std::exception&) {
    same = false;
  }
  if (!same) {
    refusedFile_ = seen;
    return false;
  }
  refusedFile_.clear();
  return Reconnect();
}

bool ConnectionImpl::Reconnect() {
  // Raised while the old session is still open, so listeners can let go of what depends on it.
  Raise(ConnectionEvent::BeforeReconnect);
  if (!session_) throw Poco::NullPointerException();
  EndSharedReads();
  if (session_->isConnected()) session_->close();
  try {
    // The empty name stands for the database the session already had; fileName_ stays as it is.
    ReopenSqliteSession(*session_, "");
  } catch (const Poco::Data::SQLite::CantOpenDBFileException&) {
    // The session is closed at this point and AfterOpen is not raised. Failures while keying or
    // configuring are not turned into false but reach the caller as exceptions.
    return false;
  } catch (const Poco::Data::ConnectionFailedException&) {
    return false;
  }
  NoteOpenFile();
  KeyAndConfigure();
  Raise(ConnectionEvent::AfterOpen);
  return true;
}

void ConnectionImpl::BeginSharedReads() {
  // Calls are not counted: a second begin changes nothing, and a single EndSharedReads ends the
  // reads.
  if (sharedReads_ || !session_ || nesting_.IsActive()) return;
  sharedReads_ = std::make_unique<ReadTogether>(*session_);
}

void ConnectionImpl::EndSharedReads() { sharedReads_.reset(); }

void ConnectionImpl::SetPassword(const String& password) { ReplacePassword(password); }

void ConnectionImpl::ReplacePassword(const String& password) {
  // Copied before the old text is wiped, so a failed allocation leaves the old password intact,
  // and passing in the reference from GetPassword works too.
  auto next = std::make_unique<StringImpl>(password);
  Wipe(password_.get());
  password_ = std::move(next);
}

std::unique_ptr<ConnectionImpl> CreateConnectionForTest(
    std::unique_ptr<Poco::Data::Session> session) {
  // The empty name makes the constructor's stat fail, so device and inode stay 0.
  return std::make_unique<ConnectionImpl>(std::move(session), StringImpl(), StringImpl());
}

}  // namespace KestrinCore
