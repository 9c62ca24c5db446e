/*
 * Installs itself as the default logger's channel and collects message texts.
 */
#include "base/test_support_log.h"

#include <Poco/Message.h>

#include "api/core_logging.h"

namespace KestrinCore::Testing {

RecordedLog::RecordedLog() : logger_(GetDefaultLogger()), saved_(logger_.getChannel()) {
  // Sharing adds a reference, so the logger letting go does not delete this object.
  logger_.setChannel(Poco::Channel::Ptr(this, /*shared=*/true));
}

RecordedLog::~RecordedLog() { logger_.setChannel(saved_); }

void RecordedLog::log(const Poco::Message& message) { texts.push_back(message.getText()); }

}  // namespace KestrinCore::Testing
