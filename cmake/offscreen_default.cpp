// Linked into every test program of the program's folders. CTest names the offscreen platform
// for them; started by hand on a machine without a display, they draw offscreen as well, unless
// a platform is named.
#include <cstdlib>

namespace {

const bool kPlatformChosen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

}  // namespace
