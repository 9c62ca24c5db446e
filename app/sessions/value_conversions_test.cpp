/*
 * Runs the conversions on attributes of a test notebook and reads the results back as a grid
 * would. One test takes a table of inputs through both the criterion and the stored conversion,
 * one covers empty texts and text collections, and one checks local times around clock changes.
 * The fixture fixes the default locale, because number texts are read and written in it. The clock
 * test depends on the TZ variable and is skipped when that names neither of its zones.
 */
#include "sessions/value_conversions.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>

#include "api/core_values.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "interop/core_conversions.h"
#include "sessions/core_lookups.h"
#include "sessions/date_time_text.h"
#include "sessions/test_notebook.h"
#include "widgets/control_utils.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;
using KestrinCore::ValueType;

// What a value reads back as in a grid; "<null>" for a null value. The library keeps text lists
// in the order of its own set, so their items are compared sorted.
QString Shown(const KestrinCore::Value& value, const KestrinCore::Attribute& attribute) {
  // A null value would otherwise show as an empty text and could not be told from an empty Text
  // value.
  if (value.IsNull()) return QStringLiteral("<null>");
  const QString text = ValueToVariant(value, &attribute).ToText();
  if (attribute.GetValueType() != ValueType::TextCollection) return text;
  // Splitting, sorting and joining again gives ";5:green3:red" whichever of the two came first, so
  // expected lists in the table have to be written in sorted order.
  QStringList items = SplitToStrings(text);
  items.sort();
  return JoinStrings(items);
}

class ValueConversionsTest : public NotebookTest {
 protected:
  void SetUp() override {
    // The table's "12.5" needs a decimal point both when it is read and when it is written back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    NotebookTest::SetUp();
  }
  // The default locale belongs to the whole process and would otherwise carry over into tests that
  // run later.
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(ValueConversionsTest, CriterionAndStoredValuesPerValueType) {
  const QString id = QStringLiteral("0b9ab6d6-5f6e-4d5a-9c77-35a8b3c2e1f0");
  const DateTime noon = DateTime::FromDateAndTime(QDate(2024, 5, 6), QTime(12, 0));
  // One input with the texts that Shown has to give for its criterion value and for its stored
  // value.
  struct Case {
    KestrinCore::Attribute* attribute;
    Variant input;
    QString criterion;
    QString stored;
  };
  KestrinCore::Attribute* checkbox = AddAttribute(AttributeType::Checkbox, QStringLiteral("Done"));
  KestrinCore::Attribute* number = AddAttribute(AttributeType::Number, QStringLiteral("Amount"));
  KestrinCore::Attribute* text = AddAttribute(AttributeType::Text, QStringLiteral("Remark"));
  KestrinCore::Attribute* multi =
      AddAttribute(AttributeType::MultiSelectList, QStringLiteral("Colours"));
  KestrinCore::Attribute* date = AddAttribute(AttributeType::DateTime, QStringLiteral("Due"));
  KestrinCore::Attribute* identifier = AddAttribute(AttributeType::Uuid, QStringLiteral("Key"));
  KestrinCore::Attribute* duration =
      AddAttribute(AttributeType::Duration, QStringLiteral("Effort"));
  KestrinCore::Attribute* tags = GetSystemAttribute(*manager_, SystemAttributeIndex::kTags);
  KestrinCore::Attribute* noteLink = GetSystemAttribute(*manager_, SystemAttributeIndex::kTemplate);
  ASSERT_TRUE(tags && noteLink);
  const QString null = QStringLiteral("<null>");
  // The two expectations part where input is blank or unreadable: "yes" compares as False, "abc"
  // as 0 and two spaces as themselves, while all three are stored as null. The identifier goes in
  // as upper case and comes back in lower case, and the repeated beta appears once among the tags.
  const Case cases[] = {
      {checkbox, Variant(QStringLiteral("TRUE")), QStringLiteral("True"), QStringLiteral("True")},
      {checkbox, Variant(true), QStringLiteral("True"), QStringLiteral("True")},
      {checkbox, Variant(QStringLiteral("yes")), QStringLiteral("False"), null},
      {checkbox, Variant(QStringLiteral("1")), QStringLiteral("False"), null},
      {checkbox, Variant::Null(), QStringLiteral("False"), null},
      {number, Variant(QStringLiteral("12.5")), QStringLiteral("12.5"), QStringLiteral("12.5")},
      {number, Variant(3.25), QStringLiteral("3.25"), QStringLiteral("3.25")},
      {number, Variant(QStringLiteral("abc")), QStringLiteral("0"), null},
      {text, Variant(QStringLiteral("hello")), QStringLiteral("hello"), QStringLiteral("hello")},
      {text, Variant(QStringLiteral("  ")), QStringLiteral("  "), null},
      {multi, Variant(QStringLiteral(";3:red5:green")), QStringLiteral(";5:green3:red"),
       QStringLiteral(";5:green3:red")},
      {multi, Variant(QString()), null, null},
      {tags, Variant(QStringLiteral("beta, alpha, beta")), QStringLiteral("alpha, beta"),
       QStringLiteral("alpha, beta")},
      {tags, Variant::Null(), null, null},
      {date, Variant(noon), DateTimeText().ToText(noon), DateTimeText().ToText(noon)},
      {date, Variant(QStringLiteral("no date")), null, null},
      {noteLink, Variant(id), id, id},
      {identifier, Variant(id.toUpper()), id, id},
      {identifier, Variant(QStringLiteral("none")), null, null},
      {duration, Variant(QStringLiteral("bananas")), null, null},
  };
  for (const Case& c : cases) {
    // Names the failing row by attribute title and input, for example "Amount: abc".
    SCOPED_TRACE(ToUnicodeString(c.attribute->GetTitle()).toStdString() + ": " +
                 c.input.ToText().toStdString());
    const CoreValuePtr criterion = VariantToCriterionValue(c.input, *c.attribute);
    const CoreValuePtr stored = VariantToValue(c.input, *c.attribute);
    EXPECT_EQ(Shown(*criterion, *c.attribute), c.criterion);
    EXPECT_EQ(Shown(*stored, *c.attribute), c.stored);
  }
}

TEST_F(ValueConversionsTest, EmptyTextsAndTextCollections) {
  KestrinCore::Attribute* text = AddAttribute(AttributeType::Text, QStringLiteral("Remark"));
  // The criteria editor compares with an empty text; nothing is stored for it.
  const CoreValuePtr criterion = VariantToCriterionValue(Variant::Null(), *text);
  // GetTextValueText gives an empty text for other kinds of value too, so the check of the type is
  // what proves this is a Text value.
  EXPECT_EQ(criterion->GetValueType(), ValueType::Text);
  EXPECT_EQ(GetTextValueText(*criterion), QString());
  EXPECT_TRUE(VariantToValue(Variant::Null(), *text)->IsNull());

  // Values read without an attribute show their own text; unknown value types stay null.
  const CoreValuePtr colours =
      StringsToTextCollectionValue({QStringLiteral("red"), QStringLiteral("green")});
  EXPECT_EQ(TextCollectionToStrings(*colours).size(), 2);
  EXPECT_TRUE(TextCollectionToStrings(*criterion).isEmpty());
  // Without an attribute the tags, date and list rules do not apply, and the collection comes out
  // as the library's own text for it.
  EXPECT_EQ(ValueToVariant(*colours, nullptr).GetKind(), Variant::Kind::Text);
  EXPECT_TRUE(ValueToVariant(*CoreValuePtr(CreateNullValue(ValueType::Number)), nullptr).IsNull());

  const CoreStringPtr single = ToCoreString(QStringLiteral("only"));
  // The value made here is a temporary that lives until the whole expression ends, long enough to
  // be read.
  EXPECT_EQ(TextCollectionToStrings(*CreateSingleTextCollectionValue(*single)),
            QStringList{QStringLiteral("only")});
  EXPECT_EQ(TextCollectionToStrings(*StringSetToTextCollectionValue({QStringLiteral("x")})),
            QStringList{QStringLiteral("x")});

  KestrinCore::Attribute* content =
      GetSystemAttribute(*manager_, SystemAttributeIndex::kNoteContent);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(GetTextValueText(*VariantToCriterionValue(Variant(QStringLiteral("word")), *content)),
            QStringLiteral("word"));
}

// Under the zones of the CTest entries: a wall-clock time in the skipped hour is stored as one
// hour on and shown so; one in the repeated hour is the standard-time instant.
TEST_F(ValueConversionsTest, DatesInTheZonesChangeHours) {
  // What one zone expects when 02:30 is entered on the day its clocks go forward and on the day
  // they go back.
  struct Case {
    const char* zone;
    QDate skippedDay;
    int64_t skipped;  // the instant of 03:30 after 02:30 of the skipped hour
    QDate repeatedDay;
    int64_t repeated;  // the standard-time instant of 02:30
  };
  // In Berlin the skipped 02:30 becomes 03:30 at UTC+2, which is 01:30 UTC, and the repeated one
  // at UTC+1 is 01:30 UTC as well. Sydney, at UTC+11 and UTC+10, gets 16:30 UTC of the day before
  // in both cases.
  const Case cases[] = {
      {"Europe/Berlin", QDate(2024, 3, 31), 1711848600, QDate(2024, 10, 27), 1729992600},
      {"Australia/Sydney", QDate(2024, 10, 6), 1728145800, QDate(2024, 4, 7), 1712421000},
  };
  // The test does not set the zone itself: the local time conversions have to be running in it
  // already.
  const char* zone = std::getenv("TZ");
  const Case* chosen = nullptr;
  for (const Case& c : cases)
    if (zone && std::string(zone) == c.zone) chosen = &c;
  if (!chosen) GTEST_SKIP() << "TZ names none of the zones of this test";

  KestrinCore::Attribute* due = AddAttribute(AttributeType::DateTime, QStringLiteral("Due"));
  const DateTimeText texts;
  // Enters 02:30 as an editor does, as text, so the conversion sees a wall-clock time with no hint
  // of which instant is meant. Returns the stored instant and the text it is shown as.
  auto storedSeconds = [&](const QDate& day) {
    const Variant edited(texts.ToText(DateTime::FromDateAndTime(day, QTime(2, 30))));
    const CoreValuePtr value = VariantToValue(edited, *due);
    // ASSERT_FALSE would not compile here, since it returns without a value from a lambda that
    // returns a pair.
    EXPECT_FALSE(value->IsNull());
    return std::make_pair(AsDateTimeValue(value.get())->GetValue(), Shown(*value, *due));
  };
  const auto [skipped, skippedShown] = storedSeconds(chosen->skippedDay);
  EXPECT_EQ(skipped, chosen->skipped);
  EXPECT_EQ(skippedShown,
            texts.ToText(DateTime::FromDateAndTime(chosen->skippedDay, QTime(3, 30))));
  const auto [repeated, repeatedShown] = storedSeconds(chosen->repeatedDay);
  // Both passes through 02:30 show the same text, so only the instant tells them apart: the
  // summer-time reading would be 3600 seconds less.
  EXPECT_EQ(repeated, chosen->repeated);
  EXPECT_EQ(repeatedShown,
            texts.ToText(DateTime::FromDateAndTime(chosen->repeatedDay, QTime(2, 30))));
}

}  // namespace
}  // namespace Kestrin
