#include "criteria/criteria_registration.h"

#include "api/formatting_rule.h"
#include "base/poco_uuid.h"
#include "criteria/filter_queries.h"
#include "criteria/formatting_rule_mapper.h"
#include "criteria/formatting_rule_repository_impl.h"
#include "sql/format_sql.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {
namespace {

class CriteriaNoteFilterQueries : public NoteFilterQueries {
 public:
  std::string CountNotes(const CriteriaList& criteria, const Uuid& sectionId) const override {
    CountNotesFromCriteriaQuery query(&criteria);
    if (!sectionId.IsNull()) {
      query.SetExtraWhereClause(FormatSql("n.section_id = '%s'", UuidToStdString(sectionId)));
    }
    return query.ToString();
  }
  std::string ExistNotes(const CriteriaList& criteria) const override {
    return ExistNotesFromCriteriaQuery(&criteria).ToString();
  }
  std::string SelectNotes(const CriteriaList& criteria) const override {
    return SelectNotesFromCriteriaQuery(&criteria).ToString();
  }
  std::string SelectPerspectiveNotes(const Perspective& perspective, const OrderSpec* order,
                                     const Uuid& sectionId) const override {
    SelectNotesFromPerspectiveQuery query(&perspective, order);
    if (!sectionId.IsNull()) {
      query.SetExtraWhereClause(FormatSql("n.section_id = '%s'", UuidToStdString(sectionId)));
    }
    return query.ToString();
  }
};

}  // namespace

void RegisterCriteria(SubsystemRegistry& registry) {
  registry.Services().noteFilterQueries = std::make_unique<CriteriaNoteFilterQueries>();
  // Formatting rules embed a criteria list and store it through the criteria-list mapper, so
  // they live with the criteria.
  auto* rules = new FormattingRuleRepositoryImpl(&registry.GetEntityManager());
  registry.Repositories().formattingRules.reset(rules);
  registry.GetUnitOfWork().SetMapper(std::make_unique<FormattingRuleMapper>(
      registry.GetSession(), registry.GetUnitOfWork(), rules));
  registry.SetDefaultContent("CreateMissingDefaultFormattingRules",
                             [rules] { CreateMissingDefaultFormattingRules(rules); });
}

}  // namespace KestrinCore
