#include "platform/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace Kestrin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr auto kGraceAfterKill = std::chrono::milliseconds(5000);

// Starts the program as the leader of a new process group; -1 when it cannot start.
pid_t Spawn(const QString& program, const QStringList& arguments) {
  std::vector<QByteArray> storage;
  storage.push_back(QFile::encodeName(program));
  for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& item : storage) argv.push_back(item.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const QByteArray folder = QFile::encodeName(QFileInfo(program).absolutePath());
  posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
  // No terminal input for a hidden program.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  pid_t pid = -1;
  const int result =
      posix_spawn(&pid, storage.front().constData(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return result == 0 ? pid : -1;
}

// Waits until the process ends or the deadline passes; true when it ended.
bool WaitUntil(pid_t pid, Clock::time_point deadline) {
  while (true) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace

bool RunProgramHidden(const QString& program, const QStringList& arguments, int timeoutMs) {
  const pid_t pid = Spawn(program, arguments);
  if (pid < 0) return false;
  const bool finished = WaitUntil(pid, Clock::now() + std::chrono::milliseconds(timeoutMs));
  // The group is the program's: end it, with whatever it started, like a job that is closed.
  ::kill(-pid, SIGKILL);
  if (!finished) WaitUntil(pid, Clock::now() + kGraceAfterKill);
  return finished;
}

void RunProgramAndWait(const QString& program, const QStringList& arguments) {
  const pid_t pid = Spawn(program, arguments);
  if (pid < 0) return;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace Kestrin
