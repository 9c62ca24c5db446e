// File URIs of the paths that notes hold: stored notes carry Windows paths, the program on this
// system native ones.
#pragma once

#include <string>

namespace KestrinCore {

// "C:\a b\c.txt" gives "file:///C:/a%20b/c.txt", "\\srv\share\x y" gives
// "file://srv/share/x%20y", "/home/a b" gives "file:///home/a%20b". Every byte but ASCII letters,
// digits, "-", ".", "_", "~" and "/" is percent-encoded as UTF-8. Any other path is relative: it
// comes back with forward slashes and no scheme.
std::string CreateUriFromPathText(const std::string& path);

}  // namespace KestrinCore
