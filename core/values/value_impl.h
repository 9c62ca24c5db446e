// The implementations of the fifteen value kinds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <Poco/Timestamp.h>

#include "api/character_formatting.h"
#include "api/location.h"
#include "api/nullable.h"
#include "api/object_deleter.h"
#include "api/value.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"

namespace KestrinCore {

// The part of equality and ordering that every kind shares: kinds, then null states. Null
// values order before all others without their texts being made (a null DateTime would print
// the current time, a null Duration raises), and null values of different kinds by kind code,
// so that sorting is a strict weak ordering. Non-null values of different kinds order by kind
// code too; texts compare only within a kind.
std::optional<bool> EqualsFirstStage(const Value& a, const Value& b);
std::optional<Ordering> CompareFirstStage(const Value& a, const Value& b);
// NaN after every number and equal to NaN; otherwise the sign of the difference.
Ordering CompareDoubles(double a, double b);

template <class Interface, ValueType kType>
class ValueImplBase : public Interface {
 public:
  void Destroy() override { delete this; }
  ValueType GetValueType() const override { return kType; }
  bool Equals(const Value& other) const override {
    if (auto first = EqualsFirstStage(*this, other)) return *first;
    return ContentEquals(static_cast<const Interface&>(other));
  }
  Ordering CompareTo(const Value& other) const override {
    if (auto first = CompareFirstStage(*this, other)) return *first;
    return ContentCompare(static_cast<const Interface&>(other));
  }

 protected:
  // Both values are of this kind and not null.
  virtual bool ContentEquals(const Interface& other) const = 0;
  virtual Ordering ContentCompare(const Interface& other) const = 0;
};

class BooleanValueImpl : public ValueImplBase<BooleanValue, ValueType::Boolean> {
 public:
  BooleanValueImpl() = default;
  explicit BooleanValueImpl(bool value) : value_(value) {}
  bool IsNull() const override { return value_.IsNull(); }
  bool GetValue() const override { return value_.GetValue(); }
  Value* Clone() const override { return new BooleanValueImpl(*this); }
  String* ToString() const override;

 protected:
  bool ContentEquals(const BooleanValue& other) const override;
  Ordering ContentCompare(const BooleanValue& other) const override;

 private:
  Nullable<bool> value_;
};

class ColorCodeValueImpl : public ValueImplBase<ColorCodeValue, ValueType::ColorCode> {
 public:
  ColorCodeValueImpl() = default;
  explicit ColorCodeValueImpl(ColorCode value) : value_(value) {}
  bool IsNull() const override { return value_.IsNull(); }
  ColorCode GetValue() const override { return value_.GetValueOr(kNoColorCode); }
  Value* Clone() const override { return new ColorCodeValueImpl(*this); }
  String* ToString() const override;

 protected:
  bool ContentEquals(const ColorCodeValue& other) const override;
  Ordering ContentCompare(const ColorCodeValue& other) const override;

 private:
  Nullable<ColorCode> value_;
};

class DateTimeValueImpl : public ValueImplBase<DateTimeValue, ValueType::DateTime> {
 public:
  DateTimeValueImpl() = default;
  // Clamped into 0000-01-01 00:00:00 to 9999-12-31 23:59:59 UTC.
  explicit DateTimeValueImpl(const Poco::Timestamp& timestamp);
  // Whole seconds since 1970, clamped the same way.
  static DateTimeValueImpl* FromSeconds(int64_t seconds);

  bool IsNull() const override { return microseconds_.IsNull(); }
  int64_t GetValue() const override;
  Value* Clone() const override { return new DateTimeValueImpl(*this); }
  String* ToString() const override;
  // The timestamp at full precision; raises the null-access error when null.
  Poco::Timestamp GetTimestamp() const { return Poco::Timestamp(microseconds_.GetValue()); }

  // The clamp bounds in microseconds since 1970.
  static int64_t Earliest();
  static int64_t Latest();

 protected:
  bool ContentEquals(const DateTimeValue& other) const override;
  Ordering ContentCompare(const DateTimeValue& other) const override;

 private:
  Nullable<int64_t> microseconds_;
};

class DurationValueImpl : public ValueImplBase<DurationValue, ValueType::Duration> {
 public:
  DurationValueImpl() = default;
  explicit DurationValueImpl(int64_t microseconds) : microseconds_(microseconds) {}
  bool IsNull() const override { return microseconds_.IsNull(); }
  int64_t GetValue() const override { return microseconds_.GetValue(); }
  Value* Clone() const override { return new DurationValueImpl(*this); }
  // The duration in words, seconds to years; raises the null-access error when null.
  String* ToString() const override;

 protected:
  bool ContentEquals(const DurationValue& other) const override;
  Ordering ContentCompare(const DurationValue& other) const override;

 private:
  Nullable<int64_t> microseconds_;
};

class NumberValueImpl : public ValueImplBase<NumberValue, ValueType::Number> {
 public:
  NumberValueImpl() = default;
  explicit NumberValueImpl(double value) : value_(value) {}
  bool IsNull() const override { return value_.IsNull(); }
  double GetValue() const override { return value_.GetValue(); }
  Value* Clone() const override { return new NumberValueImpl(*this); }
  String* ToString() const override;

 protected:
  bool ContentEquals(const NumberValue& other) const override;
  Ordering ContentCompare(const NumberValue& other) const override;

 private:
  Nullable<double> value_;
};

class FormattingValueImpl : public ValueImplBase<FormattingValue, ValueType::Formatting> {
 public:
  FormattingValueImpl() = default;
  // Keeps a clone.
  explicit FormattingValueImpl(const CharacterFormatting& formatting)
      : formatting_(formatting.Clone()) {}
  bool IsNull() const override { return !formatting_; }
  const CharacterFormatting* GetValue() const override { return formatting_.get(); }
  Value* Clone() const override;
  String* ToString() const override { return new StringImpl(); }

 protected:
  bool ContentEquals(const FormattingValue& other) const override;
  Ordering ContentCompare(const FormattingValue&) const override { return Ordering::Equal; }

 private:
  DestroyingPtr<CharacterFormatting> formatting_;
};

// Note and Resource values: an optional id, printed canonically.
template <class Interface, ValueType kType>
class OptionalUuidValueImpl : public ValueImplBase<Interface, kType> {
 public:
  OptionalUuidValueImpl() = default;
  // Keeps a clone.
  explicit OptionalUuidValueImpl(const Uuid& id) : id_(new PocoUuid(id)) {}
  bool IsNull() const override { return !id_; }
  const Uuid* GetValue() const override { return id_.get(); }
  Value* Clone() const override {
    return id_ ? new OptionalUuidValueImpl(*id_) : new OptionalUuidValueImpl();
  }
  String* ToString() const override { return id_ ? id_->ToString() : new StringImpl(); }

 protected:
  bool ContentEquals(const Interface& other) const override {
    return id_->Equals(*other.GetValue());
  }
  Ordering ContentCompare(const Interface&) const override { return Ordering::Equal; }

 private:
  DestroyingPtr<PocoUuid> id_;
};

using NoteValueImpl = OptionalUuidValueImpl<NoteValue, ValueType::Note>;
using ResourceValueImpl = OptionalUuidValueImpl<ResourceValue, ValueType::Resource>;

class TextValueImpl : public ValueImplBase<TextValue, ValueType::Text> {
 public:
  TextValueImpl() = default;
  // Keeps a clone.
  explicit TextValueImpl(const String& text) : text_(new StringImpl(text)) {}
  explicit TextValueImpl(std::string text) : text_(new StringImpl(std::move(text))) {}
  bool IsNull() const override { return !text_; }
  const String* GetValue() const override { return text_.get(); }
  Value* Clone() const override;
  String* ToString() const override { return new StringImpl(text_ ? text_->Text() : ""); }

 protected:
  bool ContentEquals(const TextValue& other) const override;
  Ordering ContentCompare(const TextValue& other) const override;

 private:
  DestroyingPtr<StringImpl> text_;
};

class UuidValueImpl : public ValueImplBase<UuidValue, ValueType::Uuid> {
 public:
  // The null id.
  UuidValueImpl();
  // Keeps a clone.
  explicit UuidValueImpl(const Uuid& id) : id_(new PocoUuid(id)) {}
  bool IsNull() const override { return id_->IsNull(); }
  const Uuid& GetValue() const override { return *id_; }
  Value* Clone() const override { return new UuidValueImpl(*id_); }
  String* ToString() const override { return id_->ToString(); }

 protected:
  bool ContentEquals(const UuidValue& other) const override;
  Ordering ContentCompare(const UuidValue& other) const override;

 private:
  DestroyingPtr<PocoUuid> id_;
};

class LocationValueImpl : public ValueImplBase<LocationValue, ValueType::Location> {
 public:
  // The unknown location and an empty text.
  LocationValueImpl();
  // Keeps a clone of the location and the JSON text it was read from, unchanged.
  LocationValueImpl(const Location& location, std::string fullText);
  bool IsNull() const override { return location_->IsUnknown(); }
  const Location& GetValue() const override { return *location_; }
  const std::string& GetFullText() const { return fullText_; }
  Value* Clone() const override { return new LocationValueImpl(*location_, fullText_); }
  // Latitude and longitude with four decimals, right-aligned in 8 and 9 characters.
  String* ToString() const override;

 protected:
  bool ContentEquals(const LocationValue& other) const override;
  Ordering ContentCompare(const LocationValue& other) const override;

 private:
  DestroyingPtr<Location> location_;
  std::string fullText_;
};

using UuidSet = SetCollection<Uuid*, DestroyReleasePolicy>;
using StringSet = SetCollection<String*, DestroyReleasePolicy>;

// The collection kinds: an owning set of element clones, filled through the set's own Add.
// Text forms, equality and ordering look at the elements in their value order.
template <class Interface, ValueType kType, class Element>
class CollectionValueImpl : public ValueImplBase<Interface, kType> {
 public:
  CollectionValueImpl() = default;
  // Clones every element the collection enumerates; null elements are skipped.
  explicit CollectionValueImpl(const Enumerable<Element*>& elements) { AddClones(elements); }

  bool IsNull() const override { return items_.IsEmpty(); }
  const Collection<Element*>& GetValue() const override { return items_; }
  const SetCollection<Element*, DestroyReleasePolicy>& Items() const { return items_; }
  // The elements' texts in their value order (ids by canonical text, texts as Text values
  // order), joined with ", "; never the set's address order.
  String* ToString() const override;

 protected:
  bool ContentEquals(const Interface& other) const override;
  Ordering ContentCompare(const Interface& other) const override;
  void AddClones(const Enumerable<Element*>& elements);

 private:
  SetCollection<Element*, DestroyReleasePolicy> items_;
};

class NoteCollectionValueImpl
    : public CollectionValueImpl<NoteCollectionValue, ValueType::NoteCollection, Uuid> {
 public:
  using CollectionValueImpl::CollectionValueImpl;
  Value* Clone() const override { return new NoteCollectionValueImpl(Items()); }
};

class ResourceCollectionValueImpl
    : public CollectionValueImpl<ResourceCollectionValue, ValueType::ResourceCollection, Uuid> {
 public:
  using CollectionValueImpl::CollectionValueImpl;
  Value* Clone() const override { return new ResourceCollectionValueImpl(Items()); }
  ResourceCollectionValue* CloneWith(const Uuid& item) const override;
  ResourceCollectionValue* CloneWithout(const Uuid& item) const override;
};

class TagCollectionValueImpl
    : public CollectionValueImpl<TagCollectionValue, ValueType::TagCollection, Uuid> {
 public:
  using CollectionValueImpl::CollectionValueImpl;
  Value* Clone() const override { return new TagCollectionValueImpl(Items()); }
  TagCollectionValue* CloneWith(const Uuid& item) const override;
  TagCollectionValue* CloneWithout(const Uuid& item) const override;
};

class TextCollectionValueImpl
    : public CollectionValueImpl<TextCollectionValue, ValueType::TextCollection, String> {
 public:
  using CollectionValueImpl::CollectionValueImpl;
  Value* Clone() const override { return new TextCollectionValueImpl(Items()); }
  TextCollectionValue* CloneWith(const String& item) const override;

 protected:
  // By the joined texts, as Text values compare.
  Ordering ContentCompare(const TextCollectionValue& other) const override;
};

// The shared null value of each kind, made once and kept until the library unloads. Codes
// outside 0 to 14 raise InvalidArgumentException.
const Value& NullValue(ValueType type);
bool IsValueType(int32_t code);

}  // namespace KestrinCore
