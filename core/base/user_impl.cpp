#include "base/user_impl.h"

namespace KestrinCore {

UserImpl::UserImpl(const Uuid& id, const String& userName, const String& machineName)
    : id_(std::make_unique<PocoUuid>(id)),
      userName_(std::make_unique<StringImpl>(userName)),
      machineName_(std::make_unique<StringImpl>(machineName)) {}

User* UserImpl::Clone() const { return new UserImpl(*id_, *userName_, *machineName_); }

bool UserImpl::Equals(const User& other) const { return id_->Equals(other.GetId()); }

const UserImpl& SystemUser() {
  static const UserImpl* const instance =
      new UserImpl(NullUuid(), StringImpl("System"), StringImpl(""));
  return *instance;
}

}  // namespace KestrinCore
