// A run of changes whose domain events the panes take as one: an import commits thousands of
// notes, and a pane that redoes a query or a clipboard check per event spends longer on the
// events than the import on the notes. While a batch is open such a pane only marks its work
// due and asks to be called back; when the outermost batch closes each waiting callback runs
// once, in the order first asked for. Batches nest. UI thread only.
#pragma once

#include <functional>

namespace Kestrin {

class DomainEventBatch {
 public:
  DomainEventBatch();
  ~DomainEventBatch();
  DomainEventBatch(const DomainEventBatch&) = delete;
  DomainEventBatch& operator=(const DomainEventBatch&) = delete;

  static bool IsOpen();
  // Outside a batch the callback runs at once. Inside, a second call for the same owner keeps
  // the first callback. A callback that throws is logged; the others still run.
  static void CallWhenClosed(const void* owner, std::function<void()> callback);
  // An owner that goes away takes its waiting callback with it.
  static void Forget(const void* owner);
};

}  // namespace Kestrin
