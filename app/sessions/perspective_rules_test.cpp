/*
 * Runs the perspective rules against a real notebook session. The fixture opens the notebook,
 * starts a transaction and picks a section; the tests then add perspectives, notes or an attribute
 * there, or build criteria lists of their own. Several tests check creation and the predicates
 * together, because the defaults given to a new list perspective must be what the predicates
 * recognise. Tests that read stored data back or count notes commit first.
 */
#include "sessions/perspective_rules.h"

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "base/localization_hook.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "sessions/value_conversions.h"

namespace Kestrin {
namespace {

using KestrinCore::Condition;
using KestrinCore::Perspective;
using KestrinCore::PerspectiveType;

// Supplies an open session, its entity manager, a running transaction and a section id. The
// program's text loader is swapped in for the duration of a test, since the expected titles come
// from it.
class PerspectiveRulesTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    // The program's texts, as the program loads them.
    previousLoader_ = GetLoadResStringFunc();
    // Must follow the saving of the previous loader, or TearDown would put the hook back instead
    // of what was there before.
    InstallResStringHook();
    session_ = OpenSession(QStringLiteral("Rules.knb"));
    // A failure here leaves SetUp, so the null session is not used below, and the test body does
    // not run. TearDown still does, and copes with a transaction that was never made.
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    sectionId_ = FirstSection(*manager_)->GetId();
  }
  void TearDown() override {
    // The transaction works on the session through a raw pointer, so it ends here while the
    // session is still open.
    transaction_.reset();
    SetLoadResStringFunc(previousLoader_);
  }

  KestrinCore::PerspectiveRepository& Perspectives() {
    return *manager_->GetPerspectiveRepository();
  }
  static const KestrinCore::Uuid& Title() {
    return GetSystemAttributeId(SystemAttributeIndex::kTitle);
  }

  // Declared before the transaction: members are destroyed in reverse order, so the session
  // outlives it on that path too.
  std::unique_ptr<CoreSessionImpl> session_;
  // Borrowed from the session, so it is not deleted here and is valid only as long as the session
  // is.
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  AutoUuid sectionId_;
  LoadResStringFunction previousLoader_ = nullptr;
};

TEST_F(PerspectiveRulesTest, NewPerspectivesGetTheProgramsDefaults) {
  Perspective* tree =
      AddNewSectionPerspective(Perspectives(), PerspectiveType::Tree, sectionId_.Get());
  EXPECT_EQ(ToUnicodeString(tree->GetTitle()), QStringLiteral("Tree"));
  // The image numbers are written out here and below, so a changed constant fails the test instead
  // of changing the expectation with it.
  EXPECT_EQ(tree->GetIconIndex(), 1);
  EXPECT_EQ(tree->GetSortSpec(), nullptr);
  EXPECT_TRUE(tree->GetCriteria().IsEmpty());
  ASSERT_EQ(tree->GetVisibleAttributes().GetCount(), 1);
  EXPECT_TRUE(IsPerspectiveAttributeVisible(tree, Title()));
  EXPECT_EQ(GetPerspectiveImageIndex(*tree), 1);
  EXPECT_TRUE(CanBeDefaultPerspective(*tree));

  Perspective* list =
      AddNewSectionPerspective(Perspectives(), PerspectiveType::List, sectionId_.Get());
  EXPECT_EQ(ToUnicodeString(list->GetTitle()), QStringLiteral("List"));
  EXPECT_EQ(list->GetIconIndex(), 7);
  ASSERT_NE(list->GetSortSpec(), nullptr);
  EXPECT_TRUE(UuidEquals(list->GetSortSpec()->GetAttributeId(), Title()));
  EXPECT_EQ(list->GetSortSpec()->GetDirection(), 0);
  ASSERT_EQ(list->GetCriteria().GetCount(), 1u);
  EXPECT_EQ(list->GetCriteria().GetItem(0).GetCondition(), Condition::Contains);
  // Ties the creation defaults to the predicate: one empty "contains" criterion on Title must
  // count as no filter.
  EXPECT_TRUE(IsUnfilteredCriteriaList(list->GetCriteria()));
  EXPECT_TRUE(CanBeDefaultPerspective(*list));
  EXPECT_TRUE(CanFilterByTags(*list));
  EXPECT_FALSE(CanFilterByTags(*tree));
  EXPECT_EQ(GetPerspectiveImageIndex(*list), 7);

  Perspective* second =
      AddNewSectionPerspective(Perspectives(), PerspectiveType::List, sectionId_.Get());
  // The title "List" is already taken in this section. The test asks for a different title that
  // starts the same way and leaves the exact ending to the repository.
  EXPECT_NE(ToUnicodeString(second->GetTitle()), QStringLiteral("List"));
  EXPECT_TRUE(ToUnicodeString(second->GetTitle()).startsWith(QStringLiteral("List")));
  transaction_->Commit();
}

// As the notebook gives it back, a new list perspective is still unfiltered.
TEST_F(PerspectiveRulesTest, ANewListPerspectiveReadBackIsUnfiltered) {
  // The id is kept rather than the perspective's pointer, which is not used again once the cache
  // has been cleared.
  const AutoUuid id(
      AddNewSectionPerspective(Perspectives(), PerspectiveType::List, sectionId_.Get())->GetId());
  transaction_->Commit();
  // Clearing after the commit makes FindById load the perspective from the notebook, so the check
  // covers what was stored and not the object just built.
  manager_->ClearCache();
  Perspective* stored = Perspectives().FindById(id.Get());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(IsUnfilteredCriteriaList(stored->GetCriteria())) << stored->GetCriteria().GetCount();
  EXPECT_TRUE(CanBeDefaultPerspective(*stored));
}

TEST_F(PerspectiveRulesTest, DefaultAndHintRulesReadTheCriteria) {
  Perspective* list =
      AddNewSectionPerspective(Perspectives(), PerspectiveType::List, sectionId_.Get());
  list->GetCriteria().Clear();
  // Differs from the default filter in its condition alone, which separates the two rules: still
  // fit to be a default perspective, yet no longer an unfiltered list.
  list->GetCriteria().Add(*MakeTextCriterion(Title(), Condition::Is, QString()));
  EXPECT_TRUE(HasOnlyEmptyTitleCriterion(*list));
  EXPECT_TRUE(CanBeDefaultPerspective(*list));
  EXPECT_FALSE(IsUnfilteredCriteriaList(list->GetCriteria()));

  // Now there are two criteria, so both rules fail on the count, before any value matters.
  list->GetCriteria().Add(*MakeTextCriterion(Title(), Condition::Contains, QStringLiteral("x")));
  EXPECT_FALSE(CanBeDefaultPerspective(*list));
  EXPECT_FALSE(IsUnfilteredCriteriaList(list->GetCriteria()));

  // With no criteria left, the perspective would qualify as a default; the group set next is then
  // the sole reason for the refusal.
  list->GetCriteria().Clear();
  const KestrinCore::DestroyingPtr<KestrinCore::OrderSpec> group(
      CreateOrderSpec(Title(), KestrinCore::ValueType::Text, 0));
  list->SetGroupSpec(group.get());
  EXPECT_FALSE(CanBeDefaultPerspective(*list));

  // The type is still List, so the refusal comes from the matching mode.
  list->GetCriteria().SetMatching(KestrinCore::CriteriaMatching::Any);
  EXPECT_FALSE(CanFilterByTags(*list));
}

TEST_F(PerspectiveRulesTest, TagCriteriaReplaceTheListOrEmptyIt) {
  const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  criteria->Add(*MakeTextCriterion(Title(), Condition::Contains, QStringLiteral("x")));
  // The earlier title criterion must go: the count of one shows that the list was replaced, not
  // extended, and that both tags share a criterion.
  SetTagCriteria(*criteria, {QStringLiteral("a"), QStringLiteral("b/c")});
  ASSERT_EQ(criteria->GetCount(), 1u);
  const KestrinCore::Criterion& tags = criteria->GetItem(0);
  EXPECT_TRUE(UuidEquals(tags.GetAttributeId(), GetSystemAttributeId(SystemAttributeIndex::kTags)));
  EXPECT_EQ(tags.GetCondition(), Condition::HasAllOf);
  EXPECT_EQ(TextCollectionToStrings(tags.GetValue()).size(), 2);
  SetTagCriteria(*criteria, {});
  EXPECT_TRUE(criteria->IsEmpty());
}

TEST_F(PerspectiveRulesTest, BuildersGiveTheNullValueOfTheirKindWhenAbsent) {
  // Pairs a builder's result for an absent value with the value type it must carry; a null of the
  // wrong type would pass IsNull but fail the type check.
  const struct {
    CriterionPtr criterion;
    KestrinCore::ValueType type;
  } cases[] = {
      {MakeBooleanCriterion(Title(), Condition::Is, std::nullopt), KestrinCore::ValueType::Boolean},
      {MakeDateTimeCriterion(Title(), Condition::Is, std::nullopt),
       KestrinCore::ValueType::DateTime},
      {MakeNoteCriterion(Title(), Condition::Is, nullptr), KestrinCore::ValueType::Note},
      {MakeNumberCriterion(Title(), Condition::Is, std::nullopt), KestrinCore::ValueType::Number},
      {MakeTextCriterion(Title(), Condition::Is, std::nullopt), KestrinCore::ValueType::Text},
      {MakeAttachmentCriterion(Title(), Condition::IsEmpty),
       KestrinCore::ValueType::ResourceCollection},
  };
  for (const auto& c : cases) {
    // The type number is printed on failure to tell which case of the loop it was.
    EXPECT_TRUE(c.criterion->GetValue().IsNull()) << static_cast<int>(c.type);
    EXPECT_EQ(c.criterion->GetValue().GetValueType(), c.type);
    EXPECT_TRUE(IsEmptyValue(c.criterion->GetValue()));
  }
  // The counterpart to the loop: a present value is not empty. The temporary criterion lives to
  // the end of the statement, so the value reference stays valid during the call.
  EXPECT_FALSE(IsEmptyValue(MakeNumberCriterion(Title(), Condition::Is, 2.5)->GetValue()));
}

// An absent note in a criterion has to find the notes that link to no note.
TEST_F(PerspectiveRulesTest, AnAbsentNoteMatchesNotesWithoutALink) {
  KestrinCore::Attribute* link = CreateAttribute(
      KestrinCore::AttributeType::Template, KestrinCore::AttributeEditable::Editable,
      ToCoreString(QStringLiteral("Parent task")).get(), ToCoreString(QString()).get());
  manager_->GetAttributeRepository()->Add(link);
  // Three notes are added and one gets a link. The absent note must therefore match two, the
  // target and the unnamed third, while the target's id matches the linked note alone.
  KestrinCore::Note* target = AddTopLevelNote(*manager_, sectionId_.Get());
  KestrinCore::Note* linked = AddTopLevelNote(*manager_, sectionId_.Get());
  AddTopLevelNote(*manager_, sectionId_.Get());
  NoteFacade(linked, manager_).SetNoteLink(target->GetId(), link->GetId());
  transaction_->Commit();

  const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  criteria->Add(*MakeNoteCriterion(link->GetId(), Condition::Is, nullptr));
  EXPECT_EQ(manager_->GetNoteRepository()->CountNotesMatchingInSection(*criteria, sectionId_.Get()),
            2u);
  // Without this the absent-note criterion would stay in the list beside the new one, and the
  // count would no longer test the target alone.
  criteria->Clear();
  criteria->Add(*MakeNoteCriterion(link->GetId(), Condition::Is, &target->GetId()));
  EXPECT_EQ(manager_->GetNoteRepository()->CountNotesMatchingInSection(*criteria, sectionId_.Get()),
            1u);
}

}  // namespace
}  // namespace Kestrin
