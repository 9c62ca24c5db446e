/*
 * Hands out one function-local static, built on the first call.
 */
#include "storage/same_value_entity_resolver.h"

namespace KestrinCore {

SameValueEntityResolver& TheSameValueEntityResolver() {
  static SameValueEntityResolver resolver;
  return resolver;
}

}  // namespace KestrinCore
