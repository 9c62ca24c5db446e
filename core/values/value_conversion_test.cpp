/*
 * Pins down the storage form of the value types and the values made from it. Tables of cases run
 * through the conversion in each direction, then a round trip compares whole values. Formattings,
 * group keys and the accessors have tests of their own. Results are mostly compared by type and by
 * text form, so the expected texts also depend on how each value type prints itself. Values made
 * here are held in Owned, which destroys them even when an assertion ends the test early.
 */
#include "values/value_conversion.h"

#include <cmath>
#include <memory>
#include <string>

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include "api/formatting.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "base/vector_list.h"
#include "value_types/location_impl.h"
#include "values/test_support_values.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

using Owned = DestroyingPtr<Value>;
using Poco::Dynamic::Var;

const PocoUuid kId("1c0ffee0-0000-4000-8000-000000000001");

using Testing::Texts;

TEST(ValueConversionTest, StorageForms) {
  const std::string locationJson = R"({"gc":{"la":1.5,"lo":-2.0}})";
  struct Case {
    Owned value;
    Var expected;
  };
  // The moment of 1500000 microseconds is stored as 1.0 because only whole seconds are kept, while
  // the duration of -1500000 keeps its microseconds and its sign. The texts b, a, b come out as
  // "a\nb", sorted and without the duplicate.
  Case cases[] = {
      {Owned(CreateBooleanValue(true)), Var(1.0)},
      {Owned(CreateBooleanValue(false)), Var(0.0)},
      {Owned(new DateTimeValueImpl(Poco::Timestamp(1500000))), Var(1.0)},
      {Owned(CreateDateTimeValue(-86400)), Var(-86400.0)},
      {Owned(CreateNumberValue(0.25)), Var(0.25)},
      {Owned(new TextValueImpl(std::string("t\xc3\xa4xt"))), Var(std::string("t\xc3\xa4xt"))},
      {Owned(CreateNoteValue(kId)), Var(UuidToStdString(kId))},
      {Owned(CreateResourceValue(kId)), Var(UuidToStdString(kId))},
      {Owned(CreateUuidValue(kId)), Var(UuidToStdString(kId))},
      {Owned(CreateColorCodeValue(7)), Var(Poco::Int32(7))},
      {Owned(CreateDurationValue(-1500000)), Var(Poco::Int64(-1500000))},
      {Texts({"b", "a", "b"}), Var(std::string("a\nb"))},
      {Owned(CreateLocationValueFromJson(locationJson)), Var(locationJson)},
  };
  for (const Case& c : cases) {
    const Var var = ConvertToSerializableVar(*c.value);
    // The held type is compared as well, because the text alone cannot tell an integer 7 from a
    // double 7.
    EXPECT_EQ(var.type(), c.expected.type()) << static_cast<int>(c.value->GetValueType());
    EXPECT_EQ(var.convert<std::string>(), c.expected.convert<std::string>());
  }
  for (int32_t code = 0; code <= 14; ++code) {
    const Value* null = GetNullValue(static_cast<ValueType>(code));
    // Codes without a shared null value are skipped.
    if (null) {
      EXPECT_TRUE(ConvertToSerializableVar(*null).isEmpty()) << code;
    }
  }
  // The list points at the shared constant id, so it must not release its items; the cast only
  // satisfies its non-const element type.
  VectorList<Uuid*, NoReleasePolicy> ids;
  ids.Add(const_cast<PocoUuid*>(&kId));
  Owned collections[] = {Owned(CreateTagCollectionValue(ids)),
                         Owned(CreateResourceCollectionValue(ids)),
                         Owned(CreateNoteCollectionValue(ids))};
  for (const Owned& collection : collections) {
    // The lists are not null, so the conversion passes the null check and reaches the throw after
    // the switch.
    EXPECT_THROW(ConvertToSerializableVar(*collection), Poco::InvalidArgumentException);
  }
}

TEST(ValueConversionTest, ValuesFromStorageForms) {
  struct Case {
    ValueType type;
    Var var;
    // Kept apart from the requested type because a ResourceCollection comes back as a Resource and
    // a TagCollection as a TextCollection.
    ValueType resultType;
    std::string text;
  };
  // The date 1714566896.9 loses its fraction and ends at second 56. The values 1e300 and -1e300
  // first saturate to the 64-bit limits and then show as the last and first representable dates,
  // while NaN becomes 0, the epoch. The duration 3661000000 is 3661 seconds: 3600 + 60 + 1.
  const Case cases[] = {
      {ValueType::Boolean, Var(0.5), ValueType::Boolean, "1"},
      {ValueType::Boolean, Var(0.0), ValueType::Boolean, "0"},
      {ValueType::Boolean, Var(std::string("1")), ValueType::Boolean, "1"},
      {ValueType::DateTime, Var(1714566896.9), ValueType::DateTime, "2024-05-01T12:34:56Z"},
      {ValueType::DateTime, Var(1e300), ValueType::DateTime, "9999-12-31T23:59:59Z"},
      {ValueType::DateTime, Var(-1e300), ValueType::DateTime, "0000-01-01T00:00:00Z"},
      {ValueType::DateTime, Var(std::nan("")), ValueType::DateTime, "1970-01-01T00:00:00Z"},
      {ValueType::Number, Var(std::string("2.5")), ValueType::Number, "2.5"},
      {ValueType::Number, Var(Poco::Int64(3)), ValueType::Number, "3"},
      {ValueType::Text, Var(std::string("x")), ValueType::Text, "x"},
      {ValueType::Note, Var(UuidToStdString(kId)), ValueType::Note, UuidToStdString(kId)},
      {ValueType::Resource, Var(UuidToStdString(kId)), ValueType::Resource, UuidToStdString(kId)},
      {ValueType::ResourceCollection, Var(UuidToStdString(kId)), ValueType::Resource,
       UuidToStdString(kId)},
      {ValueType::Uuid, Var(UuidToStdString(kId)), ValueType::Uuid, UuidToStdString(kId)},
      {ValueType::TextCollection, Var(std::string("only")), ValueType::TextCollection, "only"},
      {ValueType::TagCollection, Var(std::string("tag")), ValueType::TextCollection, "tag"},
      {ValueType::ColorCode, Var(Poco::Int32(12)), ValueType::ColorCode, "12"},
      {ValueType::Duration, Var(Poco::Int64(3661000000)), ValueType::Duration,
       "1 hour 1 minute 1 second"},
      {ValueType::Duration, Var(std::string("60000000.9")), ValueType::Duration, "1 minute"},
      {ValueType::ColorCode, Var(std::string("3")), ValueType::ColorCode, "3"},
      {ValueType::Location, Var(std::string(R"({"gc":{"la":48.1234,"lo":11.5}})")),
       ValueType::Location, " 48.1234,  11.5000"},
  };
  for (const Case& c : cases) {
    Owned value(CreateValueFrom(c.type, c.var));
    // Asserted, not expected, because the next lines dereference the value.
    ASSERT_NE(value, nullptr) << static_cast<int>(c.type);
    EXPECT_EQ(value->GetValueType(), c.resultType) << static_cast<int>(c.type);
    EXPECT_EQ(AsDelimitedText(*value), c.text) << static_cast<int>(c.type);
  }
  // An empty Var is handled before the switch on the type, so even NoteCollection gives a null
  // value here although it gives no value for a non-empty Var.
  for (int32_t code = 0; code <= 14; ++code) {
    Owned null(CreateValueFrom(static_cast<ValueType>(code), Var()));
    ASSERT_NE(null, nullptr) << code;
    EXPECT_TRUE(null->IsNull()) << code;
    EXPECT_EQ(null->GetValueType(), static_cast<ValueType>(code));
  }
  EXPECT_EQ(CreateValueFrom(ValueType::NoteCollection, Var(std::string("x"))), nullptr);
  // Code 15 lies just past the known ones: with content it matches no case, and without content it
  // fails the IsValueType check.
  EXPECT_EQ(CreateValueFrom(static_cast<ValueType>(15), Var(1.0)), nullptr);
  EXPECT_EQ(CreateValueFrom(static_cast<ValueType>(15), Var()), nullptr);
  EXPECT_THROW(CreateValueFrom(ValueType::Uuid, Var(std::string("no-id"))), Poco::SyntaxException);
  EXPECT_THROW(CreateValueFrom(ValueType::Number, Var(std::string("abc"))), Poco::Exception);
  // Expects only std::exception, so the test does not depend on the JSON parser's own error type.
  EXPECT_THROW(CreateValueFrom(ValueType::Location, Var(std::string("{"))), std::exception);
}

TEST(ValueConversionTest, StoredValuesReadBackEqual) {
  // The date is a whole number of seconds, since storage would drop a fraction and the comparison
  // would then fail.
  Owned values[] = {
      Owned(CreateBooleanValue(true)),
      Owned(CreateDateTimeValue(1700000000)),
      Owned(CreateNumberValue(-1234.5678)),
      Owned(new TextValueImpl(std::string("\xe2\x82\xac 5"))),
      Owned(CreateNoteValue(kId)),
      Owned(CreateResourceValue(kId)),
      Owned(CreateUuidValue(kId)),
      Owned(CreateColorCodeValue(15)),
      Owned(CreateDurationValue(123456789)),
      Owned(CreateLocationValueFromJson(R"({"gc":{"la":-33.8688,"lo":151.2093}})")),
      Texts({"one"}),
  };
  for (const Owned& v : values) {
    // The type has to be passed along, because a Var holding a text could be a Text, a Uuid or a
    // Location alike.
    Owned back(CreateValueFrom(v->GetValueType(), ConvertToSerializableVar(*v)));
    EXPECT_TRUE(back->Equals(*v)) << AsDelimitedText(*v);
  }
  // Key order and number format differ from the written form on purpose. The full text returns as
  // given, while the storage form puts "la" first and writes 1 as 1.0.
  Owned location(CreateLocationValueFromJson(R"({"gc":{"lo":2,"la":1}})"));
  EXPECT_EQ(AsLocationFullValue(*location), R"({"gc":{"lo":2,"la":1}})");
  EXPECT_EQ(ConvertToSerializableVar(*location).convert<std::string>(),
            R"({"gc":{"la":1.0,"lo":2.0}})");
  // An empty text gives a null location instead of a parse error.
  EXPECT_TRUE(Owned(CreateLocationValueFromJson(""))->IsNull());
}

TEST(ValueConversionTest, FormattingsAreStoredAsTheirJson) {
  DestroyingPtr<CharacterFormatting> bold(CreateCharacterFormatting());
  bold->SetBold(Nullable<bool>(true));
  Owned value(CreateFormattingValue(*bold));
  const Var var = ConvertToSerializableVar(*value);
  // Only the attribute that was set appears in the JSON.
  EXPECT_EQ(var.convert<std::string>(), R"({"b":true})");
  Owned back(CreateValueFrom(ValueType::Formatting, var));
  EXPECT_EQ(back->GetValueType(), ValueType::Formatting);
  EXPECT_TRUE(back->Equals(*value));
  EXPECT_FALSE(back->IsNull());
  // No stored content means a null formatting, whereas broken JSON raises.
  EXPECT_TRUE(Owned(CreateValueFrom(ValueType::Formatting, Var()))->IsNull());
  EXPECT_THROW(CreateValueFrom(ValueType::Formatting, Var(std::string("{"))), std::exception);
}

TEST(ValueConversionTest, GroupKeysOfVirtualAttributesAreNumbers) {
  const Uuid& level = GetVirtualAttributeId(8);
  const Uuid& title = GetSystemAttributeId(28);
  struct Case {
    // A reference, so the ids named in the table must outlive it.
    const Uuid& attribute;
    ValueType type;
    Var var;
    ValueType resultType;
    std::string text;
  };
  // The same Boolean key 3.0 gives the number 3 for the virtual attribute but true, printed as 1,
  // for the system one. A Text key stays a text even for the virtual attribute, and an id that is
  // not virtual keeps its DateTime. The number 1700000000 prints as 1.7e+09.
  const Case cases[] = {
      {level, ValueType::Boolean, Var(3.0), ValueType::Number, "3"},
      {level, ValueType::DateTime, Var(1700000000.0), ValueType::Number, "1.7e+09"},
      {level, ValueType::Number, Var(2.5), ValueType::Number, "2.5"},
      {level, ValueType::Text, Var(std::string("t")), ValueType::Text, "t"},
      {title, ValueType::Boolean, Var(3.0), ValueType::Boolean, "1"},
      {kId, ValueType::DateTime, Var(0.0), ValueType::DateTime, "1970-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    Owned value(CreateGroupValueFrom(c.attribute, c.type, c.var));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetValueType(), c.resultType) << static_cast<int>(c.type);
    EXPECT_EQ(AsDelimitedText(*value), c.text);
  }
  // The null key stays a Boolean although a non-empty one would become a Number.
  Owned null(CreateGroupValueFrom(level, ValueType::Boolean, Var()));
  EXPECT_EQ(null->GetValueType(), ValueType::Boolean);
  EXPECT_TRUE(null->IsNull());
}

TEST(ValueConversionTest, Accessors) {
  // The line " b " is trimmed to a second b and dropped as a duplicate, and the empty lines add
  // nothing, which leaves two texts.
  Owned texts(CreateTextCollectionValueFromSerializedString("b\na\n b \n\n"));
  EXPECT_EQ(AsTextSet(*texts), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(static_cast<const TextCollectionValue&>(*texts).GetValue().GetCount(), 2);
  EXPECT_EQ(ConvertToSerializableVar(*texts).convert<std::string>(), "a\nb");
  EXPECT_EQ(AsTextSet(*Texts({"b", "a", "b"})), (std::set<std::string>{"a", "b"}));

  // 1234567 microseconds come back in full; the storage form would keep just 1 second.
  const DateTimeValueImpl moment(Poco::Timestamp(1234567));
  EXPECT_EQ(AsTimestamp(moment).epochMicroseconds(), 1234567);
  // Poco's BadCastException is no std::runtime_error, so this error comes from reading the null
  // content and not from the cast.
  EXPECT_THROW(AsTimestamp(*GetNullValue(ValueType::DateTime)), std::runtime_error);
  EXPECT_TRUE(AsBool(*Owned(CreateBooleanValue(true))));
  EXPECT_THROW(AsBool(*GetNullValue(ValueType::Boolean)), std::runtime_error);
  EXPECT_EQ(AsNumber(*Owned(CreateNumberValue(4.5))), 4.5);
  // Text is the exception among these accessors: null reads as empty and does not raise.
  EXPECT_EQ(AsText(*GetNullValue(ValueType::Text)), "");
  EXPECT_EQ(AsText(*Owned(new TextValueImpl(std::string("t")))), "t");
  EXPECT_EQ(UuidToStdString(AsUuid(*Owned(CreateUuidValue(kId)))), UuidToStdString(kId));
  // The text form rounds to six significant digits, so it cannot stand in for AsNumber.
  EXPECT_EQ(AsDelimitedText(*Owned(CreateNumberValue(1234567))), "1.23457e+06");
}

}  // namespace
}  // namespace KestrinCore
