/*
 * Checks the in-memory criteria matcher on a single note, with a fixed clock, Berlin time and stub
 * services whose answers the tests set through fields. A test stores attribute values in the note,
 * then passes criteria to a Matches helper, which builds a new NoteMatcher for each question. The
 * helper that takes a single criterion also destroys it, so the case tables can hold plain factory
 * results, each good for one use.
 */
#include "criteria/note_matcher.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include "api/attribute_value_map.h"
#include "api/criteria.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "base/test_support_services.h"
#include "criteria/criteria_list_impl.h"
#include "schema/built_in_tables.h"
#include "schema/system_attributes.h"
#include "value_types/test_support_calendar.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

namespace SA = SystemAttribute;
namespace VA = VirtualAttribute;
using C = Condition;

// 2024-03-31 12:00 UTC, 14:00 in Berlin on the day the clocks go forward (a 23-hour day).
Poco::Timestamp FixedNow() { return Poco::Timestamp::fromEpochTime(1711886400); }
constexpr int64_t kHour = 3600;
// Local midnight of 2024-03-31 (CET) and of 2024-04-01 (CEST).
constexpr int64_t kTodayStart = 1711839600;
// The clocks skip an hour on this day, so the next midnight comes after 82800 seconds, at
// 1711922400. Adding 24 hours would land on 01:00 of 1 April.
constexpr int64_t kTomorrowStart = kTodayStart + 23 * kHour;

// Tags are the lineages themselves; the note's size and list items are fixed.
class MatchingNoteService : public Testing::InertNoteService {
 public:
  uint32_t GetAttachmentsSize(const Note*) override { return size; }
  // The set does not own its tags: they point into lineages, which must not change while a set is
  // in use.
  DestroyableCollection<Tag*>* GetTags(const Note*, const Uuid&) override {
    auto* tags = new SetCollection<Tag*, NoReleasePolicy>;
    for (const std::string& lineage : lineages) tags->Add(TagOf(lineage));
    return tags;
  }
  // Compares exactly, case included, and gives the same items for every note and attribute.
  bool HasTextItem(const Note*, const String& text, const Uuid&) override {
    ++itemQueries;
    for (const std::string& item : items)
      if (item == AsStdString(text)) return true;
    return false;
  }
  // Passes the address of a string off as a tag. Such a pointer must not be used as a Tag;
  // LineageTagService::GetLineage casts it back and reads the string.
  static Tag* TagOf(const std::string& lineage) {
    return reinterpret_cast<Tag*>(const_cast<std::string*>(&lineage));
  }

  uint32_t size = 0;
  std::vector<std::string> lineages;
  std::vector<std::string> items;
  int itemQueries = 0;
};

class LineageTagService : public Testing::InertTagService {
 public:
  // Works for pointers made by TagOf alone. The caller gets a new string to destroy.
  String* GetLineage(Tag* tag) override {
    return new StringImpl(*reinterpret_cast<std::string*>(tag));
  }
};

class LevelRepository : public Testing::InertNoteRepository {
 public:
  int32_t GetLevelForNote(const Uuid&) override { return storedLevel; }
  // Counts from 0 for a top-level note, while the Level attribute counts from 1: a stored 1 is
  // matched as level 2.
  int32_t storedLevel = 0;
};

class NoteMatcherTest : public testing::Test {
 protected:
  // The title matters in the parent test below, which shows that it is not taken for the parent's.
  NoteMatcherTest() : note_(CreateNoteForTest(StringImpl("Report"))) {}

  // Takes over the value and destroys it on return; the map keeps its own copy.
  void Set(const Uuid& attribute, Value* value) {
    DestroyingPtr<Value> owned(value);
    note_->GetAttributeValueMap().SetValue(*owned, attribute);
  }
  void SetSeconds(const Uuid& attribute, int64_t seconds) {
    Set(attribute, CreateDateTimeValue(seconds));
  }

  // Takes over the criterion, so each one can be matched once. The list holds a copy and needs no
  // further care.
  bool Matches(Criterion* criterion, bool withServices = true) {
    CriteriaListImpl list;
    DestroyingPtr<Criterion> owned(criterion);
    list.Add(*owned);
    return Matches(list, withServices);
  }
  bool Matches(const CriteriaList& list, bool withServices = true) {
    // Without services the matcher gets three null pointers and has to use its defaults, whatever
    // the stub fields hold.
    NoteMatcher matcher(*note_, withServices ? &repository_ : nullptr,
                        withServices ? &notes_ : nullptr, withServices ? &tags_ : nullptr);
    return matcher.MatchesCriteriaList(list);
  }

  // Each line of the text is one entry: "red\nblue" asks for two items. The value is destroyed on
  // return, as the criterion copies it.
  static Criterion* Texts(const Uuid& attribute, Condition condition, const std::string& lines) {
    DestroyingPtr<Value> value(CreateTextCollectionValueFromSerializedString(lines));
    return new CriterionImpl(attribute, condition, *value);
  }

  // Zone and clock are set before the other members are made and put back after those are gone.
  // They fix what today means, so the date cases do not depend on the machine or the day of the
  // run.
  Testing::ScopedTimeZone zone_{Testing::kBerlinTimeZone};
  Testing::ScopedCalendarClock clock_{&FixedNow};
  DestroyingPtr<Note> note_;
  MatchingNoteService notes_;
  LineageTagService tags_;
  LevelRepository repository_;
  // New ids for each test, so a value stored under one cannot clash with a system attribute or
  // with another test.
  PocoUuid number_, text_, date_, flag_, list_, duration_, link_;
};

TEST_F(NoteMatcherTest, ComparesStoredValuesByCondition) {
  Set(number_, CreateNumberValue(5));
  Set(text_, CreateTextValue(StringImpl("xABCy")));
  Set(flag_, CreateBooleanValue(true));
  Set(duration_, CreateDurationValue(90));
  Set(link_, CreateUuidValue(number_));
  // An id the note holds no value for.
  const PocoUuid absent;
  struct Case {
    Criterion* criterion;
    bool expected;
  };
  // The stored 5 sits on the boundary: LessOrEqual 5 holds, LessThan 5 does not. Text is compared
  // without regard to case, so "abc" is contained in "xABCy", while Matches needs the whole text,
  // as "XabcY" does. A missing value fails the positive comparisons, even Contains with an empty
  // text, and passes the negated ones such as IsNot, Differs and DoesNotMatch.
  const Case cases[] = {
      {CreateNumberCriterion(number_, C::LessOrEqual, 5), true},
      {CreateNumberCriterion(number_, C::MoreOrEqual, 5), true},
      {CreateNumberCriterion(number_, C::LessThan, 5), false},
      {CreateNumberCriterion(number_, C::Equals, 5), true},
      {CreateNumberCriterion(number_, C::Differs, 5), false},
      {CreateNumberCriterion(absent, C::LessOrEqual, 5), false},
      {CreateNumberCriterion(absent, C::MoreOrEqual, 5), false},
      {CreateNumberCriterion(absent, C::IsNot, 5), true},
      {CreateNumberCriterion(absent, C::Differs, 5), true},
      {CreateNumberCriterion(absent, C::IsEmpty, 0), true},
      {CreateTextCriterion(text_, C::Contains, "abc"), true},
      {CreateTextCriterion(text_, C::Matches, "abc"), false},
      {CreateTextCriterion(text_, C::Matches, "XabcY"), true},
      {CreateTextCriterion(text_, C::StartsWith, "XA"), true},
      {CreateTextCriterion(text_, C::EndsWith, "BCY"), true},
      {CreateTextCriterion(text_, C::DoesNotContain, "abc"), false},
      {CreateTextCriterion(absent, C::DoesNotMatch, "abc"), true},
      {CreateTextCriterion(absent, C::Contains, ""), false},
      // A stored value of another kind has nothing to compare.
      {CreateTextCriterion(number_, C::Contains, ""), false},
      {CreateTextCriterion(number_, C::IsNotEmpty, ""), true},
      {CreateBooleanCriterion(number_, C::Is, true), false},
      {CreateBooleanCriterion(flag_, C::Is, true), true},
      {CreateBooleanCriterion(flag_, C::IsNot, true), false},
      {CreateBooleanCriterion(absent, C::IsNot, true), true},
      {CreateUuidCriterion(link_, C::Is, number_), true},
      {CreateUuidCriterion(link_, C::IsNot, text_), true},
      {CreateEmptyCriterion(link_, C::IsNotEmpty, ValueType::Uuid), true},
      {new CriterionImpl(duration_, C::MoreThan, *DestroyingPtr<Value>(CreateDurationValue(89))),
       true},
      {new CriterionImpl(duration_, C::LessThan, *DestroyingPtr<Value>(CreateDurationValue(90))),
       false},
      {CreateEmptyCriterion(absent, C::IsEmpty, ValueType::Resource), true},
      // Note content is never matched in memory.
      {CreateTextCriterion(SystemAttributeIdAt(SA::NoteContent), C::IsEmpty, ""), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // A failed expectation does not end the loop, so the remaining criteria are still matched and
    // thereby destroyed.
    EXPECT_EQ(Matches(cases[i].criterion), cases[i].expected);
  }
}

TEST_F(NoteMatcherTest, TestsDatesInTheLocalCalendarAcrossAClockChange) {
  struct Case {
    int64_t stored;
    Condition condition;
    int64_t value;  // the criterion's seconds; -1 for a null value (today)
    bool expected;
  };
  const int64_t lateToday = kTomorrowStart - 1;  // 23:59:59 CEST
  // Conditions work on whole local days, so the hour within a criterion's day does not count:
  // midnight is OnOrAfter 05:00 of the same day. Most boundaries are tried with one second to
  // either side. Last7Days includes today and reaches back to Monday 25 March, and 31 days before
  // today is 29 February, which makes it LastMonth.
  const Case cases[] = {
      {lateToday, C::On, kTodayStart + kHour, true},
      {lateToday, C::On, -1, true},
      {lateToday, C::Today, 0, true},
      {kTomorrowStart, C::Today, 0, false},
      {kTomorrowStart, C::Tomorrow, 0, true},
      {kTodayStart - 1, C::Yesterday, 0, true},
      {kTodayStart - 1, C::BeforeToday, 0, true},
      {kTodayStart, C::BeforeToday, 0, false},
      {kTodayStart, C::OnOrAfter, kTodayStart + 5 * kHour, true},
      {kTodayStart - 1, C::Before, kTodayStart + 5 * kHour, true},
      {lateToday, C::OnOrBefore, kTodayStart, true},
      {kTodayStart - 1, C::After, kTodayStart - 2 * 24 * kHour, true},
      {lateToday, C::ThisWeek, 0, true},  // Sunday ends the week
      // Weeks step by 7 times 24 hours: after the clocks went forward the next week starts
      // at 01:00.
      {kTomorrowStart + kHour, C::NextWeek, 0, true},
      {kTodayStart - 7 * 24 * kHour, C::LastWeek, 0, true},
      {kTodayStart - 6 * 24 * kHour, C::Last7Days, 0, true},  // Monday 00:00 CET
      {kTodayStart - 6 * 24 * kHour - 1, C::Last7Days, 0, false},
      {kTodayStart, C::Next7Days, 0, true},
      {kTodayStart - 1, C::Next7Days, 0, false},
      {kTodayStart - 1, C::ThisMonth, 0, true},
      {kTomorrowStart, C::NextMonth, 0, true},
      {kTodayStart - 31 * 24 * kHour, C::LastMonth, 0, true},
      {kTodayStart, C::NotOn, kTomorrowStart, true},
      {kTodayStart, C::NotOn, kTodayStart, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(static_cast<int>(c.condition)));
    // Overwrites the same attribute each time, so no case sees the date of the one before.
    SetSeconds(date_, c.stored);
    // A negative number stands for a criterion with a null value, which On reads as today.
    // Conditions such as Today ignore the value, so their 0 has no effect.
    Criterion* criterion = c.value < 0
                               ? CreateEmptyCriterion(date_, c.condition, ValueType::DateTime)
                               : CreateDateTimeCriterion(date_, c.condition, c.value);
    EXPECT_EQ(Matches(criterion), c.expected);
  }
  const PocoUuid absent;
  // A missing date is on no day: NotOn holds and On fails.
  EXPECT_TRUE(Matches(CreateDateTimeCriterion(absent, C::NotOn, kTodayStart)));
  EXPECT_FALSE(Matches(CreateDateTimeCriterion(absent, C::On, kTodayStart)));
  EXPECT_TRUE(Matches(CreateEmptyCriterion(absent, C::IsEmpty, ValueType::DateTime)));
}

TEST_F(NoteMatcherTest, ReadsTagsLevelSizeAndListItemsThroughTheServices) {
  const Uuid& tagsId = SystemAttributeIdAt(SA::Tags);
  // This text makes the attribute present; the tags that are compared come from the note service.
  // The list attribute below is set up the same way.
  Set(tagsId, CreateTextValue(StringImpl("tagged")));
  notes_.lineages = {"Projects/Work", "Home"};
  Set(list_, CreateTextValue(StringImpl("listed")));
  notes_.items = {"red", "blue"};
  notes_.size = 2048;
  repository_.storedLevel = 1;  // a child of a top-level note
  struct Case {
    Criterion* criterion;
    bool expected;
  };
  // Tags match by their whole lineage, ignoring case: "projects/work" finds "Projects/Work", but
  // "Work" alone does not. With nothing asked for, HasAllOf holds and HasAnyOf fails. HasNoneOf
  // holds for an attribute without a value. Size 2048 is tried on its boundary, and a size is not
  // empty.
  const Case cases[] = {
      {Texts(tagsId, C::HasAnyOf, "projects/work"), true},
      {Texts(tagsId, C::HasAnyOf, "Work"), false},
      {Texts(tagsId, C::HasAllOf, "Home\nProjects/Work"), true},
      {Texts(tagsId, C::HasAllOf, "Home\nWork"), false},
      {Texts(tagsId, C::HasNoneOf, "Work"), true},
      {Texts(tagsId, C::IsNotEmpty, ""), true},
      {Texts(list_, C::HasAllOf, "red\nblue"), true},
      {Texts(list_, C::HasAllOf, ""), true},
      {Texts(list_, C::HasAnyOf, ""), false},
      {Texts(list_, C::HasAnyOf, "green\nblue"), true},
      {Texts(list_, C::HasNoneOf, "green"), true},
      {Texts(number_, C::HasNoneOf, "red"), true},
      {CreateNumberCriterion(VirtualAttributeIdAt(VA::Level), C::Equals, 2), true},
      {CreateNumberCriterion(VirtualAttributeIdAt(VA::Level), C::LessThan, 2), false},
      {CreateNumberCriterion(VirtualAttributeIdAt(VA::Size), C::MoreOrEqual, 2048), true},
      {CreateNumberCriterion(VirtualAttributeIdAt(VA::Size), C::MoreThan, 2048), false},
      {CreateEmptyCriterion(VirtualAttributeIdAt(VA::Size), C::IsEmpty, ValueType::Number), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Matches(cases[i].criterion), cases[i].expected);
  }
  // Without services a note is on level 1, has size 0 and holds no tags.
  EXPECT_TRUE(Matches(CreateNumberCriterion(VirtualAttributeIdAt(VA::Level), C::Is, 1), false));
  // The stub still holds 2048 here; the matcher cannot reach it and takes 0.
  EXPECT_TRUE(Matches(CreateNumberCriterion(VirtualAttributeIdAt(VA::Size), C::Is, 0), false));
  EXPECT_FALSE(Matches(Texts(tagsId, C::HasAnyOf, "Home"), false));
}

TEST_F(NoteMatcherTest, TestsPresenceTasksAndParents) {
  // These three attributes are not stored in the note but worked out from other data, so the test
  // changes that data and asks again.
  const Uuid& hasAttachments = VirtualAttributeIdAt(VA::HasAttachments);
  const Uuid& isTask = VirtualAttributeIdAt(VA::IsTask);
  const Uuid& parentTitle = VirtualAttributeIdAt(VA::ParentTitle);
  EXPECT_FALSE(Matches(CreateBooleanCriterion(hasAttachments, C::Is, true)));
  EXPECT_TRUE(Matches(CreateEmptyCriterion(hasAttachments, C::IsEmpty, ValueType::Boolean)));
  EXPECT_FALSE(Matches(CreateBooleanCriterion(isTask, C::Is, true)));
  EXPECT_TRUE(Matches(CreateBooleanCriterion(isTask, C::IsNot, true)));
  // A note without a parent: no parent title to compare.
  EXPECT_TRUE(Matches(CreateEmptyCriterion(parentTitle, C::IsEmpty, ValueType::Text)));
  // Even an empty text is not contained in a title that does not exist.
  EXPECT_FALSE(Matches(CreateTextCriterion(parentTitle, C::Contains, "")));
  // The note itself is titled "Report", so this would fail if its own title were compared.
  EXPECT_TRUE(Matches(CreateTextCriterion(parentTitle, C::DoesNotMatch, "Report")));

  // The entry's presence decides: a null value under Attachments is enough for HasAttachments.
  Set(SystemAttributeIdAt(SA::Attachments), CreateNullValue(ValueType::ResourceCollection));
  // A due date makes the note a task.
  SetSeconds(SystemAttributeIdAt(SA::DueDate), kTodayStart);
  EXPECT_TRUE(Matches(CreateBooleanCriterion(hasAttachments, C::Is, true)));
  EXPECT_FALSE(Matches(CreateEmptyCriterion(hasAttachments, C::IsEmpty, ValueType::Boolean)));
  EXPECT_TRUE(Matches(CreateEmptyCriterion(hasAttachments, C::IsNotEmpty, ValueType::Boolean)));
  EXPECT_TRUE(Matches(CreateBooleanCriterion(isTask, C::Is, true)));

  // With the due date gone, the template alone has to make the note a task.
  note_->GetAttributeValueMap().RemoveSystemValue(SA::DueDate);
  note_->SetTemplateId(GetSystemTemplateId(3));
  EXPECT_TRUE(Matches(CreateBooleanCriterion(isTask, C::Is, true)));
  EXPECT_TRUE(Matches(CreateEmptyCriterion(isTask, C::IsNotEmpty, ValueType::Boolean)));
}

TEST_F(NoteMatcherTest, FollowsTheListModeAndStopsWhenTheAnswerIsKnown) {
  Set(number_, CreateNumberValue(5));
  // Builds a list in the given mode and destroys the criteria once the list has copied them, so
  // each call needs new ones; hit, miss and raising are therefore factories.
  const auto list = [](CriteriaMatching mode, std::vector<Criterion*> criteria) {
    auto result = std::make_unique<CriteriaListImpl>();
    result->SetMatching(mode);
    for (Criterion* criterion : criteria) {
      result->Add(*criterion);
      criterion->Destroy();
    }
    return result;
  };
  // Contains on a number raises when it is evaluated.
  const auto raising = [this] {
    const DestroyingPtr<Value> five(CreateNumberValue(5));
    return new CriterionImpl(number_, C::Contains, *five);
  };
  const auto hit = [this] { return CreateNumberCriterion(number_, C::Equals, 5); };
  const auto miss = [this] { return CreateNumberCriterion(number_, C::Equals, 6); };
  // An empty list matches in both modes; Any does not turn into a miss for want of a hit.
  EXPECT_TRUE(Matches(*list(CriteriaMatching::All, {})));
  EXPECT_TRUE(Matches(*list(CriteriaMatching::Any, {})));
  // The miss settles All, so the raising criterion behind it is not evaluated. The next line shows
  // the same for Any after a hit.
  EXPECT_FALSE(Matches(*list(CriteriaMatching::All, {miss(), raising()})));
  EXPECT_TRUE(Matches(*list(CriteriaMatching::Any, {hit(), raising()})));
  EXPECT_TRUE(Matches(*list(CriteriaMatching::Any, {miss(), hit()})));
  EXPECT_FALSE(Matches(*list(CriteriaMatching::Any, {miss(), miss()})));
  EXPECT_TRUE(Matches(*list(CriteriaMatching::All, {hit(), hit()})));
  // A hit leaves All open, so the second criterion is reached and raises. This proves that the two
  // cases above passed by stopping early.
  EXPECT_THROW(Matches(*list(CriteriaMatching::All, {hit(), raising()})),
               Poco::InvalidArgumentException);
  const DestroyingPtr<Value> location(CreateNullValue(ValueType::Location));
  // The matcher is chosen by the type of the criterion's value, not by what the note stores:
  // nothing is stored under text_ here, and even IsEmpty raises for a location.
  EXPECT_THROW(Matches(new CriterionImpl(text_, C::IsEmpty, *location)),
               Poco::NotImplementedException);
  const DestroyingPtr<Value> date(CreateDateTimeValue(0));
  // Dates have a matcher but do not offer Contains, hence the other exception type.
  EXPECT_THROW(Matches(new CriterionImpl(date_, C::Contains, *date)),
               Poco::InvalidArgumentException);
}

}  // namespace
}  // namespace KestrinCore
