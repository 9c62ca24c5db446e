/*
 * Checks the legacy ids in both directions against the library's own attributes: what each id says
 * about its column, which attribute it resolves to, and which id an attribute gives back. The
 * expected values are written out by hand instead of being taken from the table, so a changed or
 * shifted row shows up as a failure. The last test covers ownership of the attribute id when
 * traits are copied and assigned.
 */
#include "sessions/attribute_traits.h"

#include <gtest/gtest.h>

#include <set>

#include "api/core_values.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "interop/auto_uuid.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

constexpr int kTags = 25;
constexpr int kTitle = 28;
// A virtual attribute index, unlike the two above; as a system index 8 would be the due date.
constexpr int kLevel = 8;

class AttributeTraitsTest : public NotebookTest {};

// One letter per test that holds: u(ser), s(tored), d(erived), e(ditable), t(ext), n(umber),
// b(oolean), D(ate), c(urrency), E(ditable date).
std::string Tests(const AttributeTraits& traits) {
  std::string held;
  // The order here fixes the order of letters in every expected string. Id 2 is a user column,
  // editable, a number and a currency, which gives "uenc".
  const std::pair<char, bool> tests[] = {
      {'u', traits.IsUserColumn()},     {'s', traits.IsStoredBuiltIn()},
      {'d', traits.IsDerivedBuiltIn()}, {'e', traits.IsEditable()},
      {'t', traits.IsTextValued()},     {'n', traits.IsNumberValued()},
      {'b', traits.IsBooleanValued()},  {'D', traits.IsDateValued()},
      {'c', traits.IsCurrency()},       {'E', traits.IsEditableDate()},
  };
  for (const auto& [letter, holds] : tests)
    if (holds) held += letter;
  return held;
}

TEST_F(AttributeTraitsTest, TheTestsOfEachId) {
  struct Case {
    int id;
    const char* tests;
  };
  // Covers each table row and both edges: -29 lies just past the last row and passes no test,
  // while 16 lies just past the date codes and keeps only "ue".
  const Case cases[] = {
      {-1, "set"},  {-2, "d"},     {-3, "sD"},   {-4, "d"},     {-5, "sD"},    {-6, "d"},
      {-7, "sen"},  {-8, "dt"},    {-9, "dn"},   {-10, "dn"},   {-11, "st"},   {-12, "dt"},
      {-13, "sen"}, {-14, "d"},    {-15, "det"}, {-16, "seDE"}, {-17, "seDE"}, {-18, "seDE"},
      {-19, "sen"}, {-20, "sn"},   {-21, "dD"},  {-22, "dD"},   {-23, "dn"},   {-24, "set"},
      {-25, "dn"},  {-26, "seDE"}, {-27, "db"},  {-28, "b"},    {-29, ""},     {0, "uet"},
      {1, "uen"},   {2, "uenc"},   {3, "ueb"},   {4, "uet"},    {5, "uet"},    {6, "ueDE"},
      {15, "ueDE"}, {16, "ue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Tests(AttributeTraits(c.id)), c.tests);
    // The static form, called with a bare id, has to agree with the member.
    EXPECT_EQ(AttributeTraits::IsStoredBuiltIn(c.id), AttributeTraits(c.id).IsStoredBuiltIn());
  }
}

TEST_F(AttributeTraitsTest, IdsResolveToTheirAttributes) {
  struct Case {
    int id;
    const KestrinCore::Uuid* attribute;
  };
  // The ids with a system attribute come first, then those with a virtual one, then those that
  // must give the null id: Tags, rows without a counterpart, an id beyond the table and a user
  // code.
  const Case cases[] = {
      {-1, &GetSystemAttributeId(kTitle)},
      {-3, &GetSystemAttributeId(5)},
      {-18, &GetSystemAttributeId(4)},
      {-20, &GetSystemAttributeId(11)},
      {-2, &GetVirtualAttributeId(1)},
      {-23, &GetVirtualAttributeId(kLevel)},
      {-27, &GetVirtualAttributeId(7)},
      {-15, GetNullUuid()},
      {-4, GetNullUuid()},
      {-6, GetNullUuid()},
      {-28, GetNullUuid()},
      {-40, GetNullUuid()},
      {3, GetNullUuid()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(UuidEquals(AttributeTraits(c.id).GetAttributeId(), *c.attribute));
  }
  EXPECT_EQ(AttributeTraits::SystemAttributeIndexOf(-26), 20);
  // -2 does have an index, but a virtual one, so it must be refused like the user code 5.
  EXPECT_THROW(AttributeTraits::SystemAttributeIndexOf(-2), InvalidArgumentException);
  EXPECT_THROW(AttributeTraits::SystemAttributeIndexOf(5), InvalidArgumentException);
  // The eleven leading spaces are part of the name and must survive.
  EXPECT_EQ(AttributeTraits::ColumnNameOf(-2), QStringLiteral("           Comment Preview"));
  EXPECT_EQ(AttributeTraits::ColumnNameOf(-27), QString());

  // A held id wins over the built-in one.
  const AttributeTraits held(-1, GetSystemAttributeId(kTags));
  EXPECT_TRUE(UuidEquals(held.GetAttributeId(), GetSystemAttributeId(kTags)));
}

TEST_F(AttributeTraitsTest, AttributesGiveTheirLegacyIds) {
  KestrinCore::Attribute* tags = Attributes().Find(GetSystemAttributeId(kTags));
  KestrinCore::Attribute* level = Attributes().Find(GetVirtualAttributeId(kLevel));
  ASSERT_NE(tags, nullptr);
  ASSERT_NE(level, nullptr);
  // The reverse lookup succeeds for Tags even though -15 by itself resolves to the null id.
  EXPECT_EQ(AttributeTraits::LegacyIdOf(*tags), -15);
  EXPECT_EQ(AttributeTraits::LegacyIdOf(*level), -23);
  // The 28 rows less the seven without a counterpart: -4, -6, -8, -9, -21, -22 and -28.
  EXPECT_EQ(AttributeTypesMap().size(), 21u);

  struct Case {
    AttributeType type;
    int code;
  };
  // Multi-select, rating and text all give 0, so the code cannot be turned back into the type.
  const Case cases[] = {
      {AttributeType::Number, 1},           {AttributeType::Currency, 2},
      {AttributeType::Checkbox, 3},         {AttributeType::DateTime, 6},
      {AttributeType::SingleSelectList, 4}, {AttributeType::MultiSelectList, 0},
      {AttributeType::Rating, 0},           {AttributeType::Text, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    KestrinCore::Attribute* attribute =
        AddAttribute(c.type, QStringLiteral("User %1").arg(static_cast<int>(c.type)));
    EXPECT_EQ(AttributeTraits::LegacyTypeOf(*attribute), c.code);
    // A newly added attribute is not among the built-in ones, so the lookup falls through to the
    // type code.
    EXPECT_EQ(AttributeTraits::LegacyIdOf(*attribute), c.code);
    const AttributeTraits traits = AttributeTraits::FromAttribute(attribute);
    EXPECT_EQ(traits.GetId(), c.code);
    // Three of the cases share code 0; the held id is what still tells their attributes apart.
    EXPECT_TRUE(UuidEquals(traits.GetAttributeId(), attribute->GetId()));
  }

  const AttributeTraits none = AttributeTraits::FromAttribute(nullptr);
  EXPECT_EQ(none.GetId(), -1);
  EXPECT_FALSE(none.HasAttributeId());
  // Nothing is held here, so the title attribute comes from the row of -1.
  EXPECT_TRUE(UuidEquals(none.GetAttributeId(), GetSystemAttributeId(kTitle)));
}

TEST_F(AttributeTraitsTest, CopiesOwnTheirAttributeId) {
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(CreateRandomUuid());
  AttributeTraits with(2, *id);
  const AttributeTraits copy(with);
  EXPECT_TRUE(UuidEquals(copy.GetAttributeId(), *id));
  // Equal values at different addresses: a shared object would be destroyed by both owners.
  EXPECT_NE(&copy.GetAttributeId(), &with.GetAttributeId());

  // Assigning traits without an attribute id must drop the held one. -15 suits this because it
  // resolves to no attribute, so a leftover id would show in the IsNull check.
  with = AttributeTraits(-15);
  EXPECT_EQ(with.GetId(), -15);
  EXPECT_FALSE(with.HasAttributeId());
  EXPECT_TRUE(with.GetAttributeId().IsNull());
  with = with;
  EXPECT_EQ(with.GetId(), -15);
}

}  // namespace
}  // namespace Kestrin
