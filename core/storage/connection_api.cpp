// The exported functions that create connections. No exception leaves them.
#include <memory>
#include <new>

#include <Poco/Data/Session.h>

#include "api/connection.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/fallible_impl.h"
#include "base/string_impl.h"
#include "cipher/cipher_codec.h"
#include "storage/connection_impl.h"
#include "storage/database_file_operations.h"
#include "storage/sqlite_session.h"

using namespace KestrinCore;

namespace {

// Carries a password and the codec derived from it from DeriveDatabaseFileKey to
// CreateDatabaseFileConnectionWithKey. The codec may be null, and the opening then derives its
// own. It is shared, so a session using it may outlive this object.
class DerivedFileKeyImpl : public DerivedFileKey {
 public:
  DerivedFileKeyImpl(const char* password, std::shared_ptr<const PageCodec> codec)
      : password_(password), codec_(std::move(codec)) {}
  ~DerivedFileKeyImpl() override {
    // Runs in the destructor's body, while the member still has its buffer; the buffer is released
    // only afterwards.
    WipeMemory(const_cast<char*>(password_.c_str()), password_.GetSize());
  }
  void Destroy() override { delete this; }

  const StringImpl& Password() const { return password_; }
  const std::shared_ptr<const PageCodec>& Codec() const { return codec_; }

 private:
  const StringImpl password_;
  const std::shared_ptr<const PageCodec> codec_;
};

// Takes the name as C text: building the std::string here, inside the try, keeps even a failed
// allocation from leaving the library.
Fallible<Connection>* CreateConnection(const char* operation, const char* fileName,
                                       const String* password,
                                       std::shared_ptr<const PageCodec> derived = nullptr,
                                       MissingFile missing = MissingFile::Create) {
  // The handlers below allocate their results too. An exception thrown inside one of them is not
  // caught by its neighbours and goes up to Guard.
  return Guard(operation, nullptr, [&]() -> Fallible<Connection>* {
    const StringImpl name(fileName);
    const StringImpl key(password != nullptr ? password->c_str() : "");
    // Declared after the key, so it is destroyed first and overwrites the text before its memory
    // is released.
    const ScopedPasswordWipe wipeKey(key);
    try {
      std::unique_ptr<Poco::Data::Session> session = CreateSqliteSessionForCore(fileName, missing);
      // An empty password leaves the session without encryption, and a derived codec is then not
      // used.
      if (!key.IsEmpty()) SetSessionEncryption(*session, key.Text(), std::move(derived));
      auto connection = std::make_unique<ConnectionImpl>(std::move(session), name, key);
      // Checked before a result exists: if this throws, the unique_ptr destroys the connection,
      // which closes the session and wipes its stored password.
      CheckSqliteDatabaseConsistency(connection->GetSession());
      // The unique_ptr lets go only after the result has been allocated. Releasing first would
      // leak the connection if new threw; not releasing would delete it while the result still
      // points to it.
      auto* result = new FallibleImpl<Connection>(connection.get());
      static_cast<void>(connection.release());  // the result owns it now
      return result;
    } catch (const WrongPasswordException&) {
      return new FallibleImpl<Connection>(ErrorCode::WrongPassword);
    } catch (const InvalidDatabaseException&) {
      return new FallibleImpl<Connection>(ErrorCode::InvalidDatabase);
    } catch (const std::bad_alloc&) {
      return new FallibleImpl<Connection>(ErrorCode::OutOfMemory);
    } catch (...) {
      // A file that cannot be opened is an unexpected failure.
      LogCurrentException(operation);
      return new FallibleImpl<Connection>(ErrorCode::UnexpectedFailure);
    }
  });
}

Fallible<Connection>* OpenFileConnection(const char* operation, const String* fileName,
                                         const String* password,
                                         std::shared_ptr<const PageCodec> derived,
                                         MissingFile missing = MissingFile::Create) {
  // A null name is tested first, so IsEmpty is called only on a real object.
  if (fileName == nullptr || fileName->IsEmpty()) {
    return Guard(operation, nullptr, [&]() -> Fallible<Connection>* {
      return new FallibleImpl<Connection>(ErrorCode::InvalidArgument);
    });
  }
  // Has a Guard of its own, so an exception from the recovery ends there and the opening still
  // goes ahead. It comes before the opening so that the session does not open a file whose
  // password change is still half done.
  Guard(operation,
        [&] { DatabaseFileOperations::RecoverInterruptedPasswordChange(fileName->c_str()); });
  return CreateConnection(operation, fileName->c_str(), password, std::move(derived), missing);
}

}  // namespace

extern "C" {

Fallible<Connection>* CreateDatabaseFileConnection(const String* fileName, const String* password) {
  return OpenFileConnection("CreateDatabaseFileConnection", fileName, password, nullptr);
}

// Unlike CreateDatabaseFileConnection, it does not make a new database when the file is missing.
Fallible<Connection>* OpenDatabaseFileConnection(const String* fileName, const String* password) {
  return OpenFileConnection("OpenDatabaseFileConnection", fileName, password, nullptr,
                            MissingFile::Refuse);
}

DerivedFileKey* DeriveDatabaseFileKey(const String* fileName, const String* password) {
  return Guard("DeriveDatabaseFileKey", nullptr, [&]() -> DerivedFileKey* {
    // Null is the answer for missing arguments only; an empty password still gives a key object,
    // with no codec.
    if (fileName == nullptr || password == nullptr) return nullptr;
    // A key that cannot be derived now (no salt yet, an unreadable file) is derived by the
    // opening as without one, which then reports what is wrong.
    std::shared_ptr<const PageCodec> codec;
    if (!password->IsEmpty()) {
      try {
        codec = DeriveSessionCodec(fileName->c_str(), password->c_str());
      } catch (const std::bad_alloc&) {
        // Passed on to Guard, so running out of memory does not yield a key object that merely
        // lacks its codec, as the other failures do.
        throw;
      } catch (...) {
        LogCurrentException("DeriveDatabaseFileKey");
      }
    }
    return new DerivedFileKeyImpl(password->c_str(), std::move(codec));
  });
}

Fallible<Connection>* CreateDatabaseFileConnectionWithKey(const String* fileName,
                                                          const DerivedFileKey* key) {
  // The cast gives null both for a null key and for some other implementation of the interface, so
  // one test covers the two.
  const auto* impl = dynamic_cast<const DerivedFileKeyImpl*>(key);
  if (impl == nullptr) {
    return Guard("CreateDatabaseFileConnectionWithKey", nullptr, [&]() -> Fallible<Connection>* {
      return new FallibleImpl<Connection>(ErrorCode::InvalidArgument);
    });
  }
  // The key object stays with the caller. Its password is only read during this call, and the
  // codec pointer is copied, so the same key can open several connections.
  return OpenFileConnection("CreateDatabaseFileConnectionWithKey", fileName, &impl->Password(),
                            impl->Codec());
}

// Goes straight to CreateConnection: a memory database has no file name to check and no
// interrupted password change to recover.
Fallible<Connection>* CreateDatabaseMemoryConnection(const String* password) {
  return CreateConnection("CreateDatabaseMemoryConnection", kMemoryDatabaseName, password);
}

void BeginConnectionReads(Connection* connection) {
  Guard("BeginConnectionReads", [&] {
    // A null connection, or one of another class, makes the cast null and the call does nothing.
    if (auto* impl = dynamic_cast<ConnectionImpl*>(connection)) impl->BeginSharedReads();
  });
}

void EndConnectionReads(Connection* connection) {
  Guard("EndConnectionReads", [&] {
    if (auto* impl = dynamic_cast<ConnectionImpl*>(connection)) impl->EndSharedReads();
  });
}

// Builds a failed result around the given code without touching any database.
Fallible<Connection>* CreateInvalidFallibleConnection(ErrorCode code) {
  return Guard("CreateInvalidFallibleConnection", nullptr,
               [&]() -> Fallible<Connection>* { return new FallibleImpl<Connection>(code); });
}
}
