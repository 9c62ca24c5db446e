// The text under which a value of an attribute is shown: a select item's text, the title of the
// form, note or attribute that a value names, or the value's own text.
#pragma once

#include "api/attribute_service.h"

namespace KestrinCore {

class EntityManager;

class AttributeServiceImpl : public AttributeService {
 public:
  // Not owned.
  explicit AttributeServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  // A reference to something that no longer exists shows as the empty text.
  String* GetDisplayText(const Value& value, const Attribute& attribute) override;

 private:
  EntityManager* entityManager_;
};

}  // namespace KestrinCore
