/*
 * Tests a note in memory against one criterion, without running SQL. The factory at the end picks
 * the matcher class; a typical matcher reads the note's value, works out whether one is present,
 * and hands both to a shared comparison or switches on the condition itself. A missing value fails
 * the positive conditions and satisfies the negated ones, save for note content, which never
 * matches. The matchers chosen by value type read a null criterion value as 0, false, the null id,
 * empty text, no texts or now.
 */
#include "criteria/criterion_matcher.h"

#include <string>
#include <vector>

#include <Poco/Exception.h>
#include <Poco/Timespan.h>
#include <Poco/Timestamp.h>

#include "api/attribute_value_map.h"
#include "api/criteria.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/tag_service.h"
#include "api/value.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "base/unicode.h"
#include "schema/built_in_tables.h"
#include "schema/system_attributes.h"
#include "value_types/calendar.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

namespace SA = SystemAttribute;
namespace VA = VirtualAttribute;
using C = Condition;

constexpr int32_t kTaskTemplate = 3;
// Six, because today is itself one of the seven days in the Last7Days and Next7Days ranges.
const Poco::Timespan kSixDays(6, 0, 0, 0, 0);

[[noreturn]] void ThrowUnsupportedCondition() { throw Poco::InvalidArgumentException(); }

bool SameId(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

const Value* StoredValue(const Note& note, const Uuid& attributeId) {
  return note.GetAttributeValueMap().GetValue(attributeId);
}

// The accessors read a value of their own kind only, and a null one not at all: a stored null,
// or a value of another kind than the criterion's, counts as no value for the comparisons.
const Value* ReadableValue(const Note& note, const Uuid& attributeId, ValueType kind) {
  const Value* value = StoredValue(note, attributeId);
  // A Number criterion on a note that stores a text under the attribute gets null here, so
  // MoreThan 5 fails and Differs 5 holds.
  return value && !value->IsNull() && value->GetValueType() == kind ? value : nullptr;
}

const Uuid& IdOf(const Value& value) {
  if (value.GetValueType() != ValueType::Note) return AsUuid(value);
  const Uuid* id = static_cast<const NoteValue&>(value).GetValue();
  return id ? *id : static_cast<const Uuid&>(NullUuid());
}

// A null value or one of another type gives an empty list. A null item inside the collection
// becomes an empty text, so it still counts as one of the criterion's texts.
std::vector<std::string> CriterionTexts(const Value& value) {
  std::vector<std::string> texts;
  if (value.IsNull() || value.GetValueType() != ValueType::TextCollection) return texts;
  const auto& collection = static_cast<const TextCollectionValue&>(value).GetValue();
  DestroyingPtr<Enumerator<String*>> it(collection.GetEnumerator());
  while (it->MoveNext()) texts.push_back(it->GetCurrent() ? AsStdString(*it->GetCurrent()) : "");
  return texts;
}

// The ordering and equality rows shared by numbers, durations, levels and sizes.
template <class T>
bool CompareValues(Condition condition, bool present, T stored, T value) {
  // Presence is part of each test, so the placeholder passed for a missing value is never
  // compared. With nothing stored, LessThan 5 is false although the placeholder is 0, while IsNot
  // 5 is true because the negation covers the presence too.
  switch (condition) {
    case C::Is:
    case C::Equals:
      return present && stored == value;
    case C::IsNot:
    case C::Differs:
      return !(present && stored == value);
    case C::LessThan:
      return present && stored < value;
    case C::MoreThan:
      return present && stored > value;
    case C::LessOrEqual:
      return present && stored <= value;
    case C::MoreOrEqual:
      return present && stored >= value;
    case C::IsEmpty:
      return !present;
    case C::IsNotEmpty:
      return present;
    default:
      ThrowUnsupportedCondition();
  }
}

// The note's text against the criterion's: letter case ignored, accents not folded.
bool CompareTexts(Condition condition, bool present, const std::string& text,
                  const std::string& value) {
  // The criterion's text goes first and the note's second in these helpers. Without a text on the
  // note, DoesNotContain and DoesNotMatch hold. Is and Equals are not text conditions here and
  // raise the exception.
  switch (condition) {
    case C::Contains:
      return present && ContainsText(value, text);
    case C::StartsWith:
      return present && StartsText(value, text);
    case C::EndsWith:
      return present && EndsText(value, text);
    case C::Matches:
      return present && SameTexts(value, text);
    case C::DoesNotContain:
      return !(present && ContainsText(value, text));
    case C::DoesNotMatch:
      return !(present && SameTexts(value, text));
    case C::IsEmpty:
      return !present;
    case C::IsNotEmpty:
      return present;
    default:
      ThrowUnsupportedCondition();
  }
}

bool IsEmptinessTest(Condition condition) {
  return condition == C::IsEmpty || condition == C::IsNotEmpty;
}

// The last resort of several matchers below: they handle their own conditions and pass the rest
// here, so one that is no emptiness test raises the exception.
bool EmptinessOnly(Condition condition, bool present) {
  if (condition == C::IsEmpty) return !present;
  if (condition == C::IsNotEmpty) return present;
  ThrowUnsupportedCondition();
}

class CriterionMatcherBase : public CriterionMatcher {
 public:
  explicit CriterionMatcherBase(const Criterion& criterion) : criterion_(criterion) {}

 protected:
  Condition condition() const { return criterion_.GetCondition(); }
  const Value& value() const { return criterion_.GetValue(); }
  const Uuid& attributeId() const { return criterion_.GetAttributeId(); }

 private:
  const Criterion& criterion_;
};

class HasValueCriterionMatcher : public CriterionMatcherBase {
 public:
  HasValueCriterionMatcher(const Criterion& criterion, int32_t systemAttribute)
      : CriterionMatcherBase(criterion), systemAttribute_(systemAttribute) {}
  bool Matches(const Note& note) const override {
    // Presence is compared with the criterion's flag: Is false finds the notes without the
    // attribute, and so does IsNot true. The emptiness tests do not read the flag at all.
    const bool present = note.GetAttributeValueMap().HasSystemValue(systemAttribute_);
    switch (condition()) {
      case C::Is:
        return present == AsBool(value());
      case C::IsNot:
        return present != AsBool(value());
      // As the SQL filter reads them: whether the attribute has a value.
      case C::IsEmpty:
        return !present;
      case C::IsNotEmpty:
        return present;
      default:
        ThrowUnsupportedCondition();
    }
  }

 private:
  int32_t systemAttribute_;
};

class IsTaskCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    switch (condition()) {
      case C::Is:
        return IsTask(note) == AsBool(value());
      case C::IsNot:
        return IsTask(note) != AsBool(value());
      case C::IsEmpty:
        // The answer is worked out and not stored, so a note has one, yes or no, and is never
        // empty here.
        return false;
      case C::IsNotEmpty:
        return true;
      default:
        ThrowUnsupportedCondition();
    }
  }

 private:
  // One sign is enough: the task template, or a start, due or completion value. A plain note given
  // a due date therefore counts as a task.
  static bool IsTask(const Note& note) {
    return SameId(note.GetTemplateId(), GetSystemTemplateId(kTaskTemplate)) ||
           note.HasSystemValue(SA::StartedAt) || note.HasSystemValue(SA::DueDate) ||
           note.HasSystemValue(SA::CompletedAt);
  }
};

double NumberOrZero(const Value& value) { return value.IsNull() ? 0 : AsNumber(value); }

class LevelCriterionMatcher : public CriterionMatcherBase {
 public:
  LevelCriterionMatcher(const Criterion& criterion, NoteRepository* repository)
      : CriterionMatcherBase(criterion), repository_(repository) {}
  bool Matches(const Note& note) const override {
    // The repository's level is raised by one, so its 0 becomes level 1, which is also the level
    // assumed without a repository. Since a level is passed as present, IsEmpty never matches and
    // IsNotEmpty always does.
    const double level = repository_ ? repository_->GetLevelForNote(note.GetId()) + 1 : 1;
    return CompareValues(condition(), true, level, NumberOrZero(value()));
  }

 private:
  NoteRepository* repository_;
};

class SizeCriterionMatcher : public CriterionMatcherBase {
 public:
  SizeCriterionMatcher(const Criterion& criterion, NoteService* notes)
      : CriterionMatcherBase(criterion), notes_(notes) {}
  bool Matches(const Note& note) const override {
    // Without a note service the size counts as 0 and still as present, so LessOrEqual 0 matches
    // and IsEmpty does not.
    const double size = notes_ ? notes_->GetAttachmentsSize(&note) : 0;
    return CompareValues(condition(), true, size, NumberOrZero(value()));
  }

 private:
  NoteService* notes_;
};

// Compares the parent's title, as the SQL filter does; a top-level note's parent is the
// outline's root, which is no note of its own and so no parent here.
class ParentTitleCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    const Note* parent = note.GetParent();
    const bool hasParent = parent != nullptr && !parent->IsRoot();
    // A parent without a title still counts as a parent, with an empty text: IsNotEmpty holds for
    // it, as it asks for the parent and not for its title. For a top-level note DoesNotContain
    // holds, whatever the text.
    const std::string title = hasParent && parent->HasSystemValue(SA::Title)
                                  ? AsStdString(parent->GetTitle())
                                  : std::string();
    return CompareTexts(condition(), hasParent, title, value().IsNull() ? "" : AsText(value()));
  }
};

// The note's text is in its content resource, which this test does not read.
class NullCriterionMatcher : public CriterionMatcher {
 public:
  // False for each condition, IsEmpty and the negated ones included; unlike the other matchers, it
  // raises no exception.
  bool Matches(const Note&) const override { return false; }
};

class TagCriterionMatcher : public CriterionMatcherBase {
 public:
  TagCriterionMatcher(const Criterion& criterion, NoteService* notes, TagService* tags)
      : CriterionMatcherBase(criterion), notes_(notes), tags_(tags) {}
  bool Matches(const Note& note) const override {
    const bool present = StoredValue(note, attributeId()) != nullptr;
    switch (condition()) {
      case C::HasAllOf:
        // Holds when each text of the criterion was found. A criterion without texts compares 0
        // with 0 and so matches a note that has the attribute, while HasAnyOf does not.
        return present && CountMatchingTags(note) == CriterionTexts(value()).size();
      case C::HasAnyOf:
        return present && CountMatchingTags(note) > 0;
      case C::HasNoneOf:
        return !present || CountMatchingTags(note) == 0;
      default:
        return EmptinessOnly(condition(), present);
    }
  }

 private:
  // The criterion's texts that name the whole lineage of one of the note's tags.
  size_t CountMatchingTags(const Note& note) const {
    if (value().IsNull() || !notes_ || !tags_) return 0;
    std::vector<std::string> lineages;
    // The collection, its enumerator and each lineage text are released by their holders. A null
    // collection or lineage is passed over.
    DestroyingPtr<DestroyableCollection<Tag*>> noteTags(notes_->GetTags(&note, attributeId()));
    if (noteTags) {
      DestroyingPtr<Enumerator<Tag*>> it(noteTags->GetEnumerator());
      while (it->MoveNext()) {
        DestroyingPtr<String> lineage(tags_->GetLineage(it->GetCurrent()));
        if (lineage) lineages.push_back(AsStdString(*lineage));
      }
    }
    // Counts texts and not tags: the break stops at the first lineage that fits, so two tags with
    // the same lineage cannot raise the count past the number of texts. With three texts of which
    // two are found the count is 2, so HasAllOf fails, HasAnyOf holds and HasNoneOf fails.
    size_t count = 0;
    for (const std::string& text : CriterionTexts(value())) {
      for (const std::string& lineage : lineages) {
        if (SameTexts(text, lineage)) {
          ++count;
          break;
        }
      }
    }
    return count;
  }

  NoteService* notes_;
  TagService* tags_;
};

class BooleanCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    // Is and IsNot need a readable boolean, but the emptiness tests ask only whether something is
    // stored. A stored null thus satisfies IsNot and IsNotEmpty alike.
    const Value* stored = ReadableValue(note, attributeId(), ValueType::Boolean);
    const bool c = !value().IsNull() && AsBool(value());
    switch (condition()) {
      case C::Is:
        return stored && AsBool(*stored) == c;
      case C::IsNot:
        return !(stored && AsBool(*stored) == c);
      default:
        return EmptinessOnly(condition(), StoredValue(note, attributeId()) != nullptr);
    }
  }
};

class UuidCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    // The kind is taken from the criterion, as this class serves both note and id values; a stored
    // id is not compared with a criterion that holds a note.
    const Value* stored = ReadableValue(note, attributeId(), value().GetValueType());
    const Uuid& c = value().IsNull() ? static_cast<const Uuid&>(NullUuid()) : IdOf(value());
    switch (condition()) {
      case C::Is:
        return stored && SameId(IdOf(*stored), c);
      case C::IsNot:
        return !(stored && SameId(IdOf(*stored), c));
      default:
        return EmptinessOnly(condition(), StoredValue(note, attributeId()) != nullptr);
    }
  }
};

// Numbers and durations: the ordering rows on the value read by Read, 0 for a null criterion.
template <ValueType kKind, class T, T (*Read)(const Value&)>
class OrderedCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    // Handled before the value is read, so that a stored null or a value of another type counts as
    // something there; CompareValues would see it as missing.
    if (IsEmptinessTest(condition()))
      return EmptinessOnly(condition(), StoredValue(note, attributeId()) != nullptr);
    const Value* stored = ReadableValue(note, attributeId(), kKind);
    return CompareValues<T>(condition(), stored != nullptr, stored ? Read(*stored) : T(),
                            value().IsNull() ? T() : Read(value()));
  }
};

using NumberCriterionMatcher = OrderedCriterionMatcher<ValueType::Number, double, AsNumber>;
using DurationCriterionMatcher =
    OrderedCriterionMatcher<ValueType::Duration, int64_t, AsMicroseconds>;

class ResourceCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    // Resources can only be tested for presence; other conditions raise the exception.
    return EmptinessOnly(condition(), StoredValue(note, attributeId()) != nullptr);
  }
};

class TextCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    if (IsEmptinessTest(condition()))
      return EmptinessOnly(condition(), StoredValue(note, attributeId()) != nullptr);
    const Value* stored = StoredValue(note, attributeId());
    // Only the type is checked, unlike in ReadableValue, so a text value stays present even when
    // it is null.
    if (stored && stored->GetValueType() != ValueType::Text) stored = nullptr;
    return CompareTexts(condition(), stored != nullptr, stored ? AsText(*stored) : "",
                        value().IsNull() ? "" : AsText(value()));
  }
};

class MultiSelectCriterionMatcher : public CriterionMatcherBase {
 public:
  MultiSelectCriterionMatcher(const Criterion& criterion, NoteService* notes)
      : CriterionMatcherBase(criterion), notes_(notes) {}
  bool Matches(const Note& note) const override {
    const bool present = StoredValue(note, attributeId()) != nullptr;
    const std::vector<std::string> texts = CriterionTexts(value());
    // Asks the service about one text at a time. Without a service no text is held, so for a note
    // with the attribute HasAnyOf fails and HasNoneOf holds.
    const auto held = [&](const std::string& text) {
      return notes_ && notes_->HasTextItem(&note, StringImpl(text), attributeId());
    };
    switch (condition()) {
      case C::HasAllOf:
        if (!present) return false;
        for (const std::string& text : texts)
          if (!held(text)) return false;
        return true;
      case C::HasAnyOf:
        if (!present) return false;
        for (const std::string& text : texts)
          if (held(text)) return true;
        return false;
      case C::HasNoneOf:
        if (!present) return true;
        for (const std::string& text : texts)
          if (held(text)) return false;
        return true;
      default:
        return EmptinessOnly(condition(), present);
    }
  }

 private:
  NoteService* notes_;
};

// Days and weeks of the local calendar, from the stored instant n.
class DateTimeCriterionMatcher : public CriterionMatcherBase {
 public:
  using CriterionMatcherBase::CriterionMatcherBase;
  bool Matches(const Note& note) const override {
    // Presence means a readable date here, for the emptiness tests too: a stored null counts as
    // empty, unlike in BooleanCriterionMatcher.
    const Value* stored = ReadableValue(note, attributeId(), ValueType::DateTime);
    const bool present = stored != nullptr;
    // A null value stands for now; the calendar's today names the same day and follows the
    // calendar's clock.
    const Poco::Timestamp c = value().IsNull() ? Local::Today() : AsTimestamp(value());
    switch (condition()) {
      case C::NotOn:
        // Two instants are on the same day when their days start at the same instant, so 09:00 and
        // 23:00 of one date are equal here. A note without a date is on no day and matches.
        return !(present && Local::StartOfDay(AsTimestamp(*stored)) == Local::StartOfDay(c));
      case C::IsEmpty:
        return !present;
      case C::IsNotEmpty:
        return present;
      default:
        break;
    }
    const bool known = IsDateCondition(condition());
    // Checked before the presence, so an unsupported condition raises the exception even for a
    // note without a date.
    if (!known) ThrowUnsupportedCondition();
    return present && Test(AsTimestamp(*stored), c);
  }

 private:
  static bool IsDateCondition(Condition condition) {
    // Relies on the order of the enumerators: the ones from Before to Next7Days must be date
    // conditions with a case in Test. One added in between without a case would pass here and
    // raise the exception only for notes that have a date.
    return condition == C::On || (condition >= C::Before && condition <= C::Next7Days);
  }

  // n is the note's instant and c the criterion's. d is the start of the note's day, for the
  // conditions that compare whole days; the others compare n itself with the limits of a day, week
  // or month.
  bool Test(const Poco::Timestamp& n, const Poco::Timestamp& c) const {
    using L = Local;
    const Poco::Timestamp d = L::StartOfDay(n);
    const Poco::Timestamp today = L::Today();
    // Both ends belong to the range, so the upper limit has to be the last instant of a period and
    // not the start of the next.
    const auto within = [&n](const Poco::Timestamp& from, const Poco::Timestamp& to) {
      return from <= n && n <= to;
    };
    switch (condition()) {
      case C::On:
        return d == L::StartOfDay(c);
      // With c at 15:00 on 10 June, a note at noon that day is neither Before, which ends at the
      // day's start, nor After, which begins past its end; it is both OnOrBefore and OnOrAfter.
      case C::Before:
        return n < L::StartOfDay(c);
      case C::After:
        return n > L::EndOfDay(c);
      case C::OnOrBefore:
        return n <= L::EndOfDay(c);
      case C::OnOrAfter:
        return n >= L::StartOfDay(c);
      // Yesterday and Tomorrow are 24 hours away from today, which on a day when the clocks
      // change is no midnight: compare the days they fall on.
      case C::Yesterday:
        return d == L::StartOfDay(L::Yesterday());
      case C::Today:
        return d == today;
      case C::Tomorrow:
        return d == L::StartOfDay(L::Tomorrow());
      case C::BeforeToday:
        return n < today;
      case C::AfterToday:
        return n > L::EndOfDay(today);
      case C::LastWeek:
        return within(L::StartOfPreviousWeek(today), L::EndOfPreviousWeek(today));
      case C::ThisWeek:
        return within(L::StartOfWeek(today), L::EndOfWeek(today));
      case C::NextWeek:
        return within(L::StartOfNextWeek(today), L::EndOfNextWeek(today));
      case C::LastMonth:
        return within(L::StartOfPreviousMonth(today), L::EndOfPreviousMonth(today));
      case C::ThisMonth:
        return within(L::StartOfMonth(today), L::EndOfMonth(today));
      case C::NextMonth:
        return within(L::StartOfNextMonth(today), L::EndOfNextMonth(today));
      case C::Last7Days:
        // On 10 June this runs from the start of 4 June to the end of 10 June, seven days with
        // today. Next7Days mirrors it, from the start of 10 June to the end of 16 June.
        return within(today - kSixDays, L::EndOfDay(today));
      case C::Next7Days:
        return within(today, L::EndOfDay(today) + kSixDays);
      default:
        ThrowUnsupportedCondition();
    }
  }
};

bool IsVirtualAttribute(const Uuid& id, int32_t index) {
  return SameId(id, VirtualAttributeIdAt(index));
}

}  // namespace

// The built-in attributes must be tested before the value type: a tags criterion with a text
// collection would otherwise get the multi-select matcher and be compared by item, not by lineage.
// The repository and services may be null here, as the matchers that call them check first.
std::unique_ptr<CriterionMatcher> CreateCriterionMatcher(const Criterion& criterion,
                                                         NoteRepository* repository,
                                                         NoteService* noteService,
                                                         TagService* tagService) {
  const Uuid& id = criterion.GetAttributeId();
  // The Has... attributes test the presence of a system attribute's value.
  static const std::pair<int32_t, int32_t> kHasValue[] = {
      {VA::HasAttachments, SA::Attachments},
      {VA::HasComment, SA::Comment},
      {VA::HasExternalContent, SA::ExternalContent},
      {VA::HasFormatting, SA::Formatting},
      {VA::HasTags, SA::Tags},
      {VA::HasText, SA::NoteContent},
      {VA::IsClone, SA::CloneGroup},
  };
  // A criterion on HasTags, for example, gets a matcher that looks for the Tags attribute, not for
  // a value stored under HasTags.
  for (const auto& [virtualIndex, systemIndex] : kHasValue) {
    if (IsVirtualAttribute(id, virtualIndex))
      return std::make_unique<HasValueCriterionMatcher>(criterion, systemIndex);
  }
  if (IsVirtualAttribute(id, VA::IsTask))
    return std::make_unique<IsTaskCriterionMatcher>(criterion);
  if (IsVirtualAttribute(id, VA::Level))
    return std::make_unique<LevelCriterionMatcher>(criterion, repository);
  if (IsVirtualAttribute(id, VA::ParentTitle))
    return std::make_unique<ParentTitleCriterionMatcher>(criterion);
  if (IsVirtualAttribute(id, VA::Size))
    return std::make_unique<SizeCriterionMatcher>(criterion, noteService);
  if (SameId(id, SystemAttributeIdAt(SA::NoteContent)))
    return std::make_unique<NullCriterionMatcher>();
  if (SameId(id, SystemAttributeIdAt(SA::Tags)))
    return std::make_unique<TagCriterionMatcher>(criterion, noteService, tagService);

  // The type is asked of the criterion's own value, so a null value still decides the matcher by
  // its type.
  switch (criterion.GetValue().GetValueType()) {
    case ValueType::Boolean:
      return std::make_unique<BooleanCriterionMatcher>(criterion);
    case ValueType::DateTime:
      return std::make_unique<DateTimeCriterionMatcher>(criterion);
    case ValueType::Note:
    case ValueType::Uuid:
      return std::make_unique<UuidCriterionMatcher>(criterion);
    case ValueType::Number:
      return std::make_unique<NumberCriterionMatcher>(criterion);
    case ValueType::Resource:
    case ValueType::ResourceCollection:
      return std::make_unique<ResourceCriterionMatcher>(criterion);
    case ValueType::Text:
      return std::make_unique<TextCriterionMatcher>(criterion);
    case ValueType::TextCollection:
      return std::make_unique<MultiSelectCriterionMatcher>(criterion, noteService);
    case ValueType::Duration:
      return std::make_unique<DurationCriterionMatcher>(criterion);
    default:
      throw Poco::NotImplementedException();
  }
}

}  // namespace KestrinCore
