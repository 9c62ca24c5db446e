/*
 * Gives the value kinds their text forms, equality, ordering and copies. Equals and CompareTo of
 * the base class run the first-stage functions here and go on to ContentEquals or ContentCompare
 * when those return no answer, so the content methods read both values without testing for null.
 * Collections own clones of their elements in a set whose order follows addresses, and they pass
 * through SortedElements wherever the result must not depend on that order. NullValue hands out
 * one shared null object for each kind from a table built on first use.
 */
#include "values/value_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <map>
#include <sstream>
#include <vector>

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>

#include "base/exceptions.h"
#include "base/unicode.h"
#include "value_types/duration.h"
#include "value_types/location_impl.h"

namespace KestrinCore {
namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;
// Formatted as UTC, %z prints Z, as in 2025-06-11T15:30:00Z.
constexpr char kDateTimeFormat[] = "%Y-%m-%dT%H:%M:%S%z";
// Also takes part in the ordering of text collections, which compare by their joined texts.
constexpr char kListSeparator[] = ", ";

// Needs no subtraction, so far-apart integers cannot overflow, and false orders before true. NaN
// would come out Equal to every number, which is why doubles go through CompareDoubles.
template <class T>
Ordering CompareNumbers(T a, T b) {
  return a < b ? Ordering::Less : (b < a ? Ordering::Greater : Ordering::Equal);
}

Ordering CompareStringObjects(const String& a, const String& b) {
  // The views carry the stored size, so they do not end early at an embedded zero byte.
  return CompareStrings(std::string_view(a.c_str(), a.GetSize()),
                        std::string_view(b.c_str(), b.GetSize()));
}

// Case-insensitive first; the case-sensitive collation breaks ties.
Ordering CompareTextsThenStrings(std::string_view a, std::string_view b) {
  const Ordering folded = CompareTexts(a, b);
  return folded != Ordering::Equal ? folded : CompareStrings(a, b);
}

std::string TextOf(const Uuid& id) { return UuidToStdString(id); }
std::string TextOf(const String& text) { return AsStdString(text); }

bool ElementsEqual(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }
// Texts that the case-sensitive collation calls equal count as equal here, even if their bytes
// differ; ElementLess still puts such texts in a fixed order.
bool ElementsEqual(const String& a, const String& b) {
  return CompareStringObjects(a, b) == Ordering::Equal;
}

// The value order of the elements: ids as their canonical texts, texts as Text values order,
// bytes last so that texts the collation calls equal still print in one fixed order.
bool ElementLess(const Uuid* a, const Uuid* b) { return TextOf(*a) < TextOf(*b); }
bool ElementLess(const String* a, const String* b) {
  const std::string_view left(a->c_str(), a->GetSize());
  const std::string_view right(b->c_str(), b->GetSize());
  const Ordering order = CompareTextsThenStrings(left, right);
  return order != Ordering::Equal ? order == Ordering::Less : left < right;
}

// Returns borrowed pointers, valid while the collection keeps its elements. The elements must not
// be null, because ElementLess dereferences them.
template <class Element>
std::vector<const Element*> SortedElements(const Enumerable<Element*>& elements) {
  std::vector<const Element*> sorted;
  // The caller owns the enumerator, so it is destroyed on return, also when push_back throws.
  DestroyingPtr<Enumerator<Element*>> e(elements.GetEnumerator());
  while (e->MoveNext()) sorted.push_back(e->GetCurrent());
  std::sort(sorted.begin(), sorted.end(),
            [](const Element* a, const Element* b) { return ElementLess(a, b); });
  return sorted;
}

}  // namespace

// An empty result means same kind and both non-null, so the contents must decide. Two nulls are
// equal within one kind; a null Text and a null Number are not.
std::optional<bool> EqualsFirstStage(const Value& a, const Value& b) {
  if (a.GetValueType() != b.GetValueType()) return false;
  if (a.IsNull() != b.IsNull()) return false;
  if (a.IsNull()) return true;
  return std::nullopt;
}

std::optional<Ordering> CompareFirstStage(const Value& a, const Value& b) {
  const bool aNull = a.IsNull();
  const bool bNull = b.IsNull();
  // Nulls are settled before kinds: a null value comes before a non-null one even if its kind code
  // is higher.
  if (aNull || bNull) {
    if (aNull && bNull) {
      return CompareNumbers(static_cast<int32_t>(a.GetValueType()),
                            static_cast<int32_t>(b.GetValueType()));
    }
    return aNull ? Ordering::Less : Ordering::Greater;
  }
  // Texts of different kinds do not order transitively (9 < 10 < "5" < 9), and sorting with
  // such an order is undefined, so kinds order by their codes.
  if (a.GetValueType() != b.GetValueType()) {
    return CompareNumbers(static_cast<int32_t>(a.GetValueType()),
                          static_cast<int32_t>(b.GetValueType()));
  }
  return std::nullopt;
}

// NaN needs its own place, since < is false for it both ways: it would equal 1 and 2 while 1 < 2,
// and sorting needs equality to be transitive.
Ordering CompareDoubles(double a, double b) {
  const bool aNan = std::isnan(a);
  const bool bNan = std::isnan(b);
  if (aNan || bNan) {
    if (aNan && bNan) return Ordering::Equal;
    return aNan ? Ordering::Greater : Ordering::Less;
  }
  return CompareNumbers(a, b);
}

// Boolean

String* BooleanValueImpl::ToString() const {
  // A null Boolean prints the word, which keeps it apart from a non-null false, printed as 0.
  if (value_.IsNull()) return new StringImpl("false");
  return new StringImpl(value_.GetValue() ? "1" : "0");
}

bool BooleanValueImpl::ContentEquals(const BooleanValue& other) const {
  return GetValue() == other.GetValue();
}

Ordering BooleanValueImpl::ContentCompare(const BooleanValue& other) const {
  return CompareNumbers(GetValue(), other.GetValue());
}

// ColorCode

String* ColorCodeValueImpl::ToString() const {
  // Reads the nullable directly, so a null raises here, whereas GetValue() answers kNoColorCode
  // for it.
  return new StringImpl(std::to_string(value_.GetValue()));
}

bool ColorCodeValueImpl::ContentEquals(const ColorCodeValue& other) const {
  return GetValue() == other.GetValue();
}

Ordering ColorCodeValueImpl::ContentCompare(const ColorCodeValue& other) const {
  return CompareNumbers(GetValue(), other.GetValue());
}

// DateTime

int64_t DateTimeValueImpl::Earliest() {
  // Computed on the first call and then reused; initialization of a local static is thread-safe.
  // Year 0 is the lowest that Poco::DateTime takes.
  static const int64_t bound = Poco::DateTime(0, 1, 1).timestamp().epochMicroseconds();
  return bound;
}

int64_t DateTimeValueImpl::Latest() {
  static const int64_t bound =
      Poco::DateTime(9999, 12, 31, 23, 59, 59).timestamp().epochMicroseconds();
  return bound;
}

DateTimeValueImpl::DateTimeValueImpl(const Poco::Timestamp& timestamp) {
  // Keeps each non-null value within the years that Poco can format, 0 to 9999.
  const int64_t us = timestamp.epochMicroseconds();
  microseconds_ = us < Earliest() ? Earliest() : (us > Latest() ? Latest() : us);
}

DateTimeValueImpl* DateTimeValueImpl::FromSeconds(int64_t seconds) {
  // Clamp in seconds first: multiplying a far-off second count would overflow.
  if (seconds < Earliest() / kMicrosecondsPerSecond) return new DateTimeValueImpl(Earliest());
  // The upper bound is a whole second, so a count equal to it passes the test and its product
  // still fits in 64 bits. The caller owns the returned value.
  if (seconds > Latest() / kMicrosecondsPerSecond) return new DateTimeValueImpl(Latest());
  return new DateTimeValueImpl(Poco::Timestamp(seconds * kMicrosecondsPerSecond));
}

int64_t DateTimeValueImpl::GetValue() const {
  // Division drops the fraction toward zero: 1900000 microseconds give 1, and -500000 give 0.
  // GetTimestamp keeps the full precision.
  return microseconds_.GetValue() / kMicrosecondsPerSecond;
}

String* DateTimeValueImpl::ToString() const {
  const Poco::Timestamp moment =
      microseconds_.IsNull() ? Poco::Timestamp() : Poco::Timestamp(microseconds_.GetValue());
  return new StringImpl(Poco::DateTimeFormatter::format(moment, kDateTimeFormat));
}

bool DateTimeValueImpl::ContentEquals(const DateTimeValue& other) const {
  // Compares whole seconds, as ContentCompare does, so two moments within one second are equal
  // although their timestamps differ.
  return GetValue() == other.GetValue();
}

Ordering DateTimeValueImpl::ContentCompare(const DateTimeValue& other) const {
  return CompareNumbers(GetValue(), other.GetValue());
}

// Duration

String* DurationValueImpl::ToString() const {
  DurationHumanizer humanizer;
  humanizer.SetSmallestUnit(DurationUnit::Second);
  humanizer.SetBiggestUnit(DurationUnit::Year);
  humanizer.SetMaxUnitCount(0);
  humanizer.SetJoinString(" ");
  const Duration duration{std::chrono::microseconds(microseconds_.GetValue())};
  return new StringImpl(humanizer.HumanizeDuration(duration));
}

bool DurationValueImpl::ContentEquals(const DurationValue& other) const {
  // Works on full microseconds, unlike DateTime, which compares whole seconds.
  return GetValue() == other.GetValue();
}

Ordering DurationValueImpl::ContentCompare(const DurationValue& other) const {
  return CompareNumbers(GetValue(), other.GetValue());
}

// Number

String* NumberValueImpl::ToString() const {
  std::ostringstream out;
  // The classic locale fixes the decimal point and leaves out digit grouping, whatever the global
  // locale is. Default precision keeps six significant digits, so 1234567 prints as 1.23457e+06; a
  // null prints as 0.
  out.imbue(std::locale::classic());
  out << value_.GetValueOr(0.0);
  return new StringImpl(out.str());
}

bool NumberValueImpl::ContentEquals(const NumberValue& other) const {
  return GetValue() == other.GetValue();
}

Ordering NumberValueImpl::ContentCompare(const NumberValue& other) const {
  // Goes through CompareDoubles so that a NaN among the numbers still leaves a valid sort order.
  return CompareDoubles(GetValue(), other.GetValue());
}

// Formatting

Value* FormattingValueImpl::Clone() const {
  // A null value holds no formatting to dereference, so its copy is made by the default
  // constructor.
  return formatting_ ? new FormattingValueImpl(*formatting_) : new FormattingValueImpl();
}

bool FormattingValueImpl::ContentEquals(const FormattingValue& other) const {
  // Both pointers are set here, because EqualsFirstStage has already answered for nulls.
  return formatting_->Equals(*other.GetValue());
}

// Text

Value* TextValueImpl::Clone() const {
  return text_ ? new TextValueImpl(*text_) : new TextValueImpl();
}

bool TextValueImpl::ContentEquals(const TextValue& other) const {
  return text_->Equals(*other.GetValue());
}

Ordering TextValueImpl::ContentCompare(const TextValue& other) const {
  const String& theirs = *other.GetValue();
  // Upper and lower case matter only as a tie-break, so case variants of one word sort next to
  // each other.
  return CompareTextsThenStrings(text_->Text(), std::string_view(theirs.c_str(), theirs.GetSize()));
}

// Uuid

UuidValueImpl::UuidValueImpl() : id_(new PocoUuid(NullUuid())) {}

bool UuidValueImpl::ContentEquals(const UuidValue& other) const {
  return id_->Equals(other.GetValue());
}

Ordering UuidValueImpl::ContentCompare(const UuidValue& other) const {
  return id_->CompareTo(other.GetValue());
}

// Location

LocationValueImpl::LocationValueImpl() : location_(UnknownLocation().Clone()) {}

LocationValueImpl::LocationValueImpl(const Location& location, std::string fullText)
    : location_(location.Clone()), fullText_(std::move(fullText)) {}

String* LocationValueImpl::ToString() const {
  // The unknown location is this kind's null and prints as an empty text instead of coordinates.
  if (IsNull()) return new StringImpl();
  const GeoCoordinate& c = location_->GetCoordinate();
  char text[128];
  // The widths fit the longest usual values, -90.0000 and -180.0000. Latitude 48.1374 with
  // longitude 11.5755 gives one space before the first number and two before the second. The size
  // argument keeps the output within the buffer.
  std::snprintf(text, sizeof text, "%8.4f,%9.4f", c.GetLatitude().GetValue(),
                c.GetLongitude().GetValue());
  return new StringImpl(text);
}

bool LocationValueImpl::ContentEquals(const LocationValue& other) const {
  // The stored full text takes no part in equality or ordering; the location alone decides.
  return location_->Equals(other.GetValue());
}

Ordering LocationValueImpl::ContentCompare(const LocationValue& other) const {
  const GeoCoordinate& mine = location_->GetCoordinate();
  const GeoCoordinate& theirs = other.GetValue().GetCoordinate();
  // Latitude decides first and longitude breaks ties, each with NaN placed last by CompareDoubles.
  const Ordering byLatitude =
      CompareDoubles(mine.GetLatitude().GetValue(), theirs.GetLatitude().GetValue());
  if (byLatitude != Ordering::Equal) return byLatitude;
  return CompareDoubles(mine.GetLongitude().GetValue(), theirs.GetLongitude().GetValue());
}

// Collections

template <class Interface, ValueType kType, class Element>
void CollectionValueImpl<Interface, kType, Element>::AddClones(
    const Enumerable<Element*>& elements) {
  DestroyingPtr<Enumerator<Element*>> e(elements.GetEnumerator());
  while (e->MoveNext()) {
    Element* element = e->GetCurrent();
    if (!element) continue;
    DestroyingPtr<Element> clone;
    if constexpr (std::is_same_v<Element, Uuid>) {
      clone.reset(new PocoUuid(*element));
    } else {
      clone.reset(new StringImpl(*element));
    }
    // The smart pointer keeps the clone until Add has returned, so it is destroyed if Add throws.
    // Releasing it afterwards prevents a second destruction.
    items_.Add(clone.get());
    static_cast<void>(clone.release());  // the list owns it now
  }
}

template <class Interface, ValueType kType, class Element>
String* CollectionValueImpl<Interface, kType, Element>::ToString() const {
  // The set keeps its elements in address order, which changes from run to run.
  std::string text;
  for (const Element* element : SortedElements<Element>(items_)) {
    // No separator while the text is still empty, so an empty first element adds none.
    if (!text.empty()) text += kListSeparator;
    text += TextOf(*element);
  }
  return new StringImpl(std::move(text));
}

template <class Interface, ValueType kType, class Element>
bool CollectionValueImpl<Interface, kType, Element>::ContentEquals(const Interface& other) const {
  // Sets keep their elements in address order, so two collections holding equal elements can
  // enumerate them differently; equality must not depend on where the elements were allocated.
  const Collection<Element*>& theirs = other.GetValue();
  // A cheap test that spares unequal collections the two sorts.
  if (items_.GetCount() != theirs.GetCount()) return false;
  // After sorting, equal collections have equal elements at the same index, so one pass over the
  // pairs is enough.
  const std::vector<const Element*> left = SortedElements<Element>(items_);
  const std::vector<const Element*> right = SortedElements<Element>(theirs);
  // Guards the indexing of the right side below, whatever the enumerators delivered.
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (!ElementsEqual(*left[i], *right[i])) return false;
  }
  return true;
}

template <class Interface, ValueType kType, class Element>
Ordering CollectionValueImpl<Interface, kType, Element>::ContentCompare(const Interface&) const {
  // Non-null note, resource and tag collections have no order among themselves: CompareTo says
  // Equal even when Equals says false. Text collections override this.
  return Ordering::Equal;
}

// The member bodies are in this file, not in the header, so each combination in use must be
// instantiated here or the program will not link.
template class CollectionValueImpl<NoteCollectionValue, ValueType::NoteCollection, Uuid>;
template class CollectionValueImpl<ResourceCollectionValue, ValueType::ResourceCollection, Uuid>;
template class CollectionValueImpl<TagCollectionValue, ValueType::TagCollection, Uuid>;
template class CollectionValueImpl<TextCollectionValue, ValueType::TextCollection, String>;

namespace {

// A temporary set of this value's elements plus a clone of the item; the new value clones
// them again.
template <class Impl, class Element>
Impl* CloneAdding(const Impl& value, const Element& item) {
  // This set merely borrows: its elements still belong to the source value, and a destroying
  // policy would free them twice.
  SetCollection<Element*, NoReleasePolicy> elements;
  for (Element* element : value.Items().Items()) elements.Add(element);
  // The item is const while the set holds plain pointers, so a copy goes in. It has to live until
  // the new value has made its own clones.
  DestroyingPtr<Element> clone;
  if constexpr (std::is_same_v<Element, Uuid>) {
    clone.reset(new PocoUuid(item));
  } else {
    clone.reset(new StringImpl(item));
  }
  elements.Add(clone.get());
  return new Impl(elements);
}

template <class Impl>
Impl* CloneDropping(const Impl& value, const Uuid& item) {
  SetCollection<Uuid*, NoReleasePolicy> kept;
  for (Uuid* element : value.Items().Items()) {
    // Matches by id, not by address, so the caller's item need not be the stored object. An absent
    // item gives a full copy; dropping the last element gives an empty value, which is null.
    if (!ElementsEqual(*element, item)) kept.Add(element);
  }
  return new Impl(kept);
}

}  // namespace

// Leaves this value unchanged; the caller owns the result.
ResourceCollectionValue* ResourceCollectionValueImpl::CloneWith(const Uuid& item) const {
  return CloneAdding(*this, item);
}

ResourceCollectionValue* ResourceCollectionValueImpl::CloneWithout(const Uuid& item) const {
  return CloneDropping(*this, item);
}

TagCollectionValue* TagCollectionValueImpl::CloneWith(const Uuid& item) const {
  return CloneAdding(*this, item);
}

TagCollectionValue* TagCollectionValueImpl::CloneWithout(const Uuid& item) const {
  return CloneDropping(*this, item);
}

TextCollectionValue* TextCollectionValueImpl::CloneWith(const String& item) const {
  return CloneAdding(*this, item);
}

Ordering TextCollectionValueImpl::ContentCompare(const TextCollectionValue& other) const {
  // ToString hands over new strings, so both are held for destruction. Elements are joined in
  // sorted order: a set of b and a compares as "a, b", whichever was added first.
  DestroyingPtr<String> mine(ToString());
  DestroyingPtr<String> theirs(other.ToString());
  return CompareTextsThenStrings(std::string_view(mine->c_str(), mine->GetSize()),
                                 std::string_view(theirs->c_str(), theirs->GetSize()));
}

// Shared null values

bool IsValueType(int32_t code) {
  // Relies on Boolean having the lowest code and NoteCollection the highest, with no gaps between
  // them.
  return code >= static_cast<int32_t>(ValueType::Boolean) &&
         code <= static_cast<int32_t>(ValueType::NoteCollection);
}

const Value& NullValue(ValueType type) {
  // Built once, on the first call. The map is never deleted, so returned references stay valid
  // even while other statics are being destroyed at exit.
  static const auto* const table = [] {
    auto* values = new std::map<ValueType, std::shared_ptr<const Value>>();
    const auto add = [values](Value* v) {
      // The key comes from the value itself, so the two cannot disagree. The deleter ends values
      // through Destroy, as their owners do elsewhere; Destroy is not const, hence the cast.
      values->emplace(v->GetValueType(), std::shared_ptr<const Value>(v, [](const Value* p) {
                        const_cast<Value*>(p)->Destroy();
                      }));
    };
    // A new kind needs its entry in this list, or NullValue raises for it.
    add(new BooleanValueImpl());
    add(new DateTimeValueImpl());
    add(new FormattingValueImpl());
    add(new NoteValueImpl());
    add(new NumberValueImpl());
    add(new ResourceValueImpl());
    add(new ResourceCollectionValueImpl());
    add(new TagCollectionValueImpl());
    add(new TextValueImpl());
    add(new TextCollectionValueImpl());
    add(new UuidValueImpl());
    add(new DurationValueImpl());
    add(new LocationValueImpl());
    add(new ColorCodeValueImpl());
    add(new NoteCollectionValueImpl());
    return values;
  }();
  auto it = table->find(type);
  // Reached when a number outside the known kinds was cast to ValueType.
  if (it == table->end()) throw InvalidArgumentException();
  return *it->second;
}

}  // namespace KestrinCore
