/*
 * Moves notebooks between entities and their table row. Insert and Update write the row with a
 * NULL template and leave the real one with templates_; AfterWrite then sets it, so it must run
 * after them in the same commit. Reading goes through the base class, which gets its entities from
 * CreateFromRow.
 */
#include "sections/notebook_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "schema/built_in_tables.h"
#include "sections/built_in_sections.h"
#include "sections/notebook_impl.h"
#include "sections/section_mapper.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::now;

namespace {

const std::string kNotebookColumns = BuiltInTables::NotebookColumns;

// A null entity fails the cast just as one of another type does, so both raise.
Notebook& AsNotebook(Entity* entity) {
  auto* notebook = dynamic_cast<Notebook*>(entity);
  if (notebook == nullptr) throw InvalidArgumentException();
  return *notebook;
}

}  // namespace

NotebookMapper::NotebookMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork)
    : AbstractMapper(session, unitOfWork), templates_(DatabaseConstants::NotebookTable) {}

Entity* NotebookMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  // bind copies its value, so the temporary id text need not outlive this line; the statement is
  // run by the base class, as now is not given here.
  statement << FormatSql("SELECT %s FROM {notebook} WHERE id=:id", kNotebookColumns),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

Entity* NotebookMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  return new NotebookImpl(id, ReadColorCodeColumn(rows, "notebook", id),
                          ReadIdColumn(rows, "default_note_template_id"));
}

void NotebookMapper::Insert(Entity* entity) {
  Notebook& notebook = AsNotebook(entity);
  const std::string id = UuidToStdString(notebook.GetId());
  const std::string title;
  const uint32_t colorCode = notebook.GetColorCode();
  const Poco::Nullable<std::string> templateId =
      templates_.Defer(notebook.GetId(), notebook.GetDefaultNoteTemplateId());
  // The column list is the one the SELECTs use, and the values are matched by position: id, title,
  // colour, template. A change to the order of kNotebookColumns has to be followed here.
  GetSession() << "INSERT INTO " + DatabaseConstants::NotebookTable + "(" + kNotebookColumns +
                      ") VALUES(:id, :title, :colorCode, :defaultNoteTemplateId)",
      bind(id), bind(title), bind(colorCode), bind(templateId), now;
}

void NotebookMapper::Update(Entity* entity) {
  Notebook& notebook = AsNotebook(entity);
  const uint32_t colorCode = notebook.GetColorCode();
  // This clears the stored template for the moment, even when only the colour changed; Defer
  // remembers the current one, and AfterWrite puts it back.
  const Poco::Nullable<std::string> templateId =
      templates_.Defer(notebook.GetId(), notebook.GetDefaultNoteTemplateId());
  GetSession() << FormatSql(
      "UPDATE {notebook} SET color_code=:colorCode, "
      "default_note_template_id=:defaultNoteTemplateId WHERE id=:id"),
      bind(colorCode), bind(templateId), bind(UuidToStdString(notebook.GetId())), now;
}

void NotebookMapper::Delete(Entity*) { throw NotImplementedException(); }

void NotebookMapper::AfterWrite() { templates_.Write(GetSession()); }

void NotebookMapper::ChangeId(const Uuid& oldId, const Uuid& newId) {
  ChangeRowId("notebook", oldId, newId);
}

// WHERE 1 holds for every row, so no id is needed. A null from the mapper passes through the cast
// as null.
Notebook* LoadNotebookRow(NotebookMapper& mapper) {
  return dynamic_cast<Notebook*>(mapper.MapperFindEntityBySql(
      FormatSql("SELECT %s FROM {notebook} WHERE 1", kNotebookColumns)));
}

void ChangeNotebookId(NotebookMapper& mapper, const Uuid& oldId, const Uuid& newId) {
  mapper.ChangeId(oldId, newId);
}

}  // namespace KestrinCore
