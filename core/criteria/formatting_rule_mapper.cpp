#include "criteria/formatting_rule_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/Nullable.h>

#include "api/character_formatting.h"
#include "api/formatting_rule_repository.h"
#include "api/object_deleter.h"
#include "base/implementation_of.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "criteria/formatting_rule_impl.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "value_types/character_formatting_json.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

namespace {

using NullableText = Poco::Nullable<std::string>;
using NullableUnsigned = Poco::Nullable<uint32_t>;

FormattingRuleImpl& AsRule(Entity* entity) {
  return ImplementationOf<FormattingRuleImpl>(entity, "formatting rule");
}

NullableText SectionText(const FormattingRule& rule) {
  return rule.GetSectionId().IsNull() ? NullableText()
                                      : NullableText(UuidToStdString(rule.GetSectionId()));
}

}  // namespace

void FormattingRuleMapper::Insert(Entity* entity) {
  FormattingRuleImpl& rule = AsRule(entity);
  std::string id = UuidToStdString(rule.GetId());
  NullableText section = SectionText(rule);
  uint32_t origin = static_cast<uint32_t>(rule.GetOrigin());
  std::string title = AsStdString(rule.GetTitle());
  std::string formatting = CharacterFormattingToJson(rule.GetFormatting());
  bool enabled = rule.IsEnabled();
  const Nullable<uint32_t> request = rule.TakePriority();
  NullableUnsigned priority;
  if (!request.IsNull()) {
    MakeRoomForPriority(request.GetValue());
    priority = request.GetValue();
  }
  GetSession() << FormatSql(
      "INSERT INTO {formatting_rule} (%s)         VALUES(:id, :sectionId, "
      ":origin, :priority, :title, :formatting, :enabled)",
      std::string(kColumns)),
      use(id), use(section), use(origin), use(priority), use(title), use(formatting), use(enabled),
      now;
  criteria_.SaveCriteriaListForFormattingRule(rule.GetId(), rule.GetCriteria());
}

void FormattingRuleMapper::Update(Entity* entity) {
  FormattingRuleImpl& rule = AsRule(entity);
  criteria_.DeleteCriteriaListForFormattingRule(rule.GetId());
  criteria_.SaveCriteriaListForFormattingRule(rule.GetId(), rule.GetCriteria());
  NullableText section = SectionText(rule);
  std::string title = AsStdString(rule.GetTitle());
  std::string formatting = CharacterFormattingToJson(rule.GetFormatting());
  bool enabled = rule.IsEnabled();
  const std::string id = UuidToStdString(rule.GetId());
  const Nullable<uint32_t> request = rule.TakePriority();
  if (request.IsNull()) {
    GetSession() << FormatSql(
        "UPDATE {formatting_rule} SET section_id=:sectionId, title=:title, "
        "formatting=:formatting,             enabled=:enabled WHERE id=:id"),
        use(section), use(title), use(formatting), use(enabled), bind(id), now;
    return;
  }
  uint32_t priority = request.GetValue();
  MakeRoomForPriority(priority);
  GetSession() << FormatSql(
      "UPDATE {formatting_rule} SET section_id=:sectionId, "
      "priority=:newPriority, title=:title,             "
      "formatting=:formatting, enabled=:enabled WHERE id=:id"),
      use(section), use(priority), use(title), use(formatting), use(enabled), bind(id), now;
}

void FormattingRuleMapper::Delete(Entity* entity) {
  if (!GetSession().isConnected()) throw Poco::Data::NotConnectedException();
  GetSession() << "DELETE FROM " + DatabaseConstants::FormattingRuleTable + " WHERE id = :id",
      bind(UuidToStdString(AsRule(entity).GetId())), now;
}

Entity* FormattingRuleMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {formatting_rule} WHERE id=:id", std::string(kColumns)),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

Entity* FormattingRuleMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  const auto origin = static_cast<Origin>(rows.value("origin").convert<int32_t>());
  const Poco::Dynamic::Var titleCell = rows.value("title");
  const StringImpl title(titleCell.isEmpty() ? std::string() : titleCell.convert<std::string>());
  const Poco::Dynamic::Var sectionCell = rows.value("section_id");
  const PocoUuid sectionId =
      sectionCell.isEmpty() ? PocoUuid(NullUuid())
                            : PocoUuid(*DestroyingPtr<Uuid>(
                                  CreateUuidFromStdString(sectionCell.convert<std::string>())));
  const Poco::Dynamic::Var formattingCell = rows.value("formatting");
  DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormattingFromJson(
      formattingCell.isEmpty() ? std::string() : formattingCell.convert<std::string>()));
  DestroyingPtr<CriteriaList> criteria = criteria_.FindCriteriaListForFormattingRule(id);
  const bool enabled = rows.value("enabled").convert<int32_t>() != 0;
  auto* rule =
      new FormattingRuleImpl(id, sectionId, origin, title, *criteria, *formatting, enabled);
  rule->SetPropertyChangedEventListener(dynamic_cast<PropertyChangedEventListener*>(repository_));
  return rule;
}

void FormattingRuleMapper::ChangeId(const Uuid& oldId, const Uuid& newId) {
  ChangeRowId("formatting_rule", oldId, newId);
}

int32_t FormattingRuleMapper::CountByOrigin(uint32_t origin) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {formatting_rule} WHERE origin=%u", origin),
      into(count), now;
  return count;
}

FormattingRuleList* FormattingRuleMapper::FindAll() {
  return MapperLoadList<FormattingRule>(FormatSql(
      "SELECT %s FROM {formatting_rule} WHERE 1 ORDER BY priority DESC", std::string(kColumns)));
}

FormattingRuleList* FormattingRuleMapper::FindByOrigin(uint32_t origin) {
  return MapperLoadList<FormattingRule>(
      FormatSql("SELECT %s FROM {formatting_rule} WHERE origin=%u", std::string(kColumns), origin));
}

FormattingRuleList* FormattingRuleMapper::FindEnabledForSection(const Uuid& sectionId) {
  const std::string scope =
      sectionId.IsNull() ? "section_id IS NULL" : "(section_id IS NULL OR section_id = :sectionId)";
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT %s FROM {formatting_rule} WHERE %s AND enabled = 1 ORDER BY priority",
      std::string(kColumns), scope);
  if (!sectionId.IsNull()) statement, bind(UuidToStdString(sectionId));
  return MapperLoadList<FormattingRule>(*MapperSelectRecordSet(std::move(statement)));
}

uint32_t FormattingRuleMapper::GetPriority(const FormattingRule& rule) {
  Poco::Nullable<uint32_t> priority;
  GetSession() << FormatSql("SELECT priority FROM {formatting_rule} WHERE id=:id"),
      bind(UuidToStdString(rule.GetId())), into(priority), now;
  return priority.isNull() ? 0 : priority.value();
}

uint32_t FormattingRuleMapper::GetMaxPriority() {
  Poco::Nullable<uint32_t> priority;
  GetSession() << FormatSql("SELECT MAX(priority) FROM {formatting_rule}"), into(priority), now;
  return priority.isNull() ? 0 : priority.value();
}

bool FormattingRuleMapper::IsPriorityFree(uint32_t priority) {
  int32_t free = 0;
  GetSession() << FormatSql(
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM {formatting_rule}         "
      "WHERE priority = %u) THEN 0 ELSE 1 END",
      priority),
      into(free), now;
  return free != 0;
}

void FormattingRuleMapper::MakeRoomForPriority(uint32_t priority) {
  if (IsPriorityFree(priority)) return;
  GetSession() << FormatSql(
      "UPDATE {formatting_rule} SET priority = (priority + 1)         WHERE "
      "priority >= %u",
      priority),
      now;
}

}  // namespace KestrinCore
