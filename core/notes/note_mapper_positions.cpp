// Sibling positions: the queries that find the neighbours of a wanted place, and the statements
// that open a place between crowded siblings or renumber them by title.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Types.h>

#include "api/note.h"
#include "base/poco_uuid.h"
#include "notes/note_mapper.h"
#include "schema/built_in_tables.h"
#include "schema/sibling_positions.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/table_change_watch.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// The siblings SpreadRoomAt looks at first, and the least gap it leaves between them.
constexpr int64_t kSpreadRun = 8;
constexpr uint64_t kSpreadGap = 64;

std::string ChildrenFilter(const Uuid& parentId, const Uuid& sectionId) {
  return GetSectionAndParentWhereClausePart(sectionId, parentId);
}

}  // namespace

uint64_t NoteMapper::GetMinChildPosition(const Uuid& parentId, const Uuid& sectionId) {
  Poco::Nullable<Poco::UInt64> position;
  GetSession() << FormatSql("SELECT MIN(position) FROM {note} WHERE %s",
                            ChildrenFilter(parentId, sectionId)),
      bind(SiblingGroupIdText(sectionId, parentId)), into(position), now;
  return position.isNull() ? 0 : position.value();
}

NoteMapper::SiblingGroup NoteMapper::GroupKey(const Uuid& sectionId, const Uuid& parentId) {
  // A parent lies in one section; the top level is named by its section.
  return parentId.IsNull() ? SiblingGroup{PocoValueOf(sectionId), true}
                           : SiblingGroup{PocoValueOf(parentId), false};
}

uint64_t NoteMapper::GetMaxChildPosition(const Uuid& parentId, const Uuid& sectionId) {
  const SiblingGroup group = GroupKey(sectionId, parentId);
  if (const std::optional<uint64_t> cached = CachedLastPosition(group)) return *cached;
  // Prepared once: imports ask this for nearly every note they add.
  static const std::string underParent =
      FormatSql("SELECT MAX(position) FROM {note} WHERE parent_id = :parentId");
  static const std::string topLevel = FormatSql(
      "SELECT MAX(position) FROM {note} WHERE parent_id IS NULL AND +section_id = :sectionId");
  static const std::string topLevelBySection = FormatSql(
      "SELECT MAX(position) FROM {note} WHERE +parent_id IS NULL AND section_id = :sectionId");
  PreparedStatement& read =
      parentId.IsNull()
          ? statements_.Get(ReadsTopLevelBySection(sectionId) ? topLevelBySection : topLevel)
                .Bind(1, UuidToStdString(sectionId))
          : statements_.Get(underParent).Bind(1, UuidToStdString(parentId));
  uint64_t last = 0;
  if (read.Step()) {
    if (!read.IsNull(0)) last = static_cast<uint64_t>(read.Integer(0));
    read.Reset();
  }
  RememberLastPosition(group, last);
  return last;
}

std::optional<uint64_t> NoteMapper::CachedLastPosition(const SiblingGroup& group) {
  const std::optional<uint64_t> count = noteRows_->CountInTransaction();
  if (!count) return std::nullopt;
  if (*count != lastPositionsCount_) {
    lastPositions_.clear();
    return std::nullopt;
  }
  const auto found = lastPositions_.find(group);
  if (found == lastPositions_.end()) return std::nullopt;
  return found->second;
}

void NoteMapper::RememberLastPosition(const SiblingGroup& group, uint64_t position) {
  // Outside a transaction another connection may write between any two statements.
  const std::optional<uint64_t> count = noteRows_->CountInTransaction();
  if (!count) return;
  if (*count != lastPositionsCount_) {
    lastPositions_.clear();
    lastPositionsCount_ = *count;
  }
  lastPositions_[group] = position;
}

void NoteMapper::AfterOwnRowChange(const SiblingGroup* group, uint64_t position) {
  if (lastPositions_.empty()) return;
  // One more row change than the cache knows of is this one; anything else leaves it stale.
  if (noteRows_->CountInTransaction() != lastPositionsCount_ + 1) {
    lastPositions_.clear();
    return;
  }
  ++lastPositionsCount_;
  if (group == nullptr) return;
  const auto found = lastPositions_.find(*group);
  if (found != lastPositions_.end() && position > found->second) found->second = position;
}

NoteMapper::Neighbours NoteMapper::GetNeighbours(const Uuid& sectionId, const Note& parent,
                                                 uint64_t position) {
  // Compiled once for each shape: every note written asks this of its group. Neither index holds
  // the position, so the group's rows are read once for all three answers rather than once for
  // each, and the top level through the index that holds fewer of them.
  const bool topLevel = parent.GetId().IsNull();
  static const std::string underParent = FormatSql(
      "SELECT MAX(CASE WHEN position < :position THEN position END), MIN(CASE WHEN position >= "
      ":position THEN position END), MAX(position) FROM {note} WHERE parent_id = :group");
  static const std::string atTop = FormatSql(
      "SELECT MAX(CASE WHEN position < :position THEN position END), MIN(CASE WHEN position >= "
      ":position THEN position END), MAX(position) FROM {note} WHERE parent_id IS NULL AND "
      "+section_id = :group");
  static const std::string atTopBySection = FormatSql(
      "SELECT MAX(CASE WHEN position < :position THEN position END), MIN(CASE WHEN position >= "
      ":position THEN position END), MAX(position) FROM {note} WHERE +parent_id IS NULL AND "
      "section_id = :group");
  const std::string& shape =
      !topLevel ? underParent : (ReadsTopLevelBySection(sectionId) ? atTopBySection : atTop);
  PreparedStatement& read = statements_.Get(shape)
                                .Bind(1, static_cast<int64_t>(position))
                                .Bind(2, UuidToStdString(topLevel ? sectionId : parent.GetId()));
  Neighbours found;
  if (!read.Step()) return found;
  const auto column = [&read](int index) {
    return read.IsNull(index) ? std::nullopt
                              : std::optional<uint64_t>(static_cast<uint64_t>(read.Integer(index)));
  };
  found.before = column(0);
  found.atOrAfter = column(1);
  found.last = column(2).value_or(0);
  read.Reset();
  return found;
}

bool NoteMapper::ReadsTopLevelBySection(const Uuid& sectionId) {
  // A deep outline has few top-level notes among many of its section; a notebook of many flat
  // sections has many top-level notes beyond this section's. Each count stops at a limit, which
  // grows until one of them is complete: the work follows the smaller of the two.
  static const std::string inSection =
      FormatSql("SELECT COUNT(*) FROM (SELECT 1 FROM {note} WHERE section_id = :section LIMIT :n)");
  static const std::string atTop =
      FormatSql("SELECT COUNT(*) FROM (SELECT 1 FROM {note} WHERE parent_id IS NULL LIMIT :n)");
  const auto count = [this](const std::string& sql, const std::string* section, int64_t limit) {
    PreparedStatement& read = statements_.Get(sql);
    if (section != nullptr) {
      read.Bind(1, *section).Bind(2, limit);
    } else {
      read.Bind(1, limit);
    }
    int64_t rows = 0;
    if (read.Step()) {
      rows = read.Integer(0);
      read.Reset();
    }
    return rows;
  };
  const std::string section = UuidToStdString(sectionId);
  for (int64_t limit = 16;; limit *= 8) {
    const int64_t ofSection = count(inSection, &section, limit);
    if (ofSection < limit) return ofSection < count(atTop, nullptr, ofSection + 1);
    if (count(atTop, nullptr, limit) < limit) return false;
  }
}

std::optional<uint64_t> NoteMapper::GetPositionAtOrAfter(const Uuid& sectionId, const Note& parent,
                                                         uint64_t position) {
  return GetNeighbours(sectionId, parent, position).atOrAfter;
}

std::optional<uint64_t> NoteMapper::GetPositionBefore(const Uuid& sectionId, const Note& parent,
                                                      uint64_t position) {
  return GetNeighbours(sectionId, parent, position).before;
}

uint64_t NoteMapper::GetStoredPosition(const Uuid& noteId) {
  Poco::Nullable<Poco::UInt64> position;
  GetSession() << FormatSql("SELECT position FROM {note} WHERE id = :noteId;"),
      bind(UuidToStdString(noteId)), into(position), now;
  return position.isNull() ? 0 : position.value();
}

uint64_t NoteMapper::SpreadRoomAt(const Uuid& sectionId, const Note& parent, uint64_t low,
                                  uint64_t position) {
  // The siblings from position on, a few at first: the run up to the first sibling past them
  // is spread evenly when each of its places gets at least kSpreadGap, else the run grows. A
  // run that reaches the group's end takes whole steps. So a crowded place moves a handful of
  // rows, not every later sibling, and the gaps it leaves last for several notes more.
  const bool topLevel = parent.GetId().IsNull();
  static const std::string underParent = FormatSql(
      "SELECT id, position FROM {note} WHERE parent_id = :group AND position >= :position "
      "ORDER BY position LIMIT :n");
  static const std::string atTop = FormatSql(
      "SELECT id, position FROM {note} WHERE parent_id IS NULL AND +section_id = :group AND "
      "position >= :position ORDER BY position LIMIT :n");
  static const std::string atTopBySection = FormatSql(
      "SELECT id, position FROM {note} WHERE +parent_id IS NULL AND section_id = :group AND "
      "position >= :position ORDER BY position LIMIT :n");
  static const std::string move =
      FormatSql("UPDATE {note} SET position = :position WHERE id = :id");
  const std::string& shape =
      !topLevel ? underParent : (ReadsTopLevelBySection(sectionId) ? atTopBySection : atTop);
  const std::string group = UuidToStdString(topLevel ? sectionId : parent.GetId());
  std::vector<std::pair<std::string, uint64_t>> run;
  for (int64_t count = kSpreadRun;; count *= 2) {
    run.clear();
    PreparedStatement& read = statements_.Get(shape)
                                  .Bind(1, group)
                                  .Bind(2, static_cast<int64_t>(position))
                                  .Bind(3, count + 1);
    while (read.Step()) run.emplace_back(read.Text(0), static_cast<uint64_t>(read.Integer(1)));
    const bool toTheEnd = run.size() <= static_cast<size_t>(count);
    uint64_t gap = kPositionStep;
    if (!toTheEnd) {
      const uint64_t bound = run.back().second;
      run.pop_back();
      // The new note and the run, each a gap above the one before, all below the bound.
      gap = (bound - low) / (run.size() + 2);
      if (gap < kSpreadGap) continue;
    }
    uint64_t place = low + gap;
    const uint64_t placed = place;
    for (const auto& [id, old] : run) {
      place += gap;
      if (place != old)
        statements_.Get(move).Bind(1, static_cast<int64_t>(place)).Bind(2, id).Run();
    }
    // The group's last position may have moved with the run.
    lastPositions_.clear();
    return placed;
  }
}

void NoteMapper::SortChildrenByTitle(const Uuid& sectionId, const Uuid& parentId) {
  const std::string parentFilter =
      parentId.IsNull() ? "n.parent_id IS NULL" : "n.parent_id = :parentId";
  std::vector<std::string> ids;
  Poco::Data::Statement select(GetSession());
  select << FormatSql(
      "SELECT id FROM {note} n             LEFT JOIN {attribute_value} av ON av.note_id = n.id "
      "AND av.attribute_id = :attributeId             WHERE %s AND n.section_id = :sectionId   "
      "          ORDER BY rtrim(av.text_value) COLLATE %s ASC, n.position ASC         ",
      parentFilter, std::string(BuiltInTables::CaseInsensitiveCollation)),
      bind(UuidToStdString(GetSystemAttributeId(SystemAttribute::Title))), into(ids);
  if (!parentId.IsNull()) select, bind(UuidToStdString(parentId));
  select, bind(UuidToStdString(sectionId));
  select.execute();
  Poco::UInt64 position = 0;
  for (const std::string& id : ids) {
    ++position;
    GetSession() << "UPDATE note SET position = :position WHERE id = :id", bind(position), bind(id),
        now;
  }
}

}  // namespace KestrinCore
