#include "logging/pattern_formatter.h"

#include <Poco/Bugcheck.h>
#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Environment.h>
#include <Poco/NumberFormatter.h>
#include <Poco/NumberParser.h>
#include <Poco/Path.h>
#include <Poco/Timezone.h>

namespace Kestrin {
namespace {

constexpr const char* kPriorityNames[] = {"",       "FATAL",       "CRITICAL", "ERROR", "WARNING",
                                          "NOTICE", "INFORMATION", "DEBUG",    "TRACE"};
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

const char* PriorityName(int priority) {
  poco_assert(1 <= priority && priority <= 8);
  return kPriorityNames[priority];
}

int LocalOffsetSeconds() { return Poco::Timezone::utcOffset() + Poco::Timezone::dst(); }

// Two digits, padded with zeros or blanks.
void AppendPadded(std::string& text, int value, char pad) {
  if (value < 10) text += pad;
  text += std::to_string(value);
}

}  // namespace

void PatternFormatter::setProperty(const std::string& name, const std::string& value) {
  if (name == "pattern") {
    pattern_ = value;
    ParsePattern();
  } else if (name == "times") {
    localTime_ = value == "local";
  } else {
    Formatter::setProperty(name, value);
  }
}

std::string PatternFormatter::getProperty(const std::string& name) const {
  if (name == "pattern") return pattern_;
  if (name == "times") return localTime_ ? "local" : "UTC";
  return Formatter::getProperty(name);
}

void PatternFormatter::ParsePattern() {
  actions_.clear();
  std::string pending;
  const std::string& p = pattern_;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '%') {
      pending += p[i];
      continue;
    }
    if (i + 1 >= p.size()) break;  // a trailing "%" is dropped
    PatternAction action;
    action.prepend = std::move(pending);
    pending.clear();
    ++i;
    if (p[i] == '[') {
      action.key = 'x';
      const size_t close = p.find(']', i + 1);
      const size_t end = close == std::string::npos ? p.size() : close;
      action.property = p.substr(i + 1, end - i - 1);
      i = end;
    } else {
      action.key = p[i];
      if (i + 1 < p.size() && p[i + 1] == '[') {
        const size_t close = p.find(']', i + 2);
        const size_t end = close == std::string::npos ? p.size() : close;
        int length = 0;
        if (Poco::NumberParser::tryParse(p.substr(i + 2, end - i - 2), length, ',')) {
          action.length = length;
        }
        i = end;
      }
    }
    actions_.push_back(std::move(action));
  }
  if (!pending.empty()) {
    PatternAction trailing;
    trailing.prepend = std::move(pending);
    actions_.push_back(std::move(trailing));
  }
}

void PatternFormatter::format(const Poco::Message& message, std::string& text) {
  Poco::Timestamp timestamp = message.getTime();
  bool local = localTime_;
  if (local) timestamp += Poco::Timespan(LocalOffsetSeconds(), 0);
  Poco::DateTime dateTime(timestamp);

  for (const PatternAction& action : actions_) {
    text += action.prepend;
    switch (action.key) {
      case 's':
        text += message.getSource();
        break;
      case 't':
        text += message.getText();
        break;
      case 'l':
        text += std::to_string(message.getPriority());
        break;
      case 'p':
        text += PriorityName(message.getPriority());
        break;
      case 'q':
        text += PriorityName(message.getPriority())[0];
        break;
      case 'P':
        text += std::to_string(message.getPid());
        break;
      case 'T':
        text += message.getThread();
        break;
      case 'I':
        text += std::to_string(message.getTid());
        break;
      case 'N':
        text += Poco::Environment::nodeName();
        break;
      case 'U':
        if (message.getSourceFile()) text += message.getSourceFile();
        break;
      case 'O':
        if (message.getSourceFile()) text += Poco::Path(message.getSourceFile()).getFileName();
        break;
      case 'u':
        text += std::to_string(message.getSourceLine());
        break;
      case 'w':
        text += std::string(kWeekdays[dateTime.dayOfWeek()], 3);
        break;
      case 'W':
        text += kWeekdays[dateTime.dayOfWeek()];
        break;
      case 'b':
        text += std::string(kMonths[dateTime.month() - 1], 3);
        break;
      case 'B':
        text += kMonths[dateTime.month() - 1];
        break;
      case 'd':
        AppendPadded(text, dateTime.day(), '0');
        break;
      case 'e':
        text += std::to_string(dateTime.day());
        break;
      case 'f':
        AppendPadded(text, dateTime.day(), ' ');
        break;
      case 'm':
        AppendPadded(text, dateTime.month(), '0');
        break;
      case 'n':
        text += std::to_string(dateTime.month());
        break;
      case 'o':
        AppendPadded(text, dateTime.month(), ' ');
        break;
      case 'y':
        AppendPadded(text, dateTime.year() % 100, '0');
        break;
      case 'Y':
        Poco::NumberFormatter::append0(text, dateTime.year(), 4);
        break;
      case 'H':
        AppendPadded(text, dateTime.hour(), '0');
        break;
      case 'h':
        AppendPadded(text, dateTime.hourAMPM(), '0');
        break;
      case 'a':
        text += dateTime.isAM() ? "am" : "pm";
        break;
      case 'A':
        text += dateTime.isAM() ? "AM" : "PM";
        break;
      case 'M':
        AppendPadded(text, dateTime.minute(), '0');
        break;
      case 'S':
        AppendPadded(text, dateTime.second(), '0');
        break;
      case 'i':
        Poco::NumberFormatter::append0(text, dateTime.millisecond(), 3);
        break;
      case 'c':
        text += std::to_string(dateTime.millisecond() / 100);
        break;
      case 'F':
        Poco::NumberFormatter::append0(text, dateTime.millisecond() * 1000 + dateTime.microsecond(),
                                       6);
        break;
      case 'z':
        text += Poco::DateTimeFormatter::tzdISO(local ? LocalOffsetSeconds()
                                                      : Poco::DateTimeFormatter::UTC);
        break;
      case 'Z':
        text += Poco::DateTimeFormatter::tzdRFC(local ? LocalOffsetSeconds()
                                                      : Poco::DateTimeFormatter::UTC);
        break;
      case 'E':
        text += std::to_string(message.getTime().epochTime());
        break;
      case 'v': {
        const std::string& source = message.getSource();
        const size_t length = static_cast<size_t>(std::max(action.length, 0));
        if (length == 0) {
          text += source;
        } else if (source.size() > length) {
          text.append(source, source.size() - length, length);
        } else {
          text += source;
          text.append(length - source.size(), ' ');
        }
        break;
      }
      case 'x':
        if (message.has(action.property)) text += message.get(action.property);
        break;
      case 'L':
        if (!local) {
          local = true;
          timestamp += Poco::Timespan(LocalOffsetSeconds(), 0);
          dateTime = Poco::DateTime(timestamp);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace Kestrin
