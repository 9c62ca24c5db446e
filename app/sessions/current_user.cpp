/*
 * Builds the library's user on the first request from the installation id, the user-name setting
 * and the shortened host name, and keeps it in a function-local static until it is released.
 */
#include "sessions/current_user.h"

#include <unistd.h>

#include <array>

#include "api/core_values.h"
#include "api/object_deleter.h"
#include "interop/core_conversions.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

// The longest computer name the user's info takes, as older versions read it.
constexpr int kMaxComputerNameLength = 15;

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
                            ToCoreString(CurrentComputerName()).get()));
    if (!user) throw std::bad_alloc();
  }
  return *user;
}

// References handed out earlier dangle after this. A later GetCurrentUser builds a new user from
// the values of that moment.
void ReleaseCurrentUser() { CurrentUser().reset(); }

QString FormatUserDisplayName(const KestrinCore::User& user) {
  return ToUnicodeString(&user.GetUserName()) + QStringLiteral(" (@") +
         ToUnicodeString(&user.GetMachineName()) + u')';
}

QString CurrentComputerName() {
  std::array<char, 256> name{};
  // The buffer starts zeroed and its last byte is kept out of the call, so a host name cut at 255
  // bytes still ends in a null character.
  if (gethostname(name.data(), name.size() - 1) != 0) return QString();
  return QString::fromLocal8Bit(name.data()).left(kMaxComputerNameLength);
}

}  // namespace Kestrin
