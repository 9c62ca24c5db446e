#include "notes/tree_item_enumerator_impl.h"

#include <Poco/Data/Session.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/boundary_guard.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

TreeItemEnumeratorImpl::TreeItemEnumeratorImpl(Poco::Data::Session& session, const Uuid& sectionId,
                                               const Uuid& branchRootId)
    : session_(session), sectionId_(sectionId), branchRootId_(branchRootId) {}

TreeItemEnumeratorImpl::~TreeItemEnumeratorImpl() = default;

void TreeItemEnumeratorImpl::Query() {
  const std::string section = sectionId_.ToStdString();
  // One flat scan of the section, put in tree order here: a recursive query that builds a path
  // text for every note and sorts by it costs more than the scan and this ordering together.
  // The columns go straight into vectors; a record set would make a variant of every value.
  std::vector<std::string> parents;
  std::vector<Poco::Int64> positions;
  ids_.clear();
  session_ << FormatSql(
      "SELECT id, COALESCE(parent_id, ''), COALESCE(position, 0) FROM {note} "
      "WHERE section_id = :sectionId;"),
      bind(section), into(ids_), into(parents), into(positions), now;
  const std::size_t count = ids_.size();
  std::unordered_map<std::string_view, std::size_t> rowOf;
  rowOf.reserve(count);
  for (std::size_t row = 0; row < count; ++row) rowOf.emplace(ids_[row], row);

  // Each row's children as one range of a shared array, in scan order before sorting; a note
  // whose parent is not in the section has no range to be in and is not reached.
  constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
  std::vector<std::size_t> parentRow(count, kNoParent);
  std::vector<std::size_t> tops;
  std::vector<std::size_t> firstChild(count + 1, 0);
  for (std::size_t row = 0; row < count; ++row) {
    if (parents[row].empty()) {
      tops.push_back(row);
    } else if (const auto found = rowOf.find(parents[row]); found != rowOf.end()) {
      parentRow[row] = found->second;
      ++firstChild[found->second + 1];
    }
  }
  for (std::size_t row = 0; row < count; ++row) firstChild[row + 1] += firstChild[row];
  std::vector<std::size_t> children(firstChild[count]);
  std::vector<std::size_t> filled(firstChild.begin(), firstChild.end() - 1);
  for (std::size_t row = 0; row < count; ++row) {
    if (parentRow[row] != kNoParent) children[filled[parentRow[row]]++] = row;
  }
  const auto byPosition = [&positions](std::size_t a, std::size_t b) {
    return static_cast<uint64_t>(positions[a]) < static_cast<uint64_t>(positions[b]);
  };

  std::vector<std::pair<std::size_t, int32_t>> pending;
  const auto pushSorted = [&](std::size_t* first, std::size_t* last, int32_t depth) {
    std::stable_sort(first, last, byPosition);
    for (std::size_t* row = last; row != first;) pending.emplace_back(*--row, depth);
  };
  if (!branchRootId_.IsNull()) {
    const std::string root = branchRootId_.ToStdString();
    Poco::Nullable<std::string> rootSection;
    session_ << FormatSql("SELECT section_id FROM {note} WHERE id=:id"), bind(root),
        into(rootSection), now;
    if (!rootSection.isNull()) {
      // The root's depth counts its ancestors; the bound keeps a damaged parent cycle finite.
      Poco::Nullable<int32_t> depth;
      session_ << FormatSql(
          "WITH RECURSIVE up(id, parent_id, steps) AS (SELECT id, parent_id, 0 FROM {note} "
          "WHERE id=:id UNION ALL SELECT n.id, n.parent_id, up.steps + 1 FROM {note} n, up "
          "WHERE n.id = up.parent_id AND up.steps < 100000) SELECT MAX(steps) FROM up"),
          bind(root), into(depth), now;
      tops.clear();
      // A root of another section is not in the scan: nothing is walked.
      if (const auto found = rowOf.find(root); found != rowOf.end())
        pending.emplace_back(found->second, depth.isNull() ? 0 : depth.value());
    }
  }
  pushSorted(tops.data(), tops.data() + tops.size(), 0);

  order_.clear();
  order_.reserve(count);
  // A damaged parent cycle is walked once.
  std::vector<bool> walked(count, false);
  while (!pending.empty()) {
    const auto [row, depth] = pending.back();
    pending.pop_back();
    if (walked[row]) continue;
    walked[row] = true;
    order_.emplace_back(row, depth);
    pushSorted(children.data() + firstChild[row], children.data() + firstChild[row + 1], depth + 1);
  }
  row_ = 0;
  queried_ = true;
}

void TreeItemEnumeratorImpl::ReadRow() {
  const auto& [row, depth] = order_[row_];
  const PocoUuid uuid(ids_[row]);
  if (current_) {
    current_->Set(uuid, depth);
  } else {
    current_ = std::make_unique<TreeItemImpl>(uuid, depth);
  }
}

bool TreeItemEnumeratorImpl::MoveNext() {
  return GuardInterface("TreeItemEnumerator::MoveNext", [&]() -> bool {
    if (!queried_) {
      Query();
    } else if (row_ < order_.size()) {
      ++row_;
    }
    if (row_ >= order_.size()) return false;
    ReadRow();
    return true;
  });
}

}  // namespace KestrinCore
