/*
 * Connects the criteria code to a notebook's registry, so that other subsystems can filter notes
 * through plain service interfaces. A criteria list is used in two ways: turned into an SQL script
 * by a query class, or tested against one note in memory by a NoteMatcher. A section's enabled
 * formatting rules are fetched through the repository and cached for a short time, until they
 * expire or are cleared. Registration creates these services and the formatting rules' repository,
 * mapper and default content.
 */
#include "criteria/criteria_registration.h"

#include "api/entity_manager.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "base/poco_uuid.h"
#include "criteria/filter_queries.h"
#include "criteria/formatting_rule_mapper.h"
#include "criteria/formatting_rule_repository_impl.h"
#include "criteria/note_criteria_services.h"
#include "criteria/note_matcher.h"
#include "criteria/section_formatting_rules_cache.h"
#include "search/note_filter_queries.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {
namespace {

class CriteriaNoteFilterQueries : public NoteFilterQueries {
 public:
  // The query takes the list by address, so the script is built before returning, while the
  // caller's list is still alive.
  SqlScript CountNotes(const CriteriaList& criteria, const Uuid& sectionId) const override {
    CountNotesFromCriteriaQuery query(&criteria);
    query.SetSection(sectionId);
    return query.ToScript();
  }
  SqlScript ExistNotes(const CriteriaList& criteria) const override {
    return ExistNotesFromCriteriaQuery(&criteria).ToScript();
  }
  SqlScript SelectNotes(const CriteriaList& criteria) const override {
    return SelectNotesFromCriteriaQuery(&criteria).ToScript();
  }
  SqlScript SelectPerspectiveNotes(const Perspective& perspective, const OrderSpec* order,
                                   const Uuid& sectionId) const override {
    SelectNotesFromPerspectiveQuery query(&perspective, order);
    query.SetSection(sectionId);
    return query.ToScript();
  }
};

// How long the enabled rules of a section are kept for formatting its notes.
constexpr int64_t kSectionRulesExpiryMs = 1000;

class CriteriaNoteServices : public NoteCriteriaServices {
 public:
  explicit CriteriaNoteServices(EntityManager* entityManager)
      : entityManager_(entityManager), cache_(kSectionRulesExpiryMs) {}

  // Looks in the cache first and asks the repository only on a miss. The result is never null: an
  // empty list stands for a missing repository or a null answer, and neither is cached, so the
  // next call asks again.
  DestroyableList<FormattingRule*>* GetSectionRules(const Uuid& sectionId) override {
    // A note outside every section (one made for a test) has nothing to cache under.
    if (!sectionId.IsNull()) {
      if (DestroyableList<FormattingRule*>* cached = cache_.Get(sectionId)) return cached;
    }
    FormattingRuleRepository* rules = entityManager_->GetFormattingRuleRepository();
    if (rules == nullptr) return new FormattingRuleList();
    DestroyableList<FormattingRule*>* found = rules->GetEnabledForSection(sectionId);
    if (found == nullptr) return new FormattingRuleList();
    if (!sectionId.IsNull()) cache_.Put(sectionId, *found);
    return found;
  }
  void ForgetSectionRules() override { cache_.Clear(); }
  bool Matches(const Note& note, const CriteriaList& criteria) override {
    return NoteMatcher(note, entityManager_->GetNoteRepository(), entityManager_->GetNoteService(),
                       entityManager_->GetTagService())
        .MatchesCriteriaList(criteria);
  }

 private:
  EntityManager* entityManager_;
  PocoSectionFormattingRulesCache cache_;
};

}  // namespace

void RegisterCriteria(SubsystemRegistry& registry) {
  registry.Services().noteFilterQueries = std::make_unique<CriteriaNoteFilterQueries>();
  registry.Services().noteCriteria =
      std::make_unique<CriteriaNoteServices>(&registry.GetEntityManager());
  // Formatting rules embed a criteria list and store it through the criteria-list mapper, so
  // they live with the criteria.
  auto* rules = new FormattingRuleRepositoryImpl(&registry.GetEntityManager());
  // The registry owns the repository from here on. The mapper and the default-content callback
  // borrow the plain pointer, so neither may be used after this slot is reset.
  registry.Repositories().formattingRules.reset(rules);
  registry.GetUnitOfWork().SetMapper(std::make_unique<FormattingRuleMapper>(
      registry.GetSession(), registry.GetUnitOfWork(), rules));
  // Hands over a callback under a name; no default rule is created at this point.
  registry.SetDefaultContent("CreateMissingDefaultFormattingRules",
                             [rules] { CreateMissingDefaultFormattingRules(rules); });
}

}  // namespace KestrinCore
