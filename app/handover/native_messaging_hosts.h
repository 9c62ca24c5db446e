// The folders where the browsers look for the manifests of native-messaging hosts, in the user's
// home and for the whole system: the program registers its relay in the home, and a relay
// delivers only to callers that a manifest in either allows.
#pragma once

#include <QString>
#include <vector>

namespace Kestrin {

struct NativeMessagingHostsFolder {
  // Without a trailing delimiter.
  QString path;
  // True for the browsers that name their extensions by id ("allowed_extensions") rather than
  // by origin ("allowed_origins").
  bool firefox;
};

// Chrome, Chromium and Edge (below the XDG configuration folder), then Firefox.
std::vector<NativeMessagingHostsFolder> GetNativeMessagingHostsFolders();
// The folders of hosts installed for every user, Chromium's and then Firefox's, where the
// system's package puts the relay's manifests; nothing of the program writes there.
std::vector<NativeMessagingHostsFolder> GetSystemNativeMessagingHostsFolders();

}  // namespace Kestrin
