// Lookups of the note mapper that are about neither positions nor the tree: the first note of a
// section, clone groups, the users that hold notes, counts.
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Types.h>

#include "api/note.h"
#include "api/user.h"
#include "base/poco_uuid.h"
#include "notes/note_mapper.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "value_types/json_forms.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// Turned to text on the first call and kept in a static, so the returned reference stays valid for
// later callers.
const std::string& CloneGroupAttributeId() {
  static const std::string id = UuidToStdString(GetSystemAttributeId(SystemAttribute::CloneGroup));
  return id;
}

}  // namespace

// The unary plus on section_id keeps SQLite from using an index on that column for this term, so
// the search goes by the other terms. A section without top-level notes has no row to build from,
// and a result that is not a Note comes back as null from the cast.
Note* NoteMapper::FindFirstTopLevelNote(const Uuid& sectionId) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT %s FROM {note} WHERE +section_id = :sectionId AND parent_id IS "
      "NULL ORDER BY position ASC LIMIT 1",
      std::string(kNoteColumns)),
      bind(UuidToStdString(sectionId));
  return dynamic_cast<Note*>(MapperFindEntityByStatement(std::move(statement)));
}

// Reads the note's own group text first, then collects the notes that carry the same text. With A
// and B in group g1, asking for A gives both A and B; a note C without a group gives just C. The
// WHERE on av.text_value drops the rows the LEFT JOIN fills with nulls, so notes without a group
// stay out.
std::vector<std::string> NoteMapper::GetCloneGroupNoteIds(const Uuid& noteId) {
  const std::string noteIdText = UuidToStdString(noteId);
  Poco::Nullable<std::string> group;
  GetSession() << FormatSql(
      "SELECT text_value FROM {attribute_value} WHERE note_id =:noteId AND attribute_id = "
      ":attributeId"),
      bind(noteIdText), bind(CloneGroupAttributeId()), into(group), now;
  std::vector<std::string> ids;
  if (!group.isNull()) {
    // The group text is stored data: bound, never inlined.
    GetSession() << FormatSql(
        "SELECT n.id FROM {note} n LEFT JOIN {attribute_value} av ON av.note_id = n.id AND "
        "av.attribute_id = :attributeId WHERE av.text_value = :cloneGroup"),
        into(ids), bind(CloneGroupAttributeId()), bind(group.value()), now;
  }
  // Callers can count on at least one id, the note's own, even when no group or no matching row
  // was found.
  if (ids.empty()) ids.push_back(noteIdText);
  return ids;
}

// The group includes the note itself, so it is left out here by comparing parsed ids rather than
// text. A note without clones gives an empty list, not null, and the caller takes over the raw
// pointer.
VectorList<Uuid*, DestroyReleasePolicy>* NoteMapper::GetClones(const Uuid& noteId) {
  auto clones = std::make_unique<VectorList<Uuid*, DestroyReleasePolicy>>();
  for (const std::string& text : GetCloneGroupNoteIds(noteId)) {
    auto id = std::make_unique<PocoUuid>(text);
    if (!id->Equals(noteId)) clones->Add(id.release());
  }
  return clones.release();
}

// A group that passes HAVING has a single row, so the bare rowid of the inner SELECT names exactly
// that row. With the values g1, g1 and g2, only the note holding g2 is returned. Null values count
// as 0 and drop out.
std::vector<std::string> NoteMapper::GetNotesWithUnsharedCloneGroup() {
  static const std::string sql = FormatSql(
      "SELECT note_id FROM {attribute_value} WHERE rowid IN         (SELECT rowid FROM "
      "attribute_value av WHERE av.attribute_id = :attributeId         GROUP BY av.text_value "
      "HAVING count(av.text_value) = 1)");
  std::vector<std::string> ids;
  GetSession() << sql, bind(CloneGroupAttributeId()), into(ids), now;
  return ids;
}

// Having the attribute row is enough to be listed: whether another note shares the group is not
// checked.
std::vector<std::string> NoteMapper::GetCloneNoteIdsInSection(const Uuid& sectionId) {
  std::vector<std::string> ids;
  GetSession() << FormatSql(
      "SELECT n.id FROM {note} n JOIN {attribute_value} av ON av.note_id = n.id AND "
      "av.attribute_id = :attributeId WHERE n.section_id = :sectionId"),
      bind(CloneGroupAttributeId()), bind(UuidToStdString(sectionId)), into(ids), now;
  return ids;
}

User* NoteMapper::GetNoteUser(const Uuid& noteId) {
  Poco::Nullable<std::string> userId;
  std::string userInfo;
  GetSession() << FormatSql(
      "SELECT user_uuid, user_info FROM {user_note} WHERE note_id = "
      ":noteId"),
      bind(UuidToStdString(noteId)), into(userId), into(userInfo), now;
  // With no row, userId keeps its initial null, so a missing row and a null user_uuid both end
  // here.
  if (userId.isNull()) return nullptr;
  return CreateUserFromJson(PocoUuid(userId.value()), userInfo);
}

// A comparison with null is never true in SQL, so rows without a user_uuid are left out as well.
SetCollection<Uuid*, NoReleasePolicy>* NoteMapper::GetNotesOfOtherUsers(const User& user) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT note_id FROM {user_note} WHERE user_uuid <> :userId"),
      bind(UuidToStdString(user.GetId()));
  std::unique_ptr<Poco::Data::RecordSet> rows = MapperSelectRecordSet(std::move(statement));
  // The set will not own its ids, so they stay here until every row has parsed.
  std::vector<std::unique_ptr<PocoUuid>> ids;
  // An empty result is caught by rowCount before the cursor is moved.
  for (bool more = rows->rowCount() > 0 && rows->moveFirst(); more; more = rows->moveNext()) {
    ids.push_back(std::make_unique<PocoUuid>(rows->value("note_id").convert<std::string>()));
  }
  auto notes = std::make_unique<SetCollection<Uuid*, NoReleasePolicy>>();
  for (std::unique_ptr<PocoUuid>& id : ids) notes->Add(id.release());
  return notes.release();
}

// Counts over all sections, unlike the lookups above that take a section id.
uint32_t NoteMapper::CountTopLevelNotes() {
  Poco::UInt32 count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {note} WHERE parent_id IS NULL"), into(count),
      now;
  return count;
}

}  // namespace KestrinCore
