// Prints what the tree-list control costs with 100,000 rows, flat and five levels deep: building
// the rows, the first paint, scrolling page by page to the end, expanding everything, selecting
// everything and filtering the selection, and the memory a row takes beyond its payload.
// Goals: first paint under 100 ms with cell texts asked only for rows on screen, under 16 ms a
// page while scrolling, under 200 bytes a row.
#include <malloc.h>
#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "panes/tree_list_utilities.h"

namespace {

using namespace Kestrin;

constexpr int kRows = 100000;
// 20 top-level rows, then 10, 10, 5 and 10 children per row: 100,000 rows on the last level.
constexpr int kBranching[] = {20, 10, 10, 5, 10};

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Bytes the allocator has handed out and not taken back.
long long AllocatedBytes() { return static_cast<long long>(mallinfo2().uordblks); }

void BuildFlat(TreeList& tree) {
  tree.BeginUpdate();
  for (int i = 0; i < kRows; ++i) tree.GetRoot()->AddChild();
  tree.EndUpdate();
}

void BuildNested(TreeListNode* parent, int level) {
  if (level == static_cast<int>(std::size(kBranching))) return;
  for (int i = 0; i < kBranching[level]; ++i) BuildNested(parent->AddChild(), level + 1);
}

void Report(const char* shape, const std::function<void(TreeList&)>& build) {
  TreeList tree;
  long long texts = 0;
  tree.SetCellTextCallback([&](const TreeListNode* node, const TreeListColumn*) {
    ++texts;
    return QStringLiteral("Row %1").arg(node->GetIndex());
  });
  tree.CreateColumn(QStringLiteral("Title"))->SetWidth(300);
  const long long before = AllocatedBytes();
  const double buildMs = Milliseconds([&] {
    tree.BeginUpdate();
    build(tree);
    tree.EndUpdate();
  });
  const long long after = AllocatedBytes();
  const int count = tree.GetAbsoluteCount();

  std::unique_ptr<TreeListView> view(tree.CreateView());
  view->resize(600, 800);
  const double firstPaintMs = Milliseconds([&] {
    view->show();
    (void)view->viewport()->grab();
  });
  const long long firstTexts = texts;

  const double expandMs = Milliseconds([&] {
    tree.FullExpand();
    (void)view->viewport()->grab();
  });

  QScrollBar* bar = view->verticalScrollBar();
  int pages = 0;
  double worstPageMs = 0;
  const double scrollMs = Milliseconds([&] {
    while (bar->value() < bar->maximum()) {
      const double pageMs = Milliseconds([&] {
        bar->setValue(bar->value() + bar->pageStep());
        (void)view->viewport()->grab();
      });
      worstPageMs = std::max(worstPageMs, pageMs);
      ++pages;
    }
  });

  std::vector<TreeListNode*> kept;
  const double selectMs = Milliseconds([&] {
    tree.SelectAll();
    kept = FilterContainedNodes(tree, tree.GetSelections());
  });

  std::printf("%s: %d rows\n", shape, count);
  std::printf("  build                 %8.1f ms\n", buildMs);
  std::printf("  first paint           %8.1f ms, %lld cell texts asked (goal < 100 ms)\n",
              firstPaintMs, firstTexts);
  std::printf("  expand all            %8.1f ms\n", expandMs);
  std::printf(
      "  scroll to the end     %8.1f ms over %d pages, %.2f ms a page, worst %.2f ms "
      "(goal < 16 ms)\n",
      scrollMs, pages, pages ? scrollMs / pages : 0.0, worstPageMs);
  std::printf("  select all + filter   %8.1f ms, %zu rows kept\n", selectMs, kept.size());
  std::printf("  memory                %8.1f bytes a row (goal < 200)\n",
              static_cast<double>(after - before) / count);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  Report("flat", BuildFlat);
  Report("five levels", [](TreeList& tree) { BuildNested(tree.GetRoot(), 0); });
  return 0;
}
