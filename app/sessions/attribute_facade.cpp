/*
 * Answers what an attribute is from two sources. Identity tests compare the id copied at
 * construction with the library's built-in ids, while type, category, origin and format questions
 * go through the borrowed attribute pointer. The fallbacks for a null pointer sit in the few
 * getters that read it, and the type and value type tests in the header build on those getters.
 * The setters write through the same pointer, so a facade reads back at once what it or another
 * facade on that attribute has changed.
 */
#include "sessions/attribute_facade.h"

#include "api/attributes.h"
#include "api/built_in_attributes.h"
#include "api/core_values.h"
#include "api/system_attributes.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"

namespace Kestrin {

using KestrinCore::AttributeType;
using KestrinCore::Origin;
using KestrinCore::ValueType;

namespace {

// The whole-number format lies between the decimal ones, so decimals cannot be told by a single
// range: 0 is tested alone, then 2 to 7.
constexpr int kTruncatedFormat = 1;
constexpr int kAllDecimalsFormat = 0;
constexpr int kFirstDecimalsFormat = 2;
constexpr int kLastDecimalsFormat = 7;

// A null attribute yields the shared null id, so the facade's constructor still has an id to
// clone.
const KestrinCore::Uuid& IdOf(const KestrinCore::Attribute* attribute) {
  return attribute ? attribute->GetId() : *GetNullUuid();
}

// The notebook's attributes are never const objects: read-only callers hand them in as const.
KestrinCore::Attribute* Writable(const KestrinCore::Attribute* attribute) {
  // Writing through the result is defined only because the object itself was not created const; an
  // attribute declared const must not come this way.
  return const_cast<KestrinCore::Attribute*>(attribute);
}

}  // namespace

// The clone belongs to the facade from here on, so the caller's id may go away once the
// constructor returns.
KnownAttributeFacade::KnownAttributeFacade(const KestrinCore::Uuid& attributeId)
    : attributeId_(CloneUuid(attributeId)) {}

// Clones again, since two facades holding one pointer would both destroy the same id. Copying an
// AttributeFacade goes through here too and then copies its borrowed pointer as it is.
KnownAttributeFacade::KnownAttributeFacade(const KnownAttributeFacade& other)
    : attributeId_(CloneUuid(*other.attributeId_)) {}

KnownAttributeFacade& KnownAttributeFacade::operator=(const KnownAttributeFacade& other) {
  // The clone is made before reset gives up the old id.
  if (this != &other) attributeId_.reset(CloneUuid(*other.attributeId_));
  return *this;
}

bool KnownAttributeFacade::IsSystemAttribute(int index) const {
  // System and virtual indexes are separate numberings, so the same number names different
  // attributes here and in IsVirtualAttribute; pass only SystemAttributeIndex values.
  return UuidEquals(*attributeId_, GetSystemAttributeId(index));
}

bool KnownAttributeFacade::IsVirtualAttribute(int index) const {
  return UuidEquals(*attributeId_, GetVirtualAttributeId(index));
}

// Asks by id and not by pointer, so it also works for a KnownAttributeFacade made from a bare id.
bool KnownAttributeFacade::IsVirtual() const { return IsVirtualAttributeId(*attributeId_); }

namespace S = SystemAttributeIndex;
namespace V = VirtualAttributeIndex;

// Each of these names one particular built-in, not a kind of attribute. IsUrl is false for a
// user's attribute of type Url, for which IsUrlType is true; likewise IsTemplate is not
// IsTemplateCategory.
bool KnownAttributeFacade::IsAttachments() const { return IsSystemAttribute(S::kAttachments); }
bool KnownAttributeFacade::IsComment() const { return IsSystemAttribute(S::kComment); }
bool KnownAttributeFacade::IsForm() const { return IsSystemAttribute(S::kForm); }
bool KnownAttributeFacade::IsIcon() const { return IsSystemAttribute(S::kIcon); }
bool KnownAttributeFacade::IsIsLocked() const { return IsSystemAttribute(S::kIsLocked); }
bool KnownAttributeFacade::IsPercentCompleted() const {
  return IsSystemAttribute(S::kPercentCompleted);
}
bool KnownAttributeFacade::IsPrimaryAttribute() const {
  return IsSystemAttribute(S::kPrimaryAttribute);
}
bool KnownAttributeFacade::IsPriority() const { return IsSystemAttribute(S::kPriority); }
bool KnownAttributeFacade::IsSensitivity() const { return IsSystemAttribute(S::kSensitivity); }
bool KnownAttributeFacade::IsTags() const { return IsSystemAttribute(S::kTags); }
bool KnownAttributeFacade::IsTemplate() const { return IsSystemAttribute(S::kTemplate); }
bool KnownAttributeFacade::IsTitle() const { return IsSystemAttribute(S::kTitle); }
bool KnownAttributeFacade::IsUrl() const { return IsSystemAttribute(S::kUrl); }
bool KnownAttributeFacade::IsHasAttachments() const {
  return IsVirtualAttribute(V::kHasAttachments);
}
bool KnownAttributeFacade::IsHasComment() const { return IsVirtualAttribute(V::kHasComment); }
bool KnownAttributeFacade::IsHasExternalContent() const {
  return IsVirtualAttribute(V::kHasExternalContent);
}
bool KnownAttributeFacade::IsHasFormatting() const { return IsVirtualAttribute(V::kHasFormatting); }
bool KnownAttributeFacade::IsHasTags() const { return IsVirtualAttribute(V::kHasTags); }
bool KnownAttributeFacade::IsHasText() const { return IsVirtualAttribute(V::kHasText); }
bool KnownAttributeFacade::IsIsClone() const { return IsVirtualAttribute(V::kIsClone); }
bool KnownAttributeFacade::IsIsTask() const { return IsVirtualAttribute(V::kIsTask); }
bool KnownAttributeFacade::IsLevel() const { return IsVirtualAttribute(V::kLevel); }
bool KnownAttributeFacade::IsNote() const { return IsVirtualAttribute(V::kNote); }
bool KnownAttributeFacade::IsParentTitle() const { return IsVirtualAttribute(V::kParentTitle); }
bool KnownAttributeFacade::IsSize() const { return IsVirtualAttribute(V::kSize); }
bool KnownAttributeFacade::IsTreePosition() const { return IsVirtualAttribute(V::kTreePosition); }

// With a null pointer the base gets the null id, which matches none of the named built-ins, so the
// identity tests need no null check of their own.
AttributeFacade::AttributeFacade(const KestrinCore::Attribute* attribute)
    : KnownAttributeFacade(IdOf(attribute)), attribute_(attribute) {}

// Reads the id from the attribute itself, which must still be alive; GetAttributeId returns the
// facade's own copy instead.
const KestrinCore::Uuid& AttributeFacade::GetId() const { return IdOf(attribute_); }

AttributeType AttributeFacade::GetType() const {
  // The Text fallback decides the inline type tests: without an attribute IsTextType is true and
  // IsNumberType false.
  return attribute_ ? attribute_->GetType() : AttributeType::Text;
}

ValueType AttributeFacade::GetValueType() const {
  return attribute_ ? attribute_->GetValueType() : ValueType::Text;
}

bool AttributeFacade::IsSystemOrigin() const {
  // A null attribute counts as built in here, and so IsUserOrigin has to reject it.
  return !attribute_ || attribute_->GetOrigin() == Origin::BuiltIn;
}

bool AttributeFacade::IsUserOrigin() const {
  return attribute_ && attribute_->GetOrigin() == Origin::User;
}

bool AttributeFacade::IsEditable() const { return attribute_ && attribute_->IsEditable(); }

QString AttributeFacade::GetDisplayName() const {
  return attribute_ ? ToUnicodeString(attribute_->GetTitle()) : QString();
}

void AttributeFacade::SetDisplayName(const QString& name) const {
  // Const because only the attribute changes, not the facade. The name is passed on untrimmed, and
  // without an attribute the call does nothing.
  if (attribute_) Writable(attribute_)->SetTitle(*ToCoreString(name));
}

QString AttributeFacade::GetCategory() const {
  // Empty without an attribute, although IsCommonCategory is then true; ask the category tests
  // instead of comparing this text.
  return attribute_ ? ToUnicodeString(attribute_->GetCategory()) : QString();
}

void AttributeFacade::SetCategory(const QString& category) const {
  if (attribute_) Writable(attribute_)->SetCategory(*ToCoreString(category));
}

bool AttributeFacade::IsCategory(int category) const {
  // There is no category text to compare here, so the code itself decides: the common one matches
  // and the template one does not.
  if (!attribute_) return category == kCommonCategory;
  return SameTexts(&attribute_->GetCategory(), GetCategoryString(category));
}

bool AttributeFacade::IsCommonCategory() const { return IsCategory(kCommonCategory); }

bool AttributeFacade::IsTemplateCategory() const { return IsCategory(kTemplateCategory); }

bool AttributeFacade::IsTextOrIdentifying() const {
  // The four built-ins are accepted by id, whatever their value type. Without an attribute no id
  // matches, but the Text fallback of GetValueType still makes the answer true.
  return IsTitle() || IsComment() || IsUrl() || IsTags() || IsTextValued() ||
         IsTextCollectionValued();
}

bool AttributeFacade::IsMultiLineText() const {
  // Comes before the type test so that the title's answer depends neither on its type nor on its
  // multi-line flag.
  if (IsTitle()) return true;
  if (!IsTextType()) return false;
  // A null attribute gets past the type test, since GetType answers Text for it. A null result
  // here counts as single-line.
  const KestrinCore::TextAttribute* text = AsConstTextAttribute(attribute_);
  return text && text->IsMultiline();
}

int AttributeFacade::NumberFormat() const {
  // The value for "no format" is -1 because 0 is a real number format, and IsDecimalNumber would
  // take 0 for decimals.
  if (!IsNumberType()) return -1;
  const KestrinCore::NumberAttribute* number = AsConstNumberAttribute(attribute_);
  return number ? number->GetFormat() : -1;
}

bool AttributeFacade::IsTruncatedNumber() const { return NumberFormat() == kTruncatedFormat; }

bool AttributeFacade::IsDecimalNumber() const {
  const int format = NumberFormat();
  // Format 3 passes by the range and 0 by the first comparison; 1, 8 and the -1 of an attribute
  // that is not a number fail both.
  return format == kAllDecimalsFormat ||
         (format >= kFirstDecimalsFormat && format <= kLastDecimalsFormat);
}

int AttributeFacade::GetDateTimeFormat() const {
  // A result of 0 does not show that the attribute is a date; callers who need to know ask
  // IsDateTimeType.
  if (!IsDateTimeType()) return 0;
  const KestrinCore::DateTimeAttribute* dateTime = AsConstDateTimeAttribute(attribute_);
  return dateTime ? dateTime->GetFormat() : 0;
}

}  // namespace Kestrin
