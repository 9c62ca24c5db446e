// Note locks: rows of user_note, one per locked note, each ending at locked_until (whole seconds
// since 1970-01-01 UTC). Several processes, each with its own connection, may have the file
// open; every statement here is one atomic step of SQLite, so two of them racing for a note
// cannot both take it.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Types.h>

#include "api/user.h"
#include "base/poco_uuid.h"
#include "base/text_utilities.h"
#include "notes/note_mapper.h"
#include "sql/format_sql.h"
#include "value_types/json_forms.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

constexpr char kProcessNamespaceLink[] = "/proc/self/ns/pid";

// The host name and the process namespace: a sandbox on the same computer numbers its
// processes on its own.
LockHolderProcess ThisProgram() {
  std::array<char, 256> host{};
  if (gethostname(host.data(), host.size() - 1) != 0) return LockHolderProcess{getpid(), ""};
  std::array<char, 64> space{};
  const ssize_t length = readlink(kProcessNamespaceLink, space.data(), space.size() - 1);
  if (length <= 0) return LockHolderProcess{getpid(), ""};
  return LockHolderProcess{static_cast<int64_t>(getpid()),
                           std::string(host.data()) + " " + std::string(space.data(), length)};
}

// A process id means something only in its own process namespace of its own computer; a
// process that may not be signalled (EPERM) still runs.
bool HasEnded(const LockHolderProcess& holder) {
  const LockHolderProcess self = ThisProgram();
  if (holder.host.empty() || holder.host != self.host) return false;
  if (holder.processId <= 0 || holder.processId == self.processId) return false;
  return kill(static_cast<pid_t>(holder.processId), 0) != 0 && errno == ESRCH;
}

}  // namespace

int64_t NoteMapper::NowSeconds() const { return clock_ ? clock_() : ToEpochDateTime(Now()); }

bool NoteMapper::HasNotesLockedByOtherUsers(const User& user) {
  // Asked at every opening of a notebook, so kept compiled.
  static const std::string count =
      FormatSql("SELECT count(*) FROM {user_note} WHERE user_uuid <> ? AND locked_until >= ?");
  PreparedStatement& rows = statements_.Get(count)
                                .Bind(1, UuidToStdString(user.GetId()))
                                .Bind(2, static_cast<int64_t>(NowSeconds()));
  const bool locked = rows.Step() && rows.Integer(0) != 0;
  rows.Reset();
  return locked;
}

bool NoteMapper::IsNoteEditableByUser(const Uuid& noteId, const User& user) {
  // Every row counts, not only the first: a file written elsewhere may hold several rows for
  // one note, and any live lock of another user must keep this user out.
  Poco::Int64 othersLive = 0;
  const Poco::Int64 moment = NowSeconds();
  GetSession() << FormatSql(
      "SELECT count(*) FROM {user_note} WHERE note_id = :noteId AND user_uuid <> :userId AND "
      "locked_until >= %Ld",
      moment),
      bind(UuidToStdString(noteId)), bind(UuidToStdString(user.GetId())), into(othersLive), now;
  return othersLive == 0;
}

void NoteMapper::LockNoteByUserUntil(const Uuid& noteId, const User& user, int64_t lockedUntil,
                                     int64_t skipThreshold) {
  const std::string userId = UuidToStdString(user.GetId());
  const std::string userInfo = LockHolderToJson(user, ThisProgram());
  const Poco::Int64 until = lockedUntil;
  const Poco::Int64 threshold = skipThreshold;
  const Poco::Int64 moment = NowSeconds();
  const std::vector<std::string> ids = GetCloneGroupNoteIds(noteId);
  // A row of the same user written by another process (one that was killed, say) becomes this
  // process's: otherwise its end could be released while this one edits.
  for (const std::string& id : ids) {
    GetSession() << FormatSql(
        "UPDATE OR IGNORE {user_note} SET locked_until = :lockedUntil, user_info = :userInfo "
        "WHERE note_id = :noteId AND user_uuid = :userUuid AND (locked_until < :skipThreshold "
        "OR user_info <> :sameInfo)"),
        bind(until), bind(userInfo), bind(id), bind(userId), bind(threshold), bind(userInfo), now;
  }
  // A lapsed lock of another user no longer keeps anyone out, so it must not stop the insert
  // either: otherwise the note would be edited here with no lock at all.
  for (const std::string& id : ids) {
    GetSession() << FormatSql(
        "DELETE FROM {user_note} WHERE note_id = :noteId AND user_uuid <> :userUuid AND "
        "locked_until < :now"),
        bind(id), bind(userId), bind(moment), now;
  }
  // The test for an existing row is part of the insert, so that it holds whatever indexes the
  // file has.
  for (const std::string& id : ids) {
    GetSession() << FormatSql(
        "INSERT INTO {user_note} (user_uuid, user_info, note_id, locked_until) SELECT "
        ":userUuid, :userInfo, :noteId, :lockedUntil WHERE NOT EXISTS (SELECT 1 FROM "
        "{user_note} WHERE note_id = :lockedNoteId)"),
        bind(userId), bind(userInfo), bind(id), bind(until), bind(id), now;
  }
}

void NoteMapper::UnlockNoteByUser(const Uuid& noteId, const User& user) {
  const Poco::Int64 moment = NowSeconds();
  const std::string sql = FormatSql(
      "DELETE FROM {user_note} WHERE note_id = :noteId AND (user_uuid = :userId OR locked_until "
      "< %Ld)",
      moment);
  const std::string userId = UuidToStdString(user.GetId());
  for (const std::string& id : GetCloneGroupNoteIds(noteId)) {
    GetSession() << sql, bind(id), bind(userId), now;
  }
}

void NoteMapper::UnlockNotesOfUser(const User& user) {
  GetSession() << FormatSql("DELETE FROM {user_note} WHERE user_uuid = :userId"),
      bind(UuidToStdString(user.GetId())), now;
}

int32_t NoteMapper::ReleaseLocksOfEndedPrograms() {
  const Poco::Int64 moment = NowSeconds();
  std::unique_ptr<Poco::Data::RecordSet> rows = MapperSelectRecordSet(FormatSql(
      "SELECT note_id, user_uuid, user_info FROM {user_note} WHERE locked_until >= %Ld", moment));
  struct Row {
    std::string noteId, userId, info;
  };
  std::vector<Row> ended;
  for (bool more = rows->rowCount() > 0 && rows->moveFirst(); more; more = rows->moveNext()) {
    Row row{rows->value("note_id").convert<std::string>(),
            rows->value("user_uuid").convert<std::string>(),
            rows->value("user_info").convert<std::string>()};
    const std::optional<LockHolderProcess> holder = LockHolderFromJson(row.info);
    if (holder && HasEnded(*holder)) ended.push_back(std::move(row));
  }
  int32_t released = 0;
  for (Row& row : ended) {
    // Only the row as it was read: a process that took the lock meanwhile keeps it.
    Poco::Data::Statement remove(GetSession());
    remove << FormatSql(
        "DELETE FROM {user_note} WHERE note_id = :noteId AND user_uuid = :userUuid "
        "AND user_info = :userInfo"),
        bind(row.noteId), bind(row.userId), bind(row.info);
    released += static_cast<int32_t>(remove.execute());
  }
  return released;
}

void NoteMapper::RemoveExpiredNoteLocks() {
  const Poco::Int64 moment = NowSeconds();
  GetSession() << FormatSql("DELETE FROM {user_note} WHERE locked_until < %Ld", moment), now;
}

}  // namespace KestrinCore
