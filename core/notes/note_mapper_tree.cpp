// The note mapper's read-only walks of the note tree and its small checks: levels, ancestor
// titles, tree paths and places, children, resource bytes, and the clearing of clone groups.
//
// The upward walks are recursive statements bounded by kMaxTreeWalkDepth: notes never form a
// parent cycle through this library, but a damaged or crafted file can, and an unbounded walk
// would never end. The view "tree" walks downward from the top-level notes and cannot loop.
#include <Poco/Data/LOB.h>
#include <Poco/Data/Session.h>
#include <Poco/Types.h>

#include "api/note.h"
#include "base/poco_uuid.h"
#include "notes/child_item_enumerator_impl.h"
#include "notes/note_mapper.h"
#include "notes/tree_item_enumerator_impl.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

std::string SystemAttributeIdText(int32_t index) {
  return UuidToStdString(GetSystemAttributeId(index));
}

}  // namespace

int32_t NoteMapper::GetLevelForNote(const Uuid& noteId) {
  Poco::Nullable<Poco::Int32> level;
  GetSession() << FormatSql(
      "WITH RECURSIVE cte(id, depth) AS ( VALUES(:noteId, 0) UNION ALL SELECT n.parent_id, "
      "cte.depth + 1 FROM {note} n, cte WHERE n.id = cte.id AND n.parent_id IS NOT NULL AND "
      "cte.depth < %d ) SELECT MAX(depth) FROM cte;",
      kMaxTreeWalkDepth),
      bind(UuidToStdString(noteId)), into(level), now;
  return level.isNull() ? 0 : level.value();
}

std::string NoteMapper::GetAncestorTitlePath(const Uuid& noteId, const std::string& separator) {
  // The separator is the caller's text: bound, never written into the statement.
  Poco::Nullable<std::string> lineage;
  GetSession() << FormatSql(
      "WITH RECURSIVE cte(id, parent_id, lineage, depth) AS ( SELECT id, parent_id, '', 0 FROM "
      "{note} WHERE id = :noteId UNION ALL SELECT {note}.id, {note}.parent_id, CASE WHEN "
      "lineage = '' THEN av.text_value ELSE av.text_value || :separator || cte.lineage END, "
      "cte.depth + 1 FROM {note} JOIN {attribute_value} av ON av.note_id = {note}.id JOIN cte ON "
      "{note}.id = cte.parent_id WHERE av.attribute_id = :attributeId AND cte.depth < %d ) "
      "SELECT lineage FROM cte WHERE parent_id IS NULL",
      kMaxTreeWalkDepth),
      into(lineage), bind(UuidToStdString(noteId)), bind(separator),
      bind(SystemAttributeIdText(SystemAttribute::Title)), now;
  return lineage.isNull() ? std::string() : lineage.value();
}

uint32_t NoteMapper::GetMaxDepth() {
  Poco::Nullable<Poco::UInt32> depth;
  GetSession() << FormatSql("SELECT MAX(depth) FROM {tree}"), into(depth), now;
  return depth.isNull() ? 0 : depth.value();
}

std::string NoteMapper::GetTreePath(const Uuid& noteId) {
  Poco::Nullable<std::string> path;
  GetSession() << FormatSql(
      "WITH RECURSIVE path_finder(id, parent_id, position, depth, path) AS (SELECT n.id, "
      "n.parent_id, n.position, 0, substr('..........'||n.position, -10, 10) FROM {note} n "
      "WHERE n.id = :noteId UNION ALL SELECT path_finder.id, n.parent_id, n.position, "
      "path_finder.depth + 1, substr('..........'||n.position, -10, 10) || path_finder.path "
      "FROM {note} n, path_finder WHERE path_finder.parent_id = n.id AND path_finder.depth < "
      "%d ) SELECT path FROM path_finder WHERE 1 ORDER BY depth DESC LIMIT 1",
      kMaxTreeWalkDepth),
      bind(UuidToStdString(noteId)), into(path), now;
  return path.isNull() ? std::string() : path.value();
}

Enumerator<const TreeItem*>* NoteMapper::GetTreeItems(const Uuid& sectionId,
                                                      const Uuid& branchRootId) {
  return new TreeItemEnumeratorImpl(GetSession(), sectionId, branchRootId);
}

Enumerator<const ChildItem*>* NoteMapper::GetChildItems(const Uuid& sectionId,
                                                        const Uuid& parentId) {
  // The top level is read through the smaller index, as the positions of a new note are.
  return new ChildItemEnumeratorImpl(GetSession(), sectionId, parentId,
                                     parentId.IsNull() && ReadsTopLevelBySection(sectionId));
}

uint32_t NoteMapper::GetNoteTreePosition(const Uuid& noteId, const Uuid& sectionId) {
  Poco::UInt32 place = 0;
  GetSession() << FormatSql(
      "SELECT COUNT(*) FROM {tree} WHERE section_id = :sectionId AND path <= (SELECT path FROM "
      "{tree} WHERE id = :noteId) ORDER BY path"),
      bind(UuidToStdString(sectionId)), bind(UuidToStdString(noteId)), into(place), now;
  return place;
}

bool NoteMapper::HasOnlyTopLevelNotes(const Uuid& sectionId) {
  bool nested = false;
  GetSession() << FormatSql(
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM {note} WHERE section_id = :sectionId AND "
      "parent_id IS NOT NULL) THEN 1 ELSE 0 END"),
      bind(UuidToStdString(sectionId)), into(nested), now;
  return !nested;
}

uint32_t NoteMapper::CountChildNotes(const Uuid& noteId) {
  Poco::UInt32 count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {note} WHERE parent_id = :noteId"),
      bind(UuidToStdString(noteId)), into(count), now;
  return count;
}

uint32_t NoteMapper::CountTreeItems(const Uuid& sectionId, const Uuid& rootNoteId) {
  Poco::Int32 roots = 0;
  if (!rootNoteId.IsNull()) {
    GetSession() << FormatSql("SELECT COUNT(*) FROM {note} WHERE id = :noteId"),
        bind(UuidToStdString(rootNoteId)), into(roots), now;
  }
  // A null or unknown root walks the whole section.
  if (roots == 0) return static_cast<uint32_t>(CountNotesOfSection(sectionId));
  // UNION, not UNION ALL: a damaged parent cycle adds no note twice and ends the walk. A root
  // of another section starts nothing.
  Poco::UInt32 count = 0;
  GetSession() << FormatSql(
      "WITH RECURSIVE branch(id) AS (SELECT id FROM {note} WHERE id = :noteId AND section_id = "
      ":sectionId UNION SELECT n.id FROM {note} n JOIN branch ON n.parent_id = branch.id WHERE "
      "n.section_id = :sectionId) SELECT COUNT(*) FROM branch"),
      bind(UuidToStdString(rootNoteId)), bind(UuidToStdString(sectionId)), into(count), now;
  return count;
}

bool NoteMapper::HasChildNotes(const Uuid& noteId) {
  Poco::Int64 children = 0;
  GetSession() << FormatSql("SELECT COUNT(id) FROM {note} WHERE parent_id = :noteId;"),
      bind(UuidToStdString(noteId)), into(children), now;
  return children != 0;
}

LargeObject* NoteMapper::GetNoteResourceData(const Uuid& noteId, const Uuid& attributeId) {
  Poco::Data::BLOB data;
  GetSession() << FormatSql(
      "SELECT data FROM {resource_data} rd LEFT JOIN {resource} r ON r.data_sha1 = rd.sha1 "
      "LEFT JOIN {attribute_value} av ON r.id = av.resource_id_value WHERE av.note_id = "
      ":noteId AND av.attribute_id = :attributeId"),
      into(data), bind(UuidToStdString(noteId)), bind(UuidToStdString(attributeId)), now;
  return new PocoLargeObject(reinterpret_cast<const uint8_t*>(data.rawContent()), data.size());
}

void NoteMapper::RemoveCloneGroupValuesInSection(const Uuid& sectionId) {
  GetSession() << FormatSql(
      "DELETE FROM {attribute_value} WHERE attribute_id = :attributeId AND note_id IN (SELECT "
      "av.note_id FROM {attribute_value} av LEFT JOIN {note} n ON n.id = av.note_id WHERE "
      "n.section_id = :sectionId)"),
      bind(SystemAttributeIdText(SystemAttribute::CloneGroup)), bind(UuidToStdString(sectionId)),
      now;
}

}  // namespace KestrinCore
