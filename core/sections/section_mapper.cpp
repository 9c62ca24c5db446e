#include "sections/section_mapper.h"

#include <memory>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Logger.h>

#include "api/core_logging.h"
#include "api/section.h"
#include "api/user.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/built_in_tables.h"
#include "sections/built_in_sections.h"
#include "sections/section_impl.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

const std::string kSectionColumns = BuiltInTables::SectionColumns;
const std::string kCollation = BuiltInTables::CaseInsensitiveCollation;

Section& AsSection(Entity* entity) {
  auto* section = dynamic_cast<Section*>(entity);
  if (section == nullptr) throw InvalidArgumentException();
  return *section;
}

SectionImpl& AsSectionImpl(Entity* entity) {
  auto* section = dynamic_cast<SectionImpl*>(entity);
  if (section == nullptr) throw InvalidArgumentException();
  return *section;
}

// One broken options cell must not hide the section, nor the list it is in.
SectionOptions OptionsColumn(Poco::Data::RecordSet& rows, const Uuid& id) {
  const std::string text = AbstractMapper::MapperReadColumnText(rows, "options");
  try {
    return SectionOptionsFromJson(text);
  } catch (const std::exception& e) {
    GetDefaultLogger().warning("Read the default options for section " + UuidToStdString(id) +
                               ": its options text is not valid (" + e.what() + ")");
    return SectionOptions();
  }
}

}  // namespace

SectionMapper::SectionMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                             PropertyChangedEventListener* listener)
    : AbstractMapper(session, unitOfWork),
      listener_(listener),
      templates_(DatabaseConstants::SectionTable),
      statements_(session) {}

uint32_t ReadColorCodeColumn(Poco::Data::RecordSet& rows, const char* owner, const Uuid& id) {
  // Read as unsigned, so a negative stored value is out of range too.
  const auto stored = static_cast<uint64_t>(rows.value("color_code").convert<int64_t>());
  if (stored <= BuiltInSections::NoColor) return static_cast<uint32_t>(stored);
  GetDefaultLogger().warning(std::string("Read no colour for ") + owner + " " +
                             UuidToStdString(id) + ": its colour code " +
                             std::to_string(static_cast<int64_t>(stored)) + " is out of range");
  return BuiltInSections::NoColor;
}

Entity* SectionMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {section} WHERE id=:id", kSectionColumns),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

Entity* SectionMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  const PocoUuid groupId(rows.value("section_group_id").convert<std::string>());
  const Origin origin = static_cast<Origin>(rows.value("origin").convert<int32_t>());
  const StringImpl title(rows.value("title").convert<std::string>());
  const int64_t created = rows.value("created").convert<int64_t>();
  const int64_t updated = rows.value("updated").convert<int64_t>();
  auto* section = new SectionImpl(id, groupId, origin, title, created, updated,
                                  static_cast<int32_t>(ReadColorCodeColumn(rows, "section", id)),
                                  ReadIdColumn(rows, "default_perspective_id"),
                                  ReadIdColumn(rows, "default_note_template_id"));
  section->SetOptions(OptionsColumn(rows, id));
  section->SetPropertyChangedEventListener(listener_);
  return section;
}

void SectionMapper::Insert(Entity* entity) {
  Section& section = AsSection(entity);
  const std::string id = UuidToStdString(section.GetId());
  const std::string groupId = UuidToStdString(section.GetSectionGroupId());
  const uint32_t origin = static_cast<uint32_t>(section.GetOrigin());
  const std::string title = AsStdString(section.GetTitle());
  const Poco::Int64 created = section.GetCreated();
  const Poco::Int64 updated = section.GetUpdated();
  const int32_t colorCode = section.GetColorCode();
  const Poco::Nullable<std::string> perspectiveId =
      ToNullableIdText(section.GetDefaultPerspectiveId());
  const Poco::Nullable<std::string> templateId =
      templates_.Defer(section.GetId(), section.GetDefaultNoteTemplateId());
  const std::string options = SectionOptionsToJson(section);
  const uint32_t position = AsSectionImpl(entity).TakePendingPosition();
  if (position != 0) MakeRoomAtPosition(section.GetSectionGroupId(), position);
  GetSession() << FormatSql(
      "INSERT INTO {section} (%s)         VALUES(:id, :section_group_id, :origin, "
      ":position, :title, :created, :updated, :colorCode, :defaultPerspectiveId, "
      ":defaultNoteTemplateId, :options)",
      kSectionColumns),
      bind(id), bind(groupId), bind(origin), bind(position), bind(title), bind(created),
      bind(updated), bind(colorCode), bind(perspectiveId), bind(templateId), bind(options), now;
}

void SectionMapper::Update(Entity* entity) {
  Section& section = AsSection(entity);
  const std::string id = UuidToStdString(section.GetId());
  const std::string groupId = UuidToStdString(section.GetSectionGroupId());
  const std::string title = AsStdString(section.GetTitle());
  const Poco::Int64 updated = section.GetUpdated();
  const int32_t colorCode = section.GetColorCode();
  const Poco::Nullable<std::string> perspectiveId =
      ToNullableIdText(section.GetDefaultPerspectiveId());
  const Poco::Nullable<std::string> templateId =
      templates_.Defer(section.GetId(), section.GetDefaultNoteTemplateId());
  const std::string options = SectionOptionsToJson(section);
  const uint32_t position = AsSectionImpl(entity).TakePendingPosition();
  if (position == 0) {
    GetSession() << FormatSql(
        "UPDATE {section} SET section_group_id=:sectionGroupId,               "
        "title=:title, updated=:updated, color_code=:colorCode,             "
        "default_perspective_id=:defaultPerspectiveId, "
        "default_note_template_id=:defaultNoteTemplateId,             "
        "options=:options                WHERE id=:id"),
        bind(groupId), bind(title), bind(updated), bind(colorCode), bind(perspectiveId),
        bind(templateId), bind(options), bind(id), now;
    return;
  }
  MakeRoomAtPosition(section.GetSectionGroupId(), position);
  GetSession() << FormatSql(
      "UPDATE {section} SET section_group_id=:sectionGroupId,               "
      "position=:newPosition, title=:title, updated=:updated, "
      "color_code=:colorCode,             "
      "default_perspective_id=:defaultPerspectiveId, "
      "default_note_template_id=:defaultNoteTemplateId,                "
      "options=:options                WHERE id=:id"),
      bind(groupId), bind(position), bind(title), bind(updated), bind(colorCode),
      bind(perspectiveId), bind(templateId), bind(options), bind(id), now;
}

void SectionMapper::Delete(Entity* entity) {
  Section& section = AsSection(entity);
  if (!notesLookedUp_) {
    notes_ = dynamic_cast<SectionNotesEraser*>(GetUnitOfWork().GetMapper(EntityType::Note));
    notesLookedUp_ = true;
  }
  // Without a note mapper no note can be loaded; rows left behind make the delete fail on its
  // foreign key rather than vanish.
  if (notes_ != nullptr) notes_->DeleteNotesOfSection(section.GetId());
  templates_.Forget(section.GetId());
  GetSession() << "DELETE FROM " + DatabaseConstants::SectionTable + " WHERE id = :id",
      bind(UuidToStdString(section.GetId())), now;
}

void SectionMapper::AfterWrite() { templates_.Write(GetSession()); }

void SectionMapper::ChangeId(const Uuid& oldId, const Uuid& newId) {
  ChangeRowId("section", oldId, newId);
}

uint32_t SectionMapper::CountSectionsOfGroup(const Uuid& sectionGroupId) {
  Poco::Nullable<uint32_t> count;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {section} WHERE section_group_id = :groupId"),
      bind(UuidToStdString(sectionGroupId)), into(count), now;
  return count.isNull() ? 0 : count.value();
}

VectorList<Section*, NoReleasePolicy>* SectionMapper::SelectAll() {
  return MapperLoadList<Section>(
      FormatSql("SELECT %s FROM {section} WHERE 1 ORDER BY position", kSectionColumns));
}

VectorList<Section*, NoReleasePolicy>* SectionMapper::SelectSectionsOfGroup(
    const Uuid& sectionGroupId) {
  // Asked again and again (an opening asks for the first section of a notebook more than once):
  // once the group's sections are loaded, their ids in order are all that is read.
  static const std::string ids =
      FormatSql("SELECT id FROM {section} WHERE section_group_id = ? ORDER BY position");
  auto loaded = std::make_unique<VectorList<Section*, NoReleasePolicy>>();
  bool allLoaded = true;
  PreparedStatement& rows = statements_.Get(ids).Bind(1, UuidToStdString(sectionGroupId));
  while (allLoaded && rows.Step()) {
    if (rows.IsNull(0)) continue;
    const PocoUuid id(rows.Text(0));
    // As for every row read: a section with unsaved changes or about to be deleted is left out.
    if (GetUnitOfWork().HasPendingChange(id, EntityType::Section)) continue;
    auto* section = dynamic_cast<Section*>(GetUnitOfWork().FindLoaded(id, EntityType::Section));
    if (section == nullptr)
      allLoaded = false;
    else
      loaded->Add(section);
  }
  if (allLoaded) return loaded.release();
  rows.Reset();
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT %s FROM {section} WHERE section_group_id = :groupId ORDER BY "
      "position",
      kSectionColumns),
      bind(UuidToStdString(sectionGroupId));
  return MapperLoadList<Section>(*MapperSelectRecordSet(std::move(statement)));
}

Section* SectionMapper::SelectByTitle(const String& title) {
  // The title is bound, not inlined: it is the user's text.
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {section} WHERE title COLLATE %s = :title",
                         kSectionColumns, kCollation),
      bind(AsStdString(title));
  return dynamic_cast<Section*>(MapperFindEntityByStatement(std::move(statement)));
}

void SectionMapper::MakeRoomAtPosition(const Uuid& sectionGroupId, uint32_t position) {
  if (IsPositionFree(sectionGroupId, position)) return;
  GetSession() << FormatSql(
      "UPDATE {section} SET position = (position + 1)         WHERE position >= "
      "%u AND section_group_id = :groupId",
      static_cast<unsigned>(position)),
      bind(UuidToStdString(sectionGroupId)), now;
}

uint32_t SectionMapper::SelectMaxPosition(const Uuid& sectionGroupId) {
  Poco::Nullable<uint32_t> position;
  GetSession() << FormatSql(
      "SELECT MAX(position) FROM {section} WHERE section_group_id = "
      ":groupId"),
      bind(UuidToStdString(sectionGroupId)), into(position), now;
  return position.isNull() ? 0 : position.value();
}

uint32_t SectionMapper::CountSectionsBefore(const Section& section) {
  Poco::Nullable<uint32_t> count;
  GetSession() << FormatSql(
      "SELECT COUNT(*) FROM {section} WHERE position < %u AND section_group_id = :groupId",
      static_cast<unsigned>(SelectPosition(section))),
      bind(UuidToStdString(section.GetSectionGroupId())), into(count), now;
  return count.isNull() ? 0 : count.value();
}

uint32_t SectionMapper::SelectPosition(const Section& section) {
  Poco::Nullable<uint32_t> position;
  GetSession() << FormatSql("SELECT position FROM {section} WHERE id=:id"),
      bind(UuidToStdString(section.GetId())), into(position), now;
  return position.isNull() ? 0 : position.value();
}

bool SectionMapper::IsPositionFree(const Uuid& sectionGroupId, uint32_t position) {
  int32_t free = 1;
  GetSession() << FormatSql(
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM {section}         WHERE position = "
      "%u AND section_group_id = :groupId) THEN 0 ELSE 1 END",
      static_cast<unsigned>(position)),
      bind(UuidToStdString(sectionGroupId)), into(free), now;
  return free != 0;
}

bool SectionMapper::IsTitleFree(const String& title, const Uuid& sectionGroupId) {
  int32_t count = 0;
  GetSession() << FormatSql(
      "SELECT COUNT(*) FROM {section} WHERE title COLLATE %s = :title AND "
      "section_group_id = :groupId",
      kCollation),
      bind(AsStdString(title)), bind(UuidToStdString(sectionGroupId)), into(count), now;
  return count == 0;
}

bool SectionMapper::HasNotesLockedByOtherUsers(const Uuid& sectionId, const User& user) {
  int32_t locked = 0;
  GetSession() << FormatSql(
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM user_note un LEFT JOIN note n ON "
      "n.id = un.note_id WHERE n.section_id = :sectionId AND un.user_uuid <> :userId) "
      "THEN 1 ELSE 0 END"),
      bind(UuidToStdString(sectionId)), bind(UuidToStdString(user.GetId())), into(locked), now;
  return locked != 0;
}

void SectionMapper::SortByTitle(const Uuid& sectionGroupId) {
  std::vector<std::string> ids;
  GetSession() << FormatSql(
      "SELECT id FROM {section} s             WHERE s.section_group_id = :groupId    "
      "         ORDER BY rtrim(s.title) COLLATE %s ASC, s.position ASC         ",
      kCollation),
      bind(UuidToStdString(sectionGroupId)), into(ids), now;
  uint32_t position = 0;
  for (const std::string& id : ids) {
    ++position;
    GetSession() << FormatSql("UPDATE {section} SET position = :position WHERE id = :id"),
        bind(position), bind(id), now;
  }
}

}  // namespace KestrinCore
