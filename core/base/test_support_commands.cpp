/*
 * Reads a shell command's output through popen; a pipe that cannot be opened gives an empty text.
 */
#include "base/test_support_commands.h"

#include <cstdio>

namespace KestrinCore::Testing {

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  // Removes one line feed at most.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace KestrinCore::Testing
