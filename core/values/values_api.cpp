// The exported value creators. No exception leaves them.
#include "api/values.h"
#include "base/boundary_guard.h"
#include "value_types/duration.h"
#include "values/value_grouping.h"
#include "values/value_impl.h"

using namespace KestrinCore;

extern "C" {

// The pattern for the creators below: the lambda builds the object, and Guard returns its second
// argument if that raises, so a null pointer means failure and not a null value. The caller owns
// the result and must destroy it.
BooleanValue* CreateBooleanValue(bool value) {
  return Guard("CreateBooleanValue", nullptr,
               [&]() -> BooleanValue* { return new BooleanValueImpl(value); });
}

ColorCodeValue* CreateColorCodeValue(ColorCode value) {
  return Guard("CreateColorCodeValue", nullptr,
               [&]() -> ColorCodeValue* { return new ColorCodeValueImpl(value); });
}

// Takes whole seconds since 1970, not microseconds. Values outside the years 0000 to 9999 are
// clamped instead of refused, so the largest int64_t is stored as 253402300799.
DateTimeValue* CreateDateTimeValue(int64_t seconds) {
  return Guard("CreateDateTimeValue", nullptr,
               [&]() -> DateTimeValue* { return DateTimeValueImpl::FromSeconds(seconds); });
}

// Zero gives a real duration of no length, unlike the text form below, where zero becomes null.
DurationValue* CreateDurationValue(int64_t microseconds) {
  return Guard("CreateDurationValue", nullptr,
               [&]() -> DurationValue* { return new DurationValueImpl(microseconds); });
}

// Unreadable text is not an error: the result is a null duration value. A null pointer comes back
// only if something raises.
DurationValue* CreateDurationValueFromText(const String& text) {
  return Guard("CreateDurationValueFromText", nullptr, [&]() -> DurationValue* {
    const Duration duration = ParseDuration(AsStdString(text));
    // Zero stands both for text that cannot be read and for a written zero, so "abc" and "0" end
    // alike.
    if (duration == Duration::Zero) {
      // The shared null value must not be given away, since the caller destroys what it gets;
      // hence the clone. The cast fits because the null value asked for is of the duration kind.
      return static_cast<DurationValue*>(NullValue(ValueType::Duration).Clone());
    }
    return new DurationValueImpl(duration.ToMicroseconds().count());
  });
}

// An exception counts as a plain no, so the caller cannot tell the two apart.
bool IsDurationValueText(const String& text) {
  return Guard("IsDurationValueText", false, [&] { return IsDurationText(AsStdString(text)); });
}

FormattingValue* CreateFormattingValue(const CharacterFormatting& formatting) {
  return Guard("CreateFormattingValue", nullptr,
               [&]() -> FormattingValue* { return new FormattingValueImpl(formatting); });
}

NoteValue* CreateNoteValue(const Uuid& noteId) {
  return Guard("CreateNoteValue", nullptr,
               [&]() -> NoteValue* { return new NoteValueImpl(noteId); });
}

// The ids are cloned, so the caller keeps its own and may destroy them afterwards. Null entries
// are left out.
NoteCollectionValue* CreateNoteCollectionValue(const Collection<Uuid*>& noteIds) {
  return Guard("CreateNoteCollectionValue", nullptr,
               [&]() -> NoteCollectionValue* { return new NoteCollectionValueImpl(noteIds); });
}

NoteCollectionValue* CreateSingleNoteCollectionValue(const Uuid& noteId) {
  return Guard("CreateSingleNoteCollectionValue", nullptr, [&]() -> NoteCollectionValue* {
    // The set only borrows noteId and must not destroy it, hence NoReleasePolicy. The cast drops
    // const only to fit the element type.
    SetCollection<Uuid*, NoReleasePolicy> one;
    one.Add(const_cast<Uuid*>(&noteId));
    return new NoteCollectionValueImpl(one);
  });
}

NumberValue* CreateNumberValue(double value) {
  return Guard("CreateNumberValue", nullptr,
               [&]() -> NumberValue* { return new NumberValueImpl(value); });
}

ResourceValue* CreateResourceValue(const Uuid& resourceId) {
  return Guard("CreateResourceValue", nullptr,
               [&]() -> ResourceValue* { return new ResourceValueImpl(resourceId); });
}

ResourceCollectionValue* CreateResourceCollectionValue(const Collection<Uuid*>& resourceIds) {
  return Guard("CreateResourceCollectionValue", nullptr, [&]() -> ResourceCollectionValue* {
    return new ResourceCollectionValueImpl(resourceIds);
  });
}

// An empty collection gives a null value, not a failure. Equal ids held by different objects are
// all kept.
TagCollectionValue* CreateTagCollectionValue(const Collection<Uuid*>& tagIds) {
  return Guard("CreateTagCollectionValue", nullptr,
               [&]() -> TagCollectionValue* { return new TagCollectionValueImpl(tagIds); });
}

// Empty text makes a value that is not null; only CreateNullValue gives a null text.
TextValue* CreateTextValue(const String& text) {
  return Guard("CreateTextValue", nullptr, [&]() -> TextValue* { return new TextValueImpl(text); });
}

TextCollectionValue* CreateTextCollectionValue(const Collection<String*>& texts) {
  return Guard("CreateTextCollectionValue", nullptr,
               [&]() -> TextCollectionValue* { return new TextCollectionValueImpl(texts); });
}

// The null id makes a null value, though its text is still all zeros.
UuidValue* CreateUuidValue(const Uuid& id) {
  return Guard("CreateUuidValue", nullptr, [&]() -> UuidValue* { return new UuidValueImpl(id); });
}

Value* CreateNullValue(ValueType type) {
  return Guard("CreateNullValue", nullptr, [&]() -> Value* {
    // Callers can pass any number as the type, and NullValue throws for an unknown one. Checking
    // first turns codes such as 15 or -1 into a plain null pointer.
    if (!IsValueType(static_cast<int32_t>(type))) return nullptr;
    return NullValue(type).Clone();
  });
}

// Returns the one shared object for the kind, so the caller must not destroy it. Use
// CreateNullValue for a copy to own.
const Value* GetNullValue(ValueType type) {
  return Guard("GetNullValue", nullptr, [&]() -> const Value* {
    if (!IsValueType(static_cast<int32_t>(type))) return nullptr;
    return &NullValue(type);
  });
}

String* DurationValueToText(const DurationValue& value) {
  return Guard("DurationValueToText", nullptr, [&]() -> String* {
    // The text of a null duration would raise; null says there is none.
    return value.IsNull() ? nullptr : value.ToString();
  });
}

int32_t SmartDateGroupFor(const Value* value, const Value* reference, int32_t weekAsOneGroup) {
  return Guard("SmartDateGroupFor", kNoGroup, [&]() -> int32_t {
    // A missing value or reference, or a null reference, has no group. A value that is present but
    // null is passed on, so the grouping function decides about it.
    if (!value || !reference || reference->IsNull()) return kNoGroup;
    // The qualified name picks the function in the namespace, which takes references and a bool,
    // over this exported one of the same name.
    return KestrinCore::SmartDateGroupFor(*value, *reference, weekAsOneGroup != 0);
  });
}

int32_t SmartComputerSizeFilterGroupFor(const Value* value) {
  return Guard("SmartComputerSizeFilterGroupFor", kNoGroup, [&]() -> int32_t {
    // Here a null value also has no group, unlike in SmartDateGroupFor, which checks only the
    // reference for that.
    if (!value || value->IsNull()) return kNoGroup;
    return KestrinCore::SmartComputerSizeFilterGroupFor(*value);
  });
}

// A checked conversion: it finds the interface's own address, and null for another kind.
BooleanValue* AsBooleanValue(Value* value) { return dynamic_cast<BooleanValue*>(value); }
// A null pointer gives null back, so callers need no check of their own first. No copy is made:
// the result is the same object under another type and must not be destroyed a second time.
ColorCodeValue* AsColorCodeValue(Value* value) { return dynamic_cast<ColorCodeValue*>(value); }
DateTimeValue* AsDateTimeValue(Value* value) { return dynamic_cast<DateTimeValue*>(value); }
DurationValue* AsDurationValue(Value* value) { return dynamic_cast<DurationValue*>(value); }
FormattingValue* AsFormattingValue(Value* value) { return dynamic_cast<FormattingValue*>(value); }
LocationValue* AsLocationValue(Value* value) { return dynamic_cast<LocationValue*>(value); }
NoteCollectionValue* AsNoteCollectionValue(Value* value) {
  return dynamic_cast<NoteCollectionValue*>(value);
}
NoteValue* AsNoteValue(Value* value) { return dynamic_cast<NoteValue*>(value); }
NumberValue* AsNumberValue(Value* value) { return dynamic_cast<NumberValue*>(value); }
ResourceCollectionValue* AsResourceCollectionValue(Value* value) {
  return dynamic_cast<ResourceCollectionValue*>(value);
}
ResourceValue* AsResourceValue(Value* value) { return dynamic_cast<ResourceValue*>(value); }
TagCollectionValue* AsTagCollectionValue(Value* value) {
  return dynamic_cast<TagCollectionValue*>(value);
}
TextCollectionValue* AsTextCollectionValue(Value* value) {
  return dynamic_cast<TextCollectionValue*>(value);
}
// Only the type is looked at, never the content: a number is not turned into text, it gives null.
TextValue* AsTextValue(Value* value) { return dynamic_cast<TextValue*>(value); }
UuidValue* AsUuidValue(Value* value) { return dynamic_cast<UuidValue*>(value); }

}  // extern "C"
