// A CSS declaration list such as a "style" attribute or a text style definition, held as a
// set of declarations keyed and ordered by name.
#pragma once

#include <set>
#include <string>

#include "markup/css_property.h"

namespace KestrinCore {

class CssPropertySet {
 public:
  using const_iterator = std::set<CssProperty>::const_iterator;

  // Reads the declarations that a ";" ends (not one in a quoted name, an address or after a
  // backslash, see css_declarations.h); text after the last ";" is not read. A list that
  // is no valid declaration list (a part without ":" or without a value after it) gives an
  // empty set, so that broken stored or pasted CSS never stops its reader.
  static CssPropertySet Parse(const std::string& text);

  // A property with an empty value is ignored; otherwise it replaces one of the same name.
  void Add(const CssProperty& property);
  // Adds every property of the other set, whose values therefore win.
  void Add(const CssPropertySet& other);
  // Adds the properties of the other set whose names this set does not hold yet.
  void AddMissingValues(const CssPropertySet& other);
  void Remove(const std::string& name);

  // The property of that name, or CssProperty::Empty().
  const CssProperty& GetProperty(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  bool IsEmpty() const { return properties_.empty(); }
  size_t GetCount() const { return properties_.size(); }

  const_iterator begin() const { return properties_.begin(); }
  const_iterator end() const { return properties_.end(); }

  // "a: 1; b: 2;" in name order; an empty set gives "".
  std::string ToString() const;

 private:
  std::set<CssProperty> properties_;
};

}  // namespace KestrinCore
