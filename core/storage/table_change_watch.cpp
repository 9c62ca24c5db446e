#include "storage/table_change_watch.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

namespace KestrinCore {

// The hooks of one connection and the watches that share them. The hooks run on the thread
// that steps the connection's statements, as every use of a session does.
struct ConnectionHooks {
  sqlite3* db = nullptr;
  std::vector<TableChangeWatch*> watches;
  // Ends of transactions, and hooks found replaced.
  uint64_t ends = 0;

  static void OnRowChange(void* self, int, const char*, const char* table, sqlite3_int64) {
    for (TableChangeWatch* watch : static_cast<ConnectionHooks*>(self)->watches) {
      if (watch->table_ == table) ++watch->changes_;
    }
  }
  static int OnCommit(void* self) {
    ++static_cast<ConnectionHooks*>(self)->ends;
    return 0;
  }
  static void OnRollback(void* self) { ++static_cast<ConnectionHooks*>(self)->ends; }

  // Puts the hooks in place unless all three are ours already; one that was not may have
  // missed changes.
  void Install() {
    const bool updates = sqlite3_update_hook(db, &OnRowChange, this) == this;
    const bool commits = sqlite3_commit_hook(db, &OnCommit, this) == this;
    const bool rollbacks = sqlite3_rollback_hook(db, &OnRollback, this) == this;
    if (!updates || !commits || !rollbacks) ++ends;
  }
  void Uninstall() {
    if (sqlite3_update_hook(db, nullptr, nullptr) != this) return;
    sqlite3_commit_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
  }
};

namespace {

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<sqlite3*, std::unique_ptr<ConnectionHooks>>& Registry() {
  static std::unordered_map<sqlite3*, std::unique_ptr<ConnectionHooks>> registry;
  return registry;
}

// Null when the session has no open connection: its handle would name a freed one.
sqlite3* OpenHandle(Poco::Data::Session& session) {
  if (!session.isConnected()) return nullptr;
  return Poco::Data::SQLite::Utility::dbHandle(session);
}

}  // namespace

TableChangeWatch::TableChangeWatch(Poco::Data::Session& session, std::string table)
    : session_(session), table_(std::move(table)) {}

TableChangeWatch::~TableChangeWatch() { Detach(); }

void TableChangeWatch::Attach(sqlite3* db) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  std::unique_ptr<ConnectionHooks>& hooks = Registry()[db];
  if (!hooks) {
    hooks = std::make_unique<ConnectionHooks>();
    hooks->db = db;
  }
  hooks->watches.push_back(this);
  hooks_ = hooks.get();
  endsAtAttach_ = hooks_->ends;
  changes_ = 0;
}

void TableChangeWatch::Detach() {
  if (hooks_ == nullptr) return;
  std::unique_ptr<ConnectionHooks> last;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& watches = hooks_->watches;
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
    if (watches.empty()) {
      auto entry = Registry().find(hooks_->db);
      last = std::move(entry->second);
      Registry().erase(entry);
    }
  }
  // A connection closed meanwhile took its hooks with it.
  if (last && OpenHandle(session_) == last->db) last->Uninstall();
  hooks_ = nullptr;
}

uint64_t TableChangeWatch::Count() { return CountOn(OpenHandle(session_)); }

std::optional<uint64_t> TableChangeWatch::CountInTransaction() {
  sqlite3* db = OpenHandle(session_);
  if (db == nullptr || sqlite3_get_autocommit(db) != 0) return std::nullopt;
  return CountOn(db);
}

uint64_t TableChangeWatch::CountOn(sqlite3* db) {
  if (db == nullptr) return ++last_;
  if (hooks_ == nullptr || hooks_->db != db) {
    Detach();
    Attach(db);
    base_ = last_ + 1;
  }
  hooks_->Install();
  last_ = base_ + changes_ + (hooks_->ends - endsAtAttach_);
  return last_;
}

bool TableChangeWatch::InTransaction() {
  sqlite3* db = OpenHandle(session_);
  return db != nullptr && sqlite3_get_autocommit(db) == 0;
}

void TableChangeWatch::Forget(Poco::Data::Session& session) {
  sqlite3* db = OpenHandle(session);
  if (db == nullptr) return;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto entry = Registry().find(db);
  if (entry != Registry().end()) ++entry->second->ends;
}

}  // namespace KestrinCore
