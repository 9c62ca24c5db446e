/*
 * Builds, clones and compares attribute definitions. RecreateAttribute picks the class for a kind:
 * ten kinds have a class with typed settings, the rest share AttributeImpl, whose value type comes
 * from the kKinds table. Each CloneWithNewId starts from a detached object under a random id and
 * copies the settings that belong to the definition, which leaves the default value null. The
 * TypedEquals overrides are reached through Equals, which first checks that both attributes have
 * the same type, and they combine CommonEquals with the typed settings. A new setting therefore
 * needs a decision in both the clone and the comparison of its class.
 */
#include "attributes/attribute_impl.h"

#include <cmath>
#include <limits>

#include "attributes/typed_attribute_impl.h"
#include "base/exceptions.h"
#include "base/unicode.h"
#include "values/value_conversion.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

// The view borrows the text's buffer, so it must not outlive the string.
std::string_view ViewOf(const String& text) { return {text.c_str(), text.GetSize()}; }

// A cast of a reference throws std::bad_cast on a mismatch instead of giving null. Equals compares
// GetType before it calls TypedEquals, so both sides are of one kind by the time this runs.
template <class Typed>
const Typed& As(const Attribute& attribute) {
  return dynamic_cast<const Typed&>(attribute);
}

// One row of the kind table. The lookup goes by position and does not compare type with the
// requested code, so a new kind must be placed at exactly the row of its code; type shows the
// reader which row it is.
struct KindRecord {
  AttributeType type;
  ValueType valueType;
};

// Indexed by the kind's code.
constexpr KindRecord kKinds[] = {
    {AttributeType::Attachment, ValueType::ResourceCollection},
    {AttributeType::Checkbox, ValueType::Boolean},
    {AttributeType::Currency, ValueType::Number},
    {AttributeType::DateTime, ValueType::DateTime},
    {AttributeType::FixedSelect, ValueType::Number},
    {AttributeType::Form, ValueType::Uuid},
    {AttributeType::Formatting, ValueType::Formatting},
    {AttributeType::Note, ValueType::NoteCollection},
    {AttributeType::Number, ValueType::Number},
    {AttributeType::PrimaryAttribute, ValueType::Uuid},
    {AttributeType::SingleSelectList, ValueType::Text},
    {AttributeType::Tags, ValueType::TagCollection},
    {AttributeType::Template, ValueType::Note},
    {AttributeType::Text, ValueType::Text},
    {AttributeType::Url, ValueType::Text},
    {AttributeType::Uuid, ValueType::Uuid},
    {AttributeType::Photo, ValueType::ResourceCollection},
    {AttributeType::MultiSelectList, ValueType::TextCollection},
    {AttributeType::Email, ValueType::Text},
    {AttributeType::Duration, ValueType::Duration},
    {AttributeType::Location, ValueType::Location},
    {AttributeType::Phone, ValueType::Text},
    {AttributeType::Rating, ValueType::Number},
    {AttributeType::ColorCode, ValueType::ColorCode},
};

// Passes the common fields to a typed class. The kind is not among the arguments because the class
// itself stands for it. The caller owns the result.
template <class Impl>
Attribute* Build(const Uuid& id, Origin origin, AttributeVisibility visibility,
                 AttributeEditable editable, const String& title, const String& category) {
  return new Impl(id, origin, visibility, editable, title, category);
}

}  // namespace

// The setters for title and category use this test too: a text that counts as equal here is
// neither stored nor reported to the listener.
bool SameText(const String& a, const String& b) {
  return CompareStrings(ViewOf(a), ViewOf(b)) == Ordering::Equal;
}

// Compares contents, not addresses, so an item and the copy that a list made of it are the same.
bool SameItem(const FixedSelectItem& a, const FixedSelectItem& b) {
  return SameText(a.GetText(), b.GetText()) && a.GetIcon() == b.GetIcon() &&
         a.GetValue() == b.GetValue();
}

bool FixedSelectItemImpl::Equals(const FixedSelectItem& other) const {
  return SameItem(*this, other);
}

ValueType ValueTypeOfAttributeType(AttributeType type) {
  const auto code = static_cast<int32_t>(type);
  // Both ends are checked before the table is indexed. With 24 rows, codes -1 and 24 throw while 0
  // and 23 pass.
  if (code < 0 || code >= static_cast<int32_t>(std::size(kKinds))) {
    throw NotImplementedException();
  }
  return kKinds[code].valueType;
}

Attribute* RecreateAttribute(const Uuid& id, Origin origin, AttributeType type,
                             AttributeVisibility visibility, AttributeEditable editable,
                             const String& title, const String& category) {
  switch (type) {
    case AttributeType::Attachment:
      return Build<AttachmentAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::Checkbox:
      return Build<CheckboxAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::Currency:
      return Build<CurrencyAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::DateTime:
      return Build<DateTimeAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::FixedSelect:
      return Build<FixedSelectAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::Number:
      return Build<NumberAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::SingleSelectList:
      return Build<SingleSelectAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::Text:
      return Build<TextAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::MultiSelectList:
      return Build<MultiSelectAttributeImpl>(id, origin, visibility, editable, title, category);
    case AttributeType::Rating:
      return Build<RatingAttributeImpl>(id, origin, visibility, editable, title, category);
    // Takes the fourteen kinds without a typed class, and also codes outside the enumeration. For
    // those the value type lookup throws, so no attribute comes back.
    default:
      return new AttributeImpl(id, origin, type, ValueTypeOfAttributeType(type), visibility,
                               editable, title, category);
  }
}

// Calls the constructor directly because NewUnderRandomId passes neither type nor value type,
// which this class needs. The default value is not handed over, so the clone starts with the null
// value of its value type.
Attribute* AttributeImpl::CloneWithNewId() const {
  return new AttributeImpl(PocoUuid(), GetOrigin(), type_, valueType_, GetVisibility(),
                           GetEditable(), GetTitle(), GetCategory());
}

// The typed clones follow one pattern: the smart pointer frees the clone if a setter throws, and
// release hands it to the caller at the end. The clone has no listener yet, so its setters notify
// nobody.
Attribute* AttachmentAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<AttachmentAttributeImpl>();
  clone->SetMultiFile(multiFile_);
  return clone.release();
}

bool AttachmentAttributeImpl::TypedEquals(const Attribute& other) const {
  return CommonEquals(other) && As<AttachmentAttribute>(other).IsMultiFile() == multiFile_;
}

Attribute* CheckboxAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<CheckboxAttributeImpl>();
  clone->SetHeaderIcon(headerIcon_);
  clone->SetCheckedIcon(checkedIcon_);
  return clone.release();
}

// Both icons belong to the definition here, unlike the header icon of a fixed select attribute,
// which its comparison leaves out.
bool CheckboxAttributeImpl::TypedEquals(const Attribute& other) const {
  const auto& checkbox = As<CheckboxAttribute>(other);
  return checkbox.GetHeaderIcon() == headerIcon_ && checkbox.GetCheckedIcon() == checkedIcon_ &&
         CommonEquals(other);
}

Attribute* CurrencyAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<CurrencyAttributeImpl>();
  clone->SetFormat(format_);
  clone->SetCurrencyCode(currencyCode_);
  return clone.release();
}

// The currency code is compared as text through SameText, the format as a plain number.
bool CurrencyAttributeImpl::TypedEquals(const Attribute& other) const {
  const auto& currency = As<CurrencyAttribute>(other);
  return CommonEquals(other) && currency.GetFormat() == format_ &&
         SameText(currency.GetCurrencyCode(), currencyCode_);
}

Attribute* DateTimeAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<DateTimeAttributeImpl>();
  clone->SetFormat(format_);
  return clone.release();
}

bool DateTimeAttributeImpl::TypedEquals(const Attribute& other) const {
  return CommonEquals(other) && As<DateTimeAttribute>(other).GetFormat() == format_;
}

Attribute* FixedSelectAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<FixedSelectAttributeImpl>();
  clone->SetHeaderIcon(headerIcon_);
  List<FixedSelectItem*>& items = clone->GetItems();
  // Empties the clone's list first, so that it ends up with exactly the items of this attribute.
  items.Clear();
  items.Reserve(static_cast<uint32_t>(items_.GetCount()));
  // Add stores a copy of the item, so the two attributes share no items and each can be changed or
  // destroyed on its own.
  for (FixedSelectItem* item : items_.Items()) items.Add(item);
  return clone.release();
}

// The order of the items does not matter: {1, 2, 3} equals {3, 1, 2}. The header icon is cloned
// but not compared.
bool FixedSelectAttributeImpl::TypedEquals(const Attribute& other) const {
  return CommonEquals(other) && items_.SameElementsAs(As<FixedSelectAttribute>(other).GetItems());
}

// Only the format is carried over. The clone has no increment, and since the increment is not
// compared either, the clone still equals its source.
Attribute* NumberAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<NumberAttributeImpl>();
  clone->SetFormat(format_);
  return clone.release();
}

bool NumberAttributeImpl::TypedEquals(const Attribute& other) const {
  return CommonEquals(other) && As<NumberAttribute>(other).GetFormat() == format_;
}

// Moves the default value on by the increment, so that successive calls count upwards: a default
// of 10 with an increment of 2.5 becomes 12.5. Without an increment the default stays untouched.
void NumberAttributeImpl::ApplyIncrement() {
  if (increment_.IsNull()) return;
  const double step = increment_.GetValue();
  const Value& current = GetDefaultValue();
  // A null default or one of another value type has no number to add to, so counting starts at the
  // step itself: a null default with an increment of 3 becomes 3.
  if (current.IsNull() || current.GetValueType() != ValueType::Number) {
    SetDefaultValue(NumberValueImpl(step));
    return;
  }
  // The sum is taken before SetDefaultValue runs, because that call replaces the value that
  // current refers to.
  double next = AsNumber(current) + step;
  // Only an infinite default gets here; the next note still gets a number it can show.
  if (std::isinf(next)) next = std::numeric_limits<double>::max();
  SetDefaultValue(NumberValueImpl(next));
}

Attribute* RatingAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<RatingAttributeImpl>();
  clone->SetMaximalRating(maximalRating_);
  return clone.release();
}

// The upper limit is part of the definition, so two rating attributes that differ only in it are
// not equal.
bool RatingAttributeImpl::TypedEquals(const Attribute& other) const {
  return CommonEquals(other) && As<RatingAttribute>(other).GetMaximalRating() == maximalRating_;
}

Attribute* TextAttributeImpl::CloneWithNewId() const {
  auto clone = NewUnderRandomId<TextAttributeImpl>();
  clone->SetMultiline(multiline_);
  return clone.release();
}

bool TextAttributeImpl::TypedEquals(const Attribute& other) const {
  return CommonEquals(other) && As<TextAttribute>(other).IsMultiline() == multiline_;
}

}  // namespace KestrinCore
