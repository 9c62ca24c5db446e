/*
 * Checks the text and date helpers together with the exported functions built on them, mostly with
 * the same inputs for both. Inside this namespace the exported ContainsText and IncrementTitle are
 * called with a leading "::", since the internal functions have the same names. Strings,
 * containers and enumerators are held in owning pointers, and the functions under test get raw
 * pointers to them. Most tests run a table of cases and print the input when one fails.
 */
#include "base/text_utilities.h"
#include "api/object_deleter.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Poco/DateTime.h>
#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/text_utilities.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"

namespace KestrinCore {
namespace {

template <class T>
using Owned = DestroyingPtr<T>;

// The pointer must outlive the calls that borrow the string through get().
Owned<String> Str(const std::string& text) { return Owned<String>(new StringImpl(text)); }

// Copies the strings, since the originals stay with the collection. No element may be null, as
// each one is dereferenced.
std::vector<std::string> Texts(const Enumerable<String*>& strings) {
  std::vector<std::string> texts;
  Owned<Enumerator<String*>> it(strings.GetEnumerator());
  while (it->MoveNext()) texts.push_back(it->GetCurrent()->c_str());
  return texts;
}

TEST(TextUtilitiesTest, ExplodeAndImplode) {
  // Blanks to trim, a duplicate and two empty tokens at the end, all in one input.
  const std::string text = " b , a , b,,";
  EXPECT_EQ(ExplodeStrings(text, ","), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(ExplodeStringsToVector(text, ","), (std::vector<std::string>{"b", "a", "b"}));
  // Separators are single characters, not a sequence.
  EXPECT_EQ(ExplodeStringsToVector("a;b,c", ",;"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(ExplodeStrings("", ",").empty());

  Owned<String> s = Str(text);
  Owned<String> comma = Str(",");
  Owned<DestroyableCollection<String*>> set(ExplodeStringsToCollection(s.get(), comma.get()));
  // Stops the test on null, since the next line dereferences the pointer.
  ASSERT_NE(set, nullptr);
  std::vector<std::string> fromSet = Texts(*set);
  // Sorted first, so that the test doesn't depend on the enumeration order of the set.
  std::sort(fromSet.begin(), fromSet.end());
  EXPECT_EQ(fromSet, (std::vector<std::string>{"a", "b"}));
  Owned<DestroyableCollection<String*>> trimmed(
      ExplodeStringsToCollectionTrimmed(s.get(), comma.get()));
  EXPECT_EQ(trimmed->GetCount(), 2);
  Owned<DestroyableList<String*>> list(ExplodeStringsToListTrimmed(s.get(), comma.get()));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"b", "a", "b"}));

  Owned<String> glue = Str("; ");
  Owned<String> joined(ImplodeStringCollection(list.get(), glue.get()));
  EXPECT_STREQ(joined->c_str(), "a; b");
  Owned<Enumerator<String*>> it(list->GetEnumerator());
  Owned<String> inOrder(ImplodeEnumerableStrings(it.get(), glue.get(), 3));
  EXPECT_STREQ(inOrder->c_str(), "b; a; b");
  // Without the upper bound on the count, 2147483647 * (2 + 16) bytes, about 38 GB, would be
  // reserved here. The null enumerator then simply yields nothing.
  Owned<String> huge(ImplodeEnumerableStrings(nullptr, glue.get(), 2147483647));
  EXPECT_STREQ(huge->c_str(), "");
  VectorList<String*, NoReleasePolicy> none;
  // The temporary owner lives until the end of the full expression, so the characters are still
  // there when they are compared.
  EXPECT_STREQ(Owned<String>(ImplodeStringCollection(&none, glue.get()))->c_str(), "");

  // The list holds only "a" and "b", so finding "A" shows that case is ignored.
  Owned<String> upper = Str("A");
  EXPECT_TRUE(CollectionContainsText(upper.get(), list.get()));
  Owned<String> other = Str("c");
  EXPECT_FALSE(CollectionContainsText(other.get(), list.get()));
  EXPECT_FALSE(CollectionContainsText(upper.get(), nullptr));
}

TEST(TextUtilitiesTest, CompactWhitespace) {
  EXPECT_EQ(CompactWhitespace("  x  \r\n\r\n\ty\n"), "x\ny");
  // Blanks inside a line are kept; only its ends are trimmed.
  EXPECT_EQ(CompactWhitespace("a  b \n\n"), "a  b");
  EXPECT_EQ(CompactWhitespace(" \r\n "), "");
  EXPECT_EQ(CompactWhitespace(""), "");
  EXPECT_EQ(CompactWhitespace("\n\nz"), "z");
  // The no-break space, C2 A0, isn't ASCII and stays at the start of the line, while the vertical
  // tab and form feed at its end are trimmed.
  EXPECT_EQ(CompactWhitespace("\xc2\xa0 caf\xc3\xa9 \v\f\r\n\tb"), "\xc2\xa0 caf\xc3\xa9\nb");
}

TEST(TextUtilitiesTest, ContainmentAndAffixes) {
  struct Case {
    const char* needle;
    const char* text;
    bool contains;
  } cases[] = {
      {"Note", "my notes", true},
      {"", "", true},
      {"x", "", false},
      {"notes!", "notes", false},
      // Both sides lower-cased by Unicode, not the needle by ASCII only.
      {"Ärger", "so viel ärger", true},
      {"ÄRGER", "Ärger", true},
      {"ΣΟΦΙΑ", "σοφια", true},
  };
  // Each case goes through the std::string function and the exported one, which must agree.
  for (const Case& c : cases) {
    EXPECT_EQ(ContainsText(c.needle, c.text), c.contains) << c.needle << " in " << c.text;
    Owned<String> needle = Str(c.needle);
    Owned<String> text = Str(c.text);
    EXPECT_EQ(::ContainsText(needle.get(), text.get()), c.contains);
  }
  EXPECT_TRUE(::ContainsText(nullptr, nullptr));

  EXPECT_TRUE(StartsText("ABC", "abcdef"));
  EXPECT_FALSE(StartsString("ABC", "abcdef"));
  EXPECT_TRUE(StartsString("abc", "abcdef"));
  // "Ä" and "ä" both take two bytes, so the cut of three bytes gives "äb".
  EXPECT_TRUE(StartsText("ÄB", "äbc"));
  // The cut gives all of "abc": three code points against seven.
  EXPECT_FALSE(StartsText("abcdefg", "abc"));
  EXPECT_TRUE(EndsText("DEF", "abcdef"));
  EXPECT_TRUE(EndsText("", "abc"));
  EXPECT_FALSE(EndsText("xabc", "abc"));
  EXPECT_TRUE(EndsString("def", "abcdef"));
  EXPECT_FALSE(EndsString("DEF", "abcdef"));
  EXPECT_FALSE(EndsString("xabc", "abc"));
}

TEST(TextUtilitiesTest, NumbersFallBackToTheDefault) {
  // The default is -1 and no input spells -1, so an expected -1 means the fallback was taken.
  // "99999999999" fits 64 bits and fails on the 32-bit limit; "- 1" has no digit right after its
  // sign. The lowest value is written as a subtraction because 2147483648 doesn't fit an int.
  struct IntCase {
    const char* text;
    int32_t expected;
  } ints[] = {{"  42", 42},
              {"x", -1},
              {"99999999999", -1},
              {"12abc", 12},
              {"-7", -7},
              {"+3", 3},
              {"", -1},
              {"2147483647", 2147483647},
              {"- 1", -1},
              {"-2147483648", -2147483647 - 1}};
  for (const IntCase& c : ints) EXPECT_EQ(StringToIntDef(c.text, -1), c.expected) << c.text;
  // The expected values are exact in binary, so plain equality will do. "2,5" stops at the comma
  // and gives 2.
  struct DoubleCase {
    const char* text;
    double expected;
  } doubles[] = {{" 3.5x", 3.5}, {"x", -1.0}, {"1e999", -1.0}, {"-0.25", -0.25}, {"2,5", 2.0}};
  for (const DoubleCase& c : doubles) {
    EXPECT_EQ(StringToDoubleDef(c.text, -1.0), c.expected) << c.text;
  }
}

TEST(TextUtilitiesTest, Utf16AndCodePoints) {
  // The length is given because the bytes contain zeros, at which a plain C string would end. The
  // literal is split after FE because the letter A would otherwise be read as another hex digit of
  // that escape.
  const std::string le(
      "\xFF\xFE"
      "A\0\xE4\0\x00\xD8",
      8);  // ends in a lone high surrogate
  EXPECT_TRUE(IsUtf16LittleEndian(le));
  EXPECT_FALSE(IsUtf16BigEndian(le));
  EXPECT_FALSE(IsUtf16LittleEndian("\xFF"));
  // 0041 and 00E4 become "A" and "ä"; the lone surrogate D800 becomes "?".
  EXPECT_EQ(ConvertUtf16LEToUtf8(le), "A\xC3\xA4?");
  EXPECT_EQ(ConvertUtf16LEToUtf8("\xFF"), "");
  const std::string be("\xFE\xFF\0A\x20\xAC", 6);
  EXPECT_TRUE(IsUtf16BigEndian(be));
  EXPECT_EQ(ConvertUtf16BEToUtf8(be), "A\xE2\x82\xAC");

  // One sequence each of one, two, three and four bytes. The last is a single element, not a
  // surrogate pair.
  EXPECT_EQ(Utf8StringToUnicodeVector("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (std::vector<int32_t>{0x61, 0xE4, 0x20AC, 0x1F600}));
  EXPECT_TRUE(Utf8StringToUnicodeVector("").empty());
}

TEST(TextUtilitiesTest, IncrementTitle) {
  // "Note -1" gets a new number because "-1" isn't unsigned, while "+4" parses and loses its sign.
  // The two spaces of "Note  7" survive, and 4294967295 wraps to 0.
  struct Case {
    const char* title;
    const char* next;
  } cases[] = {
      {"Note", "Note 2"},          {"Note 2", "Note 3"},
      {"Chapter 9", "Chapter 10"}, {"Note 1,000", "Note 1001"},
      {"Note -1", "Note -1 2"},    {"Note 5 ", "Note 5  2"},
      {"Note  7", "Note  8"},      {"", " 2"},
      {"4294967295", "0"},         {" 1", " 2"},
      {"Note +4", "Note 5"},       {"Note 4x", "Note 4x 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IncrementTitle(std::string(c.title)), c.next) << '"' << c.title << '"';
  }
  Owned<String> title = Str("Note 2");
  EXPECT_STREQ(Owned<String>(::IncrementTitle(title.get()))->c_str(), "Note 3");
  // Takes the overload for String objects, which also returns a new string to be destroyed.
  EXPECT_STREQ(Owned<String>(IncrementTitle(*title))->c_str(), "Note 3");
  EXPECT_STREQ(Owned<String>(::IncrementTitle(nullptr))->c_str(), " 2");
}

TEST(TextUtilitiesTest, CalendarPartsInUtc) {
  const Poco::Timestamp epoch = Poco::Timestamp::fromEpochTime(0);
  EXPECT_EQ(DayOfWeek(epoch), 4);
  EXPECT_EQ(YearOf(epoch), 1970);
  EXPECT_EQ(MonthOf(epoch), 1);
  // A Sunday. The week before the one with January 4 counts as 0 here, although December 31 of the
  // same week is in week 53 of 2020, as checked below.
  EXPECT_EQ(WeekOf(Poco::DateTime(2021, 1, 3, 23, 59).timestamp()), 0);
  EXPECT_EQ(WeekOf(Poco::DateTime(2021, 1, 4).timestamp()), 1);
  EXPECT_EQ(WeekOf(Poco::DateTime(2020, 12, 31).timestamp()), 53);
  EXPECT_EQ(WeekOf(Poco::DateTime(2024, 1, 1).timestamp()), 1);  // a Monday

  const Poco::Timestamp moment = Poco::DateTime(2021, 3, 14, 15, 9, 26, 535, 897).timestamp();
  EXPECT_EQ(DateOf(moment), Poco::DateTime(2021, 3, 14).timestamp());
  EXPECT_EQ(MonthOf(moment), 3);
  EXPECT_EQ(ToEpochDateTime(moment), 1615734566);
  // Negative seconds move back in time.
  EXPECT_EQ(ToEpochDateTime(AddSeconds(moment, -10)), 1615734556);
  EXPECT_EQ(ToEpochDateTime(Poco::Timestamp(-1500000)), -1);  // truncated toward zero
  EXPECT_EQ(DateOf(Poco::Timestamp(-1)), Poco::DateTime(1969, 12, 31).timestamp());
  // The difference is in microseconds, so the two clock readings may lie up to a second apart.
  EXPECT_LE(Now() - Poco::Timestamp(), 1000000);
}

}  // namespace
}  // namespace KestrinCore
