/*
 * Converts the held core string to a QString, and throws InvalidOperationException when none is
 * held.
 */
#include "bridge/auto_string.h"

#include "base/exceptions.h"
#include "bridge/core_strings.h"

namespace Kestrin {

QString AutoString::ToString() const {
  if (!text_) throw InvalidOperationException();
  return ToUnicodeString(*text_);
}

}  // namespace Kestrin
