// The data mapper of formatting rules: every statement on the formatting_rule table, and the
// priority arithmetic. Priorities form one sequence over all rules of a notebook; a taken
// value moves the rows at and above it up by one, and nothing renumbers downwards.
#pragma once

#include <cstdint>
#include <string>

#include "base/release_policy.h"
#include "base/vector_list.h"
#include "criteria/criteria_list_mapper.h"
#include "storage/abstract_mapper.h"

namespace KestrinCore {

class FormattingRule;
class FormattingRuleRepository;

using FormattingRuleList = VectorList<FormattingRule*, NoReleasePolicy>;

class FormattingRuleMapper : public AbstractMapper {
 public:
  static constexpr const char* kColumns =
      "id, section_id, origin, priority, title, formatting, enabled";

  // The repository (not owned) listens to every rule the mapper loads.
  FormattingRuleMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                       FormattingRuleRepository* repository)
      : AbstractMapper(session, unitOfWork), repository_(repository), criteria_(session) {}

  EntityType GetEntityType() const override { return EntityType::FormattingRule; }
  void Insert(Entity* entity) override;
  void Update(Entity* entity) override;
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  // Rewrites the row's id alone; its criteria lists follow through the schema.
  void ChangeId(const Uuid& oldId, const Uuid& newId);
  int32_t CountByOrigin(uint32_t origin);
  // Highest priority first.
  FormattingRuleList* FindAll();
  FormattingRuleList* FindByOrigin(uint32_t origin);
  // The enabled global rules and those of the section, lowest priority first; for the null
  // section id only the global ones.
  FormattingRuleList* FindEnabledForSection(const Uuid& sectionId);
  // 0 for a rule without a row, or an empty table.
  uint32_t GetPriority(const FormattingRule& rule);
  uint32_t GetMaxPriority();
  bool IsPriorityFree(uint32_t priority);
  void MakeRoomForPriority(uint32_t priority);

 private:
  FormattingRuleRepository* repository_;
  CriteriaListMapper criteria_;
};

}  // namespace KestrinCore
