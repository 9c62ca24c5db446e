/*
 * Converts the held core string to UTF-16, throwing when none is held.
 */
#include "interop/auto_string.h"

#include "base/exceptions.h"
#include "interop/core_strings.h"

namespace Kestrin {

QString AutoString::ToString() const {
  if (!text_) throw InvalidOperationException();
  return ToUnicodeString(*text_);
}

}  // namespace Kestrin
