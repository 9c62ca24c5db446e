// One CSS declaration: a name, a colon and a value, as in "color: red".
#pragma once

#include <string>

namespace KestrinCore {

class CssProperty {
 public:
  CssProperty() = default;
  CssProperty(std::string name, std::string value)
      : name_(std::move(name)), value_(std::move(value)) {}

  const std::string& GetName() const { return name_; }
  const std::string& GetValue() const { return value_; }
  bool IsValid() const { return !name_.empty(); }

  // Properties are ordered and keyed by name alone, byte by byte.
  bool operator<(const CssProperty& other) const { return name_ < other.name_; }

  // The shared property with empty name and value.
  static const CssProperty& Empty();

  // Reads one declaration, with or without its ";": name and value are trimmed of white space
  // and keep their case. Throws std::invalid_argument("value not found") when there is no ":"
  // or nothing follows it.
  static CssProperty Parse(const std::string& text);

  // "name: value;".
  std::string ToString() const;

 private:
  std::string name_;
  std::string value_;
};

}  // namespace KestrinCore
