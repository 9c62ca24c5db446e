// The formatting-rule repository the entity manager hands out. Queries first write the pending
// rule changes, so SQL sees them; moves ask the rule for a new place, which its next write
// takes.
#pragma once

#include "api/entity.h"
#include "api/formatting_rule_repository.h"

namespace KestrinCore {

class EntityManager;
class FormattingRuleMapper;

class FormattingRuleRepositoryImpl : public FormattingRuleRepository,
                                     public PropertyChangedEventListener {
 public:
  // Not owned.
  explicit FormattingRuleRepositoryImpl(EntityManager* entityManager)
      : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // The new rule takes the first place; the unit of work owns it from now on.
  void Add(FormattingRule* rule) override;
  void Remove(FormattingRule* rule) override;
  FormattingRule* Find(const Uuid& id) override;
  DestroyableList<FormattingRule*>* GetAll() override;
  DestroyableList<FormattingRule*>* GetByOrigin(int32_t origin) override;
  // An empty list when the file cannot be read.
  DestroyableList<FormattingRule*>* GetEnabledForSection(const Uuid& sectionId) override;
  int32_t CountByOrigin(int32_t origin) override;
  uint32_t GetPriority(const FormattingRule* rule) override;
  void MoveToEnd(FormattingRule* rule) override;
  void MoveAfter(FormattingRule* rule, const FormattingRule* other) override;
  void MoveBefore(FormattingRule* rule, const FormattingRule* other) override;

  void OnPropertyChanged(Entity* entity) override;

 private:
  FormattingRuleMapper& QueryMapper();
  void Move(FormattingRule* rule, uint32_t priority);

  EntityManager* entityManager_;
};

}  // namespace KestrinCore
