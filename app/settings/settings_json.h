// Owners for the core JSON objects that the settings make and read; the reads and writes
// themselves go through the program's core JSON wrappers.
#pragma once

#include <QString>

#include "api/collections.h"
#include "api/json_object.h"
#include "api/object_deleter.h"
#include "interop/core_json.h"

namespace Kestrin {

using JsonObjectPtr = KestrinCore::DestroyingPtr<KestrinCore::JsonObject>;
using JsonObjectListPtr =
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::JsonObject*>>;

// A new, empty object; raises std::bad_alloc when the library could not make one.
JsonObjectPtr NewJsonObject();
// The parsed text, or a null value when it is no JSON.
JsonObjectPtr ParseJsonText(const QString& text);
// True when the value is a JSON object (a null value, an array or a text is none).
bool IsJsonObject(const KestrinCore::JsonObject& value);

}  // namespace Kestrin
