// Formatting rules through the entity manager the factory opens: their order, their sections,
// their criteria and their events.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "api/character_formatting.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/object_deleter.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "criteria/formatting_rule_impl.h"
#include "criteria/formatting_rule_mapper.h"
#include "criteria/section_formatting_rules_cache.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/test_support_entities.h"

namespace KestrinCore {
namespace {

using Testing::OpenNotebook;
using Testing::PropertyChangeCounter;
using Testing::QueryColumn;
using Testing::QueryText;
using Testing::SessionOf;
using Testing::TitlesOf;

// Builds an enabled rule with one criterion and a fresh formatting. The local criterion, list and
// formatting are destroyed on return, which works because the rule keeps its own copies. The
// caller owns the rule until it hands it to the repository.
FormattingRule* NewRule(const std::string& title, const Uuid& sectionId = NullUuid()) {
  DestroyingPtr<CriteriaList> criteria(CreateCriteriaList());
  DestroyingPtr<Criterion> done(
      CreateBooleanCriterion(SystemAttributeIdAt(SystemAttribute::IsLocked), Condition::Is, true));
  criteria->Add(*done);
  DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormatting());
  return sectionId.IsNull() ? CreateFormattingRule(StringImpl(title), *criteria, *formatting, true)
                            : CreateSectionFormattingRule(sectionId, StringImpl(title), *criteria,
                                                          *formatting, true);
}

// Counts listener calls step by step; a setter that leaves the value as it was must add none.
TEST(FormattingRuleTest, SettersTellOnlyOfChangesAndClonesAreUserRules) {
  DestroyingPtr<FormattingRule> rule(NewRule("Done"));
  EXPECT_TRUE(rule->GetSectionId().IsNull());
  EXPECT_EQ(rule->GetOrigin(), Origin::User);
  DestroyingPtr<FormattingRule> other(NewRule("Done"));
  EXPECT_NE(UuidToStdString(rule->GetId()), UuidToStdString(other->GetId()));

  // The listener and the wanted priority belong to the implementation class, not to the interface,
  // hence the cast.
  auto& impl = dynamic_cast<FormattingRuleImpl&>(*rule);
  PropertyChangeCounter listener;
  impl.SetPropertyChangedEventListener(&listener);
  rule->SetTitle(StringImpl("Done"));
  EXPECT_EQ(listener.calls, 0);
  rule->SetTitle(StringImpl("Finished"));
  rule->SetEnabled(true);
  EXPECT_EQ(listener.calls, 1);
  // The criteria list reports through the rule that holds it, so clearing it counts as a change of
  // the rule.
  rule->GetCriteria().Clear();
  EXPECT_EQ(listener.calls, 2);
  impl.SetPriority(5);
  impl.SetPriority(5);
  EXPECT_EQ(listener.calls, 3);
  // Taking the wanted priority also clears it: the first call gives 5, the second null. One move
  // is therefore written once, and later updates leave the row's place alone.
  EXPECT_EQ(impl.TakePriority().GetValue(), 5u);
  EXPECT_TRUE(impl.TakePriority().IsNull());

  DestroyingPtr<FormattingRule> clone(other->CloneWithNewId());
  EXPECT_EQ(clone->GetOrigin(), Origin::User);
  clone->GetCriteria().Clear();
  EXPECT_EQ(other->GetCriteria().GetCount(), 1u);  // an independent copy
}

class FormattingRuleStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    manager = OpenNotebook(folder.File("rules.knb"));
    ASSERT_NE(manager, nullptr);
    rules = manager->GetFormattingRuleRepository();
    ASSERT_NE(rules, nullptr);
    // These tests follow the rules they make: the built-in ones go first.
    Testing::Execute(SessionOf(*manager), "DELETE FROM formatting_rule");
  }
  void Commit() { Testing::CommitOrFail(*manager); }
  // Reads the table directly instead of asking the repository, whose queries would flush first;
  // the result shows what the commit wrote. Entries look like "A:2" and are sorted by title, so
  // expectations keep their order when priorities change.
  std::vector<std::string> Priorities() {
    return QueryColumn(SessionOf(*manager),
                       "SELECT title || ':' || priority FROM formatting_rule ORDER BY title");
  }
  std::string SectionId() {
    return QueryText(SessionOf(*manager), "SELECT id FROM section ORDER BY rowid LIMIT 1");
  }

  // Members are destroyed in reverse order, so the manager goes before the folder that holds its
  // notebook file. The repository pointer is borrowed from the manager and has to be fetched again
  // after a reopening.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  FormattingRuleRepository* rules = nullptr;
};

TEST_F(FormattingRuleStorageTest, PrioritiesFormOneSequence) {
  FormattingRule* a = NewRule("A");
  rules->Add(a);
  Commit();
  EXPECT_EQ(Priorities(), (std::vector<std::string>{"A:0"}));
  FormattingRule* b = NewRule("B");
  // B and C are written in one commit in the order they were added: B takes 0 and moves A to 1,
  // then C takes 0 and moves B to 1 and A to 2.
  rules->Add(b);
  FormattingRule* c = NewRule("C");
  rules->Add(c);
  Commit();
  // Each new rule takes the first place.
  EXPECT_EQ(Priorities(), (std::vector<std::string>{"A:2", "B:1", "C:0"}));
  // Sets A 0, B 1 and C 5 behind the repository's back, so that the moves below start from a
  // sequence with a gap.
  Testing::Execute(SessionOf(*manager),
                   "UPDATE formatting_rule SET priority = CASE title WHEN "
                   "'A' THEN 0 WHEN 'B' THEN 1 ELSE 5 END");
  // B is at 1, so A asks for 2. That number is free, and C stays at 5.
  rules->MoveAfter(a, b);
  Commit();
  EXPECT_EQ(Priorities(), (std::vector<std::string>{"A:2", "B:1", "C:5"}));
  // A asks for B's own 1. The rows from 1 up give way, so B goes to 2 and C to 6, and the gap
  // between them stays.
  rules->MoveBefore(a, b);
  Commit();
  EXPECT_EQ(Priorities(), (std::vector<std::string>{"A:1", "B:2", "C:6"}));
  // The highest number is 6, so A gets 7 and nothing else moves.
  rules->MoveToEnd(a);
  Commit();
  EXPECT_EQ(Priorities(), (std::vector<std::string>{"A:7", "B:2", "C:6"}));
  EXPECT_EQ(TitlesOf(rules->GetAll()), (std::vector<std::string>{"A", "C", "B"}));
  // Removing C leaves a hole at 6; A keeps 7.
  rules->Remove(c);
  Commit();
  EXPECT_EQ(Priorities(), (std::vector<std::string>{"A:7", "B:2"}));
}

TEST_F(FormattingRuleStorageTest, SectionsEnablingCriteriaAndEventsSurviveReopening) {
  const PocoUuid section(SectionId());
  // Kept outside the block because the rule pointers end with the manager, while the id is still
  // needed after reopening.
  PocoUuid ownId;
  {
    // The block makes the counter go before the manager it watches is reset.
    Testing::DomainEventCounter events(
        *manager, {DomainEventKind::FormattingRuleAdded, DomainEventKind::FormattingRuleChanged,
                   DomainEventKind::FormattingRuleMoved, DomainEventKind::FormattingRuleRemoved});
    FormattingRule* global = NewRule("Global");
    FormattingRule* own = NewRule("Own", section);
    FormattingRule* off = NewRule("Off", section);
    rules->Add(global);
    rules->Add(own);
    rules->Add(off);
    off->SetEnabled(false);  // still new: no change event
    Commit();
    EXPECT_EQ(events.Count(DomainEventKind::FormattingRuleAdded), 3);
    EXPECT_EQ(events.Count(DomainEventKind::FormattingRuleChanged), 0);
    // Each rule was added at 0 in turn, which leaves Off at 0, Own at 1 and Global at 2.
    const std::string before =
        QueryText(SessionOf(*manager), "SELECT priority FROM formatting_rule WHERE title = 'Own'");
    // The value ends where it began, yet the rule is registered as changed and its row rewritten.
    // Without a wanted priority that update must keep the row's place.
    own->SetEnabled(false);
    own->SetEnabled(true);
    Commit();
    // The queue keeps one event per rule and kind within a commit.
    EXPECT_EQ(events.Count(DomainEventKind::FormattingRuleChanged), 1);
    EXPECT_EQ(
        QueryText(SessionOf(*manager), "SELECT priority FROM formatting_rule WHERE title = 'Own'"),
        before);
    // The highest number is Global's own 2, so it moves on to 3.
    rules->MoveToEnd(global);
    Commit();
    EXPECT_EQ(events.Count(DomainEventKind::FormattingRuleMoved), 1);
    ownId = PocoUuid(own->GetId());
  }
  // The first manager is released before the same file is opened again, so what follows is read
  // from the file and not from rules still in memory.
  manager.reset();
  manager = OpenNotebook(folder.File("rules.knb"));
  rules = manager->GetFormattingRuleRepository();
  // Lowest first: Own at 1, then Global at 3. Off belongs to the section too but is disabled.
  EXPECT_EQ(TitlesOf(rules->GetEnabledForSection(section)),
            (std::vector<std::string>{"Own", "Global"}));
  EXPECT_EQ(TitlesOf(rules->GetEnabledForSection(NullUuid())),
            (std::vector<std::string>{"Global"}));
  FormattingRule* reloaded = rules->Find(ownId);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(UuidToStdString(reloaded->GetSectionId()), UuidToStdString(section));
  ASSERT_EQ(reloaded->GetCriteria().GetCount(), 1u);
  EXPECT_EQ(reloaded->GetCriteria().GetItem(0).GetCondition(), Condition::Is);
  // A default-made PocoUuid is a new id, so no rule has it.
  EXPECT_TRUE(rules->Find(PocoUuid()) == nullptr);
  // The disabled rule counts as well.
  EXPECT_EQ(rules->CountByOrigin(1), 3);
}

TEST(SectionFormattingRulesCacheTest, EntriesLastTheirTimeAndNullSectionsAreRefused) {
  DestroyingPtr<FormattingRule> rule(NewRule("A"));
  FormattingRuleList list;
  // The list borrows the rule, so it can be dropped without destroying what the DestroyingPtr
  // owns.
  list.Add(rule.get());
  PocoSectionFormattingRulesCache cache(50);
  const PocoUuid section;
  EXPECT_EQ(cache.Get(section), nullptr);
  cache.Put(section, list);
  // Get hands out a list of its own for the caller to destroy; the rules in it are the same
  // borrowed pointers that were put in.
  DestroyingPtr<DestroyableList<FormattingRule*>> got(cache.Get(section));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Get(0), rule.get());
  // The wait of 120 ms outlasts the 50 given to the cache, so the entry counts as missing again.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(cache.Get(section), nullptr);
  EXPECT_THROW(cache.Get(NullUuid()), InvalidArgumentException);
  EXPECT_THROW(cache.Put(NullUuid(), list), InvalidArgumentException);
}

}  // namespace
}  // namespace KestrinCore
