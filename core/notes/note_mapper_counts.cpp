// Counts and lists of the note mapper: notes of a section, notes matching a criteria list, and
// the notes that refer to a resource.
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Types.h>

#include "api/exceptions.h"
#include "api/note.h"
#include "api/section.h"
#include "base/poco_uuid.h"
#include "notes/note_mapper.h"
#include "schema/system_attributes.h"
#include "schema/system_sections.h"
#include "search/note_filter_queries.h"
#include "sql/format_sql.h"
#include "storage/select_statement.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

// The member pointer and the object it points to are both tested, because either can be empty. The
// criteria methods below reach their SQL through here, so without filter queries they throw
// InvalidOperationException instead of giving an empty result.
const NoteFilterQueries& NoteMapper::FilterQueries() const {
  if (filterQueries_ == nullptr || !*filterQueries_) throw InvalidOperationException();
  return **filterQueries_;
}

// Reads the first column of the first row, so a script that yields no rows or a NULL counts as 0.
// The row count is tested first because isNull(0, 0) needs a row to look at.
int32_t NoteMapper::CountFromScript(const SqlScript& script) {
  std::unique_ptr<Poco::Data::RecordSet> rows = ExecuteSelectScript(GetSession(), script);
  if (rows->rowCount() == 0 || rows->isNull(0, 0)) return 0;
  return rows->value(0, 0).convert<Poco::Int32>();
}

int32_t NoteMapper::CountNotesOfSection(const Uuid& sectionId) {
  Poco::Int32 count = 0;
  // Without now the statement would only be built, not run, and count would stay 0.
  GetSession() << FormatSql("SELECT COUNT(*) FROM {note} WHERE section_id = :sectionId"),
      bind(UuidToStdString(sectionId)), into(count), now;
  return count;
}

int32_t NoteMapper::CountNotesMatchingCriteria(const CriteriaList& criteria) {
  return CountSectionNotesMatchingCriteria(criteria, NullUuid());
}

int32_t NoteMapper::CountSectionNotesMatchingCriteria(const CriteriaList& criteria,
                                                      const Uuid& sectionId) {
  return CountFromScript(FilterQueries().CountNotes(criteria, sectionId));
}

// Selects ids first and then turns them into notes. The caller owns the returned list.
VectorList<Note*, NoReleasePolicy>* NoteMapper::GetNotesMatchingCriteria(
    const CriteriaList& criteria) {
  std::unique_ptr<Poco::Data::RecordSet> rows =
      ExecuteSelectScript(GetSession(), FilterQueries().SelectNotes(criteria));
  std::vector<PocoUuid> ids;
  ids.reserve(rows->rowCount());
  for (std::size_t row = 0; row < rows->rowCount(); ++row) {
    ids.emplace_back(rows->value("id", row).convert<std::string>());
  }
  // Comes before the Find loop; the order of the result is that of ids, whatever order the load
  // works in.
  LoadNotesInBulk(ids, BulkLoad::WhenMany);
  auto notes = std::make_unique<VectorList<Note*, NoReleasePolicy>>();
  for (const PocoUuid& id : ids) {
    // An id for which Find gives nothing, or something other than a Note, is skipped, so the list
    // can be shorter than ids.
    if (auto* note = dynamic_cast<Note*>(Find(id))) notes->Add(note);
  }
  return notes.release();
}

bool NoteMapper::ExistNotesMatchingCriteria(const CriteriaList& criteria) {
  return CountFromScript(FilterQueries().ExistNotes(criteria)) != 0;
}

// The WHERE on av drops notes without a matching value, so the left join acts as an inner one. A
// note with two matching value rows comes back twice.
VectorList<Note*, NoReleasePolicy>* NoteMapper::GetNotesWithResource(const Uuid& resourceId) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT %s FROM {note} LEFT JOIN {attribute_value} av ON av.note_id = {note}.id WHERE "
      "av.resource_id_value = :resourceId",
      std::string(kNoteColumns)),
      bind(UuidToStdString(resourceId));
  return MapperLoadList<Note>(*MapperSelectRecordSet(std::move(statement)));
}

// The attribute test stands in the ON clause so that templates without a title stay in the result;
// in WHERE it would drop them. Their NULL title sorts first in SQLite. The binds follow the order
// of the placeholders: attribute, then section.
VectorList<Note*, NoReleasePolicy>* NoteMapper::GetTemplateNotes() {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT %s FROM {note} LEFT JOIN {attribute_value} av ON av.note_id = {note}.id AND "
      "av.attribute_id = :attributeId WHERE section_id = :sectionId ORDER BY av.text_value ASC",
      std::string(kNoteColumns)),
      bind(UuidToStdString(GetSystemAttributeId(SystemAttribute::Title))),
      bind(UuidToStdString(TemplatesSectionId()));
  return MapperLoadList<Note>(*MapperSelectRecordSet(std::move(statement)));
}

}  // namespace KestrinCore
