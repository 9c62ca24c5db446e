/*
 * Implements the String operations that lean on the Unicode helpers, with Equals defined through
 * CompareTo so that equality and ordering agree.
 */
#include "base/string_impl.h"

#include "base/unicode.h"

namespace KestrinCore {

bool StringImpl::IsEmptyOrWhiteSpace() const { return KestrinCore::IsEmptyOrWhiteSpace(text_); }

String* StringImpl::ToLower() const { return new StringImpl(ToLowerCase(text_)); }

Ordering StringImpl::CompareTo(const String& other) const {
  // Passing the size keeps text after an embedded zero byte in the comparison.
  return CompareStrings(text_, std::string_view(other.c_str(), other.GetSize()));
}

bool StringImpl::Equals(const String& other) const { return CompareTo(other) == Ordering::Equal; }

std::string AsStdString(const String& s) { return std::string(s.c_str(), s.GetSize()); }

}  // namespace KestrinCore
