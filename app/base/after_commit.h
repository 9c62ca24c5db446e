// Work that must follow a command's commit within the same turn of the event loop. The commit
// publishes the command's changes and the lists take them in, which undoes some of what a body
// does to the screen (an in-place editor opened on a new row closes as the list takes the row
// in), while a call posted to the event loop comes only after the keys the window system already
// holds, so those keys miss it. A command runner opens an AfterCommit around a command's body and
// its commit and calls Run once the commit is published: the steps the body queued run then, once
// each, in the order queued. Scopes nest: an inner scope that runs hands its steps to the one
// around it, so they wait for the outermost commit, the one that publishes. A scope left without
// Run (the body or the commit threw) drops its steps. Outside any scope a step runs at once.
// UI thread only.
#pragma once

#include <functional>
#include <vector>

namespace Kestrin {

class AfterCommit {
 public:
  AfterCommit();
  ~AfterCommit();
  AfterCommit(const AfterCommit&) = delete;
  AfterCommit& operator=(const AfterCommit&) = delete;

  // Ends the scope and runs its steps, or hands them to the scope around it. A step that throws
  // passes the exception on, and the steps after it are dropped.
  void Run();

  // Into the innermost open scope; at once when none is open.
  static void Queue(std::function<void()> step);

 private:
  void Close();

  AfterCommit* outer_;
  std::vector<std::function<void()>> steps_;
  bool open_ = true;
};

}  // namespace Kestrin
