#pragma once

#include "api/destroyable.h"

namespace KestrinCore {

class String;
class Uuid;

// Who made a change. Two users are equal when their ids are; names are not compared.
class User : public Destroyable {
 public:
  void Destroy() override = 0;
  ~User() override = default;
  // Each returns a reference to the user's own value; the caller does not destroy it.
  virtual const Uuid& GetId() const = 0;
  virtual const String& GetUserName() const = 0;
  virtual const String& GetMachineName() const = 0;
};

}  // namespace KestrinCore
