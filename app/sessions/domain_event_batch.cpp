/*
 * Counts open batches in one shared depth and holds callbacks, at most one per owner, until the
 * count is back at zero. CallWhenClosed fills the list while a batch is open, Forget removes from
 * it, and the outermost destructor takes it over and runs it.
 */
#include "sessions/domain_event_batch.h"

#include <utility>
#include <vector>

#include "logging/logger.h"

namespace Kestrin {
namespace {

struct Waiting {
  const void* owner;
  std::function<void()> callback;
};

int depth = 0;

std::vector<Waiting>& WaitingCallbacks() {
  static std::vector<Waiting> waiting;
  return waiting;
}

}  // namespace

DomainEventBatch::DomainEventBatch() { ++depth; }

DomainEventBatch::~DomainEventBatch() {
  if (--depth != 0) return;
  // Taken out first: a callback may open a batch of its own or ask again.
  std::vector<Waiting> waiting = std::exchange(WaitingCallbacks(), {});
  for (Waiting& item : waiting) {
    // An exception leaving a destructor would end the program, so each callback is caught on its
    // own.
    try {
      item.callback();
    } catch (...) {
      LogCurrentException("Refresh after a batch of changes", __FILE__, __LINE__);
    }
  }
}

bool DomainEventBatch::IsOpen() { return depth != 0; }

void DomainEventBatch::CallWhenClosed(const void* owner, std::function<void()> callback) {
  if (depth == 0) {
    callback();
    return;
  }
  for (const Waiting& item : WaitingCallbacks())
    if (item.owner == owner) return;
  WaitingCallbacks().push_back({owner, std::move(callback)});
}

void DomainEventBatch::Forget(const void* owner) {
  std::vector<Waiting>& waiting = WaitingCallbacks();
  std::erase_if(waiting, [owner](const Waiting& item) { return item.owner == owner; });
}

}  // namespace Kestrin
