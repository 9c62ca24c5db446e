#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "api/json_object.h"

namespace KestrinCore {

class JsonObjectImpl : public JsonObject {
 public:
  JsonObjectImpl() : value_(nullptr) {}
  explicit JsonObjectImpl(nlohmann::json value) : value_(std::move(value)) {}

  void Destroy() override { delete this; }

  bool IsEmpty() const override;
  bool HasKey(const String& key) const override;
  bool GetBool(const String& key, bool defaultValue) const override;
  int32_t GetInt(const String& key, int32_t defaultValue) const override;
  uint32_t GetUInt(const String& key, uint32_t defaultValue) const override;
  String* GetString(const String& key, const String& defaultValue) const override;
  DestroyableList<String*>* GetStringArray(const String& key) const override;
  JsonObject* GetObject(const String& key) const override;
  DestroyableList<JsonObject*>* GetObjectArray(const String& key) const override;

  void SetBool(const String& key, bool value) override;
  void SetInt(const String& key, int32_t value) override;
  void SetUInt(const String& key, uint32_t value) override;
  void SetString(const String& key, const String& value) override;
  void SetObject(const String& key, const JsonObject& value) override;
  void SetObjectArray(const String& key, const Collection<JsonObject*>& values) override;
  void SetStringArray(const String& key, const Collection<String*>& values) override;

  String* ToString(int32_t indent) const override;

  const nlohmann::json& Value() const { return value_; }

  // Standard JSON without comments; a parse error gives null.
  static nlohmann::json ParseOrNull(const std::string& text);

 private:
  // The member under the key, or null when the value is no object or lacks it.
  const nlohmann::json* Member(const String& key) const;
  // The whole value for the empty key, else the member.
  const nlohmann::json* ArraySource(const String& key) const;
  void Store(const String& key, nlohmann::json member);

  nlohmann::json value_;
};

// The library's one way of writing JSON text: invalid UTF-8 is replaced, never raised.
std::string DumpJson(const nlohmann::json& value, int indent = -1);

}  // namespace KestrinCore
