/*
 * Checks the facades against a real test notebook: identity by id, the answers without an
 * attribute, the queries on type, format and category, and the ownership of copied ids. One table
 * pairs each named identity test with the index it stands for, and both the identity test and the
 * null test run through it. Attributes are changed through the library or the facade's setters,
 * and then the facade is asked again.
 */
#include "sessions/attribute_facade.h"

#include <gtest/gtest.h>

#include <memory>

#include "api/attributes.h"
#include "api/core_values.h"
#include "sessions/core_lookups.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;
using Test = bool (KnownAttributeFacade::*)() const;

// One built-in and the member function that must recognise it. The flag is needed beside the index
// because system and virtual indexes overlap.
struct Identity {
  bool virtualAttribute;
  int index;
  Test test;
};

namespace S = SystemAttributeIndex;
namespace V = VirtualAttributeIndex;
using F = KnownAttributeFacade;

// A new identity test in the facade needs a row here, or neither its own match nor its mismatches
// are checked. The 26 rows give 26 times 26, or 676, comparisons.
const Identity kIdentities[] = {
    {false, S::kAttachments, &F::IsAttachments},
    {false, S::kComment, &F::IsComment},
    {false, S::kForm, &F::IsForm},
    {false, S::kIcon, &F::IsIcon},
    {false, S::kIsLocked, &F::IsIsLocked},
    {false, S::kPercentCompleted, &F::IsPercentCompleted},
    {false, S::kPrimaryAttribute, &F::IsPrimaryAttribute},
    {false, S::kPriority, &F::IsPriority},
    {false, S::kSensitivity, &F::IsSensitivity},
    {false, S::kTags, &F::IsTags},
    {false, S::kTemplate, &F::IsTemplate},
    {false, S::kTitle, &F::IsTitle},
    {false, S::kUrl, &F::IsUrl},
    {true, V::kHasAttachments, &F::IsHasAttachments},
    {true, V::kHasComment, &F::IsHasComment},
    {true, V::kHasExternalContent, &F::IsHasExternalContent},
    {true, V::kHasFormatting, &F::IsHasFormatting},
    {true, V::kHasTags, &F::IsHasTags},
    {true, V::kHasText, &F::IsHasText},
    {true, V::kIsClone, &F::IsIsClone},
    {true, V::kIsTask, &F::IsIsTask},
    {true, V::kLevel, &F::IsLevel},
    {true, V::kNote, &F::IsNote},
    {true, V::kParentTitle, &F::IsParentTitle},
    {true, V::kSize, &F::IsSize},
    {true, V::kTreePosition, &F::IsTreePosition},
};

using AttributeFacadeTest = NotebookTest;

TEST_F(AttributeFacadeTest, EachBuiltInIsKnownByItsIdAlone) {
  for (const Identity& identity : kIdentities) {
    // Keeps the id alive in a local while Find uses it.
    const AutoUuid id = identity.virtualAttribute ? GetVirtualAttributeUuid(identity.index)
                                                  : GetSystemAttributeUuid(identity.index);
    KestrinCore::Attribute* attribute = Attributes().Find(id.Get());
    // Stops the test here, because a facade on null would fail its own row and hide the real
    // cause, a built-in that was not found.
    ASSERT_NE(attribute, nullptr) << identity.index;
    const AttributeFacade facade(attribute);
    // Rows are told apart by address, so both loops must iterate by reference; with copies the
    // addresses would never be equal.
    for (const Identity& other : kIdentities)
      EXPECT_EQ((facade.*other.test)(), &other == &identity)
          << identity.virtualAttribute << identity.index << " against " << other.index;
    EXPECT_EQ(facade.IsVirtual(), identity.virtualAttribute);
  }
  // A user attribute titled like a built-in is none of them.
  const AttributeFacade lookalike(AddAttribute(AttributeType::Text, QStringLiteral("Title")));
  // Its title is the only thing it shares with the built-in; its id is its own.
  EXPECT_FALSE(lookalike.IsTitle());
  const AttributeFacade comment(GetSystemAttribute(*manager_, S::kComment));
  // The two combined tests are entered from opposite sides: this one by the system id, the tags
  // one below by the virtual id.
  EXPECT_TRUE(comment.IsCommentOrHasComment());
  EXPECT_TRUE(AttributeFacade(Attributes().Find(GetVirtualAttributeUuid(V::kHasTags).Get()))
                  .IsTagsOrHasTags());
}

TEST_F(AttributeFacadeTest, WithoutAnAttributeAPlainTextAttributeAnswers) {
  const AttributeFacade none(nullptr);
  EXPECT_EQ(none.GetType(), AttributeType::Text);
  EXPECT_EQ(none.GetValueType(), KestrinCore::ValueType::Text);
  // The last of these is true through the value type alone, since no built-in id matches the null
  // id.
  EXPECT_TRUE(none.IsTextType() && none.IsTextValued() && none.IsTextOrIdentifying());
  EXPECT_TRUE(none.IsSystemOrigin());
  // IsMultiLineText is false even though IsTextType is true, as there is no attribute to carry the
  // flag.
  EXPECT_FALSE(none.IsUserOrigin() || none.IsEditable() || none.IsMultiLineText());
  EXPECT_TRUE(none.GetDisplayName().isEmpty() && none.GetCategory().isEmpty());
  // True although GetCategory has just been found empty: without an attribute the category code is
  // compared, not the text.
  EXPECT_TRUE(none.IsCommonCategory());
  EXPECT_FALSE(none.IsTemplateCategory());
  EXPECT_TRUE(none.GetId().IsNull());
  EXPECT_EQ(none.GetAttribute(), nullptr);
  for (const Identity& identity : kIdentities) EXPECT_FALSE((none.*identity.test)());
  EXPECT_FALSE(none.IsVirtual());
  // Setting a name without an attribute must be ignored, not fail.
  none.SetDisplayName(QStringLiteral("ignored"));
  EXPECT_EQ(none.GetDisplayName(), QString());
}

TEST_F(AttributeFacadeTest, DefinitionQueries) {
  const AttributeFacade title(GetSystemAttribute(*manager_, S::kTitle));
  EXPECT_TRUE(title.IsTitle() && title.IsTextOrIdentifying() && title.IsMultiLineText());
  EXPECT_TRUE(title.IsSystemOrigin());

  KestrinCore::Attribute* memo = AddAttribute(AttributeType::Text, QStringLiteral("Memo"));
  EXPECT_FALSE(AttributeFacade(memo).IsMultiLineText());
  // The title needed no such flag above; any other text attribute does.
  AsTextAttribute(memo)->SetMultiline(true);
  EXPECT_TRUE(AttributeFacade(memo).IsMultiLineText());

  struct NumberCase {
    int format;
    bool truncated, decimal;
  };
  // Covers the edges of the ranges: 0 stands alone, 1 is the gap, 3 lies inside 2 to 7, 7 is the
  // last decimal format and 8 the first value past it.
  for (const NumberCase c :
       {NumberCase{0, false, true}, NumberCase{1, true, false}, NumberCase{3, false, true},
        NumberCase{7, false, true}, NumberCase{8, false, false}}) {
    KestrinCore::Attribute* number =
        AddAttribute(AttributeType::Number, QStringLiteral("N%1").arg(c.format));
    AsNumberAttribute(number)->SetFormat(c.format);
    const AttributeFacade facade(number);
    EXPECT_EQ(facade.IsTruncatedNumber(), c.truncated) << c.format;
    EXPECT_EQ(facade.IsDecimalNumber(), c.decimal) << c.format;
    EXPECT_EQ(facade.GetDateTimeFormat(), 0);
    EXPECT_TRUE(facade.IsNumberType() && facade.IsNumberValued() && facade.IsUserOrigin());
  }
  KestrinCore::Attribute* due = AddAttribute(AttributeType::DateTime, QStringLiteral("Due"));
  // The same 7 would mean decimals on a number attribute. For a date it must come back only from
  // GetDateTimeFormat, while the number queries see -1.
  AsDateTimeAttribute(due)->SetFormat(7);
  EXPECT_EQ(AttributeFacade(due).GetDateTimeFormat(), 7);
  EXPECT_FALSE(AttributeFacade(due).IsTruncatedNumber());

  KestrinCore::Attribute* kept = AddAttribute(AttributeType::Rating, QStringLiteral("Stars"),
                                              GetCategoryText(kTemplateCategory));
  const AttributeFacade rating(kept);
  EXPECT_TRUE(rating.IsRating() && rating.IsTemplateCategory() && !rating.IsCommonCategory());
  // The facade is const, yet its setters work, and the same facade reads back the new values. The
  // spaces around the name show that nothing trims it.
  rating.SetDisplayName(QStringLiteral(" Score "));
  rating.SetCategory(GetCategoryText(kCommonCategory));
  EXPECT_EQ(rating.GetDisplayName(), QStringLiteral(" Score "));
  EXPECT_TRUE(rating.IsCommonCategory());
  // A rating is neither one of the four identifying built-ins nor text valued, so it shows the
  // false case.
  EXPECT_FALSE(rating.IsTextOrIdentifying());
}

TEST_F(AttributeFacadeTest, CopiesOwnTheirIds) {
  auto first = std::make_unique<AttributeFacade>(GetSystemAttribute(*manager_, S::kTags));
  const AttributeFacade copy(*first);
  // Starts with the null id so that the assignment has an id to replace.
  KnownAttributeFacade known(*GetNullUuid());
  // Copies only the base part, the id; no attribute pointer comes along.
  known = *first;
  // Destroys the source before the copies are asked. Had they shared its id, they would now read a
  // destroyed one.
  first.reset();
  EXPECT_TRUE(copy.IsTags());
  EXPECT_TRUE(known.IsTags());
  EXPECT_FALSE(KnownAttributeFacade(copy.GetId()).IsTitle());
}

}  // namespace
}  // namespace Kestrin
