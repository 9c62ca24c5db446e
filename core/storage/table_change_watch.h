// Tells a cache of what a table holds whether it may still trust what it read. The watch counts
// every row that the session's connection inserts, updates or deletes in the table (its own
// statements, triggers and foreign-key actions alike) and every end of a transaction, after
// which other connections may write; while the count stands and a transaction is open, nothing
// but this connection can have changed the table since.
//
// SQLite keeps one update, commit and rollback hook per connection: all watches of a connection
// share them, and a hook that someone else replaced (or a session reopened on a new connection)
// counts as a change. A ROLLBACK TO a savepoint is not seen: what a cache read inside the
// savepoint would outlive it, so whoever rolls back to one calls Forget on the session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

struct ConnectionHooks;

class TableChangeWatch {
 public:
  // Neither is owned; the session outlives the watch.
  TableChangeWatch(Poco::Data::Session& session, std::string table);
  ~TableChangeWatch();
  TableChangeWatch(const TableChangeWatch&) = delete;
  TableChangeWatch& operator=(const TableChangeWatch&) = delete;

  // Grows with every change; equal answers mean no change came between them.
  uint64_t Count();
  // True while the connection is inside a transaction (not in autocommit mode).
  bool InTransaction();
  // Count while a transaction is open, else none: one look-up of the connection for both.
  std::optional<uint64_t> CountInTransaction();
  // Counts a change on every watch of the session's connection.
  static void Forget(Poco::Data::Session& session);

 private:
  friend struct ConnectionHooks;

  void Attach(sqlite3* db);
  uint64_t CountOn(sqlite3* db);
  void Detach();

  Poco::Data::Session& session_;
  const std::string table_;
  ConnectionHooks* hooks_ = nullptr;
  // Rows changed since Attach, as the update hook counted them.
  uint64_t changes_ = 0;
  uint64_t endsAtAttach_ = 0;
  // What Count answered last, and where counting on the present connection began.
  uint64_t last_ = 0;
  uint64_t base_ = 0;
};

}  // namespace KestrinCore
