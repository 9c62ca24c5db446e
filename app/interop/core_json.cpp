/*
 * Wraps each JSON call so that keys, values and lists are converted to core types before it and
 * results are converted back after it. A key passed as *ToCoreString(key) is a temporary that
 * lives until the end of the full expression, hence through the whole library call, and is
 * released even if that call throws. Results that need conversion go into owning pointers first;
 * nested objects and object lists are passed on raw.
 */
#include "interop/core_json.h"

#include "api/object_deleter.h"
#include "interop/core_strings.h"

namespace Kestrin {

using KestrinCore::DestroyableList;
using KestrinCore::DestroyingPtr;
using KestrinCore::String;

bool CoreJsonHasKey(const JsonObject& object, const QString& key) {
  return object.HasKey(*ToCoreString(key));
}

bool CoreJsonGetBool(const JsonObject& object, const QString& key, bool defaultValue) {
  return object.GetBool(*ToCoreString(key), defaultValue);
}

int32_t CoreJsonGetInt(const JsonObject& object, const QString& key, int32_t defaultValue) {
  return object.GetInt(*ToCoreString(key), defaultValue);
}

QString CoreJsonGetString(const JsonObject& object, const QString& key,
                          const QString& defaultValue) {
  const CoreStringPtr coreKey = ToCoreString(key);
  const CoreStringPtr coreDefault = ToCoreString(defaultValue);
  // The returned string is owned here and freed after conversion; a null one would become an empty
  // QString through the pointer overload.
  const CoreStringPtr value(object.GetString(*coreKey, *coreDefault));
  return ToUnicodeString(value.get());
}

QStringList CoreJsonGetStringList(const JsonObject& object, const QString& key) {
  const DestroyingPtr<DestroyableList<String*>> list(object.GetStringArray(*ToCoreString(key)));
  QStringList texts;
  // A null array leaves texts empty, so the caller sees the same result as for an array without
  // elements.
  if (list) AppendCoreStrings(*list, texts);
  return texts;
}

std::vector<QString> CoreJsonGetStringVector(const JsonObject& object, const QString& key) {
  // A named list is needed because begin and end must come from the same list object.
  const QStringList texts = CoreJsonGetStringList(object, key);
  return std::vector<QString>(texts.begin(), texts.end());
}

JsonObject* CoreJsonGetObject(const JsonObject& object, const QString& key) {
  return object.GetObject(*ToCoreString(key));
}

DestroyableList<JsonObject*>* CoreJsonGetObjectList(const JsonObject& object, const QString& key) {
  return object.GetObjectArray(*ToCoreString(key));
}

void CoreJsonSetBool(JsonObject& object, const QString& key, bool value) {
  object.SetBool(*ToCoreString(key), value);
}

void CoreJsonSetInt(JsonObject& object, const QString& key, int32_t value) {
  object.SetInt(*ToCoreString(key), value);
}

void CoreJsonSetString(JsonObject& object, const QString& key, const QString& value) {
  const CoreStringPtr coreKey = ToCoreString(key);
  const CoreStringPtr coreValue = ToCoreString(value);
  object.SetString(*coreKey, *coreValue);
}

void CoreJsonSetStringList(JsonObject& object, const QString& key, const QStringList& values) {
  const CoreStringPtr coreKey = ToCoreString(key);
  // The list owns the strings filled in below, so if a conversion or SetStringArray throws, list
  // and strings go together with this pointer.
  const CoreStringListPtr list(new CoreStringList);
  FillCoreStringList(values, *list);
  object.SetStringArray(*coreKey, *list);
}

void CoreJsonSetStringVector(JsonObject& object, const QString& key,
                             const std::vector<QString>& values) {
  const CoreStringPtr coreKey = ToCoreString(key);
  const CoreStringListPtr list = ToCoreStringList(values);
  object.SetStringArray(*coreKey, *list);
}

void CoreJsonSetObject(JsonObject& object, const QString& key, const JsonObject& value) {
  object.SetObject(*ToCoreString(key), value);
}

void CoreJsonSetObjectList(JsonObject& object, const QString& key,
                           const KestrinCore::Collection<JsonObject*>& values) {
  object.SetObjectArray(*ToCoreString(key), values);
}

QString CoreJsonToText(const JsonObject& object, int32_t indent) {
  const CoreStringPtr text(object.ToString(indent));
  return ToUnicodeString(text.get());
}

}  // namespace Kestrin
