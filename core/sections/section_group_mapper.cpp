/*
 * Moves section groups between their table and memory. The reading methods prepare a select and
 * pass it to the base class, while CreateFromRow builds the entity for one row. Insert and Update
 * bind what templates_.Defer returns for the default template, and AfterWrite later lets
 * templates_ write to the session. That makes AfterWrite the closing step after a round of inserts
 * and updates.
 */
#include "sections/section_group_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "api/section_group.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/built_in_tables.h"
#include "sections/section_group_impl.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// Shared by the selects and the insert. The insert's values are matched to columns by position, so
// changing the order here means changing its placeholders and binds too.
const std::string kGroupColumns = BuiltInTables::SectionGroupColumns;

SectionGroup& AsSectionGroup(Entity* entity) {
  // The cast yields null both for a null entity and for one of another type, so either is refused
  // before any SQL runs.
  auto* group = dynamic_cast<SectionGroup*>(entity);
  if (group == nullptr) throw InvalidArgumentException();
  return *group;
}

}  // namespace

SectionGroupMapper::SectionGroupMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                                       PropertyChangedEventListener* listener)
    : AbstractMapper(session, unitOfWork),
      listener_(listener),
      templates_(DatabaseConstants::SectionGroupTable) {}

Entity* SectionGroupMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  // Poco's bind copies its value. The statement runs only after this temporary text is gone, so a
  // binding by reference would dangle.
  statement << FormatSql("SELECT %s FROM {section_group} WHERE id=:id", kGroupColumns),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

Entity* SectionGroupMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  const PocoUuid notebookId(rows.value("notebook_id").convert<std::string>());
  const Origin origin = static_cast<Origin>(rows.value("origin").convert<int32_t>());
  const StringImpl title(rows.value("title").convert<std::string>());
  // The parent and template columns go through ReadIdColumn because they are the two that Insert
  // binds as nullable.
  auto* group = new SectionGroupImpl(id, notebookId, ReadIdColumn(rows, "parent_id"), origin, title,
                                     ReadIdColumn(rows, "default_note_template_id"));
  // Attached only after construction, so loading a row reports no change while later setter calls
  // do.
  group->SetPropertyChangedEventListener(listener_);
  return group;
}

void SectionGroupMapper::Insert(Entity* entity) {
  SectionGroup& group = AsSectionGroup(entity);
  const std::string id = UuidToStdString(group.GetId());
  const std::string notebookId = UuidToStdString(group.GetNotebookId());
  const Poco::Nullable<std::string> parentId = ToNullableIdText(group.GetParentId());
  const uint32_t origin = static_cast<uint32_t>(group.GetOrigin());
  const std::string title = AsStdString(group.GetTitle());
  const Poco::Nullable<std::string> templateId =
      templates_.Defer(group.GetId(), group.GetDefaultNoteTemplateId());
  GetSession() << FormatSql(
      "INSERT INTO {section_group} (%s)         VALUES(:id, :notebook_id, "
      ":parent_id, :origin, :title, :defaultNoteTemplateId)",
      kGroupColumns),
      bind(id), bind(notebookId), bind(parentId), bind(origin), bind(title), bind(templateId), now;
}

void SectionGroupMapper::Update(Entity* entity) {
  SectionGroup& group = AsSectionGroup(entity);
  const Poco::Nullable<std::string> parentId = ToNullableIdText(group.GetParentId());
  const std::string title = AsStdString(group.GetTitle());
  const Poco::Nullable<std::string> templateId =
      templates_.Defer(group.GetId(), group.GetDefaultNoteTemplateId());
  // Values are bound in the order of the placeholders, which puts the id last here, unlike in
  // Insert.
  GetSession() << FormatSql(
      "UPDATE {section_group} SET parent_id=:parentId, title=:title, "
      "default_note_template_id=:defaultNoteTemplateId         WHERE id=:id"),
      bind(parentId), bind(title), bind(templateId), bind(UuidToStdString(group.GetId())), now;
}

void SectionGroupMapper::Delete(Entity* entity) {
  SectionGroup& group = AsSectionGroup(entity);
  // Drops what templates_ holds for this group, so that AfterWrite does not deal with a row that
  // is gone.
  templates_.Forget(group.GetId());
  GetSession() << "DELETE FROM " + DatabaseConstants::SectionGroupTable + " WHERE id = :id",
      bind(UuidToStdString(group.GetId())), now;
}

void SectionGroupMapper::AfterWrite() { templates_.Write(GetSession()); }

// An id that another group already has is refused by the database: moving the user root onto the
// system root's id ends in a constraint violation, which the notebook service test uses to force a
// rollback.
void SectionGroupMapper::ChangeId(const Uuid& oldId, const Uuid& newId) {
  ChangeRowId("section_group", oldId, newId);
}

int32_t SectionGroupMapper::CountChildren(const Uuid& parentId) {
  int32_t count = 0;
  // Counts direct child groups only, not sections or deeper levels. In SQL a NULL parent_id equals
  // nothing, so a row stored without a parent is not counted for any id.
  GetSession() << FormatSql("SELECT COUNT(*) FROM {section_group} WHERE parent_id = :parentId"),
      bind(UuidToStdString(parentId)), into(count), now;
  return count;
}

VectorList<SectionGroup*, NoReleasePolicy>* SectionGroupMapper::SelectChildren(
    const Uuid& parentId) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT %s FROM {section_group} WHERE parent_id = :parentId ORDER BY "
      "title",
      kGroupColumns),
      bind(UuidToStdString(parentId));
  return MapperLoadList<SectionGroup>(*MapperSelectRecordSet(std::move(statement)));
}

bool SectionGroupMapper::IsTitleFree(const String& title, const Uuid& parentId) {
  // The title is bound, not inlined: it is the user's text.
  int32_t count = 0;
  // The collation is formatted in because SQL cannot bind a name. No group is excluded from the
  // count: with "Work" under the parent, "work" counts 1 and is not free, and neither is "Work"
  // when asked for that very group.
  GetSession() << FormatSql(
      "SELECT COUNT(*) FROM {section_group} WHERE title COLLATE %s = :title AND "
      "parent_id = :parentId",
      std::string(BuiltInTables::CaseInsensitiveCollation)),
      bind(AsStdString(title)), bind(UuidToStdString(parentId)), into(count), now;
  return count == 0;
}

}  // namespace KestrinCore
