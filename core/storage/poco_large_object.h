// Large objects over a shared byte vector: copies of one object share its bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/large_object.h"

namespace KestrinCore {

class PocoLargeObject : public LargeObject {
 public:
  PocoLargeObject() : bytes_(std::make_shared<std::vector<uint8_t>>()) {}
  explicit PocoLargeObject(std::shared_ptr<std::vector<uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  PocoLargeObject(const uint8_t* data, size_t size)
      : bytes_(std::make_shared<std::vector<uint8_t>>(data, data + size)) {}

  void Destroy() override { delete this; }
  const uint8_t* GetData() const override { return bytes_->empty() ? nullptr : bytes_->data(); }
  size_t GetSize() const override { return bytes_->size(); }

 private:
  std::shared_ptr<std::vector<uint8_t>> bytes_;
};

// Exactly the object's bytes, zero bytes included.
std::string ToStdString(const LargeObject& object);

// A new handle on the object's bytes: shared when the library made the object, a copy of them
// when the program passed an object of its own.
std::unique_ptr<PocoLargeObject> ShareLargeObject(const LargeObject& object);

}  // namespace KestrinCore
