// Forms and their fields.
#pragma once

#include <cstdint>
#include <memory>

#include "api/form.h"
#include "api/mixins.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

// A field is fixed once built: it has no setters, so a form changes one by taking a whole new
// list.
class FormFieldImpl : public FormField, public Cloneable<FormField>, public Equatable<FormField> {
 public:
  // Copies the id.
  FormFieldImpl(const Uuid& attributeId, uint32_t heightMultiplier)
      : attributeId_(attributeId), heightMultiplier_(heightMultiplier) {}

  void Destroy() override { delete this; }
  const Uuid& GetAttributeId() const override { return attributeId_; }
  uint32_t GetHeightMultiplier() const override { return heightMultiplier_; }
  // Goes by the attribute alone: a null id with height 2 is still empty, yet it is stored and
  // copied like the rest.
  bool IsEmpty() const override { return attributeId_.IsNull(); }
  FormField* Clone() const override { return new FormFieldImpl(attributeId_, heightMultiplier_); }
  bool Equals(const FormField& other) const override;

 private:
  PocoUuid attributeId_;
  uint32_t heightMultiplier_;
};

using FormFieldList = VectorList<FormField*, DestroyReleasePolicy>;

// Owns its fields and leaves change reporting to identity_. Only SetTitle and SetFields notify;
// origin and id have no setter here.
class FormImpl : public Form, public HashCodeProvider, public PropertyChangedEventListenerSetter {
 public:
  // Copies id and title; owns the fields.
  FormImpl(const Uuid& id, Origin origin, const String& title,
           std::unique_ptr<FormFieldList> fields);
  // identity_ is built with this form's address, so a member-wise copy would carry over another
  // form's identity.
  FormImpl(const FormImpl&) = delete;
  FormImpl& operator=(const FormImpl&) = delete;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Form; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  // Always of origin 1, whatever this one's.
  Form* CloneWithNewId() const override;
  Origin GetOrigin() const override { return origin_; }
  const String& GetTitle() const override { return title_; }
  void SetTitle(const String& title) override;
  // A form with a title but no fields counts as empty.
  bool IsEmpty() const override { return fields_->IsEmpty(); }
  // The reference holds until SetFields takes a differing list, which destroys the old one; don't
  // keep it across that call.
  const List<FormField*>& GetFields() const override { return *fields_; }
  void SetFields(const List<FormField*>& fields) override;

  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

 private:
  EntityIdentity identity_;
  Origin origin_;
  StringImpl title_;
  // Not null at any time, which IsEmpty and GetFields rely on.
  std::unique_ptr<FormFieldList> fields_;
};

// The form of a stored row or a built-in template; takes the field list.
Form* RecreateForm(const Uuid& id, Origin origin, const String& title,
                   std::unique_ptr<FormFieldList> fields);

}  // namespace KestrinCore
