/*
 * Runs the attribute filters on a test notebook in two ways. All built-ins are put through each
 * list's predicate and the set it leaves out is compared with the expected ids; then four user
 * attributes, differing in category and editability, go through a table of expected answers. The
 * attributes pane has a table of its own because its answer also depends on template mode.
 */
#include "sessions/attribute_filters.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "sessions/core_lookups.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

using KestrinCore::Attribute;
using KestrinCore::AttributeType;
namespace S = SystemAttributeIndex;
namespace V = VirtualAttributeIndex;

// These two counts must match the library's index ranges. LeftOut walks keys 0 to 43: with a count
// too high it would ask for a built-in that does not exist, and with one too low some would go
// untested.
constexpr int kSystemCount = 31;
constexpr int kVirtualCount = 13;
// Virtual indexes are counted after the system ones in the sets below.
constexpr int Virtual(int index) { return kSystemCount + index; }

class AttributeFiltersTest : public NotebookTest {
 protected:
  // Turns a combined key back into an id: 30 is the last system index, 31 is virtual index 0 and
  // 43 is virtual index 12.
  Attribute* BuiltIn(int key) {
    const AutoUuid id = key < kSystemCount ? GetSystemAttributeUuid(key)
                                           : GetVirtualAttributeUuid(key - kSystemCount);
    return Attributes().Find(id.Get());
  }
  // The built-ins that the predicate leaves out.
  std::set<int> LeftOut(const std::function<bool(const Attribute&)>& predicate) {
    std::set<int> keys;
    for (int key = 0; key < kSystemCount + kVirtualCount; ++key) {
      const Attribute* attribute = BuiltIn(key);
      // Reports a missing built-in and goes on, so that one run names them all. The ASSERT macros
      // could not be used here, since they need a function that returns void.
      EXPECT_NE(attribute, nullptr) << key;
      if (attribute && predicate(*attribute)) keys.insert(key);
    }
    return keys;
  }
  // Checks for a subset only: extra keys do not fail it.
  static bool Includes(const std::set<int>& keys, const std::set<int>& expected) {
    for (const int key : expected)
      if (!keys.count(key)) return false;
    return true;
  }
};

TEST_F(AttributeFiltersTest, BuiltInsLeftOutOfEachList) {
  const std::set<int> neverListed{S::kNoteBackground, S::kRecurring, Virtual(V::kNote),
                                  Virtual(V::kTreePosition)};
  // Exact sets are possible here because these three predicates look at ids alone.
  EXPECT_EQ(LeftOut(IsHiddenAttribute), neverListed);
  EXPECT_EQ(LeftOut(IsNotColumnAttribute), neverListed);
  EXPECT_EQ(LeftOut(IsInternalAttribute), (std::set<int>{S::kCloneGroup, S::kPrimaryAttribute,
                                                         S::kRecurring, Virtual(V::kNote)}));
  // From here on only inclusion is checked, since category or editability can leave out further
  // built-ins.
  EXPECT_TRUE(Includes(LeftOut(IsHiddenInCriteriaEditor), neverListed));
  EXPECT_TRUE(Includes(LeftOut(IsHiddenInPerspectivesDialog),
                       {S::kAttachments, S::kCloneGroup, S::kNoteBackground, S::kPrimaryAttribute,
                        S::kRecurring, Virtual(V::kNote), Virtual(V::kTreePosition)}));
  EXPECT_TRUE(Includes(LeftOut(IsNotFormField),
                       {S::kCloneGroup, S::kForm, S::kNoteBackground, S::kRecurring, S::kTemplate,
                        S::kTitle, S::kTags, Virtual(V::kTreePosition)}));
  EXPECT_TRUE(Includes(LeftOut(IsNotAddableAttribute), {S::kRecurring}));

  // Virtual attributes are never editable: no CSV target and no form field; the "has" columns
  // of text and formatting stay.
  const std::set<int> csv = LeftOut(IsNotCsvImportTarget);
  // Both sets are computed once, before the loop, as each LeftOut call looks up all 44 built-ins.
  const std::set<int> fields = LeftOut(IsNotFormField);
  for (int index = 0; index < kVirtualCount; ++index) {
    EXPECT_TRUE(csv.count(Virtual(index))) << index;
    EXPECT_TRUE(fields.count(Virtual(index))) << index;
  }
  EXPECT_TRUE(Includes(csv, {S::kAttachments, S::kNoteBackground, S::kPrimaryAttribute,
                             S::kRecurring, S::kTemplateName}));
  // These two are hidden in the attributes pane but must remain available as columns.
  EXPECT_FALSE(IsNotColumnAttribute(*BuiltIn(Virtual(V::kHasText))));
  EXPECT_FALSE(IsNotColumnAttribute(*BuiltIn(Virtual(V::kHasFormatting))));
}

TEST_F(AttributeFiltersTest, TheAttributesPaneByTemplateMode) {
  struct Case {
    int key;
    bool inTemplateMode;
    bool otherwise;
  };
  // Template and TemplateName show the two sides of the switch. The primary attribute is hidden in
  // both modes as an internal one, and the next three through the pane's own list. Comment and
  // Level are hidden in neither.
  const Case cases[] = {
      {S::kTemplate, true, false},        {S::kTemplateName, false, true},
      {S::kPrimaryAttribute, true, true}, {S::kAttachments, true, true},
      {S::kIsLocked, true, true},         {Virtual(V::kHasText), true, true},
      {S::kComment, false, false},        {Virtual(V::kLevel), false, false},
  };
  for (const Case& c : cases) {
    const Attribute& attribute = *BuiltIn(c.key);
    // Both modes are asked of the same attribute, so a row that differs between them can only do
    // so through the mode argument.
    EXPECT_EQ(IsHiddenInAttributesPane(attribute, true), c.inTemplateMode) << c.key;
    EXPECT_EQ(IsHiddenInAttributesPane(attribute, false), c.otherwise) << c.key;
  }
}

TEST_F(AttributeFiltersTest, UserAttributesByCategoryAndEditability) {
  const Attribute& plain = *AddAttribute(AttributeType::Text, QStringLiteral("Plain"));
  // Differs from the plain attribute in its category alone, so each true in its row comes from a
  // category test.
  const Attribute& templated = *AddAttribute(AttributeType::Text, QStringLiteral("Kept"),
                                             GetCategoryText(kTemplateCategory));
  // The final false makes it read-only, which is what its row relies on: it can be neither added
  // to a note, nor filled by CSV import, nor used as a form field.
  const Attribute& readOnly =
      *AddAttribute(AttributeType::Number, QStringLiteral("Fixed"), QString(), false);
  const Attribute& common =
      *AddAttribute(AttributeType::Url, QStringLiteral("Link"), GetCategoryText(kCommonCategory));
  // The flags follow the predicates' answers and not the field names: addable is true when
  // IsNotAddableAttribute is true, that is, when the attribute is not offered.
  struct Case {
    const Attribute* attribute;
    bool addable, hidden, pane, paneTemplate, internal, csv, criteria, field, column, perspectives;
  };
  // Each flag: whether the predicate leaves the attribute out.
  const Case cases[] = {
      {&plain, false, false, false, false, false, false, false, false, false, false},
      {&templated, false, false, true, false, false, false, true, true, false, true},
      {&readOnly, true, false, false, false, false, true, false, true, false, false},
      {&common, true, false, false, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Adds the attribute's title to each failure message, as the expectations below do not say
    // which row they belong to.
    SCOPED_TRACE(ToUnicodeString(c.attribute->GetTitle()).toStdString());
    const Attribute& a = *c.attribute;
    EXPECT_EQ(IsNotAddableAttribute(a), c.addable);
    EXPECT_EQ(IsHiddenAttribute(a), c.hidden);
    EXPECT_EQ(IsHiddenInAttributesPane(a, false), c.pane);
    // The template-category attribute is hidden by the line above but not here, where the mode
    // asks about the built-in Template instead.
    EXPECT_EQ(IsHiddenInAttributesPane(a, true), c.paneTemplate);
    EXPECT_EQ(IsInternalAttribute(a), c.internal);
    EXPECT_EQ(IsNotCsvImportTarget(a), c.csv);
    EXPECT_EQ(IsHiddenInCriteriaEditor(a), c.criteria);
    EXPECT_EQ(IsNotFormField(a), c.field);
    EXPECT_EQ(IsNotColumnAttribute(a), c.column);
    EXPECT_EQ(IsHiddenInPerspectivesDialog(a), c.perspectives);
  }
}

}  // namespace
}  // namespace Kestrin
