// The core library's JSON object (the settings file) read and written with the program's own
// texts and lists. Every call makes and releases its core strings and lists itself, also when
// the operation raises; the JSON object is only borrowed.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "api/collections.h"
#include "api/json_object.h"

namespace Kestrin {

using KestrinCore::JsonObject;

bool CoreJsonHasKey(const JsonObject& object, const QString& key);
bool CoreJsonGetBool(const JsonObject& object, const QString& key, bool defaultValue);
int32_t CoreJsonGetInt(const JsonObject& object, const QString& key, int32_t defaultValue);
QString CoreJsonGetString(const JsonObject& object, const QString& key,
                          const QString& defaultValue);
QStringList CoreJsonGetStringList(const JsonObject& object, const QString& key);
std::vector<QString> CoreJsonGetStringVector(const JsonObject& object, const QString& key);
// The caller owns what these two return.
JsonObject* CoreJsonGetObject(const JsonObject& object, const QString& key);
KestrinCore::DestroyableList<JsonObject*>* CoreJsonGetObjectList(const JsonObject& object,
                                                                 const QString& key);

void CoreJsonSetBool(JsonObject& object, const QString& key, bool value);
void CoreJsonSetInt(JsonObject& object, const QString& key, int32_t value);
void CoreJsonSetString(JsonObject& object, const QString& key, const QString& value);
void CoreJsonSetStringList(JsonObject& object, const QString& key, const QStringList& values);
void CoreJsonSetStringVector(JsonObject& object, const QString& key,
                             const std::vector<QString>& values);
// The caller keeps its object or list.
void CoreJsonSetObject(JsonObject& object, const QString& key, const JsonObject& value);
void CoreJsonSetObjectList(JsonObject& object, const QString& key,
                           const KestrinCore::Collection<JsonObject*>& values);
// The JSON text, indented by the given number of spaces per level.
QString CoreJsonToText(const JsonObject& object, int32_t indent);

}  // namespace Kestrin
