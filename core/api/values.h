// Exported creators of typed values and the shared null values. Each Create... function returns
// a new value that the caller destroys; arguments are only read and cloned where kept. The null
// value of a kind comes from CreateNullValue. Null comes back only when a value could not be
// made.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/export.h"
#include "api/value.h"

extern "C" {

KESTRIN_CORE_API KestrinCore::BooleanValue* CreateBooleanValue(bool value);
KESTRIN_CORE_API KestrinCore::ColorCodeValue* CreateColorCodeValue(KestrinCore::ColorCode value);
// Whole seconds since 1970-01-01 UTC, clamped into the years 0 to 9999.
KESTRIN_CORE_API KestrinCore::DateTimeValue* CreateDateTimeValue(int64_t seconds);
KESTRIN_CORE_API KestrinCore::DurationValue* CreateDurationValue(int64_t microseconds);
// The duration the text names ("1h 30m", "90 min", a bare number of hours); a text that names
// no time gives a null Duration value.
KESTRIN_CORE_API KestrinCore::DurationValue* CreateDurationValueFromText(
    const KestrinCore::String& text);
// Whether all of the text names a duration, as "3 hours", "1h 30m" or "1.5" do; "banana" and
// "5 xyz" do not, though CreateDurationValueFromText makes something of them.
KESTRIN_CORE_API bool IsDurationValueText(const KestrinCore::String& text);
KESTRIN_CORE_API KestrinCore::FormattingValue* CreateFormattingValue(
    const KestrinCore::CharacterFormatting& formatting);
KESTRIN_CORE_API KestrinCore::NoteValue* CreateNoteValue(const KestrinCore::Uuid& noteId);
KESTRIN_CORE_API KestrinCore::NoteCollectionValue* CreateNoteCollectionValue(
    const KestrinCore::Collection<KestrinCore::Uuid*>& noteIds);
KESTRIN_CORE_API KestrinCore::NoteCollectionValue* CreateSingleNoteCollectionValue(
    const KestrinCore::Uuid& noteId);
KESTRIN_CORE_API KestrinCore::NumberValue* CreateNumberValue(double value);
KESTRIN_CORE_API KestrinCore::ResourceValue* CreateResourceValue(
    const KestrinCore::Uuid& resourceId);
KESTRIN_CORE_API KestrinCore::ResourceCollectionValue* CreateResourceCollectionValue(
    const KestrinCore::Collection<KestrinCore::Uuid*>& resourceIds);
KESTRIN_CORE_API KestrinCore::TagCollectionValue* CreateTagCollectionValue(
    const KestrinCore::Collection<KestrinCore::Uuid*>& tagIds);
KESTRIN_CORE_API KestrinCore::TextValue* CreateTextValue(const KestrinCore::String& text);
KESTRIN_CORE_API KestrinCore::TextCollectionValue* CreateTextCollectionValue(
    const KestrinCore::Collection<KestrinCore::String*>& texts);
KESTRIN_CORE_API KestrinCore::UuidValue* CreateUuidValue(const KestrinCore::Uuid& id);

// A clone of the shared null value of the kind; null for a code outside 0 to 14.
KESTRIN_CORE_API KestrinCore::Value* CreateNullValue(KestrinCore::ValueType type);
// The shared null value of the kind, which stays the library's; null for a code outside 0 to 14.
KESTRIN_CORE_API const KestrinCore::Value* GetNullValue(KestrinCore::ValueType type);

// The duration in words, seconds to years ("1 hour 30 minutes"); null for a null value.
KESTRIN_CORE_API KestrinCore::String* DurationValueToText(const KestrinCore::DurationValue& value);

// The smart group of a DateTime value against a DateTime reference (1 Older to 19 Future, with
// one group per weekday of the reference's week unless weekAsOneGroup is nonzero); 0 when
// either is no DateTime value, the value is null or the reference is null.
KESTRIN_CORE_API int32_t SmartDateGroupFor(const KestrinCore::Value* value,
                                           const KestrinCore::Value* reference,
                                           int32_t weekAsOneGroup);
// The size group of a Number value of bytes, 20 Tiny to 26 Enormous; 0 for other kinds and for
// a null value.
KESTRIN_CORE_API int32_t SmartComputerSizeFilterGroupFor(const KestrinCore::Value* value);

// The same value seen as its kind's interface; null for null and for a value of another kind
// (test GetValueType first).
KESTRIN_CORE_API KestrinCore::BooleanValue* AsBooleanValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::ColorCodeValue* AsColorCodeValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::DateTimeValue* AsDateTimeValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::DurationValue* AsDurationValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::FormattingValue* AsFormattingValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::LocationValue* AsLocationValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::NoteCollectionValue* AsNoteCollectionValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::NoteValue* AsNoteValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::NumberValue* AsNumberValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::ResourceCollectionValue* AsResourceCollectionValue(
    KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::ResourceValue* AsResourceValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::TagCollectionValue* AsTagCollectionValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::TextCollectionValue* AsTextCollectionValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::TextValue* AsTextValue(KestrinCore::Value* value);
KESTRIN_CORE_API KestrinCore::UuidValue* AsUuidValue(KestrinCore::Value* value);
}
