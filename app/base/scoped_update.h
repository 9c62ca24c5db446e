// Brackets a batch of changes to a list or control: BeginUpdate on construction, EndUpdate on
// destruction, so redrawing resumes on every path out of the batch.
#pragma once

namespace Kestrin {

template <class T>
class ScopedUpdate {
 public:
  explicit ScopedUpdate(T* target) : target_(target) { target_->BeginUpdate(); }
  ~ScopedUpdate() { target_->EndUpdate(); }
  ScopedUpdate(const ScopedUpdate&) = delete;
  ScopedUpdate& operator=(const ScopedUpdate&) = delete;

 private:
  T* target_;
};

}  // namespace Kestrin
