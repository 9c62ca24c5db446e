#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <Poco/UUID.h>

#include "api/mixins.h"
#include "api/uuid.h"

namespace KestrinCore {

class PocoUuid : public Uuid,
                 public Cloneable<Uuid>,
                 public Comparable<Uuid>,
                 public Equatable<Uuid>,
                 public HashCodeProvider,
                 public Stringable {
 public:
  // A new, time-ordered (version 7) identifier.
  PocoUuid();
  // Parsed with Poco's parser; a text it rejects raises Poco::SyntaxException.
  explicit PocoUuid(const std::string& text);
  explicit PocoUuid(const char* text);
  explicit PocoUuid(const Poco::UUID& value) : value_(value) {}
  explicit PocoUuid(const Uuid& other);

  void Destroy() override { delete this; }
  bool IsNull() const override { return value_.isNull(); }

  Uuid* Clone() const override { return new PocoUuid(value_); }
  Ordering CompareTo(const Uuid& other) const override;
  bool Equals(const Uuid& other) const override;
  uint32_t GetHashCode() const override;
  String* ToString() const override;

  std::string ToStdString() const;
  const Poco::UUID& GetPocoUuid() const { return value_; }

 private:
  Poco::UUID value_;
};

// The Poco value behind any Uuid of the library.
const Poco::UUID& PocoValueOf(const Uuid& id);
std::string UuidToStdString(const Uuid& id);
// An empty or unparsable text gives a new null identifier; never raises.
Uuid* CreateUuidFromStdString(const std::string& text);
const PocoUuid& NullUuid();

// FNV-1a over the 16 bytes of the id, for hashed containers keyed by ids.
struct PocoUuidHash {
  size_t operator()(const Poco::UUID& id) const {
    char bytes[16];
    id.copyTo(bytes);
    uint32_t hash = 2166136261u;
    for (char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
    return hash;
  }
};

}  // namespace KestrinCore
