#pragma once

#include "api/collections.h"

namespace KestrinCore {

// Walks [first, end) of a container once; creation fixes the walk, MoveNext starts it.
template <class T, class Iterator>
class IteratorEnumerator : public Enumerator<T> {
 public:
  IteratorEnumerator(Iterator first, Iterator end) : current_(first), first_(first), end_(end) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (!started_) {
      current_ = first_;
      started_ = true;
    } else if (current_ != end_) {
      ++current_;
    }
    return current_ != end_;
  }
  T GetCurrent() override { return *current_; }

 private:
  bool started_ = false;
  Iterator current_;
  Iterator first_;
  Iterator end_;
};

}  // namespace KestrinCore
