/*
 * Converts the held text to a QString and throws when none is set.
 */
#include "base/auto_string.h"

#include "base/core_strings.h"
#include "base/exceptions.h"

namespace Kestrin {

QString AutoString::ToString() const {
  if (!text_) throw InvalidOperationException();
  return ToUnicodeString(*text_);
}

}  // namespace Kestrin
