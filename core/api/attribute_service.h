#pragma once

namespace KestrinCore {

class Attribute;
class String;
class Value;

// Owned by the entity manager.
class AttributeService {
 public:
  // A new text that the caller destroys.
  virtual String* GetDisplayText(const Value& value, const Attribute& attribute) = 0;
  virtual ~AttributeService() = default;
};

}  // namespace KestrinCore
