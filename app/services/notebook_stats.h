// Counts that describe one notebook, and their aggregates over several notebooks. The usage
// statistics report the aggregates of the open notebooks; the notebook properties read a few
// values of one.
#pragma once

#include <cstdint>
#include <vector>

#include "base/notebook_stats.h"

namespace Kestrin {

class CoreSession;

// Every aggregate is 0 over no notebooks and raises NotFoundException when a set lacks the
// statistic. Sum saturates at the largest 32-bit value rather than wrap.
class NotebookStatsCollection {
 public:
  void Add(const NotebookStats& stats) { items_.push_back(stats); }
  uint32_t GetCount() const { return static_cast<uint32_t>(items_.size()); }
  uint32_t Sum(NotebookStat stat) const;
  uint32_t Min(NotebookStat stat) const;
  uint32_t Max(NotebookStat stat) const;
  double Average(NotebookStat stat) const;

 private:
  std::vector<NotebookStats> items_;
};

// All 26 statistics of the session's notebook, one counting query each. SizeOnDisk is the
// file's size, saturated at the largest 32-bit value. Errors of the queries pass on.
NotebookStats CollectNotebookStats(CoreSession& session);

}  // namespace Kestrin
