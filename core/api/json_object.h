// A JSON value that the library hands to the program, read through typed getters that take a
// default and written through typed setters.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/destroyable.h"
#include "api/export.h"

namespace KestrinCore {

class String;

// Holds one JSON value: null, a boolean, a signed or unsigned 64-bit integer, a floating-point
// number, a UTF-8 string, an array or an object whose members are kept sorted by key.
// Everything a getter or ToString returns is new and destroyed by the caller; arguments are
// only read. Getters never raise: a missing or mistyped member gives the default.
class JsonObject : public Destroyable {
 public:
  void Destroy() override = 0;
  ~JsonObject() override = default;

  // True for null, an object without members and an array without elements.
  virtual bool IsEmpty() const = 0;
  // True when the value is an object with a member under the key.
  virtual bool HasKey(const String& key) const = 0;

  virtual bool GetBool(const String& key, bool defaultValue) const = 0;
  // A signed or unsigned integer member, truncated to 32 bits; a fraction gives the default.
  virtual int32_t GetInt(const String& key, int32_t defaultValue) const = 0;
  // Only an unsigned integer member (as parsed from digits); its low 32 bits.
  virtual uint32_t GetUInt(const String& key, uint32_t defaultValue) const = 0;
  virtual String* GetString(const String& key, const String& defaultValue) const = 0;
  // The string elements of the array member (of the whole value for the empty key), in
  // order; other elements are skipped and anything but an array gives an empty list.
  virtual DestroyableList<String*>* GetStringArray(const String& key) const = 0;
  // A copy of the object member, or a new null object.
  virtual JsonObject* GetObject(const String& key) const = 0;
  // The object elements of the array member (of the whole value for the empty key).
  virtual DestroyableList<JsonObject*>* GetObjectArray(const String& key) const = 0;

  // The setters turn a null value into an object first. On a value that is neither null nor an
  // object they raise nlohmann::json's type error.
  virtual void SetBool(const String& key, bool value) = 0;
  virtual void SetInt(const String& key, int32_t value) = 0;
  virtual void SetUInt(const String& key, uint32_t value) = 0;
  virtual void SetString(const String& key, const String& value) = 0;
  virtual void SetObject(const String& key, const JsonObject& value) = 0;
  // With the empty key the whole value becomes the array. Null elements are written as null.
  virtual void SetObjectArray(const String& key, const Collection<JsonObject*>& values) = 0;
  virtual void SetStringArray(const String& key, const Collection<String*>& values) = 0;

  // The JSON text: compact for a negative indent, else one member or element per line,
  // indented by that many spaces per level. Non-ASCII text is written as it is; bytes that are
  // not valid UTF-8 become U+FFFD.
  virtual String* ToString(int32_t indent) const = 0;
};

}  // namespace KestrinCore

extern "C" {

// New objects that the caller destroys; null only when one could not be made.
KESTRIN_CORE_API KestrinCore::JsonObject* CreateJsonObject();
// Standard JSON without comments; a text that does not parse (the empty text among them) gives
// a new null object.
KESTRIN_CORE_API KestrinCore::JsonObject* ParseJson(const KestrinCore::String& text);
}
