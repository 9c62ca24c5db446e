// The exported attribute creators, casts and grouping functions. No exception leaves them.
#include "api/attributes.h"
#include "attributes/attribute_impl.h"
#include "attributes/typed_attribute_impl.h"
#include "base/boundary_guard.h"
#include "values/value_grouping.h"

using namespace KestrinCore;

namespace {

// The date groups start at 1 and the size groups at 20, so 0 cannot be taken for a group. It also
// stands for a null argument and for a call that threw.
constexpr int32_t kNotGrouped = 0;

// Lets callers pass null for a title or category. The shared empty string is built on first use
// and never deleted, so the returned reference stays valid for the life of the process.
const String& TextOrEmpty(const String* text) {
  static const StringImpl* const empty = new StringImpl();
  return text != nullptr ? *text : *empty;
}

// Number attributes of the computer-size format group their values by size.
bool IsSizeAttribute(const Attribute& attribute) {
  // The cast gives access to GetFormat and is null for other kinds, so the format is read only
  // from a number attribute.
  const auto* number = dynamic_cast<const NumberAttribute*>(&attribute);
  return number != nullptr && attribute.GetType() == AttributeType::Number &&
         number->GetFormat() == NumberAttributeImpl::kComputerSizeFormat;
}

}  // namespace

extern "C" {

Attribute* CreateAttribute(AttributeType type, AttributeEditable editable, const String* title,
                           const String* category) {
  // RecreateAttribute throws for a kind it does not know, and Guard turns that into null: type 24
  // gives null here.
  return Guard("CreateAttribute", nullptr, [&]() -> Attribute* {
    return RecreateAttribute(PocoUuid(), Origin::User, type, AttributeVisibility::Visible, editable,
                             TextOrEmpty(title), TextOrEmpty(category));
  });
}

FixedSelectItem* CreateFixedSelectItem(const String& text, AttributeIcon icon, int32_t value) {
  return Guard("CreateFixedSelectItem", nullptr,
               [&]() -> FixedSelectItem* { return new FixedSelectItemImpl(text, icon, value); });
}

// A checked conversion: it finds the interface's own address, and null for another kind.
#define KESTRIN_ATTRIBUTE_CASTS(Interface)                                                       \
  Interface* As##Interface(Attribute* attribute) { return dynamic_cast<Interface*>(attribute); } \
  const Interface* AsConst##Interface(const Attribute* attribute) {                              \
    return dynamic_cast<const Interface*>(attribute);                                            \
  }

// Each line defines a mutable and a const cast. SelectAttribute is an interface that single and
// multi select attributes share, so its cast accepts both.
KESTRIN_ATTRIBUTE_CASTS(AttachmentAttribute)
KESTRIN_ATTRIBUTE_CASTS(CheckboxAttribute)
KESTRIN_ATTRIBUTE_CASTS(CurrencyAttribute)
KESTRIN_ATTRIBUTE_CASTS(DateTimeAttribute)
KESTRIN_ATTRIBUTE_CASTS(FixedSelectAttribute)
KESTRIN_ATTRIBUTE_CASTS(MultiSelectAttribute)
KESTRIN_ATTRIBUTE_CASTS(NumberAttribute)
KESTRIN_ATTRIBUTE_CASTS(RatingAttribute)
KESTRIN_ATTRIBUTE_CASTS(SelectAttribute)
KESTRIN_ATTRIBUTE_CASTS(SingleSelectAttribute)
KESTRIN_ATTRIBUTE_CASTS(TextAttribute)
#undef KESTRIN_ATTRIBUTE_CASTS

int32_t SmartGroupFor(const Value* value, const Attribute* attribute) {
  return Guard("SmartGroupFor", kNotGrouped, [&]() -> int32_t {
    if (value == nullptr || attribute == nullptr) return kNotGrouped;
    return KestrinCore::SmartGroupFor(*value, IsSizeAttribute(*attribute));
  });
}

bool SameGroupValues(const Value* a, const Value* b, const Attribute* attribute) {
  return Guard("SameGroupValues", false, [&]() -> bool {
    // Two null values do not count as one group; a null argument gives false before anything is
    // dereferenced.
    if (a == nullptr || b == nullptr || attribute == nullptr) return false;
    return KestrinCore::SameGroupValues(*a, *b, IsSizeAttribute(*attribute));
  });
}

}  // extern "C"
