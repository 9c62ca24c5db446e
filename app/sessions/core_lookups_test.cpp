/*
 * Checks the lookups against a real notebook from the NotebookTest fixture, and the ordering
 * helpers without one. The notebook tests add their own notes and attributes and compare them with
 * built-in ones, so that fallback results can be told from found ones. Objects created here are
 * held in destroying pointers, while attributes are used through plain pointers.
 */
#include "sessions/core_lookups.h"

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/formatting.h"
#include "api/note.h"
#include "api/values.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

using CoreLookupsTest = NotebookTest;

TEST_F(CoreLookupsTest, DisplayTitlePrefersTheTemplateName) {
  const KestrinCore::DestroyingPtr<KestrinCore::Note> note(
      CreateNoteForTest(*ToCoreString(QStringLiteral("Plan"))));
  EXPECT_EQ(GetNoteDisplayTitle(*note), QStringLiteral("Plan"));
  note->SetTemplateName(*ToCoreString(QStringLiteral("Weekly")));
  EXPECT_EQ(GetNoteDisplayTitle(*note), QStringLiteral("Weekly"));
  // A single space is not empty, so it wins over the title "Plan"; trimming the name in the lookup
  // would break this.
  note->SetTemplateName(*ToCoreString(QStringLiteral(" ")));
  EXPECT_EQ(GetNoteDisplayTitle(*note), QStringLiteral(" "));
  // Emptying the name brings the title back, which shows that the title was not overwritten.
  note->SetTemplateName(*GetEmptyString());
  EXPECT_EQ(GetNoteDisplayTitle(*note), QStringLiteral("Plan"));
}

TEST_F(CoreLookupsTest, AttributesOfTheNotebook) {
  // A fresh random id matches no attribute, so the lookup has to fall back to Text. The location
  // below has another type, which shows that a found attribute's own type is returned.
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> unknown(CreateRandomUuid());
  EXPECT_EQ(GetAttributeValueType(*manager_, *unknown), KestrinCore::ValueType::Text);
  KestrinCore::Attribute* location = AddAttribute(AttributeType::Location, QStringLiteral("Where"));
  KestrinCore::Attribute* text = AddAttribute(AttributeType::Text, QStringLiteral("Remark"));
  EXPECT_EQ(GetAttributeValueType(*manager_, location->GetId()), KestrinCore::ValueType::Location);
  EXPECT_FALSE(CanEditAttributeProperties(*location));
  EXPECT_TRUE(CanEditAttributeProperties(*text));
  EXPECT_TRUE(
      CanEditAttributeProperties(*GetSystemAttribute(*manager_, SystemAttributeIndex::kLegacyId)));
  EXPECT_FALSE(
      CanEditAttributeProperties(*GetSystemAttribute(*manager_, SystemAttributeIndex::kTitle)));

  EXPECT_EQ(GetSystemAttributeTitle(*manager_, SystemAttributeIndex::kTitle),
            QStringLiteral("Title"));
  // 99 lies above the named indexes, the highest of which is 30. The lookup has to give null and
  // the title an empty string, without an exception.
  EXPECT_EQ(GetSystemAttribute(*manager_, 99), nullptr);
  EXPECT_EQ(GetSystemAttributeTitle(*manager_, 99), QString());
  EXPECT_EQ(GetCategoryName(), QStringLiteral("Imported"));
  // One side comes from the id table alone, the other from the attribute found in the notebook;
  // they have to agree.
  EXPECT_TRUE(GetSystemAttributeUuid(SystemAttributeIndex::kTitle) ==
              GetSystemAttribute(*manager_, SystemAttributeIndex::kTitle)->GetId());
  EXPECT_FALSE(GetVirtualAttributeUuid(VirtualAttributeIndex::kLevel).Get().IsNull());
  EXPECT_FALSE(GetDefaultNoteTemplateId().IsNull());

  // "Where" was added above and "Tags" was not, so the list must hold both added and built-in
  // attributes.
  const QStringList titles = GetAttributeTitles(Attributes());
  EXPECT_TRUE(titles.contains(QStringLiteral("Where")));
  EXPECT_TRUE(titles.contains(QStringLiteral("Tags")));
}

TEST_F(CoreLookupsTest, FormattingWithoutANoteIsAnOwnCopy) {
  CharacterFormattingPtr formatting = GetNoteCharacterFormatting(*manager_, nullptr, true);
  // Changes the returned object. Were it the shared empty formatting, that one would now report
  // bold and the next check would fail.
  formatting->SetBold(true);
  EXPECT_FALSE(GetEmptyCharacterFormatting()->HasBold());

  const KestrinCore::DestroyingPtr<KestrinCore::Note> note(
      CreateNoteForTest(*ToCoreString(QStringLiteral("Plan"))));
  // The note gets bold and size 14 together, so the last two checks can show that dropping the
  // size leaves the rest in place.
  formatting->SetFontSize(static_cast<int16_t>(14));
  note->SetFormatting(*formatting);
  EXPECT_TRUE(GetNoteCharacterFormatting(*manager_, note.get(), true)->HasFontSize());
  const CharacterFormattingPtr withoutSize =
      GetNoteCharacterFormatting(*manager_, note.get(), false);
  EXPECT_FALSE(withoutSize->HasFontSize());
  EXPECT_TRUE(withoutSize->HasBold());
}

TEST(CoreLookupsOrderTest, ValuesAndDirections) {
  const KestrinCore::DestroyingPtr<KestrinCore::Value> one(CreateNumberValue(1));
  const KestrinCore::DestroyingPtr<KestrinCore::Value> two(CreateNumberValue(2));
  EXPECT_EQ(CompareValues(nullptr, one.get()), -1);
  EXPECT_EQ(CompareValues(one.get(), nullptr), 1);
  EXPECT_EQ(CompareValues(nullptr, nullptr), 0);
  // The exact -1 and 1 are expected here, not just the sign.
  EXPECT_EQ(CompareValues(one.get(), two.get()), -1);
  EXPECT_EQ(CompareValues(two.get(), one.get()), 1);
  EXPECT_EQ(OrderDirectionToSortDirection(0), 0);
  // 2 stands for any direction other than 0 and becomes 1, yet the same 2 is not a descending sort
  // direction below.
  EXPECT_EQ(OrderDirectionToSortDirection(2), 1);
  EXPECT_TRUE(IsDescendingSortDirection(1));
  EXPECT_FALSE(IsDescendingSortDirection(2));
}

}  // namespace
}  // namespace Kestrin
