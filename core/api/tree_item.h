#pragma once

#include <cstdint>

namespace KestrinCore {

class Uuid;

// One note as the note tree shows it. Items belong to the enumerator that yields them, which
// may reuse one item for every row: a caller that keeps an id clones it.
class TreeItem {
 public:
  virtual const Uuid& GetId() const = 0;
  // 0 for a top-level note, one more for each level below.
  virtual int32_t GetDepth() const = 0;
  virtual ~TreeItem() = default;
};

}  // namespace KestrinCore
