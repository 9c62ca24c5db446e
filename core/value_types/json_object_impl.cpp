/*
 * Wraps one nlohmann::json value behind the JsonObject interface. Getters look a member up and
 * check its kind, returning the default or an empty result on a mismatch. Setters build a complete
 * JSON value first and then put it into value_, mostly through Store. Objects and arrays are
 * copied on the way in and out, so a returned or stored child shares nothing with this object. For
 * the array methods, an empty key means the whole value instead of a member.
 */
#include "value_types/json_object_impl.h"

#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"

namespace KestrinCore {

using nlohmann::json;

std::string DumpJson(const json& value, int indent) {
  // An indent of -1 writes one compact line. The false keeps non-ASCII characters as UTF-8 instead
  // of escaping them, and the error handler puts the replacement character where bytes are
  // invalid.
  return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

json JsonObjectImpl::ParseOrNull(const std::string& text) {
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
  return parsed.is_discarded() ? json() : parsed;
}

bool JsonObjectImpl::IsEmpty() const {
  return value_.is_null() || ((value_.is_object() || value_.is_array()) && value_.empty());
}

// The result points into value_, so it must not be kept across a setter call.
const json* JsonObjectImpl::Member(const String& key) const {
  if (!value_.is_object()) return nullptr;
  auto it = value_.find(AsStdString(key));
  return it == value_.end() ? nullptr : &*it;
}

// A member whose name is empty is therefore out of reach for the array getters, though the scalar
// getters can still find it.
const json* JsonObjectImpl::ArraySource(const String& key) const {
  return key.IsEmpty() ? &value_ : Member(key);
}

bool JsonObjectImpl::HasKey(const String& key) const { return Member(key) != nullptr; }

bool JsonObjectImpl::GetBool(const String& key, bool defaultValue) const {
  const json* member = Member(key);
  return member && member->is_boolean() ? member->get<bool>() : defaultValue;
}

int32_t JsonObjectImpl::GetInt(const String& key, int32_t defaultValue) const {
  const json* member = Member(key);
  if (!member) return defaultValue;
  // The unsigned test comes first because is_number_integer is true for unsigned numbers too. The
  // cast keeps the low 32 bits: 4294967301 is 2^32 + 5 and gives 5.
  if (member->is_number_unsigned()) return static_cast<int32_t>(member->get<uint64_t>());
  if (member->is_number_integer()) return static_cast<int32_t>(member->get<int64_t>());
  return defaultValue;
}

uint32_t JsonObjectImpl::GetUInt(const String& key, uint32_t defaultValue) const {
  const json* member = Member(key);
  // A number stored by SetInt is signed, so it gives the default here even when positive, until
  // the text is written and parsed again.
  return member && member->is_number_unsigned() ? static_cast<uint32_t>(member->get<uint64_t>())
                                                : defaultValue;
}

String* JsonObjectImpl::GetString(const String& key, const String& defaultValue) const {
  const json* member = Member(key);
  // Both paths return a new string that the caller owns.
  if (member && member->is_string()) return new StringImpl(member->get<std::string>());
  return new StringImpl(AsStdString(defaultValue));
}

DestroyableList<String*>* JsonObjectImpl::GetStringArray(const String& key) const {
  auto* list = new VectorList<String*, DestroyReleasePolicy>();
  const json* source = ArraySource(key);
  if (source && source->is_array()) {
    try {
      for (const json& element : *source) {
        // Elements of another kind are skipped, so positions in the list can differ from those in
        // the array.
        if (element.is_string()) list->Add(new StringImpl(element.get<std::string>()));
      }
    } catch (...) {
      // The caller has not received the list yet, so it has to be destroyed here before the error
      // goes on.
      list->Destroy();
      throw;
    }
  }
  return list;
}

JsonObject* JsonObjectImpl::GetObject(const String& key) const {
  const json* member = Member(key);
  // A missing member or one of another kind gives an object holding null, never a null pointer.
  return new JsonObjectImpl(member && member->is_object() ? *member : json());
}

DestroyableList<JsonObject*>* JsonObjectImpl::GetObjectArray(const String& key) const {
  auto* list = new VectorList<JsonObject*, DestroyReleasePolicy>();
  const json* source = ArraySource(key);
  if (source && source->is_array()) {
    try {
      for (const json& element : *source) {
        if (element.is_object()) list->Add(new JsonObjectImpl(element));
      }
    } catch (...) {
      list->Destroy();
      throw;
    }
  }
  return list;
}

void JsonObjectImpl::Store(const String& key, json member) {
  // operator[] turns null into an object and raises type_error on any other non-object.
  value_[AsStdString(key)] = std::move(member);
}

void JsonObjectImpl::SetBool(const String& key, bool value) { Store(key, json(value)); }

void JsonObjectImpl::SetInt(const String& key, int32_t value) {
  Store(key, json(static_cast<int64_t>(value)));
}

void JsonObjectImpl::SetUInt(const String& key, uint32_t value) {
  // Both GetUInt and GetInt read this kind, but GetInt wraps large values: 4000000000 comes back
  // as 4000000000 - 2^32 = -294967296.
  Store(key, json(static_cast<uint64_t>(value)));
}

void JsonObjectImpl::SetString(const String& key, const String& value) {
  Store(key, json(AsStdString(value)));
}

namespace {

json ValueOf(const JsonObject& object) {
  // Copying the value directly keeps number kinds as they are; the text route below would turn a
  // signed 5 into an unsigned one.
  if (auto* impl = dynamic_cast<const JsonObjectImpl*>(&object)) return impl->Value();
  // Another implementation: go through its text.
  String* text = object.ToString(-1);
  // The characters are copied before the string is destroyed, and a null string counts as empty
  // text, which parses to null.
  const std::string copy = text ? AsStdString(*text) : std::string();
  if (text) text->Destroy();
  return JsonObjectImpl::ParseOrNull(copy);
}

template <class T, class Convert>
json ArrayOf(const Collection<T>& values, Convert convert) {
  json array = json::array();
  Enumerator<T>* e = values.GetEnumerator();
  try {
    while (e->MoveNext()) {
      T item = e->GetCurrent();
      // A null item becomes a JSON null, so the remaining items keep their positions.
      array.push_back(item ? convert(*item) : json());
    }
  } catch (...) {
    e->Destroy();
    throw;
  }
  e->Destroy();
  return array;
}

}  // namespace

void JsonObjectImpl::SetObject(const String& key, const JsonObject& value) {
  Store(key, ValueOf(value));
}

void JsonObjectImpl::SetObjectArray(const String& key, const Collection<JsonObject*>& values) {
  // The array is complete before value_ is touched, so an error during conversion leaves this
  // object unchanged.
  json array = ArrayOf(values, [](const JsonObject& o) { return ValueOf(o); });
  if (key.IsEmpty()) {
    value_ = std::move(array);
  } else {
    Store(key, std::move(array));
  }
}

void JsonObjectImpl::SetStringArray(const String& key, const Collection<String*>& values) {
  json array = ArrayOf(values, [](const String& s) { return json(AsStdString(s)); });
  if (key.IsEmpty()) {
    value_ = std::move(array);
  } else {
    Store(key, std::move(array));
  }
}

String* JsonObjectImpl::ToString(int32_t indent) const {
  // Negative indents all mean compact output, while 0 still breaks lines but without leading
  // spaces.
  return new StringImpl(DumpJson(value_, indent < 0 ? -1 : indent));
}

}  // namespace KestrinCore
