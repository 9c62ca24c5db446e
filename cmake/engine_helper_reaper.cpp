// Linked into every test program of the program's folders. A browser-engine helper (the zygote and
// its renderers) that outlives its test keeps the test's output pipe open, and CTest then waits for
// the pipe until the test's time-out. When the test program ends, every browser-engine helper still
// writing to its standard output or error is ended with it.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kHelperName = "QtWebEngineProcess";

std::string LinkOf(const std::string& path) {
  char buffer[256];
  const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

bool IsPipe(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

bool HoldsPipe(const std::string& procFolder, const std::string& pipe) {
  for (const char* fd : {"/fd/1", "/fd/2"}) {
    if (LinkOf(procFolder + fd) == pipe) return true;
  }
  return false;
}

void EndHelpersHoldingOutput() {
  std::string pipes[2];
  for (int fd : {1, 2}) {
    if (IsPipe(fd)) pipes[fd - 1] = LinkOf("/proc/self/fd/" + std::to_string(fd));
  }
  if (pipes[0].empty() && pipes[1].empty()) return;
  DIR* proc = opendir("/proc");
  if (!proc) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0 || pid == self) continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    const std::string exe = LinkOf(folder + "/exe");
    const size_t slash = exe.rfind('/');
    if (exe.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, kHelperName) !=
        0)
      continue;
    for (const std::string& pipe : pipes) {
      if (!pipe.empty() && HoldsPipe(folder, pipe)) {
        kill(static_cast<pid_t>(pid), SIGKILL);
        break;
      }
    }
  }
  closedir(proc);
}

// Registered before main, so it runs after the test program's own exit work.
[[maybe_unused]] const bool kRegistered = std::atexit(EndHelpersHoldingOutput) == 0;

}  // namespace
