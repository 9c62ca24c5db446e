/*
 * Answers questions about a legacy column id from one table, kBuiltinColumns, with a row for each
 * id from -1 to -28. Ids of 0 and above have no row: the id is itself the value type code, and
 * UserValueKind reads it. An AttributeTraits uses the attribute id it holds before it turns to the
 * table. The way back, from a library attribute to a legacy id, goes through AttributeTypesMap,
 * which is built from the same rows, and falls back to the attribute's type.
 */
#include "sessions/attribute_traits.h"

#include <iterator>

#include "api/core_values.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "interop/auto_uuid.h"

namespace Kestrin {
namespace {

// Neither is for -28, which has a value kind but answers false to both the stored and the derived
// test.
enum class ColumnClass { Stored, Derived, Neither };
enum class ValueKind { None, Text, Number, Boolean, Date };
// Tells which numbering a row's index belongs to: system and virtual attributes are counted
// separately, so index 8 is Due Date in one and Level in the other.
enum class Counterpart { None, System, Virtual };

struct BuiltinColumn {
  int32_t id;
  const char16_t* columnName;  // null: none
  Counterpart counterpart;
  // Means something only together with counterpart; rows without one carry a 0 that must not be
  // looked up.
  int32_t index;
  // False where the id is found from the attribute but does not stand for it (Tags).
  bool resolvesToAttribute;
  // Not implied by counterpart: Tags has a system attribute but is classed Derived.
  ColumnClass columnClass;
  ValueKind values;
  bool editable;
};

// The comment and tags previews are named with eleven leading spaces.
constexpr BuiltinColumn kBuiltinColumns[] = {
    {-1, u"Documents", Counterpart::System, 28, true, ColumnClass::Stored, ValueKind::Text, true},
    {-2, u"           Comment Preview", Counterpart::Virtual, 1, true, ColumnClass::Derived,
     ValueKind::None, false},
    {-3, u"Created At", Counterpart::System, 5, true, ColumnClass::Stored, ValueKind::Date, false},
    {-4, u"ID", Counterpart::None, 0, false, ColumnClass::Derived, ValueKind::None, false},
    {-5, u"Modified At", Counterpart::System, 29, true, ColumnClass::Stored, ValueKind::Date,
     false},
    {-6, u"Type", Counterpart::None, 0, false, ColumnClass::Derived, ValueKind::None, false},
    {-7, u"Sensitivity", Counterpart::System, 22, true, ColumnClass::Stored, ValueKind::Number,
     true},
    {-8, u"Embedded File Name", Counterpart::None, 0, false, ColumnClass::Derived, ValueKind::Text,
     false},
    {-9, u"Embedded File Size (bytes)", Counterpart::None, 0, false, ColumnClass::Derived,
     ValueKind::Number, false},
    {-10, u"Text Size (bytes)", Counterpart::Virtual, 11, true, ColumnClass::Derived,
     ValueKind::Number, false},
    {-11, u"Web Document Link", Counterpart::System, 30, true, ColumnClass::Stored, ValueKind::Text,
     false},
    {-12, u"Parent", Counterpart::Virtual, 10, true, ColumnClass::Derived, ValueKind::Text, false},
    {-13, u"Priority", Counterpart::System, 19, true, ColumnClass::Stored, ValueKind::Number, true},
    {-14, u"           Tags Preview", Counterpart::Virtual, 4, true, ColumnClass::Derived,
     ValueKind::None, false},
    {-15, u"Tags", Counterpart::System, 25, false, ColumnClass::Derived, ValueKind::Text, true},
    {-16, u"Started At", Counterpart::System, 24, true, ColumnClass::Stored, ValueKind::Date, true},
    {-17, u"Due Date", Counterpart::System, 8, true, ColumnClass::Stored, ValueKind::Date, true},
    {-18, u"Finished At", Counterpart::System, 4, true, ColumnClass::Stored, ValueKind::Date, true},
    {-19, u"Percent Completed", Counterpart::System, 17, true, ColumnClass::Stored,
     ValueKind::Number, true},
    {-20, u"State Index", Counterpart::System, 11, true, ColumnClass::Stored, ValueKind::Number,
     false},
    {-21, u"Embedded File Created At", Counterpart::None, 0, false, ColumnClass::Derived,
     ValueKind::Date, false},
    {-22, u"Embedded File Modified At", Counterpart::None, 0, false, ColumnClass::Derived,
     ValueKind::Date, false},
    {-23, u"Level", Counterpart::Virtual, 8, true, ColumnClass::Derived, ValueKind::Number, false},
    {-24, u"Comment", Counterpart::System, 3, true, ColumnClass::Stored, ValueKind::Text, true},
    {-25, u"Tree Position", Counterpart::Virtual, 12, true, ColumnClass::Derived, ValueKind::Number,
     false},
    {-26, u"Reminder At", Counterpart::System, 20, true, ColumnClass::Stored, ValueKind::Date,
     true},
    {-27, nullptr, Counterpart::Virtual, 7, true, ColumnClass::Derived, ValueKind::Boolean, false},
    {-28, nullptr, Counterpart::None, 0, false, ColumnClass::Neither, ValueKind::Boolean, false},
};

constexpr int32_t kCheckboxCode = 3;
constexpr int32_t kCurrencyCode = 2;
constexpr int32_t kDateTimeCode = 6;
// Codes 6 to 15 all count as dates, though LegacyTypeOf gives only 6.
constexpr int32_t kLastDateTimeCode = 15;
constexpr int32_t kNumberCode = 1;
constexpr int32_t kSingleSelectCode = 4;
constexpr int32_t kMultiSelectCode = 5;
constexpr int32_t kTextCode = 0;

// Null for an id that is no built-in column.
const BuiltinColumn* FindColumn(int32_t id) {
  // The id is turned into a row position, -1 to 0 and -28 to 27, so the rows must stay in falling
  // id order without gaps. A new column goes at the end.
  const int32_t position = -id - 1;
  constexpr int32_t count = static_cast<int32_t>(std::size(kBuiltinColumns));
  // The sign test is needed besides the upper bound: user id 3 gives position -4, which is below
  // count but outside the table.
  return id < 0 && position < count ? &kBuiltinColumns[position] : nullptr;
}

ValueKind UserValueKind(int32_t code) {
  switch (code) {
    case kTextCode:
    case kSingleSelectCode:
    case kMultiSelectCode:
      return ValueKind::Text;
    case kNumberCode:
    case kCurrencyCode:
      return ValueKind::Number;
    case kCheckboxCode:
      return ValueKind::Boolean;
    default:
      // Code 15 is still a date, while 16 and above have no value kind, so all four value tests
      // fail for them.
      return code >= kDateTimeCode && code <= kLastDateTimeCode ? ValueKind::Date : ValueKind::None;
  }
}

ValueKind ValuesOf(int32_t id) {
  // Must come before the table lookup, which knows negative ids only.
  if (AttributeTraits::IsUserColumn(id)) return UserValueKind(id);
  const BuiltinColumn* column = FindColumn(id);
  return column ? column->values : ValueKind::None;
}

// The row must have a counterpart, since whatever is not System is looked up as virtual.
// GetAttributeId ensures this through resolvesToAttribute, which is true only in rows with a
// counterpart, and AttributeTypesMap tests the counterpart itself.
const KestrinCore::Uuid& CounterpartId(const BuiltinColumn& column) {
  return column.counterpart == Counterpart::System ? GetSystemAttributeId(column.index)
                                                   : GetVirtualAttributeId(column.index);
}

// False for an id without a row, so user columns are neither stored nor derived.
bool HasClass(int32_t id, ColumnClass columnClass) {
  const BuiltinColumn* column = FindColumn(id);
  return column && column->columnClass == columnClass;
}

}  // namespace

// Leaves the attribute id empty; GetAttributeId then works from the table alone.
AttributeTraits::AttributeTraits(int32_t id) : id_(id) {}

AttributeTraits::AttributeTraits(int32_t id, const KestrinCore::Uuid& attributeId)
    : id_(id), attributeId_(CloneUuid(attributeId)) {}

// Each object owns its attribute id, so a copy needs a clone of its own; an empty one stays empty.
AttributeTraits::AttributeTraits(const AttributeTraits& other)
    : id_(other.id_), attributeId_(other.attributeId_ ? CloneUuid(*other.attributeId_) : nullptr) {}

AttributeTraits& AttributeTraits::operator=(const AttributeTraits& other) {
  if (this != &other) {
    id_ = other.id_;
    // An empty source clears the id held so far, which would otherwise go on overriding the table
    // for the new id_.
    attributeId_.reset(other.attributeId_ ? CloneUuid(*other.attributeId_) : nullptr);
  }
  return *this;
}

AttributeTraits AttributeTraits::FromAttribute(const KestrinCore::Attribute* attribute) {
  if (!attribute) return AttributeTraits(static_cast<int32_t>(BuiltinAttributeType::Title));
  // The attribute id is kept because a user code does not identify a column: two currency columns
  // both get 2 and differ only here.
  return AttributeTraits(LegacyIdOf(*attribute), attribute->GetId());
}

const KestrinCore::Uuid& AttributeTraits::GetAttributeId() const {
  // A held id comes first, as it is the only way to reach a user column's attribute, or that of
  // Tags, whose row does not resolve. The reference then points into this object and must not
  // outlive it.
  if (attributeId_) return *attributeId_;
  const BuiltinColumn* column = FindColumn(id_);
  if (column && column->resolvesToAttribute) return CounterpartId(*column);
  return *GetNullUuid();
}

bool AttributeTraits::IsEditable() const {
  // Holds for each id from 0 up, even one such as 16 that has no value kind.
  if (IsUserColumn()) return true;
  const BuiltinColumn* column = FindColumn(id_);
  return column && column->editable;
}

bool AttributeTraits::IsTextValued() const { return ValuesOf(id_) == ValueKind::Text; }
bool AttributeTraits::IsNumberValued() const { return ValuesOf(id_) == ValueKind::Number; }
bool AttributeTraits::IsBooleanValued() const { return ValuesOf(id_) == ValueKind::Boolean; }
bool AttributeTraits::IsDateValued() const { return ValuesOf(id_) == ValueKind::Date; }
// Compares the id itself because the value kind no longer tells currency from number: a column of
// code 2 passes both tests.
bool AttributeTraits::IsCurrency() const { return id_ == kCurrencyCode; }

bool AttributeTraits::IsStoredBuiltIn(int32_t id) { return HasClass(id, ColumnClass::Stored); }

bool AttributeTraits::IsDerivedBuiltIn(int32_t id) { return HasClass(id, ColumnClass::Derived); }

int32_t AttributeTraits::SystemAttributeIndexOf(int32_t id) {
  const BuiltinColumn* column = FindColumn(id);
  // Having an index is not enough. That of -2 is a virtual one and would name the wrong system
  // attribute, and -15 is refused too because its class is Derived.
  if (!column || column->columnClass != ColumnClass::Stored) throw InvalidArgumentException();
  return column->index;
}

QString AttributeTraits::ColumnNameOf(int32_t id) {
  const BuiltinColumn* column = FindColumn(id);
  return column && column->columnName ? QString::fromUtf16(column->columnName) : QString();
}

int32_t AttributeTraits::LegacyIdOf(const KestrinCore::Attribute& attribute) {
  const std::map<std::string, int32_t>& builtIn = AttributeTypesMap();
  // Tags is found here and gives -15, although -15 alone does not lead back to the attribute.
  const auto found = builtIn.find(UuidToStdString(attribute.GetId()));
  return found != builtIn.end() ? found->second : LegacyTypeOf(attribute);
}

int32_t AttributeTraits::LegacyTypeOf(const KestrinCore::Attribute& attribute) {
  switch (attribute.GetType()) {
    case KestrinCore::AttributeType::Checkbox:
      return kCheckboxCode;
    case KestrinCore::AttributeType::Currency:
      return kCurrencyCode;
    case KestrinCore::AttributeType::DateTime:
      return kDateTimeCode;
    case KestrinCore::AttributeType::Number:
      return kNumberCode;
    case KestrinCore::AttributeType::SingleSelectList:
      return kSingleSelectCode;
    // Multi-select lists land here as well and become 0, not 5.
    default:
      return kTextCode;
  }
}

const std::map<std::string, int32_t>& AttributeTypesMap() {
  static const std::map<std::string, int32_t> map = [] {
    std::map<std::string, int32_t> made;
    // Selects by counterpart and not by resolvesToAttribute, so that Tags gets its entry; 21 of
    // the 28 rows qualify.
    for (const BuiltinColumn& column : kBuiltinColumns)
      if (column.counterpart != Counterpart::None)
        made.emplace(UuidToStdString(CounterpartId(column)), column.id);
    return made;
  }();
  return map;
}

}  // namespace Kestrin
