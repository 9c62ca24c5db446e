// Attribute definitions: the fields and behaviour that every kind shares, the plain attribute
// of the kinds without typed settings, and RecreateAttribute, which builds the class of a kind.
#pragma once

#include <memory>

#include "api/attribute.h"
#include "api/mixins.h"
#include "api/object_deleter.h"
#include "api/values.h"
#include "attributes/attribute_item_lists.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

// What every attribute class holds besides its typed settings. Built detached: no listener,
// the null value of its value type as default, nothing registered.
template <class Interface>
class AttributeBase : public Interface,
                      public HashCodeProvider,
                      public PropertyChangedEventListenerSetter {
 public:
  AttributeBase(const Uuid& id, Origin origin, AttributeVisibility visibility,
                AttributeEditable editable, const String& title, const String& category,
                ValueType valueType)
      : identity_(this, id),
        origin_(origin),
        visibility_(visibility),
        editable_(editable),
        title_(title),
        category_(category),
        defaultValue_(GetNullValue(valueType)->Clone()) {}
  AttributeBase(const AttributeBase&) = delete;
  AttributeBase& operator=(const AttributeBase&) = delete;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Attribute; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  // The definition, never the id, origin, visibility or default value.
  bool Equals(const Attribute& other) const override {
    return other.GetType() == this->GetType() && TypedEquals(other);
  }
  Origin GetOrigin() const override { return origin_; }
  bool IsVisible() const override { return visibility_ == AttributeVisibility::Visible; }
  bool IsEditable() const override { return editable_ == AttributeEditable::Editable; }
  const String& GetTitle() const override { return title_; }
  void SetTitle(const String& title) override { StoreText(title_, title); }
  const String& GetCategory() const override { return category_; }
  void SetCategory(const String& category) override { StoreText(category_, category); }
  const Value& GetDefaultValue() const override { return *defaultValue_; }
  void SetDefaultValue(const Value& value) override {
    if (*defaultValue_ == value) return;
    defaultValue_.reset(value.Clone());
    NotifyChanged();
  }

  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

 protected:
  // The other attribute is of this one's type.
  virtual bool TypedEquals(const Attribute& other) const = 0;
  // The editable flags, the titles and the categories.
  bool CommonEquals(const Attribute& other) const {
    return other.IsEditable() == IsEditable() && SameText(other.GetTitle(), title_) &&
           SameText(other.GetCategory(), category_);
  }
  void NotifyChanged() { identity_.NotifyPropertyChanged(); }
  template <class T>
  void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    NotifyChanged();
  }
  void StoreText(StringImpl& field, const String& text) {
    if (SameText(field, text)) return;
    field = StringImpl(text);
    NotifyChanged();
  }
  // A new object of the class under a new random id with the common fields of this one but
  // the default value.
  template <class Derived>
  std::unique_ptr<Derived> NewUnderRandomId() const {
    return std::make_unique<Derived>(PocoUuid(), origin_, visibility_, editable_, title_,
                                     category_);
  }
  AttributeVisibility GetVisibility() const { return visibility_; }
  AttributeEditable GetEditable() const { return editable_; }

 private:
  EntityIdentity identity_;
  Origin origin_;
  AttributeVisibility visibility_;
  AttributeEditable editable_;
  StringImpl title_;
  StringImpl category_;
  DestroyingPtr<Value> defaultValue_;
};

// The kinds whose values need no settings: type and value type are fixed at construction.
class AttributeImpl : public AttributeBase<Attribute> {
 public:
  AttributeImpl(const Uuid& id, Origin origin, AttributeType type, ValueType valueType,
                AttributeVisibility visibility, AttributeEditable editable, const String& title,
                const String& category)
      : AttributeBase(id, origin, visibility, editable, title, category, valueType),
        type_(type),
        valueType_(valueType) {}

  Attribute* CloneWithNewId() const override;
  AttributeType GetType() const override { return type_; }
  ValueType GetValueType() const override { return valueType_; }

 protected:
  bool TypedEquals(const Attribute& other) const override {
    return other.GetValueType() == valueType_ && CommonEquals(other);
  }

 private:
  AttributeType type_;
  ValueType valueType_;
};

// The value type that attributes of the kind hold; raises NotImplementedException for a code
// outside 0 to 23.
ValueType ValueTypeOfAttributeType(AttributeType type);

// A new attribute of the class that the kind needs, with copies of id, title and category and
// every setting at its construction value. Raises NotImplementedException for an unknown kind.
Attribute* RecreateAttribute(const Uuid& id, Origin origin, AttributeType type,
                             AttributeVisibility visibility, AttributeEditable editable,
                             const String& title, const String& category);

}  // namespace KestrinCore
