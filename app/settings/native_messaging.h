// Registration of the web-clipper's native-messaging host with the browsers. A browser finds a
// host through a manifest file named after it in its own folder of hosts; a portable copy of the
// program writes those manifests at start (never replacing one that exists, whoever wrote it)
// and removes at exit the ones that still name its own host program, with the folders it made
// for them, so that a copy that is moved or deleted leaves nothing behind that points to it. An
// installed copy touches nothing.
#pragma once

#include <QString>
#include <vector>

namespace Kestrin {

inline constexpr char16_t kNativeMessagingHostName[] = u"com.ostrane.kestrin";

struct NativeMessagingRegistration {
  // The browser's folder of host manifests, without a trailing delimiter.
  QString hostsFolder;
  // The manifest delivered in the program folder that this browser's manifest is made from.
  QString deliveredManifest;
  // True for the browsers that name their extensions by id ("allowed_extensions").
  bool firefox;
};

// Chrome, Chromium and Edge (below the XDG configuration folder), then Firefox.
std::vector<NativeMessagingRegistration> GetNativeMessagingRegistrations();
// The manifest file of the host in a browser's folder.
QString NativeMessagingManifestFile(const NativeMessagingRegistration& registration);
// The host program of this copy: the program folder followed by "ClipperRelay".
QString GetClipperRelayProgram();

// Both act only when the program runs portable; failures to write or delete are logged and
// skipped, as a browser without the registration only misses the clipper.
void RegisterNativeMessagingHosts();
void UnregisterNativeMessagingHosts();

}  // namespace Kestrin
