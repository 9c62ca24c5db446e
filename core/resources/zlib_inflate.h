// Inflating zlib streams (RFC 1950: zlib header, 32 KiB window; neither gzip nor raw deflate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace KestrinCore {

class LargeObject;

// A stream that is corrupt, cut short, or would inflate beyond the allowed size.
class InflateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The inflated bytes of the object; raises InflateError rather than give more than maxSize
// bytes, since compressed data comes from files the user opens.
std::shared_ptr<std::vector<uint8_t>> InflateZlib(const LargeObject& compressed, size_t maxSize);

}  // namespace KestrinCore
