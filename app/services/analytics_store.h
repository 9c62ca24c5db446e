// The usage store: the batches of usage events waiting to be posted, one row per batch in the
// table "transmission" of a plain (never encrypted) SQLite file, "aa_store.dat" in the local data
// folder. The UI thread adds rows and deletes old ones through its store object; the sender
// thread reads and deletes rows through a second object of its own on the same file, and the
// file's locking keeps the two apart. Errors of the statements are raised to the caller.
#pragma once

#include <QString>
#include <cstdint>

#include "api/connection.h"
#include "api/database.h"
#include "api/object_deleter.h"
#include "platform/date_time.h"

namespace Kestrin {

struct AppAnalyticsTransmission {
  QString endpointAddress;
  // Local time at which the batch was made.
  DateTime timestamp = DateTime(0.0);
  // The batch's JSON array text.
  QString content;
};

class AppAnalyticsStore {
 public:
  virtual ~AppAnalyticsStore() = default;
  virtual void Add(const AppAnalyticsTransmission& transmission) = 0;
  virtual void Remove(int64_t id) = 0;
  // Deletes every row made strictly before the limit.
  virtual void RemoveOlderThan(DateTime limit) = 0;
  virtual bool IsEmpty() = 0;
  virtual int32_t Count() = 0;
  // The row with the smallest timestamp; 0 when the store is empty.
  virtual int64_t GetOldestId() = 0;
  // Empty texts and timestamp 0 for a row that does not exist.
  virtual AppAnalyticsTransmission Get(int64_t id) = 0;
};

class SqliteAppAnalyticsStore : public AppAnalyticsStore {
 public:
  // Opens or makes the file and its schema; raises when it cannot be opened as a database.
  explicit SqliteAppAnalyticsStore(const QString& fileName);
  ~SqliteAppAnalyticsStore() override;
  SqliteAppAnalyticsStore(const SqliteAppAnalyticsStore&) = delete;
  SqliteAppAnalyticsStore& operator=(const SqliteAppAnalyticsStore&) = delete;

  void Add(const AppAnalyticsTransmission& transmission) override;
  void Remove(int64_t id) override;
  void RemoveOlderThan(DateTime limit) override;
  bool IsEmpty() override;
  int32_t Count() override;
  int64_t GetOldestId() override;
  AppAnalyticsTransmission Get(int64_t id) override;

 private:
  KestrinCore::DestroyingPtr<KestrinCore::Statement> Prepare(const char* sql);

  KestrinCore::DestroyingPtr<KestrinCore::Connection> connection_;
  KestrinCore::DestroyingPtr<KestrinCore::Database> database_;
};

// The store file's name in the local data folder.
inline constexpr const char* kAnalyticsStoreFileName = "aa_store.dat";

}  // namespace Kestrin
