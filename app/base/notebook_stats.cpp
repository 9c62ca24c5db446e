/*
 * Finds a count without inserting one, so an unset statistic throws while a stored zero returns.
 */
#include "base/notebook_stats.h"

#include "base/exceptions.h"

namespace Kestrin {

uint32_t NotebookStats::GetValue(NotebookStat stat) const {
  const auto found = values_.find(stat);
  if (found == values_.end()) {
    throw NotFoundException();
  }
  return found->second;
}

}  // namespace Kestrin
