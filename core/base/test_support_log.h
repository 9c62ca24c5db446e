// Catches what the library tells the default logger while a test runs.
#pragma once

#include <string>
#include <vector>

#include <Poco/Channel.h>
#include <Poco/Logger.h>

namespace KestrinCore::Testing {

// Keeps the texts of the default logger's messages while it lives, then restores the channel.
class RecordedLog : public Poco::Channel {
 public:
  RecordedLog();
  ~RecordedLog() override;
  void log(const Poco::Message& message) override;
  std::vector<std::string> texts;

 private:
  Poco::Logger& logger_;
  Poco::Channel::Ptr saved_;
};

}  // namespace KestrinCore::Testing
