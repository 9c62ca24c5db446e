#include "criteria/criteria_registration.h"

#include "base/poco_uuid.h"
#include "criteria/filter_queries.h"
#include "sql/format_sql.h"
#include "storage/subsystem_registry.h"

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
};

}  // namespace

void RegisterCriteria(SubsystemRegistry& registry) {
  registry.Services().noteFilterQueries = std::make_unique<CriteriaNoteFilterQueries>();
}

}  // namespace KestrinCore
