/*
 * Checks how values of the fifteen kinds are made, compared, printed and copied, using both the
 * exported creators and the implementation classes. Most tests walk a table of cases, and the
 * comparison tests try each pair in both directions so that a one-sided rule shows up. Null values
 * run through the tests, because a null value still has a kind, a place in the order and its own
 * behaviour when read. The sort test then mixes kinds, nulls and NaNs, and the last test covers
 * who owns the elements of a collection. Values made here belong to the test and sit in owning
 * pointers, while those from GetNullValue are shared and are held as plain pointers or references.
 */
#include "values/value_impl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/formatting.h"
#include "api/values.h"
#include "base/exceptions.h"
#include "base/vector_list.h"
#include "value_types/location_impl.h"
#include "values/test_support_values.h"

namespace KestrinCore {
namespace {

using Owned = DestroyingPtr<Value>;

// ToString hands over a new string, so it is held by an owning pointer and copied out before that
// pointer destroys it. Null durations and null color codes raise here instead of giving a text.
std::string Text(const Value& v) {
  DestroyingPtr<String> s(v.ToString());
  return AsStdString(*s);
}

// The two ids differ only in the last digit, so kIdA sorts before kIdB wherever ids are ordered.
const PocoUuid kIdA("00000000-0000-4000-8000-00000000000a");
const PocoUuid kIdB("00000000-0000-4000-8000-00000000000b");

using Testing::Texts;

// The list only borrows the ids, hence NoReleasePolicy: destroying them would hit the constants
// above. The cast is needed because the list holds non-const pointers. The finished value has its
// own clones and outlives the list.
Owned Tags(std::initializer_list<const Uuid*> ids) {
  VectorList<Uuid*, NoReleasePolicy> list;
  for (const Uuid* id : ids) list.Add(const_cast<Uuid*>(id));
  return Owned(CreateTagCollectionValue(list));
}

// Built straight from the implementation class, as the creators in values_api.cpp include none for
// locations. Latitude comes first, which matters for both the text and the order.
Owned Location(double latitude, double longitude) {
  return Owned(new LocationValueImpl(LocationImpl(GeoCoordinateImpl(latitude, longitude)), "{}"));
}

// The position in the vector is the type code, so the order of the emplace_back calls must follow
// ValueType: the boolean is 0 and the note collection is 14.
TEST(ValueTest, EveryKindHasItsCodeAndASharedNullValue) {
  std::vector<Owned> values;
  values.emplace_back(CreateBooleanValue(true));
  values.emplace_back(CreateDateTimeValue(0));
  values.emplace_back(new FormattingValueImpl());
  values.emplace_back(CreateNoteValue(kIdA));
  values.emplace_back(CreateNumberValue(1));
  values.emplace_back(CreateResourceValue(kIdA));
  values.emplace_back(new ResourceCollectionValueImpl());
  values.emplace_back(Tags({&kIdA}));
  // An empty text is still a value. Only the default-built formatting at 2 and resource collection
  // at 6 are expected to be null in the loop below.
  values.emplace_back(CreateTextValue(*GetEmptyString()));
  values.emplace_back(Texts({"a"}));
  values.emplace_back(CreateUuidValue(kIdA));
  values.emplace_back(CreateDurationValue(5));
  values.emplace_back(Location(1, 2));
  values.emplace_back(CreateColorCodeValue(3));
  values.emplace_back(CreateSingleNoteCollectionValue(kIdA));
  for (int32_t code = 0; code <= 14; ++code) {
    const auto type = static_cast<ValueType>(code);
    if (values[code]) {
      EXPECT_EQ(values[code]->GetValueType(), type) << code;
      EXPECT_EQ(values[code]->IsNull(), code == 2 || code == 6) << code;
    }
    // GetNullValue must give the same object on each call, whereas CreateNullValue gives a
    // separate one that the caller owns. The two still have to be equal in both Equals and
    // CompareTo.
    const Value* shared = GetNullValue(type);
    ASSERT_NE(shared, nullptr) << code;
    EXPECT_EQ(shared, GetNullValue(type));
    EXPECT_EQ(shared->GetValueType(), type);
    EXPECT_TRUE(shared->IsNull()) << code;
    Owned created(CreateNullValue(type));
    EXPECT_NE(created.get(), shared);
    EXPECT_TRUE(created->IsNull());
    EXPECT_TRUE(created->Equals(*shared)) << code;
    EXPECT_EQ(created->CompareTo(*shared), Ordering::Equal);
    Owned clone(shared->Clone());
    EXPECT_TRUE(clone->IsNull());
    EXPECT_EQ(clone->GetValueType(), type);
  }
  // The codes just outside 0 to 14 are tried. The exported functions answer with a null pointer,
  // while NullValue itself throws.
  EXPECT_EQ(GetNullValue(static_cast<ValueType>(15)), nullptr);
  EXPECT_EQ(CreateNullValue(static_cast<ValueType>(-1)), nullptr);
  EXPECT_THROW(NullValue(static_cast<ValueType>(15)), InvalidArgumentException);
}

// Kinds differ in what reading a null value does. Boolean, number, date and duration raise from
// GetValue, while the others checked below return an empty result such as nullptr or kNoColorCode.
TEST(ValueTest, NullValuesHoldNothing) {
  const auto& nullBoolean = static_cast<const BooleanValue&>(*GetNullValue(ValueType::Boolean));
  const auto& nullNumber = static_cast<const NumberValue&>(*GetNullValue(ValueType::Number));
  const auto& nullDate = static_cast<const DateTimeValue&>(*GetNullValue(ValueType::DateTime));
  // Wrapping each read in a function lets one try block check them all. An exception that is not a
  // runtime_error would leave the loop and fail the test.
  for (const std::function<void()>& read : std::vector<std::function<void()>>{
           [&] { nullBoolean.GetValue(); }, [&] { nullNumber.GetValue(); },
           [&] { nullDate.GetValue(); },
           [] { static_cast<const DurationValue*>(GetNullValue(ValueType::Duration))->GetValue(); },
           [] { DestroyingPtr<String>(GetNullValue(ValueType::Duration)->ToString()); },
           [] { DestroyingPtr<String>(GetNullValue(ValueType::ColorCode)->ToString()); }}) {
    try {
      read();
      ADD_FAILURE() << "no null-access error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "AccessInvalidNullableObject");
    }
  }
  // A null color code raises only from ToString; GetValue returns kNoColorCode instead.
  EXPECT_EQ(static_cast<const ColorCodeValue&>(*GetNullValue(ValueType::ColorCode)).GetValue(),
            kNoColorCode);
  EXPECT_EQ(static_cast<const TextValue&>(*GetNullValue(ValueType::Text)).GetValue(), nullptr);
  EXPECT_EQ(static_cast<const NoteValue&>(*GetNullValue(ValueType::Note)).GetValue(), nullptr);
  EXPECT_EQ(static_cast<const FormattingValue&>(*GetNullValue(ValueType::Formatting)).GetValue(),
            nullptr);
  EXPECT_TRUE(static_cast<const UuidValue&>(*GetNullValue(ValueType::Uuid)).GetValue().IsNull());
  EXPECT_TRUE(
      static_cast<const LocationValue&>(*GetNullValue(ValueType::Location)).GetValue().IsUnknown());
  // Content can make a value null without CreateNullValue: the null id does, and so does an empty
  // tag list. An empty text does not.
  EXPECT_TRUE(Owned(CreateUuidValue(*GetNullUuid()))->IsNull());
  EXPECT_FALSE(Owned(CreateTextValue(*GetEmptyString()))->IsNull());
  EXPECT_TRUE(Owned(CreateTagCollectionValue(VectorList<Uuid*, NoReleasePolicy>()))->IsNull());
}

TEST(ValueTest, TextForms) {
  struct Case {
    Owned value;
    std::string expected;
  };
  // A null boolean prints "false", but a real false prints "0". Durations need the LL suffix,
  // since 90 * 60 * 1000000 is 5400000000 and overflows 32 bits; each part carries the sign, and
  // half a second prints nothing. Numbers keep six significant digits, so 1234567 becomes
  // 1.23457e+06. Locations have four decimals, padded to width 8 for latitude and 9 for longitude,
  // so 11.5 becomes two spaces and 11.5000; longer numbers such as -12345.2500 simply take more
  // room.
  Case cases[] = {
      {Owned(CreateBooleanValue(true)), "1"},
      {Owned(CreateBooleanValue(false)), "0"},
      {Owned(CreateNullValue(ValueType::Boolean)), "false"},
      {Owned(CreateColorCodeValue(3)), "3"},
      {Owned(CreateColorCodeValue(-2)), "-2"},
      {Owned(CreateDateTimeValue(0)), "1970-01-01T00:00:00Z"},
      {Owned(CreateDateTimeValue(1714566896)), "2024-05-01T12:34:56Z"},
      {Owned(CreateDateTimeValue(-1)), "1969-12-31T23:59:59Z"},
      {Owned(CreateDateTimeValue(std::numeric_limits<int64_t>::max())), "9999-12-31T23:59:59Z"},
      {Owned(CreateDateTimeValue(std::numeric_limits<int64_t>::min())), "0000-01-01T00:00:00Z"},
      {Owned(CreateDurationValue(90LL * 60 * 1000000)), "1 hour 30 minutes"},
      {Owned(CreateDurationValue(-90LL * 1000000)), "-1 minutes -30 seconds"},
      {Owned(CreateDurationValue(500000)), ""},
      {Owned(CreateNumberValue(5)), "5"},
      {Owned(CreateNumberValue(0.5)), "0.5"},
      {Owned(CreateNumberValue(1234567)), "1.23457e+06"},
      {Owned(CreateNumberValue(-0.000001)), "-1e-06"},
      {Owned(CreateNullValue(ValueType::Number)), "0"},
      {Owned(CreateNullValue(ValueType::Formatting)), ""},
      {Owned(CreateNoteValue(kIdA)), "00000000-0000-4000-8000-00000000000a"},
      {Owned(CreateResourceValue(kIdB)), "00000000-0000-4000-8000-00000000000b"},
      {Owned(CreateNullValue(ValueType::Note)), ""},
      {Owned(CreateNullValue(ValueType::Resource)), ""},
      {Owned(CreateUuidValue(kIdA)), "00000000-0000-4000-8000-00000000000a"},
      {Owned(CreateNullValue(ValueType::Uuid)), "00000000-0000-0000-0000-000000000000"},
      {Owned(CreateTextValue(StringImpl("abc"))), "abc"},
      {Owned(CreateNullValue(ValueType::Text)), ""},
      {Location(48.1234, 11.5), " 48.1234,  11.5000"},
      {Location(-33.86882, 151.20929), "-33.8688, 151.2093"},
      {Location(1234.5, -12345.25), "1234.5000,-12345.2500"},
      {Owned(CreateNullValue(ValueType::Location)), ""},
      {Tags({&kIdB}), "00000000-0000-4000-8000-00000000000b"},
      {Owned(CreateNullValue(ValueType::TagCollection)), ""},
      {Texts({"one"}), "one"},
      {Owned(CreateNullValue(ValueType::TextCollection)), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(*c.value), c.expected) << static_cast<int>(c.value->GetValueType());
  }
  // The temporary owner lives until the end of the whole expression, so the reference into it is
  // still valid when GetValue runs.
  EXPECT_EQ(static_cast<const DateTimeValue&>(*Owned(CreateDateTimeValue(0))).GetValue(), 0);

  // Joined forms list the elements in their value order, never in the set's address order; an
  // empty text adds no separator while the text built so far is empty.
  struct Joined {
    std::vector<const char*> texts;
    std::string expected;
  };
  // With "", "b" and "c" the empty text sorts first and leaves the result empty, so "b" follows
  // without a separator and the result is "b, c". Letters that differ only in case put the small
  // one first, hence b before B.
  const Joined joined[] = {
      {{"", "b", "c"}, "b, c"}, {{"c", "B", "a", "b"}, "a, b, B, c"}, {{"y", "x"}, "x, y"}};
  for (const Joined& j : joined) {
    std::vector<const char*> texts = j.texts;
    // next_permutation stops after the last order, so it must start from the first one to reach
    // them all. Both calls compare the pointers, not the letters, which is enough here: four texts
    // give 24 rounds.
    std::sort(texts.begin(), texts.end());
    do {
      // Each round makes new strings, so their addresses vary along with the order in which they
      // are added. The list owns them and destroys them when the round ends.
      VectorList<String*, DestroyReleasePolicy> list;
      for (const char* t : texts) list.Add(new StringImpl(t));
      EXPECT_EQ(Text(TextCollectionValueImpl(list)), j.expected);
    } while (std::next_permutation(texts.begin(), texts.end()));
  }
  EXPECT_EQ(Text(*Tags({&kIdB, &kIdA})), UuidToStdString(kIdA) + ", " + UuidToStdString(kIdB));
}

TEST(ValueTest, DurationsFromAndToText) {
  struct Case {
    const char* text;
    bool isNull;
    int64_t microseconds;
  };
  // A bare number counts as hours: 1.5 * 3600 * 1000000 is 5400000000, the same as "1h30m". Text
  // that cannot be read and a plain "0" both end as a null duration.
  const Case cases[] = {{"1h30m", false, 5400000000},
                        {"2 weeks 1 day", false, 15 * 86400000000LL},
                        {"1.5", false, 5400000000},
                        {"abc", true, 0},
                        {"0", true, 0},
                        {"", true, 0}};
  for (const Case& c : cases) {
    Owned v(CreateDurationValueFromText(StringImpl(c.text)));
    // Failure to parse shows as a value whose IsNull is true, not as a null pointer, so the kind
    // can still be checked.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetValueType(), ValueType::Duration);
    EXPECT_EQ(v->IsNull(), c.isNull) << c.text;
    if (!c.isNull) {
      EXPECT_EQ(static_cast<const DurationValue&>(*v).GetValue(), c.microseconds) << c.text;
    }
  }
  DestroyingPtr<DurationValue> ninety(CreateDurationValue(90LL * 60 * 1000000));
  EXPECT_STREQ(DestroyingPtr<String>(DurationValueToText(*ninety))->c_str(), "1 hour 30 minutes");
  // Unlike ToString, which raises on a null duration, this function reports a missing text with a
  // null pointer.
  EXPECT_EQ(
      DurationValueToText(static_cast<const DurationValue&>(*GetNullValue(ValueType::Duration))),
      nullptr);
}

TEST(ValueTest, DateTimesAreClampedAndComparedBySecond) {
  const int64_t latest = 253402300799;    // 9999-12-31 23:59:59 UTC
  const int64_t earliest = -62167219200;  // 0000-01-01 00:00:00 UTC
  struct Case {
    int64_t seconds;
    int64_t stored;
  };
  // Both limits are tried exactly and one second beyond, and then with the extreme integers, which
  // would overflow if they were turned into microseconds before being clamped.
  const Case cases[] = {{0, 0},
                        {latest, latest},
                        {latest + 1, latest},
                        {earliest, earliest},
                        {earliest - 1, earliest},
                        {std::numeric_limits<int64_t>::max(), latest},
                        {std::numeric_limits<int64_t>::min(), earliest}};
  for (const Case& c : cases) {
    Owned v(CreateDateTimeValue(c.seconds));
    EXPECT_EQ(static_cast<const DateTimeValue&>(*v).GetValue(), c.stored) << c.seconds;
  }
  // The sum is exactly one second past the latest moment, since 999999 + 1 is 1000000
  // microseconds. Clamping goes back to the start of the last second, with no fraction left.
  const DateTimeValueImpl late(Poco::Timestamp(latest * 1000000 + 999999 + 1));
  EXPECT_EQ(late.GetTimestamp().epochMicroseconds(), latest * 1000000);

  // 1.0 and 1.5 seconds fall in the same second, so they are equal and order as equal. The
  // fraction is ignored only when comparing; the stored timestamp keeps it.
  const DateTimeValueImpl a(Poco::Timestamp(1000000));
  const DateTimeValueImpl b(Poco::Timestamp(1500000));
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.CompareTo(b), Ordering::Equal);
  EXPECT_EQ(b.GetTimestamp().epochMicroseconds(), 1500000);
}

TEST(ValueTest, Equality) {
  const double nan = std::nan("");
  struct Case {
    Owned a, b;
    bool equal;
  };
  // Equality needs the same kind first: the number 5 is not the text "5", and a location is not a
  // text that reads exactly like it. Nulls are equal only within one kind, and a zero duration is
  // not a null one. NaN is unequal even to NaN, although CompareTo calls the two equal.
  Case cases[] = {
      {Owned(CreateNullValue(ValueType::Number)), Owned(CreateNumberValue(0)), false},
      {Owned(CreateNullValue(ValueType::Text)), Owned(CreateNullValue(ValueType::Text)), true},
      {Owned(CreateNumberValue(nan)), Owned(CreateNumberValue(nan)), false},
      {Owned(CreateNumberValue(2)), Owned(CreateNumberValue(2)), true},
      {Owned(CreateNumberValue(5)), Owned(CreateTextValue(StringImpl("5"))), false},
      {Owned(CreateBooleanValue(true)), Owned(CreateBooleanValue(true)), true},
      {Owned(CreateBooleanValue(true)), Owned(CreateBooleanValue(false)), false},
      {Owned(CreateColorCodeValue(4)), Owned(CreateColorCodeValue(4)), true},
      {Owned(CreateDurationValue(7)), Owned(CreateDurationValue(7)), true},
      {Owned(CreateDurationValue(7)), Owned(CreateDurationValue(8)), false},
      {Owned(CreateDurationValue(0)), Owned(CreateNullValue(ValueType::Duration)), false},
      {Owned(CreateNoteValue(kIdA)), Owned(CreateNoteValue(kIdA)), true},
      {Owned(CreateNoteValue(kIdA)), Owned(CreateNoteValue(kIdB)), false},
      {Owned(CreateNoteValue(kIdA)), Owned(CreateResourceValue(kIdA)), false},
      {Owned(CreateUuidValue(kIdA)), Owned(CreateUuidValue(kIdA)), true},
      {Owned(new TextValueImpl(std::string("a"))), Owned(new TextValueImpl(std::string("a"))),
       true},
      {Owned(new TextValueImpl(std::string("a"))), Owned(new TextValueImpl(std::string("A"))),
       false},
      {Location(1, 2), Location(1, 2), true},
      {Location(1, 2), Location(1, 2.5), false},
      {Location(1, 2), Owned(new TextValueImpl(std::string("  1.0000,   2.0000"))), false},
      {Owned(CreateNullValue(ValueType::Location)), Owned(CreateNullValue(ValueType::Location)),
       true},
      {Owned(CreateNullValue(ValueType::Formatting)), Owned(new FormattingValueImpl()), true},
      {Tags({&kIdA}), Tags({&kIdA}), true},
      {Tags({&kIdA}), Tags({&kIdB}), false},
      {Tags({&kIdA}), Tags({&kIdA, &kIdB}), false},
      {Owned(CreateNullValue(ValueType::TagCollection)),
       Owned(CreateNullValue(ValueType::ResourceCollection)), false},
  };
  for (const Case& c : cases) {
    const auto kind = static_cast<int>(c.a->GetValueType());
    // Both directions are checked, and the operators must agree with Equals.
    EXPECT_EQ(c.a->Equals(*c.b), c.equal) << kind << " " << Text(*c.a);
    EXPECT_EQ(c.b->Equals(*c.a), c.equal) << kind;
    EXPECT_EQ(*c.a == *c.b, c.equal);
    EXPECT_EQ(*c.a != *c.b, !c.equal);
  }

  // Equal elements make equal collections, whatever order their sets keep them in.
  const Owned ba = Texts({"b", "a"});
  const Owned ab = Texts({"a", "b"});
  EXPECT_TRUE(ba->Equals(*ab));
  EXPECT_TRUE(ab->Equals(*ba));
  // Both sides have two elements, and each "a" on the left is found on the right. Only the
  // unmatched "b" tells them apart, so looking from one side would not be enough.
  EXPECT_FALSE(Texts({"a", "a"})->Equals(*ab));
}

TEST(ValueTest, Ordering) {
  const double nan = std::nan("");
  struct Case {
    Owned a, b;
    Ordering expected;
  };
  // Nulls are decided first, then the kind codes, and only then the content. Texts ignore case
  // until they tie, so apple comes before Banana and a before A. NaN goes after every other
  // number. Locations compare latitude, then longitude. Notes and tag collections with different
  // ids order as equal although Equals says they differ, so Ordering::Equal must not be taken as
  // proof of equality. Text collections compare in sorted order: a, c against a, b is Greater.
  Case cases[] = {
      {Owned(CreateNullValue(ValueType::Number)), Owned(CreateNumberValue(0)), Ordering::Less},
      {Owned(CreateNumberValue(2)), Owned(CreateNumberValue(10)), Ordering::Less},
      {Owned(CreateNumberValue(5)), Owned(new TextValueImpl(std::string("abc"))), Ordering::Less},
      {Owned(CreateNumberValue(nan)), Owned(CreateNumberValue(1e300)), Ordering::Greater},
      {Owned(CreateNumberValue(nan)), Owned(CreateNumberValue(nan)), Ordering::Equal},
      {Owned(CreateNumberValue(-1)), Owned(CreateNumberValue(nan)), Ordering::Less},
      {Owned(CreateBooleanValue(false)), Owned(CreateBooleanValue(true)), Ordering::Less},
      {Owned(CreateColorCodeValue(-1)), Owned(CreateColorCodeValue(3)), Ordering::Less},
      {Owned(CreateDurationValue(-1)), Owned(CreateDurationValue(3)), Ordering::Less},
      {Owned(CreateNullValue(ValueType::Duration)), Owned(CreateNumberValue(1)), Ordering::Less},
      {Owned(CreateDateTimeValue(20)), Owned(CreateDateTimeValue(10)), Ordering::Greater},
      {Owned(new TextValueImpl(std::string("apple"))),
       Owned(new TextValueImpl(std::string("Banana"))), Ordering::Less},
      {Owned(new TextValueImpl(std::string("a"))), Owned(new TextValueImpl(std::string("A"))),
       Ordering::Less},
      {Owned(new TextValueImpl(std::string("b"))), Owned(new TextValueImpl(std::string("b"))),
       Ordering::Equal},
      {Texts({"Zed"}), Texts({"apple"}), Ordering::Greater},
      {Owned(CreateUuidValue(kIdA)), Owned(CreateUuidValue(kIdB)), Ordering::Less},
      {Location(1, 5), Location(1, 6), Ordering::Less},
      {Location(2, 0), Location(1, 9), Ordering::Greater},
      {Location(1, 2), Location(1, 2), Ordering::Equal},
      {Owned(CreateNoteValue(kIdB)), Owned(CreateNoteValue(kIdA)), Ordering::Equal},
      {Tags({&kIdA}), Tags({&kIdB}), Ordering::Equal},
      // Equal collections order as equal, whatever order their sets keep them in.
      {Texts({"b", "a"}), Texts({"a", "b"}), Ordering::Equal},
      {Texts({"c", "a"}), Texts({"a", "b"}), Ordering::Greater},
      // Kinds order by their codes, not by their texts.
      {Owned(CreateNumberValue(10)), Owned(new TextValueImpl(std::string("5"))), Ordering::Less},
      {Owned(CreateBooleanValue(true)), Owned(CreateNumberValue(0)), Ordering::Less},
      {Owned(CreateColorCodeValue(1)), Owned(CreateSingleNoteCollectionValue(kIdA)),
       Ordering::Less},
      // Null values come first, also against other kinds, and never print themselves.
      {Owned(CreateNullValue(ValueType::ColorCode)), Owned(new TextValueImpl(std::string("0"))),
       Ordering::Less},
      {Owned(CreateNumberValue(-5)), Owned(CreateNullValue(ValueType::DateTime)),
       Ordering::Greater},
      {Owned(CreateNullValue(ValueType::Text)), Owned(CreateNullValue(ValueType::Number)),
       Ordering::Greater},
      {Owned(CreateNullValue(ValueType::Text)), Owned(CreateNullValue(ValueType::Text)),
       Ordering::Equal},
  };
  for (const Case& c : cases) {
    const auto kind = static_cast<int>(c.a->GetValueType());
    // The message after << is built only when the check fails. That matters for the rows with a
    // null duration or color code on the left, whose ToString would raise.
    EXPECT_EQ(c.a->CompareTo(*c.b), c.expected) << kind << " " << Text(*c.a);
    // Swapping the sides must flip the result. The negation relies on Less and Greater being
    // opposite numbers and Equal being zero.
    EXPECT_EQ(c.b->CompareTo(*c.a), static_cast<Ordering>(-static_cast<int>(c.expected))) << kind;
  }
}

// std::sort has undefined behaviour if its comparison is not a strict weak ordering, so the rules
// are first checked on the mixed values and the sorts follow.
TEST(ValueTest, SortingEveryKindWithNansAndNullsIsAStrictWeakOrdering) {
  const double nan = std::nan("");
  DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormatting());
  std::vector<Owned> values;
  // Repeated numbers and two NaNs give ties to handle, while 9 and 10 would swap places if numbers
  // were compared as texts.
  for (double d : {3.0, nan, -1.0, 0.0, nan, 2.5, -1.0, 1e9, 9.0, 10.0})
    values.emplace_back(CreateNumberValue(d));
  for (const char* text : {"5", "apple", "Apple", "10"})
    values.emplace_back(new TextValueImpl(std::string(text)));
  values.emplace_back(CreateBooleanValue(true));
  values.emplace_back(CreateBooleanValue(false));
  values.emplace_back(CreateDateTimeValue(9));
  values.emplace_back(new FormattingValueImpl(*formatting));
  values.emplace_back(CreateNoteValue(kIdA));
  values.emplace_back(CreateResourceValue(kIdB));
  values.emplace_back(Tags({&kIdB, &kIdA}));
  values.emplace_back(Texts({"9", "10"}));
  values.emplace_back(Texts({"10", "9"}));
  values.emplace_back(CreateUuidValue(kIdB));
  values.emplace_back(CreateDurationValue(10));
  values.emplace_back(Location(5, 9));
  values.emplace_back(CreateColorCodeValue(5));
  values.emplace_back(CreateSingleNoteCollectionValue(kIdB));
  for (ValueType t : {ValueType::Number, ValueType::DateTime, ValueType::ColorCode,
                      ValueType::Number, ValueType::Text}) {
    values.emplace_back(CreateNullValue(t));
  }
  {
    // CloneWith works on a collection that is null because it is empty, and the result is no
    // longer null. The clone stands alone, so destroying the source at the end of the block does
    // not affect it.
    DestroyingPtr<ResourceCollectionValue> none(
        CreateResourceCollectionValue(VectorList<Uuid*, NoReleasePolicy>()));
    values.emplace_back(none->CloneWith(kIdA));
  }
  const auto less = [](const Owned& a, const Owned& b) {
    return a->CompareTo(*b) == Ordering::Less;
  };
  // Irreflexive, asymmetric, transitive, and incomparability is transitive.
  for (const Owned& a : values) {
    EXPECT_FALSE(less(a, a)) << Text(*a);
    for (const Owned& b : values) {
      EXPECT_FALSE(less(a, b) && less(b, a)) << Text(*a) << " " << Text(*b);
      for (const Owned& c : values) {
        if (less(a, b) && less(b, c)) {
          EXPECT_TRUE(less(a, c)) << Text(*a) << " < " << Text(*b) << " < " << Text(*c);
        }
        // Two values are equivalent when neither is less than the other. A plain < on doubles
        // fails here: NaN would be equivalent to both -1 and 3, yet -1 is less than 3.
        const bool abEquivalent = !less(a, b) && !less(b, a);
        const bool bcEquivalent = !less(b, c) && !less(c, b);
        if (abEquivalent && bcEquivalent) {
          EXPECT_TRUE(!less(a, c) && !less(c, a));
        }
      }
    }
  }
  // IsNull is tested before Text because the list holds a null color code, which would raise when
  // printed.
  const auto render = [&values] {
    std::string out;
    for (const Owned& v : values) {
      out += std::to_string(static_cast<int>(v->GetValueType())) +
             (v->IsNull() ? ":null " : ":" + Text(*v) + " ");
    }
    return out;
  };
  // A fixed seed repeats the same shuffles on each run of a given build, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  std::shuffle(values.begin(), values.end(), random);
  std::stable_sort(values.begin(), values.end(), less);
  const std::string first = render();
  for (int round = 0; round < 3; ++round) {
    std::shuffle(values.begin(), values.end(), random);
    std::sort(values.begin(), values.end(), less);
    // Equivalent values may swap places, so compare kinds and null states only.
    std::string kinds;
    for (const Owned& v : values) {
      kinds += std::to_string(static_cast<int>(v->GetValueType())) + (v->IsNull() ? "n " : " ");
    }
    // The five nulls lead, in the order of their codes, and the other 29 values follow by code.
    // Adding a value to the list above means changing this string too.
    EXPECT_EQ(kinds,
              "1n 4n 4n 8n 13n 0 0 1 2 3 4 4 4 4 4 4 4 4 4 4 5 6 7 8 8 8 8 9 9 10 11 12 13 14 ")
        << first;
  }
  // Within a kind, content decides: numbers by value with NaN last, texts case-insensitively.
  const std::string numbers = "4:-1 4:-1 4:0 4:2.5 4:3 4:9 4:10 4:1e+09 4:nan 4:nan ";
  EXPECT_NE(first.find(numbers), std::string::npos) << first;
  // As texts, "10" comes before "5" because the first characters decide, while the numbers above
  // run 9, 10.
  EXPECT_NE(first.find("8:10 8:5 8:apple 8:Apple "), std::string::npos) << first;
}

TEST(ValueTest, CollectionsHoldTheirOwnClones) {
  const Owned twoTags = Tags({&kIdA, &kIdB});
  const auto& tags = static_cast<const TagCollectionValue&>(*twoTags);
  EXPECT_EQ(tags.GetValue().GetCount(), 2);
  // The set looks for the object itself, not for an equal id, so not finding kIdA shows that the
  // value holds a clone.
  EXPECT_FALSE(tags.GetValue().Contains(const_cast<PocoUuid*>(&kIdA)));

  // Removal goes by the id's content: kIdA itself is not in the set, but the clone equal to it is
  // dropped.
  DestroyingPtr<TagCollectionValue> withoutA(tags.CloneWithout(kIdA));
  ASSERT_EQ(withoutA->GetValue().GetCount(), 1);
  EXPECT_EQ(Text(*withoutA), UuidToStdString(kIdB));
  const PocoUuid other;
  // With nothing to remove the result is still a new object, which the caller must destroy.
  DestroyingPtr<TagCollectionValue> unchanged(tags.CloneWithout(other));
  EXPECT_EQ(unchanged->GetValue().GetCount(), 2);
  EXPECT_NE(unchanged.get(), &tags);
  // The inner result is a temporary that lasts until the outer call is done. Removing kIdB again
  // from the emptied collection changes nothing, and a collection without elements is null.
  DestroyingPtr<TagCollectionValue> emptied(
      DestroyingPtr<TagCollectionValue>(withoutA->CloneWithout(kIdB))->CloneWithout(kIdB));
  EXPECT_TRUE(emptied->IsNull());

  // Equal ids held by different objects are all kept, as in any set of objects.
  DestroyingPtr<TagCollectionValue> twice(tags.CloneWith(kIdA));
  EXPECT_EQ(twice->GetValue().GetCount(), 3);
  // All equal ids go at once: of A, B and the added A only B is left.
  DestroyingPtr<TagCollectionValue> noA(twice->CloneWithout(kIdA));
  EXPECT_EQ(noA->GetValue().GetCount(), 1);

  DestroyingPtr<ResourceCollectionValue> resources(
      CreateResourceCollectionValue(VectorList<Uuid*, NoReleasePolicy>()));
  DestroyingPtr<ResourceCollectionValue> oneResource(resources->CloneWith(kIdB));
  EXPECT_EQ(oneResource->GetValueType(), ValueType::ResourceCollection);
  EXPECT_EQ(Text(*oneResource), UuidToStdString(kIdB));

  Owned texts = Texts({"a"});
  DestroyingPtr<TextCollectionValue> more(
      static_cast<const TextCollectionValue&>(*texts).CloneWith(StringImpl("b")));
  EXPECT_EQ(more->GetValue().GetCount(), 2);
  Owned clone(more->Clone());
  EXPECT_EQ(clone->GetValueType(), ValueType::TextCollection);
  EXPECT_EQ(static_cast<const TextCollectionValue&>(*clone).GetValue().GetCount(), 2);

  // The value keeps clones: the caller's ids may go away.
  auto* id = new PocoUuid(kIdA);
  // This list owns its ids, so Clear destroys the one the value was made from. The text can still
  // be read afterwards only because the value cloned it, and the null entry leaves no trace in it.
  VectorList<Uuid*, DestroyReleasePolicy> owned;
  owned.Add(id);
  owned.Add(nullptr);
  Owned notes(CreateNoteCollectionValue(owned));
  owned.Clear();
  EXPECT_EQ(Text(*notes), UuidToStdString(kIdA));
}

}  // namespace
}  // namespace KestrinCore
