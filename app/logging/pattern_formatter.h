// Turns a log message into one line of text by a pattern of "%" specifiers ("%Y-%m-%d %p %t").
// The pattern is parsed once, when set; formatting only walks the parsed actions, so one
// formatter may format messages of several threads at once.
#pragma once

#include <Poco/Formatter.h>
#include <Poco/Message.h>

#include <string>
#include <vector>

namespace Kestrin {

class PatternFormatter : public Poco::Formatter {
 public:
  struct PatternAction {
    char key = 0;          // the specifier letter; 'x' for a named parameter, 0 for trailing text
    int length = 0;        // from a "[n]" suffix
    std::string property;  // the parameter name of "%[name]"
    std::string prepend;   // plain text before the specifier
  };

  PatternFormatter() = default;

  // "pattern" (parsed at once) and "times" ("local" switches to local time, anything else UTC);
  // other names are rejected with Poco's PropertyNotSupportedException.
  void setProperty(const std::string& name, const std::string& value) override;
  std::string getProperty(const std::string& name) const override;
  void format(const Poco::Message& message, std::string& text) override;

 private:
  void ParsePattern();

  std::vector<PatternAction> actions_;
  bool localTime_ = false;
  std::string pattern_;
};

}  // namespace Kestrin
