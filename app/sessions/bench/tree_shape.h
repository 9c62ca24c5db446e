// The trees of the benchmark notebooks, as the library's own benchmark grows them: each next
// note goes down a level, stays, or climbs a few, never below eight levels.
#pragma once

#include <cstdint>

namespace Kestrin {

class BenchTreeShape {
 public:
  static constexpr int kMaxDepth = 8;

  int NextDepth(int depth) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const unsigned roll = (state_ >> 33) % 10;
    if (roll < 4 && depth + 1 < kMaxDepth) return depth + 1;
    if (roll < 8) return depth;
    return depth > 2 ? depth - 3 : 0;
  }

 private:
  uint64_t state_ = 7;
};

}  // namespace Kestrin
