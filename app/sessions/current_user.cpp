#include "sessions/current_user.h"

#include <QSysInfo>

#include "api/core_values.h"
#include "api/object_deleter.h"
#include "bridge/core_conversions.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

KestrinCore::DestroyingPtr<KestrinCore::User>& CurrentUser() {
  static KestrinCore::DestroyingPtr<KestrinCore::User> user;
  return user;
}

}  // namespace

const KestrinCore::User& GetCurrentUser() {
  KestrinCore::DestroyingPtr<KestrinCore::User>& user = CurrentUser();
  if (!user) {
    const CoreUuidPtr id = ToCoreUuid(theApp != nullptr ? theApp->GetInstallationId() : QString());
    const QString name = GetOptions() != nullptr ? GetOptions()->userName : QString();
    user.reset(::CreateUser(id.get(), ToCoreString(name).get(),
                            ToCoreString(QSysInfo::machineHostName()).get()));
    if (!user) throw std::bad_alloc();
  }
  return *user;
}

void ReleaseCurrentUser() { CurrentUser().reset(); }

}  // namespace Kestrin
