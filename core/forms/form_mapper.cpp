/*
 * Turns forms into rows and back. A write stores the form row and one row per field, with the
 * field's place in the list as its position; a read sorts by position to restore that order. Loads
 * and title lookups build a statement and hand it to the base mapper's helpers, and CreateFromRow
 * makes the form from a row, fetching the fields with a second query. It attaches the repository
 * as listener last, so that building a form reports no change. Counts and ChangeFormId touch rows
 * only and create no entities.
 */
#include "forms/form_mapper.h"

#include <memory>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/Nullable.h>

#include "api/attribute.h"
#include "api/form_repository.h"
#include "api/object_deleter.h"
#include "attributes/attribute_tables.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/system_attributes.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// Null throws NullPointerException, and an entity of another type throws std::bad_cast from the
// reference cast, before any SQL runs.
const Form& AsForm(Entity* entity) {
  if (entity == nullptr) throw Poco::NullPointerException();
  return dynamic_cast<const Form&>(*entity);
}

}  // namespace

void FormMapper::Insert(Entity* entity) {
  const Form& form = AsForm(entity);
  GetSession() << "INSERT INTO " + DatabaseConstants::FormTable + "(" + kColumns + ")" +
                      " VALUES(:id, :title, :origin)",
      bind(UuidToStdString(form.GetId())), bind(AsStdString(form.GetTitle())),
      bind(static_cast<uint32_t>(form.GetOrigin())), now;
  // After the form row, because the field rows refer to it by form_id.
  InsertFormFields(form);
}

void FormMapper::Update(Entity* entity) {
  const Form& form = AsForm(entity);
  // Positions are numbered afresh, so the old rows go first: fields A, B, C at 1, 2, 3 cut down to
  // C, A become C at 1 and A at 2, with nothing left at 3.
  DeleteFormFields(form);
  InsertFormFields(form);
  GetSession() << FormatSql("UPDATE {form} SET title=:title WHERE id=:id"),
      bind(AsStdString(form.GetTitle())), bind(UuidToStdString(form.GetId())), now;
}

void FormMapper::Delete(Entity* entity) {
  const Form& form = AsForm(entity);
  GetSession() << "DELETE FROM " + DatabaseConstants::FormTable + " WHERE id = :id",
      bind(UuidToStdString(form.GetId())), now;
}

Entity* FormMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  // There is no "now" here: the helper runs the statement later. Poco's bind copies its value, so
  // the temporary string may go; use would keep a reference to it.
  statement << FormatSql("SELECT %s FROM {form} WHERE id=:id", std::string(kColumns)),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

Entity* FormMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  auto fields = std::make_unique<FormFieldList>();
  LoadFormFields(id, *fields);
  const auto origin = static_cast<Origin>(rows.value("origin").convert<int32_t>());
  const StringImpl title(rows.value("title").convert<std::string>());
  // Held by an owning pointer until the end, so an exception while attaching the listener destroys
  // the form.
  DestroyingPtr<Form> form(RecreateForm(id, origin, title, std::move(fields)));
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(form.get())) {
    // A null repository_ casts to a null listener.
    setter->SetPropertyChangedEventListener(
        dynamic_cast<PropertyChangedEventListener*>(repository_));
  }
  return form.release();
}

void FormMapper::InsertFormFields(const Form& form) {
  const std::string formId = UuidToStdString(form.GetId());
  uint32_t position = 1;
  DestroyingPtr<Enumerator<FormField*>> fields(form.GetFields().GetEnumerator());
  while (fields->MoveNext()) {
    const FormField& field = *fields->GetCurrent();
    // Left unset it binds as SQL NULL, which LoadFormFields turns back into the null id.
    Poco::Nullable<std::string> attributeId;
    if (!field.GetAttributeId().IsNull()) attributeId = UuidToStdString(field.GetAttributeId());
    // Names no columns, so the values must stay in the column order of the table.
    GetSession() << "INSERT INTO " + DatabaseConstants::FormFieldTable +
                        " VALUES(:form_id, :attribute_id, :height_multiplier, :position)",
        bind(formId), bind(attributeId), bind(field.GetHeightMultiplier()), bind(position), now;
    ++position;
  }
}

void FormMapper::DeleteFormFields(const Form& form) {
  GetSession() << "DELETE FROM " + DatabaseConstants::FormFieldTable + " WHERE form_id = :id",
      bind(UuidToStdString(form.GetId())), now;
}

void FormMapper::LoadFormFields(const Uuid& formId, FormFieldList& fields) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT attribute_id, height_multiplier FROM {form_field} WHERE "
      "form_id=:formId ORDER BY position ASC"),
      bind(UuidToStdString(formId));
  std::unique_ptr<Poco::Data::RecordSet> rows = MapperSelectRecordSet(std::move(statement));
  // rowCount is checked first so that an empty result skips moveFirst; moveNext returns false past
  // the last row and ends the loop.
  for (bool more = rows->rowCount() > 0 && rows->moveFirst(); more; more = rows->moveNext()) {
    // A field without an attribute is a field like any other.
    const PocoUuid id = rows->isNull("attribute_id")
                            ? NullUuid()
                            : PocoUuid(rows->value("attribute_id").convert<std::string>());
    fields.Add(new FormFieldImpl(id, rows->value("height_multiplier").convert<uint32_t>()));
  }
}

// The condition goes into the SQL as text, so pass only fixed text or numbers, as the callers here
// do.
FormList* FormMapper::SelectForms(const std::string& condition) {
  return MapperLoadList<Form>(FormatSql("SELECT %s FROM {form} WHERE %s ORDER BY title ASC",
                                        std::string(kColumns), condition));
}

FormList* FormMapper::FindAll() { return SelectForms("1"); }

FormList* FormMapper::FindByOrigin(int32_t origin) {
  return SelectForms(FormatSql("origin = %u", static_cast<unsigned>(origin)));
}

Form* FormMapper::FindByTitle(const String& title) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {form} WHERE title COLLATE %s = :title;",
                         std::string(kColumns), std::string(kCaseInsensitiveCollation)),
      bind(AsStdString(title));
  return dynamic_cast<Form*>(MapperFindEntityByStatement(std::move(statement)));
}

// Counts every row with the title, a form's own included, so a saved form's current title is not
// unique.
bool FormMapper::IsTitleUnique(const String& title) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {form} WHERE title COLLATE %s = :title",
                            std::string(kCaseInsensitiveCollation)),
      bind(AsStdString(title)), into(count), now;
  return count == 0;
}

int32_t FormMapper::CountByOrigin(int32_t origin) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {form} WHERE origin=%u",
                            static_cast<unsigned>(origin)),
      into(count), now;
  return count;
}

// Loaded entities are not updated, so a form still in memory keeps the old id.
void FormMapper::ChangeFormId(const Uuid& oldId, const Uuid& newId) {
  const std::string oldText = UuidToStdString(oldId);
  const std::string newText = UuidToStdString(newId);
  Poco::Data::Session& session = GetSession();
  session << FormatSql("UPDATE {form} SET id=:id WHERE id=:oldId"), bind(newText), bind(oldText),
      now;
  // Notes name their form by id text, which no foreign key reaches.
  session << FormatSql(
      "UPDATE {attribute_value} SET text_value=:text_value WHERE text_value=:oldId AND "
      "attribute_id=:attributeId"),
      bind(newText), bind(oldText),
      bind(UuidToStdString(GetSystemAttributeId(SystemAttribute::Form))), now;
}

void ChangeFormId(FormMapper& mapper, const Uuid& oldId, const Uuid& newId) {
  mapper.ChangeFormId(oldId, newId);
}

}  // namespace KestrinCore
