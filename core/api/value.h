// The typed content of one attribute of one note: fifteen immutable kinds, each with a null
// state. Values own copies of everything they hold; what GetValue returns stays the value's.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/destroyable.h"
#include "api/mixins.h"

namespace KestrinCore {

class CharacterFormatting;
class Location;
class String;
class Uuid;

// Stored with attributes and criteria in notebooks: the codes never change.
enum class ValueType : int32_t {
  Boolean = 0,
  DateTime = 1,
  Formatting = 2,
  Note = 3,
  Number = 4,
  Resource = 5,
  ResourceCollection = 6,
  TagCollection = 7,
  Text = 8,
  TextCollection = 9,
  Uuid = 10,
  Duration = 11,
  Location = 12,
  ColorCode = 13,
  NoteCollection = 14,
};

// The colour codes of notebooks, sections and colour values: 0 to 15, and 16 for no colour.
using ColorCode = int32_t;
inline constexpr ColorCode kNoColorCode = 16;

// Equal only to a value of the same kind with equal content; null values equal only null values
// of their kind. Null values order before all others; values of different kinds order by their
// kind codes. ToString gives a new String that the caller destroys.
class Value : public Destroyable,
              public Cloneable<Value>,
              public Comparable<Value>,
              public Equatable<Value>,
              public Stringable {
 public:
  void Destroy() override = 0;
  ~Value() override = default;
  virtual ValueType GetValueType() const = 0;
  virtual bool IsNull() const = 0;
};

// GetValue of a null Boolean, DateTime, Duration or Number value throws
// std::runtime_error("AccessInvalidNullableObject").
class BooleanValue : public Value {
 public:
  virtual bool GetValue() const = 0;
};

// 16 (no colour) when null.
class ColorCodeValue : public Value {
 public:
  virtual ColorCode GetValue() const = 0;
};

// Whole seconds since 1970-01-01 UTC, truncated toward zero; the value keeps microseconds and
// always lies within the years 0 to 9999.
class DateTimeValue : public Value {
 public:
  virtual int64_t GetValue() const = 0;
};

// Microseconds.
class DurationValue : public Value {
 public:
  virtual int64_t GetValue() const = 0;
};

class NumberValue : public Value {
 public:
  virtual double GetValue() const = 0;
};

// Null when the value holds no formatting.
class FormattingValue : public Value {
 public:
  virtual const CharacterFormatting* GetValue() const = 0;
};

// Null when the value holds no id.
class NoteValue : public Value {
 public:
  virtual const Uuid* GetValue() const = 0;
};

class ResourceValue : public Value {
 public:
  virtual const Uuid* GetValue() const = 0;
};

// Null when the value holds no text.
class TextValue : public Value {
 public:
  virtual const String* GetValue() const = 0;
};

// Always holds an id; null when it is the null id.
class UuidValue : public Value {
 public:
  virtual const Uuid& GetValue() const = 0;
};

// Null when the location is unknown.
class LocationValue : public Value {
 public:
  virtual const Location& GetValue() const = 0;
};

// The collection kinds hold sets of their own element objects, in the set's order; they are
// null when empty. CloneWith adds a clone of the item (duplicates by content are kept, as in
// any set of objects); CloneWithout drops every element equal to the id.
class NoteCollectionValue : public Value {
 public:
  virtual const Collection<Uuid*>& GetValue() const = 0;
};

class ResourceCollectionValue : public Value {
 public:
  virtual const Collection<Uuid*>& GetValue() const = 0;
  virtual ResourceCollectionValue* CloneWith(const Uuid& item) const = 0;
  virtual ResourceCollectionValue* CloneWithout(const Uuid& item) const = 0;
};

class TagCollectionValue : public Value {
 public:
  virtual const Collection<Uuid*>& GetValue() const = 0;
  virtual TagCollectionValue* CloneWith(const Uuid& item) const = 0;
  virtual TagCollectionValue* CloneWithout(const Uuid& item) const = 0;
};

class TextCollectionValue : public Value {
 public:
  virtual const Collection<String*>& GetValue() const = 0;
  virtual TextCollectionValue* CloneWith(const String& item) const = 0;
};

}  // namespace KestrinCore
