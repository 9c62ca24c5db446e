// Prints how long the note-tree walks take over a large notebook's tree: 100,000 note rows ten
// levels deep. The full walk has to stay under 200 ms.
#include <chrono>
#include <cstdio>
#include <functional>

#include "api/core_values.h"
#include "interop/core_conversions.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"

namespace {

constexpr int kRows = 100000;
constexpr int kDepth = 10;
// Applies to the walk over all rows only; the other times are printed but not judged.
constexpr double kFullWalkBoundMs = 200.0;

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Creating the iterator is part of the measured time. The row count is returned so that the output
// shows how much was really visited.
int Walk(Kestrin::TreeList& tree, Kestrin::NodeIteratorKind kind) {
  const auto iterator = Kestrin::CreateNodeIterator(&tree, kind);
  int rows = 0;
  for (auto* node = iterator->First(); node; node = iterator->Next()) ++rows;
  return rows;
}

}  // namespace

int main() {
  using namespace Kestrin;
  TreeList tree;
  // One id serves all the rows, as only the shape of the tree matters here.
  const CoreUuidPtr id(CreateRandomUuid());
  const double fill = Milliseconds([&] {
    tree.BeginUpdate();
    // Chains of ten rows under each top-level row, so every level holds a tenth of the rows.
    for (int top = 0; top < kRows / kDepth; ++top) {
      // Each chain starts again at the root, which makes 10,000 top-level rows with nine rows
      // below each.
      TreeListNode* parent = tree.GetRoot();
      for (int level = 0; level < kDepth; ++level) {
        // The new row becomes the next parent, so every step goes one level deeper.
        parent = parent->AddChild();
        AttachNoteNodeData(parent, *id);
      }
    }
    tree.EndUpdate();
  });
  std::printf("fill %d rows, %d levels: %.1f ms\n", kRows, kDepth, fill);

  int rows = 0;
  const double full = Milliseconds([&] { rows = Walk(tree, NodeIteratorKind::kAllNodes); });
  std::printf("walk all rows (%d): %.1f ms\n", rows, full);
  int count = 0;
  const double counting = Milliseconds(
      [&] { count = CreateNodeIterator(&tree, NodeIteratorKind::kAllNodes)->GetCount(); });
  std::printf("note count (%d): %.1f ms\n", count, counting);

  bool hasSelected = false;
  const double selecting = Milliseconds([&] {
    // The selection stays in place for the walks below, which therefore run with every row
    // selected.
    tree.SelectAll();
    // The first node is enough to tell whether anything is selected, so the list is not walked.
    hasSelected = CreateNodeIterator(&tree, NodeIteratorKind::kSelectionList)->First() != nullptr;
  });
  std::printf("select all rows, then has selected notes (%s): %.1f ms\n",
              hasSelected ? "yes" : "no", selecting);
  // Indexed by the numeric value of the kind, so the order has to follow NodeIteratorKind.
  const char* names[] = {"", "walk selected branches", "walk selected rows",
                         "walk the selection list"};
  for (NodeIteratorKind kind :
       {NodeIteratorKind::kSelectedBranches, NodeIteratorKind::kSelectedNodes,
        NodeIteratorKind::kSelectionList}) {
    const double time = Milliseconds([&] { rows = Walk(tree, kind); });
    std::printf("%s (%d): %.1f ms\n", names[static_cast<int>(kind)], rows, time);
  }

  const bool met = full < kFullWalkBoundMs;
  std::printf("full walk under %.0f ms: %s\n", kFullWalkBoundMs, met ? "yes" : "NO");
  // The exit status carries the verdict, so a script can run this without reading the output.
  return met ? 0 : 1;
}
