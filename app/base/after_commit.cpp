#include "base/after_commit.h"

#include <utility>

namespace Kestrin {
namespace {

// The innermost open scope; scopes live on the stack of the nested command runs, so they close
// in the reverse order of their opening. Touched by the UI thread only.
AfterCommit* innermost = nullptr;

}  // namespace

AfterCommit::AfterCommit() : outer_(innermost) { innermost = this; }

AfterCommit::~AfterCommit() { Close(); }

void AfterCommit::Close() {
  if (!open_) return;
  open_ = false;
  innermost = outer_;
}

void AfterCommit::Run() {
  if (!open_) return;
  std::vector<std::function<void()>> steps = std::move(steps_);
  steps_.clear();
  Close();
  if (outer_ != nullptr) {
    for (std::function<void()>& step : steps) outer_->steps_.push_back(std::move(step));
    return;
  }
  // Closed first: a step that runs another command opens scopes of its own.
  for (std::function<void()>& step : steps) step();
}

void AfterCommit::Queue(std::function<void()> step) {
  if (innermost == nullptr) return step();
  innermost->steps_.push_back(std::move(step));
}

}  // namespace Kestrin
