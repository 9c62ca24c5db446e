#include "settings/settings_json.h"

#include <new>

#include "base/core_strings.h"

namespace Kestrin::SettingsJson {
namespace {

using KestrinCore::JsonObject;

template <class T>
KestrinCore::DestroyingPtr<T> Owned(T* object) {
  if (object == nullptr) throw std::bad_alloc();
  return KestrinCore::DestroyingPtr<T>(object);
}

}  // namespace

JsonObjectPtr NewObject() { return Owned(CreateJsonObject()); }

JsonObjectPtr Parse(const QString& text) { return Owned(ParseJson(*ToCoreString(text))); }

bool HasKey(const JsonObject& object, const QString& key) {
  return object.HasKey(*ToCoreString(key));
}

bool GetBool(const JsonObject& object, const QString& key, bool defaultValue) {
  return object.GetBool(*ToCoreString(key), defaultValue);
}

int32_t GetInt(const JsonObject& object, const QString& key, int32_t defaultValue) {
  return object.GetInt(*ToCoreString(key), defaultValue);
}

QString GetString(const JsonObject& object, const QString& key, const QString& defaultValue) {
  const CoreStringPtr coreKey = ToCoreString(key);
  const CoreStringPtr coreDefault = ToCoreString(defaultValue);
  return ToUnicodeString(Owned(object.GetString(*coreKey, *coreDefault)).get());
}

QStringList GetStringList(const JsonObject& object, const QString& key) {
  const auto list = Owned(object.GetStringArray(*ToCoreString(key)));
  QStringList texts;
  AppendCoreStrings(*list, texts);
  return texts;
}

JsonObjectPtr GetObject(const JsonObject& object, const QString& key) {
  return Owned(object.GetObject(*ToCoreString(key)));
}

JsonObjectListPtr GetObjectList(const JsonObject& object, const QString& key) {
  return Owned(object.GetObjectArray(*ToCoreString(key)));
}

void SetBool(JsonObject& object, const QString& key, bool value) {
  object.SetBool(*ToCoreString(key), value);
}

void SetInt(JsonObject& object, const QString& key, int32_t value) {
  object.SetInt(*ToCoreString(key), value);
}

void SetString(JsonObject& object, const QString& key, const QString& value) {
  const CoreStringPtr coreKey = ToCoreString(key);
  object.SetString(*coreKey, *ToCoreString(value));
}

void SetStringList(JsonObject& object, const QString& key, const QStringList& value) {
  CoreStringList list;
  FillCoreStringList(value, list);
  object.SetStringArray(*ToCoreString(key), list);
}

void SetObject(JsonObject& object, const QString& key, const JsonObject& value) {
  object.SetObject(*ToCoreString(key), value);
}

void SetObjectList(JsonObject& object, const QString& key,
                   const KestrinCore::Collection<JsonObject*>& value) {
  object.SetObjectArray(*ToCoreString(key), value);
}

QString ToText(const JsonObject& object, int32_t indent) {
  return ToUnicodeString(Owned(object.ToString(indent)).get());
}

}  // namespace Kestrin::SettingsJson
