/*
 * Keeps a revision's texts and user as copies of its own, so callers may drop what they passed in.
 * A setter replaces the copy, and a reference got earlier from the getter ends with the old one.
 */
#include "revisions/revision_impl.h"

namespace KestrinCore {

RevisionImpl::RevisionImpl(int64_t revisionDate)
    : RevisionImpl(Nullable<uint64_t>(), revisionDate) {}

// Until SetUser is called, the revision belongs to the system user.
RevisionImpl::RevisionImpl(const Nullable<uint64_t>& id, int64_t revisionDate)
    : id_(id),
      revisionDate_(revisionDate),
      actionName_(std::make_unique<StringImpl>("")),
      user_(std::make_unique<UserImpl>(SystemUser().GetId(), SystemUser().GetUserName(),
                                       SystemUser().GetMachineName())) {}

void RevisionImpl::SetUser(const User& user) {
  user_ = std::make_unique<UserImpl>(user.GetId(), user.GetUserName(), user.GetMachineName());
}

void RevisionImpl::SetActionName(const String& name) {
  actionName_ = std::make_unique<StringImpl>(AsStdString(name));
}

const String& RevisionImpl::GetActionInfo() const {
  static const StringImpl kUnset("");
  // Unset info is a null pointer, so one shared empty text stands in for it.
  return actionInfo_ ? *actionInfo_ : kUnset;
}

void RevisionImpl::SetActionInfo(const String& info) {
  actionInfo_ = std::make_unique<StringImpl>(AsStdString(info));
}

}  // namespace KestrinCore
