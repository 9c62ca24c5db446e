// Reading and writing the core library's JSON object with the program's own texts and lists:
// each call converts its arguments, calls one operation and releases every core temporary.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "api/collections.h"
#include "api/json_object.h"
#include "api/object_deleter.h"

namespace Kestrin::SettingsJson {

using JsonObjectPtr = KestrinCore::DestroyingPtr<KestrinCore::JsonObject>;
using JsonObjectListPtr =
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::JsonObject*>>;

// A new, empty object; raises std::bad_alloc when the library could not make one.
JsonObjectPtr NewObject();
// The parsed text, or a null value when it is no JSON.
JsonObjectPtr Parse(const QString& text);

bool HasKey(const KestrinCore::JsonObject& object, const QString& key);
bool GetBool(const KestrinCore::JsonObject& object, const QString& key, bool defaultValue);
int32_t GetInt(const KestrinCore::JsonObject& object, const QString& key, int32_t defaultValue);
QString GetString(const KestrinCore::JsonObject& object, const QString& key,
                  const QString& defaultValue);
QStringList GetStringList(const KestrinCore::JsonObject& object, const QString& key);
JsonObjectPtr GetObject(const KestrinCore::JsonObject& object, const QString& key);
JsonObjectListPtr GetObjectList(const KestrinCore::JsonObject& object, const QString& key);

void SetBool(KestrinCore::JsonObject& object, const QString& key, bool value);
void SetInt(KestrinCore::JsonObject& object, const QString& key, int32_t value);
void SetString(KestrinCore::JsonObject& object, const QString& key, const QString& value);
void SetStringList(KestrinCore::JsonObject& object, const QString& key, const QStringList& value);
void SetObject(KestrinCore::JsonObject& object, const QString& key,
               const KestrinCore::JsonObject& value);
void SetObjectList(KestrinCore::JsonObject& object, const QString& key,
                   const KestrinCore::Collection<KestrinCore::JsonObject*>& value);
QString ToText(const KestrinCore::JsonObject& object, int32_t indent);

}  // namespace Kestrin::SettingsJson
