// The traits objects of the attribute kinds.
#pragma once

#include <memory>
#include <string>

#include "api/attribute_type_traits.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"

namespace KestrinCore {

class AttributeTypeTraitsImpl : public AttributeTypeTraits {
 public:
  AttributeTypeTraitsImpl(AttributeType type, const std::string& name, bool userCreatable)
      : type_(type), name_(new StringImpl(name)), userCreatable_(userCreatable) {}
  // A copy has a name object of its own.
  AttributeTypeTraitsImpl(const AttributeTypeTraitsImpl& other)
      : type_(other.type_),
        name_(new StringImpl(other.name_->Text())),
        userCreatable_(other.userCreatable_) {}
  AttributeTypeTraitsImpl& operator=(const AttributeTypeTraitsImpl&) = delete;

  void Destroy() override { delete this; }
  AttributeType GetType() const override { return type_; }
  const String& GetName() const override { return *name_; }
  bool IsUserCreatable() const override { return userCreatable_; }

 private:
  AttributeType type_;
  std::unique_ptr<StringImpl> name_;
  bool userCreatable_;
};

// Copies of the 24 kind records in the order of their names; shared, never changed.
const VectorList<AttributeTypeTraits*, DestroyReleasePolicy>& AllAttributeTypeTraits();
// The first kind record with that code, else the "Unknown" record (code 13). Shared.
const AttributeTypeTraits& AttributeTypeTraitsFor(AttributeType type);

}  // namespace KestrinCore
