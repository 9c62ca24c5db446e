// Brackets a batch of changes to a list or control: BeginUpdate on construction, EndUpdate on
// destruction, so redrawing resumes on every path out of the batch.
#pragma once

#include <exception>

namespace Kestrin {

template <class T>
class ScopedUpdate {
 public:
  explicit ScopedUpdate(T* target) : target_(target), unwinding_(std::uncaught_exceptions()) {
    target_->BeginUpdate();
  }
  // The update's end tells its listeners, which may fail (a file that cannot be read for now):
  // that failure goes on to the caller as any other would, unless the scope is already left by
  // one, which it must not replace.
  ~ScopedUpdate() noexcept(false) {
    if (std::uncaught_exceptions() == unwinding_) {
      target_->EndUpdate();
      return;
    }
    try {
      target_->EndUpdate();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the failure under way is the one told
    }
  }
  ScopedUpdate(const ScopedUpdate&) = delete;
  ScopedUpdate& operator=(const ScopedUpdate&) = delete;

 private:
  T* target_;
  int unwinding_;
};

}  // namespace Kestrin
