// The folders where the browsers look for the manifests of native-messaging hosts in the user's
// home: the program registers its relay there, and a relay delivers only to callers that a
// manifest there allows.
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

}  // namespace Kestrin
