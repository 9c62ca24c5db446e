// Runs the tools that tests compare the library with (file, xmllint, convert).
#pragma once

#include <string>

namespace KestrinCore::Testing {

// The command's standard output, without its final line feed; the command comes from the test.
std::string RunCommand(const std::string& command);

}  // namespace KestrinCore::Testing
