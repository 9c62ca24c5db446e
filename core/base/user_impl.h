#pragma once

#include <memory>

#include "api/mixins.h"
#include "api/user.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore {

class UserImpl : public User, public Cloneable<User>, public Equatable<User> {
 public:
  // Keeps clones of the three values.
  UserImpl(const Uuid& id, const String& userName, const String& machineName);

  void Destroy() override { delete this; }
  const Uuid& GetId() const override { return *id_; }
  const String& GetUserName() const override { return *userName_; }
  const String& GetMachineName() const override { return *machineName_; }

  User* Clone() const override;
  bool Equals(const User& other) const override;

 private:
  std::unique_ptr<PocoUuid> id_;
  std::unique_ptr<StringImpl> userName_;
  std::unique_ptr<StringImpl> machineName_;
};

// Null id, user name "System", empty machine name; one per process, owned by the library.
const UserImpl& SystemUser();

}  // namespace KestrinCore
