// Exported creators of attributes and the casts that view an attribute as its typed interface.
// Created objects belong to the caller until they are handed to the attribute repository.
#pragma once

#include <cstdint>

#include "api/attribute.h"
#include "api/export.h"

extern "C" {

// A new user attribute (origin 1, visible) under a new random id; null for an unknown type.
// Null title or category count as empty.
KESTRIN_CORE_API KestrinCore::Attribute* CreateAttribute(KestrinCore::AttributeType type,
                                                         KestrinCore::AttributeEditable editable,
                                                         const KestrinCore::String* title,
                                                         const KestrinCore::String* category);
// A new item holding a copy of the text; the caller destroys it.
KESTRIN_CORE_API KestrinCore::FixedSelectItem* CreateFixedSelectItem(
    const KestrinCore::String& text, KestrinCore::AttributeIcon icon, int32_t value);

// The same object seen as the typed interface; null for null and for an attribute of another
// kind (test GetType first).
KESTRIN_CORE_API KestrinCore::AttachmentAttribute* AsAttachmentAttribute(
    KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::AttachmentAttribute* AsConstAttachmentAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::CheckboxAttribute* AsCheckboxAttribute(
    KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::CheckboxAttribute* AsConstCheckboxAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::CurrencyAttribute* AsCurrencyAttribute(
    KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::CurrencyAttribute* AsConstCurrencyAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::DateTimeAttribute* AsDateTimeAttribute(
    KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::DateTimeAttribute* AsConstDateTimeAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::FixedSelectAttribute* AsFixedSelectAttribute(
    KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::FixedSelectAttribute* AsConstFixedSelectAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::MultiSelectAttribute* AsMultiSelectAttribute(
    KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::MultiSelectAttribute* AsConstMultiSelectAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::NumberAttribute* AsNumberAttribute(KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::NumberAttribute* AsConstNumberAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::RatingAttribute* AsRatingAttribute(KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::RatingAttribute* AsConstRatingAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::SelectAttribute* AsSelectAttribute(KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::SelectAttribute* AsConstSelectAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::SingleSelectAttribute* AsSingleSelectAttribute(
    KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::SingleSelectAttribute* AsConstSingleSelectAttribute(
    const KestrinCore::Attribute* attribute);
KESTRIN_CORE_API KestrinCore::TextAttribute* AsTextAttribute(KestrinCore::Attribute* attribute);
KESTRIN_CORE_API const KestrinCore::TextAttribute* AsConstTextAttribute(
    const KestrinCore::Attribute* attribute);

// The smart group of a value in a list grouped by the attribute, today as the reference: a
// date group 1 to 19 for DateTime values, a size group 20 to 26 under a Number attribute of the
// size format, else 0.
KESTRIN_CORE_API int32_t SmartGroupFor(const KestrinCore::Value* value,
                                       const KestrinCore::Attribute* attribute);
// Whether the two values fall into one group of a list grouped by the attribute: the same smart
// group for two DateTime values or under a size attribute, else equal values.
KESTRIN_CORE_API bool SameGroupValues(const KestrinCore::Value* a, const KestrinCore::Value* b,
                                      const KestrinCore::Attribute* attribute);
}
