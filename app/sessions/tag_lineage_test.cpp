/*
 * Checks the rewriting of tag lineages first on bare strings, sets and command arguments, then on
 * a real notebook file in a temporary folder. The fixture opens a session for each notebook test
 * and keeps its entity manager and the id of a section to put notes in. The notebook tests make
 * their tags by writing a note's tag text, change a tag inside a scoped transaction, and read the
 * result back through the repositories, the full-text search or a lineage lookup.
 */
#include "sessions/tag_lineage.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "api/core_values.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/perspective.h"
#include "api/system_attributes.h"
#include "api/tag_service.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/perspective_rules.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "sessions/value_conversions.h"

namespace Kestrin {
namespace {

using KestrinCore::Condition;

// The covered beginning takes the spelling of the new lineage, the rest keeps its own: "A/B/x"
// gives "a/c/x". "a/bx" stays because no "/" follows "a/b", "a" because it is shorter than the
// lineage, and "b/a/b" because the match is not at its beginning.
TEST(TagLineageTextTest, ACoveredBeginningIsReplacedIgnoringCase) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a/b", "a/c"},   {"A/B", "a/c"}, {"A/B/x", "a/c/x"}, {"a/b/x/y", "a/c/x/y"},
      {"a/bx", "a/bx"}, {"z", "z"},     {"a", "a"},         {"b/a/b", "b/a/b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        ReplaceTagLineage(QString::fromUtf8(c.text), QStringLiteral("a/b"), QStringLiteral("a/c")),
        QString::fromUtf8(c.expected))
        << c.text;
  }
  // The caseless comparison has to hold beyond ASCII too: "Ü" matches "ü".
  EXPECT_TRUE(LineageCovers(QStringLiteral("Über"), QStringLiteral("über/x")));
}

TEST(TagLineageTextTest, ViewTagSetsCollapseAndDropMissingTags) {
  std::set<QString> tags{"a/b", "a/c", "z"};
  // "a/b" turns into "a/c", which the set already holds, so three entries become two and the
  // answer is still true.
  EXPECT_TRUE(ReplaceTagLineageInSet(tags, {"a/b", "a/c"}));
  EXPECT_EQ(tags, (std::set<QString>{"a/c", "z"}));
  EXPECT_FALSE(ReplaceTagLineageInSet(tags, {"q", "r"}));
}

TEST(TagLineageTextTest, ReferenceCastsRefuseAnotherKind) {
  const CommandArgs plain;
  EXPECT_THROW(AsUuidCommandArgs(plain), std::bad_cast);
  EXPECT_THROW(AsTagLineageChangeCommandArgs(plain), std::bad_cast);
  const TagLineageChangeCommandArgs change(QStringLiteral("a/b"), QStringLiteral("a/c"));
  // The casts get a reference to the base class, so they must go by the object's dynamic type.
  const CommandArgs& args = change;
  // Equal addresses show that the cast refers to the same object and not to a copy.
  EXPECT_EQ(&AsTagLineageChangeCommandArgs(args), &change);
  EXPECT_EQ(AsTagLineageChangeCommandArgs(args).GetNewLineage(), QStringLiteral("a/c"));
  EXPECT_FALSE(args.IsEmpty());
  EXPECT_THROW(AsColorCodeCommandArgs(args), std::bad_cast);
}

class TagLineageTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Tags.knb"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use session_ and
    // manager_ without checking them.
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    sectionId_ = FirstSection(*manager_)->GetId();
  }

  // The tests dereference the result at once, so the lineage must name a tag that exists at that
  // moment.
  KestrinCore::Tag* Tag(const QString& lineage) {
    return manager_->GetTagService()->FindByLineage(*ToCoreString(lineage));
  }
  static CriterionPtr TagsCriterion(const QStringList& lineages) {
    const CoreValuePtr value = StringsToTextCollectionValue(lineages);
    return CriterionPtr(CreateCriterion(&GetSystemAttributeId(SystemAttributeIndex::kTags),
                                        Condition::HasAllOf, value.get()));
  }
  static QStringList Lineages(const KestrinCore::CriteriaList& criteria, uint32_t index) {
    // The value's collection is a set: its order is none of ours.
    QStringList lineages = TextCollectionToStrings(criteria.GetItem(index).GetValue());
    // The sort is case-sensitive and gives a fixed order, so expected lists must be written in it:
    // "a/c", "a/c/x", "z".
    lineages.sort();
    return lineages;
  }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  AutoUuid sectionId_;
};

// The first transaction stores a note, a perspective and a formatting rule that mention "a/b", and
// the second renames that tag to "c". Only ids are carried from one block to the next; the objects
// are looked up again after the commit.
TEST_F(TagLineageTest, RenameRewritesCriteriaAndReindexesTheNotes) {
  AutoUuid perspectiveId;
  AutoUuid ruleId;
  AutoUuid noteId;
  {
    ScopedTransaction transaction(session_.get());
    const NoteFacade note(AddTopLevelNote(*manager_, sectionId_.Get()), manager_);
    note.SetTitle(QStringLiteral("Plan"));
    // This text is what brings the tags into the notebook. The rename below looks up "a/b", so it
    // relies on the parents of "a/b/x" existing as well.
    note.SetTags(QStringLiteral("a/b/x, z"));
    noteId = note.GetId();
    KestrinCore::Perspective* perspective =
        AddNewSectionPerspective(*manager_->GetPerspectiveRepository(),
                                 KestrinCore::PerspectiveType::List, sectionId_.Get());
    perspective->GetCriteria().Add(*TagsCriterion({"a/b", "a/b/x", "z"}));
    // A criterion without a covered lineage, to show that rewriting its neighbour leaves its value
    // and its place in the list alone.
    perspective->GetCriteria().Add(*TagsCriterion({"z"}));
    perspectiveId = perspective->GetId();
    const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
    // After the rename both texts read "a/c", so the rule's criterion must end with a single
    // entry.
    criteria->Add(*TagsCriterion({"a/b", "a/c"}));
    KestrinCore::FormattingRule* rule = CreateFormattingRule(
        *ToCoreString(QStringLiteral("Tagged")), *criteria, *GetEmptyCharacterFormatting(), true);
    manager_->GetFormattingRuleRepository()->Add(rule);
    ruleId = rule->GetId();
    transaction.Commit();
  }
  {
    ScopedTransaction transaction(session_.get());
    const TagLineageChange change = RenameTag(*manager_, *Tag(QStringLiteral("a/b")), "c");
    EXPECT_EQ(change.oldLineage, QStringLiteral("a/b"));
    EXPECT_EQ(change.newLineage, QStringLiteral("a/c"));
    transaction.Commit();
  }
  const KestrinCore::CriteriaList& saved =
      manager_->GetPerspectiveRepository()->FindById(perspectiveId.Get())->GetCriteria();
  // Two criteria were added above, so the third was there from the perspective's creation. It has
  // index 0, and the added ones have 1 and 2.
  ASSERT_EQ(saved.GetCount(), 3u);
  EXPECT_EQ(Lineages(saved, 1), (QStringList{"a/c", "a/c/x", "z"}));
  EXPECT_EQ(Lineages(saved, 2), (QStringList{"z"}));
  EXPECT_EQ(Lineages(manager_->GetFormattingRuleRepository()->Find(ruleId.Get())->GetCriteria(), 0),
            (QStringList{"a/c"}));

  // The note itself was not edited after the rename, so a hit for the new lineage shows that its
  // full-text record was refreshed.
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> found(
      manager_->GetNoteRepository()->SearchItems(*ToCoreString(QStringLiteral("tag:a/c/x")),
                                                 *GetNullUuid()));
  ASSERT_TRUE(found && found->MoveNext());
  EXPECT_TRUE(UuidEquals(found->GetCurrent()->GetNoteId(), noteId.Get()));

  std::set<QString> filter{"a/b/x", "gone"};
  // The replacement has to come before the removal. "a/b/x" names no tag after the rename and
  // would be erased with "gone" instead of living on as "a/c/x".
  ReplaceTagLineageInSet(filter, {"a/b", "a/c"});
  EXPECT_TRUE(RemoveMissingTags(filter, *manager_));
  EXPECT_EQ(filter, (std::set<QString>{"a/c/x"}));
}

TEST_F(TagLineageTest, ARefusedMoveChangesNothingAndStillReindexes) {
  ScopedTransaction transaction(session_.get());
  const NoteFacade note(AddTopLevelNote(*manager_, sectionId_.Get()), manager_);
  note.SetTags(QStringLiteral("a/b"));
  // The new parent "a/b" lies below "a" itself, so the move would close a loop and is refused.
  const TagLineageChange refused =
      MoveTag(*manager_, *Tag(QStringLiteral("a")), Tag(QStringLiteral("a/b"))->GetId());
  EXPECT_EQ(refused.oldLineage, QStringLiteral("a"));
  EXPECT_EQ(refused.newLineage, refused.oldLineage);
  // The null id as parent puts the tag at the top level, so "a/b" becomes "b". That "a/b" is still
  // found here also shows that the refused move left the tree as it was.
  const TagLineageChange moved = MoveTag(*manager_, *Tag(QStringLiteral("a/b")), *GetNullUuid());
  EXPECT_EQ(moved.oldLineage, QStringLiteral("a/b"));
  EXPECT_EQ(moved.newLineage, QStringLiteral("b"));
  // The note has to follow its tag through the move, and the old lineage must lead to no tag.
  EXPECT_EQ(GetNoteIdsWithTagOrDescendants(*manager_, *Tag(QStringLiteral("b"))).size(), 1u);
  EXPECT_TRUE(FindTagIdByLineage(QStringLiteral("a/b"), *manager_).IsNull());
  transaction.Commit();
}

}  // namespace
}  // namespace Kestrin
