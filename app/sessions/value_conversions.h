// Attribute values in the forms presenters hold them: variants of grid cells and editors, text
// lists and sets of tag texts. Every value returned is new and belongs to the caller; a rule per
// value type decides how a text becomes a value, and where a stored value may vanish (a blank
// text, an unreadable number) it becomes the null value of its type.
#pragma once

#include <QString>
#include <QStringList>
#include <set>

#include "api/attribute.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "api/value.h"
#include "platform/date_time.h"
#include "sessions/variant.h"

namespace Kestrin {

using CoreValuePtr = KestrinCore::DestroyingPtr<KestrinCore::Value>;

// One String per text, in order; equal texts are kept as separate elements.
CoreValuePtr StringsToTextCollectionValue(const QStringList& texts);
CoreValuePtr StringSetToTextCollectionValue(const std::set<QString>& texts);
CoreValuePtr CreateSingleTextCollectionValue(const KestrinCore::String& text);
// The texts in the value's order, the one the library writes the value as text in (not its set's
// address order, which changes from run to run); empty for any other kind of value.
QStringList TextCollectionToStrings(const KestrinCore::Value& value);
// The text of a Text value; empty for any other kind.
QString GetTextValueText(const KestrinCore::Value& value);
// The empty date for a null value.
DateTime DateTimeValueToLocalDateTime(const KestrinCore::DateTimeValue& value);

// Null for a null value; tag texts joined by ", " under a Tags attribute; a boolean; dates as
// the editors write them, text lists in the ";<length>:" form under attributes of those value
// types; else the value's text.
Variant ValueToVariant(const KestrinCore::Value& value, const KestrinCore::Attribute* attribute);
// What the criteria editor compares with: an unreadable number is 0, an unreadable boolean
// false, an empty text an empty Text value.
CoreValuePtr VariantToCriterionValue(const Variant& variant,
                                     const KestrinCore::Attribute& attribute);
// What is stored as the attribute's value: a boolean other than "true", a number or date that
// cannot be read and a blank text give the null value of the type.
CoreValuePtr VariantToValue(const Variant& variant, const KestrinCore::Attribute& attribute);

}  // namespace Kestrin
