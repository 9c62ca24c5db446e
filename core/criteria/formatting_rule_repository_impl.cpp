/*
 * Carries the repository calls over to the entity manager and the rule mapper. Adding, removing
 * and changing a rule register it with the entity manager together with a domain event, while
 * lists, counts and priorities come from the mapper, fetched after pending changes are flushed. A
 * move reads a number from the table, leaves it on the rule as a request and posts an event; the
 * row follows when the rule is next written.
 */
#include "criteria/formatting_rule_repository_impl.h"

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Exception.h>

#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "base/boundary_guard.h"
#include "base/implementation_of.h"
#include "criteria/formatting_rule_impl.h"
#include "criteria/formatting_rule_mapper.h"
#include "storage/domain_event_manager_impl.h"
#include "storage/lost_connection.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

FormattingRuleImpl& Impl(FormattingRule* rule) {
  return ImplementationOf<FormattingRuleImpl>(rule, "formatting rule");
}

}  // namespace

// Flushes on every call, so a number read through it already counts rules added or moved just
// before. The reference cast throws std::bad_cast for a mapper of another type, so callers need no
// null check.
FormattingRuleMapper& FormattingRuleRepositoryImpl::QueryMapper() {
  return dynamic_cast<FormattingRuleMapper&>(
      MapperAfterFlush(*entityManager_, EntityType::FormattingRule));
}

void FormattingRuleRepositoryImpl::Add(FormattingRule* rule) {
  GuardInterface("FormattingRuleRepository::Add", [&] {
    // Asks for place 0; when the row is written, the rows from 0 up move by one. With A at 0,
    // adding B gives B 0 and A 1.
    Impl(rule).SetPriority(0);
    AddEntity(*entityManager_, *rule, this, DomainEventKind::FormattingRuleAdded);
  });
}

void FormattingRuleRepositoryImpl::Remove(FormattingRule* rule) {
  GuardInterface("FormattingRuleRepository::Remove", [&] {
    if (rule == nullptr) throw Poco::NullPointerException("no rule to remove");
    RemoveEntity(*entityManager_, *rule, DomainEventKind::FormattingRuleRemoved);
  });
}

FormattingRule* FormattingRuleRepositoryImpl::Find(const Uuid& id) {
  return GuardInterface("FormattingRuleRepository::Find", [&] {
    // The pointer cast passes null through, so an id without a rule gives null.
    return dynamic_cast<FormattingRule*>(
        entityManager_->FindEntity(id, EntityType::FormattingRule));
  });
}

DestroyableList<FormattingRule*>* FormattingRuleRepositoryImpl::GetAll() {
  return GuardInterface(
      "FormattingRuleRepository::GetAll",
      [&]() -> DestroyableList<FormattingRule*>* { return QueryMapper().FindAll(); });
}

DestroyableList<FormattingRule*>* FormattingRuleRepositoryImpl::GetByOrigin(int32_t origin) {
  return GuardInterface("FormattingRuleRepository::GetByOrigin",
                        [&]() -> DestroyableList<FormattingRule*>* {
                          return QueryMapper().FindByOrigin(static_cast<uint32_t>(origin));
                        });
}

DestroyableList<FormattingRule*>* FormattingRuleRepositoryImpl::GetEnabledForSection(
    const Uuid& sectionId) {
  return GuardInterface(
      "FormattingRuleRepository::GetEnabledForSection", [&]() -> DestroyableList<FormattingRule*>* {
        // Flush and select both run in the first lambda, so a connection lost in either is
        // answered with a fresh empty list, which the caller walks and destroys like a filled one.
        return OrWhenConnectionLost(
            "FormattingRuleRepository::GetEnabledForSection",
            [&]() -> DestroyableList<FormattingRule*>* {
              return QueryMapper().FindEnabledForSection(sectionId);
            },
            []() -> DestroyableList<FormattingRule*>* { return new FormattingRuleList(); });
      });
}

int32_t FormattingRuleRepositoryImpl::CountByOrigin(int32_t origin) {
  return GuardInterface("FormattingRuleRepository::CountByOrigin",
                        [&] { return QueryMapper().CountByOrigin(static_cast<uint32_t>(origin)); });
}

uint32_t FormattingRuleRepositoryImpl::GetPriority(const FormattingRule* rule) {
  return GuardInterface("FormattingRuleRepository::GetPriority", [&]() -> uint32_t {
    // A null rule raises, since 0 is already the answer for the first place and for a rule without
    // a row.
    if (rule == nullptr) throw Poco::NullPointerException("no rule");
    return QueryMapper().GetPriority(*rule);
  });
}

void FormattingRuleRepositoryImpl::Move(FormattingRule* rule, uint32_t priority) {
  // SetPriority also tells the rule's listener; through OnPropertyChanged that registers the rule
  // for writing, which is how a move reaches the table.
  Impl(rule).SetPriority(priority);
  entityManager_->GetDomainEvents()->Post(DomainEventKind::FormattingRuleMoved,
                                          new EntityDomainEventArgs(rule->GetId(), entityManager_));
}

void FormattingRuleRepositoryImpl::MoveToEnd(FormattingRule* rule) {
  // One above the highest number is free, so no other row shifts: with 1, 2 and 6 taken the rule
  // gets 7.
  GuardInterface("FormattingRuleRepository::MoveToEnd",
                 [&] { Move(rule, QueryMapper().GetMaxPriority() + 1); });
}

void FormattingRuleRepositoryImpl::MoveAfter(FormattingRule* rule, const FormattingRule* other) {
  GuardInterface("FormattingRuleRepository::MoveAfter", [&] {
    if (other == nullptr) throw Poco::NullPointerException("no rule to move after");
    // After a rule at 1 means asking for 2; if 2 is taken, its row and those above it move up by
    // one.
    Move(rule, QueryMapper().GetPriority(*other) + 1);
  });
}

void FormattingRuleRepositoryImpl::MoveBefore(FormattingRule* rule, const FormattingRule* other) {
  GuardInterface("FormattingRuleRepository::MoveBefore", [&] {
    if (other == nullptr) throw Poco::NullPointerException("no rule to move before");
    // Takes the other rule's own number and so pushes it up: before a rule at 1 asks for 1, and
    // the other ends at 2.
    Move(rule, QueryMapper().GetPriority(*other));
  });
}

void FormattingRuleRepositoryImpl::OnPropertyChanged(Entity* entity) {
  GuardInterface("FormattingRuleRepository::OnPropertyChanged", [&] {
    if (entity != nullptr) {
      RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::FormattingRuleChanged);
    }
  });
}

}  // namespace KestrinCore
