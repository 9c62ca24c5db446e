/*
 * Wraps the raw pointers of the core JSON calls in owning ones; a null pointer raises
 * std::bad_alloc, so callers can dereference the result.
 */
#include "settings/settings_json.h"

#include <new>

#include "interop/core_strings.h"

namespace Kestrin {

JsonObjectPtr NewJsonObject() {
  JsonObjectPtr object(CreateJsonObject());
  if (!object) throw std::bad_alloc();
  return object;
}

JsonObjectPtr ParseJsonText(const QString& text) {
  JsonObjectPtr object(ParseJson(*ToCoreString(text)));
  if (!object) throw std::bad_alloc();
  return object;
}

bool IsJsonObject(const KestrinCore::JsonObject& value) {
  // The whole value is written out as text to test one character, so the cost grows with its size.
  return CoreJsonToText(value, -1).startsWith(u'{');
}

}  // namespace Kestrin
