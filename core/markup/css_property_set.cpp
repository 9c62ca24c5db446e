/*
 * Cuts a declaration list at its semicolons, parses each piece and keeps the results in a set
 * ordered by name. Every insertion goes through the single-property Add, which therefore upholds
 * two rules: one entry per name and no empty values.
 */
#include "markup/css_property_set.h"

#include <stdexcept>

#include "markup/css_declarations.h"

namespace KestrinCore {

namespace {

// Lookups need only the name, because properties compare by name alone.
CssProperty Key(const std::string& name) { return CssProperty(name, std::string()); }

}  // namespace

CssPropertySet CssPropertySet::Parse(const std::string& text) {
  CssPropertySet set;
  size_t start = 0;
  for (size_t end = FindCssDeclarationEnd(text); end != std::string::npos;
       end = FindCssDeclarationEnd(text, start)) {
    try {
      set.Add(CssProperty::Parse(text.substr(start, end - start)));
    } catch (const std::invalid_argument&) {
      // Drops the declarations already read too. In "a: 1;; b: 2;" the second piece is empty and
      // has no colon, so the whole result is empty.
      return CssPropertySet();
    }
    start = end + 1;
  }
  return set;
}

void CssPropertySet::Add(const CssProperty& property) {
  if (property.GetValue().empty()) return;
  // std::set keeps the old element when an equal one is inserted, so without the erase the new
  // value would be lost.
  properties_.erase(property);
  properties_.insert(property);
}

void CssPropertySet::Add(const CssPropertySet& other) {
  for (const CssProperty& property : other) Add(property);
}

void CssPropertySet::AddMissingValues(const CssPropertySet& other) {
  for (const CssProperty& property : other) {
    if (!HasProperty(property.GetName())) Add(property);
  }
}

void CssPropertySet::Remove(const std::string& name) { properties_.erase(Key(name)); }

const CssProperty& CssPropertySet::GetProperty(const std::string& name) const {
  const auto it = properties_.find(Key(name));
  // The reference points into the set and is valid only until that property is replaced or
  // removed.
  return it == properties_.end() ? CssProperty::Empty() : *it;
}

bool CssPropertySet::HasProperty(const std::string& name) const {
  return properties_.count(Key(name)) != 0;
}

std::string CssPropertySet::ToString() const {
  std::string out;
  for (const CssProperty& property : properties_) {
    if (!out.empty()) out.push_back(' ');
    out += property.ToString();
  }
  return out;
}

}  // namespace KestrinCore
