// The attribute kinds with typed settings. Each returns its kind and value type as constants;
// the settings start at the values a new attribute of the kind gets.
#pragma once

#include <cstdint>

#include "attributes/attribute_impl.h"

namespace KestrinCore {

// Every typed class is constructed from the common fields alone.
template <class Interface, AttributeType kType, ValueType kValueType>
class TypedAttributeBase : public AttributeBase<Interface> {
 public:
  // Passes kValueType to the base constructor too, so the base and GetValueType work from the same
  // constant.
  TypedAttributeBase(const Uuid& id, Origin origin, AttributeVisibility visibility,
                     AttributeEditable editable, const String& title, const String& category)
      : AttributeBase<Interface>(id, origin, visibility, editable, title, category, kValueType) {}
  // The kind is fixed by the template argument, so no setter or constructor argument can make it
  // disagree with the class.
  AttributeType GetType() const override { return kType; }
  ValueType GetValueType() const override { return kValueType; }
};

class AttachmentAttributeImpl
    : public TypedAttributeBase<AttachmentAttribute, AttributeType::Attachment,
                                ValueType::ResourceCollection> {
 public:
  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  // Attachments have no default: the call changes nothing.
  void SetDefaultValue(const Value&) override {}
  bool IsMultiFile() const override { return multiFile_; }
  // Goes through Store instead of a plain assignment, as do the other setters here except the one
  // for text, which uses StoreText. A new setting should keep to this, or its changes bypass the
  // common path.
  void SetMultiFile(bool multiFile) override { Store(multiFile_, multiFile); }

 protected:
  bool TypedEquals(const Attribute& other) const override;

 private:
  // A new attachment attribute takes several files until it is told otherwise.
  bool multiFile_ = true;
};

class CheckboxAttributeImpl
    : public TypedAttributeBase<CheckboxAttribute, AttributeType::Checkbox, ValueType::Boolean> {
 public:
  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  AttributeIcon GetHeaderIcon() const override { return headerIcon_; }
  void SetHeaderIcon(AttributeIcon icon) override { Store(headerIcon_, icon); }
  AttributeIcon GetCheckedIcon() const override { return checkedIcon_; }
  void SetCheckedIcon(AttributeIcon icon) override { Store(checkedIcon_, icon); }

 protected:
  bool TypedEquals(const Attribute& other) const override;

 private:
  // Both icons start at 0 and are set independently of each other.
  AttributeIcon headerIcon_ = 0;
  AttributeIcon checkedIcon_ = 0;
};

class CurrencyAttributeImpl
    : public TypedAttributeBase<CurrencyAttribute, AttributeType::Currency, ValueType::Number> {
 public:
  // The format a new currency attribute starts with, unlike number and date attributes, whose
  // format starts at 0.
  static constexpr int32_t kDefaultFormat = 2;

  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  int32_t GetFormat() const override { return format_; }
  void SetFormat(int32_t format) override { Store(format_, format); }
  const String& GetCurrencyCode() const override { return currencyCode_; }
  // The argument is a String of the interface while the field is a StringImpl, hence StoreText and
  // not Store.
  void SetCurrencyCode(const String& code) override { StoreText(currencyCode_, code); }

 protected:
  bool TypedEquals(const Attribute& other) const override;

 private:
  int32_t format_ = kDefaultFormat;
  StringImpl currencyCode_;
};

class DateTimeAttributeImpl
    : public TypedAttributeBase<DateTimeAttribute, AttributeType::DateTime, ValueType::DateTime> {
 public:
  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  int32_t GetFormat() const override { return format_; }
  void SetFormat(int32_t format) override { Store(format_, format); }

 protected:
  bool TypedEquals(const Attribute& other) const override;

 private:
  int32_t format_ = 0;
};

// Is the listener of its own item list. Callers edit the items through the list that GetItems
// returns, without passing a setter of this class, and OnItemsChanged turns such an edit into a
// change of the attribute. The value is a number although the choices are items.
class FixedSelectAttributeImpl
    : public TypedAttributeBase<FixedSelectAttribute, AttributeType::FixedSelect,
                                ValueType::Number>,
      public ItemsVectorListEventListener {
 public:
  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  AttributeIcon GetHeaderIcon() const override { return headerIcon_; }
  void SetHeaderIcon(AttributeIcon icon) override { Store(headerIcon_, icon); }
  const List<FixedSelectItem*>& GetItems() const override { return items_; }
  // Returns the live list, not a copy: what the caller adds or removes changes this attribute at
  // once.
  List<FixedSelectItem*>& GetItems() override { return items_; }
  void OnItemsChanged() override { NotifyChanged(); }

 protected:
  // The header icon is not part of the definition.
  bool TypedEquals(const Attribute& other) const override;

 private:
  AttributeIcon headerIcon_ = 0;
  // The list is given the address of this attribute as its listener, so it is bound to this one
  // object.
  FixedSelectItemsVectorList items_{this};
};

// The common part of the two select kinds, which differ in their value type: one text for the
// single select, a collection of texts for the multiple one. It keeps the list of offered values,
// listens to it, and compares and clones it. A concrete class adds just its CloneWithNewId,
// because the clone has to be of that class.
template <class Interface, AttributeType kType, ValueType kValueType>
class SelectAttributeBase : public TypedAttributeBase<Interface, kType, kValueType>,
                            public ItemsVectorListEventListener {
 public:
  using TypedAttributeBase<Interface, kType, kValueType>::TypedAttributeBase;
  const List<String*>& GetValues() const override { return values_; }
  List<String*>& GetValues() override { return values_; }
  // The base depends on the template parameters, so an inherited name is not found without this->.
  void OnItemsChanged() override { this->NotifyChanged(); }

 protected:
  bool TypedEquals(const Attribute& other) const override {
    // A reference cast throws std::bad_cast when the other attribute is no SelectAttribute. It
    // runs before CommonEquals, so the kinds have to be compared before this method is called.
    const auto& select = dynamic_cast<const SelectAttribute&>(other);
    return this->CommonEquals(other) && values_.SameElementsAs(select.GetValues());
  }
  // Derived is the concrete class to create, which this base cannot know by itself. The new object
  // has its own id and its own list, which is then filled from this one. The caller gets ownership
  // of the result.
  template <class Derived>
  Attribute* CloneSelect() const {
    // The clone stays in an owning pointer until the end, so it is not leaked if filling its list
    // throws.
    auto clone = this->template NewUnderRandomId<Derived>();
    List<String*>& values = clone->GetValues();
    // Starts from an empty list, so the clone ends up with the values of this attribute and
    // nothing a new one may begin with.
    values.Clear();
    // Makes room once for the whole list, instead of growing it while the values are added.
    values.Reserve(static_cast<uint32_t>(values_.GetCount()));
    for (String* value : values_.Items()) values.Add(value);
    return clone.release();
  }

 private:
  // Bound to this attribute as its listener. A clone therefore fills its own list value by value
  // and does not take over this one, whose changes would be reported to the original.
  TextItemsVectorList values_{this};
};

class SingleSelectAttributeImpl
    : public SelectAttributeBase<SingleSelectAttribute, AttributeType::SingleSelectList,
                                 ValueType::Text> {
 public:
  using SelectAttributeBase::SelectAttributeBase;
  // Names its own class, so the clone is a single select and not merely some select.
  Attribute* CloneWithNewId() const override { return CloneSelect<SingleSelectAttributeImpl>(); }
};

class MultiSelectAttributeImpl
    : public SelectAttributeBase<MultiSelectAttribute, AttributeType::MultiSelectList,
                                 ValueType::TextCollection> {
 public:
  using SelectAttributeBase::SelectAttributeBase;
  Attribute* CloneWithNewId() const override { return CloneSelect<MultiSelectAttributeImpl>(); }
};

class NumberAttributeImpl
    : public TypedAttributeBase<NumberAttribute, AttributeType::Number, ValueType::Number> {
 public:
  // Sizes in bytes, shown in KB, MB and GB; such attributes group and sort by size.
  static constexpr int32_t kComputerSizeFormat = 8;

  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  int32_t GetFormat() const override { return format_; }
  void SetFormat(int32_t format) override { Store(format_, format); }
  // Null means no increment, which differs from an increment of 0: after SetIncrement with 0 this
  // returns true.
  bool HasIncrement() const override { return !increment_.IsNull(); }
  const Nullable<float>& GetIncrement() const override { return increment_; }
  void SetIncrement(Nullable<float> increment) override { Store(increment_, increment); }
  void ApplyIncrement() override;

 protected:
  // The increment is not part of the definition.
  bool TypedEquals(const Attribute& other) const override;

 private:
  int32_t format_ = 0;
  // Starts as null, so a new number attribute has no increment.
  Nullable<float> increment_;
};

class RatingAttributeImpl
    : public TypedAttributeBase<RatingAttribute, AttributeType::Rating, ValueType::Number> {
 public:
  // The rating a new attribute allows at most. The type limits a maximum set later to 255.
  static constexpr uint8_t kDefaultMaximalRating = 5;

  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  uint8_t GetMaximalRating() const override { return maximalRating_; }
  void SetMaximalRating(uint8_t maximalRating) override { Store(maximalRating_, maximalRating); }

 protected:
  bool TypedEquals(const Attribute& other) const override;

 private:
  uint8_t maximalRating_ = kDefaultMaximalRating;
};

class TextAttributeImpl
    : public TypedAttributeBase<TextAttribute, AttributeType::Text, ValueType::Text> {
 public:
  using TypedAttributeBase::TypedAttributeBase;
  Attribute* CloneWithNewId() const override;
  bool IsMultiline() const override { return multiline_; }
  void SetMultiline(bool multiline) override { Store(multiline_, multiline); }

 protected:
  bool TypedEquals(const Attribute& other) const override;

 private:
  // A new text attribute has a single line until SetMultiline is called.
  bool multiline_ = false;
};

}  // namespace KestrinCore
