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

// One note among the children of a parent, as a branch of the note tree lists it before its own
// children are read. Items belong to their enumerator, as tree items do.
class ChildItem {
 public:
  virtual const Uuid& GetId() const = 0;
  // Whether notes of the same section are below it.
  virtual bool HasChildren() const = 0;
  virtual ~ChildItem() = default;
};

}  // namespace KestrinCore
