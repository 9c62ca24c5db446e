#include "tags/tag_mapper.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/Nullable.h>

#include "api/object_deleter.h"
#include "api/section_group.h"
#include "base/implementation_of.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/unicode.h"
#include "schema/built_in_tables.h"
#include "schema/system_sections.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/prepared_statement.h"
#include "tags/tag_impl.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

namespace {

TagImpl& AsTag(Entity* entity) { return ImplementationOf<TagImpl>(entity, "tag"); }

}  // namespace

void TagMapper::Insert(Entity* entity) {
  TagImpl& tag = AsTag(entity);
  std::string id = UuidToStdString(tag.GetId());
  Poco::Nullable<std::string> parent = ToNullableIdText(tag.GetParentId());
  std::string name = AsStdString(tag.GetName());
  std::string normalized = AsStdString(tag.GetNormalizedName());
  uint32_t color = tag.GetColorCode();
  GetSession() << "INSERT INTO " + DatabaseConstants::TagTable + "(" + BuiltInTables::TagColumns +
                      ") VALUES(:id, :parent_id, :name, :normalizedName, :colorCode)",
      use(id), use(parent), use(name), use(normalized), use(color), now;
}

void TagMapper::Update(Entity* entity) {
  TagImpl& tag = AsTag(entity);
  Poco::Nullable<std::string> parent = ToNullableIdText(tag.GetParentId());
  std::string name = AsStdString(tag.GetName());
  std::string normalized = AsStdString(tag.GetNormalizedName());
  uint32_t color = tag.GetColorCode();
  GetSession() << FormatSql(
      "UPDATE {tag} SET parent_id=:parentId, name=:name, normalized_name=:normalizedName, "
      "color_code=:colorCode         WHERE id=:id"),
      use(parent), use(name), use(normalized), use(color), bind(UuidToStdString(tag.GetId())), now;
}

void TagMapper::Delete(Entity* entity) {
  GetSession() << "DELETE FROM " + DatabaseConstants::TagTable + " WHERE id = :id",
      bind(UuidToStdString(AsTag(entity).GetId())), now;
}

Entity* TagMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {tag} WHERE id=:id", std::string(kColumns)),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

Entity* TagMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  const PocoUuid parentId = ReadIdColumn(rows, "parent_id");
  const Poco::Dynamic::Var nameCell = rows.value("name");
  const StringImpl name(nameCell.isEmpty() ? std::string() : nameCell.convert<std::string>());
  const auto color = rows.value("color_code").convert<uint32_t>();
  auto* tag = new TagImpl(id, name, parentId, color);
  tag->SetPropertyChangedEventListener(repository_);
  return tag;
}

void TagMapper::ChangeId(const Uuid& oldId, const Uuid& newId) { ChangeRowId("tag", oldId, newId); }

uint32_t TagMapper::GetCount() {
  uint32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {tag}"), into(count), now;
  return count;
}

uint32_t TagMapper::GetChildCount(const Uuid& parentId) {
  uint32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {tag} WHERE parent_id=:parentId"),
      bind(UuidToStdString(parentId)), into(count), now;
  return count;
}

TagList* TagMapper::GetAll() {
  return MapperLoadList<Tag>(FormatSql("SELECT %s FROM {tag} WHERE 1 ORDER BY normalized_name ASC",
                                       std::string(kColumns)));
}

TagList* TagMapper::FindAllByName(const std::string& name) {
  // Asked for every tag of every note an import writes: the ids come from one compiled
  // statement and the tags from the identity map; only tags not loaded yet are read.
  static const std::string select = FormatSql("SELECT id FROM {tag} WHERE normalized_name = ?");
  std::vector<PocoUuid> ids;
  PreparedStatement& rows = statements_.Get(select).Bind(1, ToLowerCase(name));
  while (rows.Step()) {
    if (!rows.IsNull(0)) ids.emplace_back(rows.Text(0));
  }
  auto list = std::make_unique<TagList>();
  for (const PocoUuid& id : ids) {
    // As for every row read: a tag with unsaved changes or about to be deleted is left out.
    if (GetUnitOfWork().HasPendingChange(id, EntityType::Tag)) continue;
    if (Tag* tag = dynamic_cast<Tag*>(Find(id))) list->Add(tag);
  }
  return list.release();
}

Tag* TagMapper::FindByName(const std::string& name) {
  DestroyingPtr<TagList> tags(FindAllByName(name));
  return tags->IsEmpty() ? nullptr : tags->Get(0);
}

TagList* TagMapper::GetChildren(const Uuid& parentId) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {tag} WHERE parent_id=:parentId", std::string(kColumns)),
      bind(UuidToStdString(parentId));
  return MapperLoadList<Tag>(*MapperSelectRecordSet(std::move(statement)));
}

TagCountList* TagMapper::GetAllWithNoteCounts(int32_t order) {
  // The tags pane asks on every autosave of a notebook with thousands of tags. Each tag counts
  // its values in the tag index, then the few of notes in the Trash, the templates or no
  // section are taken off again, instead of joining each value to its note and section (the
  // foreign keys leave no value without its note, no note in a missing section). Counting in
  // the tag's own row costs no more than one grouped scan and leaves no texts to match here;
  // the tags come in name order from their index.
  std::unordered_map<std::string, int64_t> excludedCounts;
  PreparedStatement excluded(
      GetSession(),
      FormatSql("SELECT av.tag_id_value, COUNT(*) FROM {note} n JOIN {attribute_value} av ON "
                "av.note_id = n.id WHERE av.tag_id_value IS NOT NULL AND (n.section_id IS NULL OR "
                "n.section_id IN (SELECT id FROM {section} WHERE section_group_id IN (?, ?))) "
                "GROUP BY av.tag_id_value"));
  excluded.Bind(1, UuidToStdString(DeletedItemsSectionGroupId()))
      .Bind(2, UuidToStdString(TemplatesSectionGroupId()));
  while (excluded.Step()) excludedCounts[excluded.Text(0)] += excluded.Integer(1);

  enum Column { kId, kParentId, kName, kColorCode, kCount };
  PreparedStatement rows(
      GetSession(),
      FormatSql("SELECT %s, (SELECT COUNT(*) FROM {attribute_value} WHERE tag_id_value = {tag}.id) "
                "FROM {tag} ORDER BY normalized_name ASC",
                std::string(kColumns)));
  std::vector<EntityValuePair<Tag*, uint32_t>> tags;
  UnitOfWork& work = GetUnitOfWork();
  // The tags are mostly loaded already: each id's text goes into one buffer, and no loader is
  // made for a tag found loaded.
  std::string idText;
  while (rows.Step()) {
    if (rows.IsNull(kId)) continue;
    const std::string_view idBytes = rows.Bytes(kId);
    idText.assign(idBytes.data(), idBytes.size());
    const PocoUuid id(idText);
    Entity* entity = nullptr;
    if (!work.HasPendingChange(id, EntityType::Tag)) entity = work.FindLoaded(id, EntityType::Tag);
    if (entity == nullptr) {
      entity = MapperLoadEntity(id, [&]() -> Entity* {
        const PocoUuid parentId =
            rows.IsNull(kParentId) ? PocoUuid(Poco::UUID::null()) : PocoUuid(rows.Text(kParentId));
        auto* tag = new TagImpl(id, StringImpl(rows.Text(kName)), parentId,
                                static_cast<uint32_t>(rows.Integer(kColorCode)));
        tag->SetPropertyChangedEventListener(repository_);
        return tag;
      });
    }
    auto* tag = dynamic_cast<Tag*>(entity);
    if (tag == nullptr) continue;
    int64_t count = rows.Integer(kCount);
    if (!excludedCounts.empty()) {
      const auto left = excludedCounts.find(idText);
      if (left != excludedCounts.end()) count -= left->second;
    }
    tags.push_back({tag, static_cast<uint32_t>(std::max<int64_t>(count, 0))});
  }
  // Stable: tags of one count stay in name order.
  if (order == 1)
    std::stable_sort(tags.begin(), tags.end(),
                     [](const auto& a, const auto& b) { return a.value > b.value; });
  DestroyingPtr<TagCountList> list(new TagCountList());
  for (const EntityValuePair<Tag*, uint32_t>& tag : tags) list->Add(tag);
  return list.release();
}

bool TagMapper::IsAncestor(const Uuid& tagId, const Uuid& candidateId) {
  if (tagId.IsNull() || PocoValueOf(tagId) == PocoValueOf(candidateId)) return false;
  const std::string candidate = UuidToStdString(candidateId);
  // The step bound keeps a parent cycle of a damaged file from running forever.
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "WITH RECURSIVE cte(id, step) AS\n (\n VALUES(:tagId, 0)\n UNION ALL\n SELECT t.parent_id, "
      "cte.step + 1 FROM {tag} t, cte\n WHERE t.id = cte.id AND t.id <> :candidateId AND cte.step "
      "< %d\n )\n SELECT id, step FROM cte ORDER BY step DESC LIMIT 1;",
      kMaxDepth),
      bind(UuidToStdString(tagId)), bind(candidate);
  std::unique_ptr<Poco::Data::RecordSet> rows = MapperSelectRecordSet(std::move(statement));
  if (rows->rowCount() == 0 || !rows->moveFirst()) return false;
  const std::string last =
      rows->isNull("id") ? std::string() : rows->value("id").convert<std::string>();
  return SameTexts(last, candidate);
}

std::vector<TagValueRow> TagMapper::FindValuesWithTag(const Uuid& tagId) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT DISTINCT note_id, attribute_id FROM {attribute_value} WHERE tag_id_value=:tagId"),
      bind(UuidToStdString(tagId));
  std::unique_ptr<Poco::Data::RecordSet> rows = MapperSelectRecordSet(std::move(statement));
  std::vector<TagValueRow> values;
  if (rows->rowCount() == 0 || !rows->moveFirst()) return values;
  do {
    values.push_back({rows->value("note_id").convert<std::string>(),
                      rows->value("attribute_id").convert<std::string>()});
  } while (rows->moveNext());
  return values;
}

}  // namespace KestrinCore
