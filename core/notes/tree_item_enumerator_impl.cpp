#include "notes/tree_item_enumerator_impl.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "sql/format_sql.h"
#include "storage/select_statement.h"

namespace KestrinCore {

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
  const std::unique_ptr<Poco::Data::RecordSet> scan = ExecuteSelectStatement(
      session_,
      FormatSql("SELECT id, parent_id, position FROM {note} WHERE section_id = '%s';", section));
  const std::size_t count = scan->rowCount();
  std::vector<std::string> ids(count);
  std::vector<uint64_t> positions(count);
  std::unordered_map<std::string, std::vector<std::size_t>> children;
  std::vector<std::size_t> tops;
  for (std::size_t row = 0; row < count; ++row) {
    ids[row] = scan->value(0, row).convert<std::string>();
    const Poco::Dynamic::Var& position = scan->value(2, row);
    positions[row] = position.isEmpty() ? 0 : position.convert<uint64_t>();
    const Poco::Dynamic::Var& parent = scan->value(1, row);
    if (parent.isEmpty()) {
      tops.push_back(row);
    } else {
      children[parent.convert<std::string>()].push_back(row);
    }
  }
  const auto byPosition = [&positions](std::size_t a, std::size_t b) {
    return positions[a] < positions[b];
  };

  std::vector<std::pair<std::size_t, int32_t>> pending;
  const auto pushSorted = [&](std::vector<std::size_t>& rows, int32_t depth) {
    std::stable_sort(rows.begin(), rows.end(), byPosition);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) pending.emplace_back(*row, depth);
  };
  if (!branchRootId_.IsNull()) {
    const std::string root = branchRootId_.ToStdString();
    Poco::Nullable<std::string> rootSection;
    session_ << FormatSql("SELECT section_id FROM {note} WHERE id='%s'", root), into(rootSection),
        now;
    if (!rootSection.isNull()) {
      // The root's depth counts its ancestors; the bound keeps a damaged parent cycle finite.
      Poco::Nullable<int32_t> depth;
      session_ << FormatSql(
          "WITH RECURSIVE up(id, parent_id, steps) AS (SELECT id, parent_id, 0 FROM {note} "
          "WHERE id='%s' UNION ALL SELECT n.id, n.parent_id, up.steps + 1 FROM {note} n, up "
          "WHERE n.id = up.parent_id AND up.steps < 100000) SELECT MAX(steps) FROM up",
          root),
          into(depth), now;
      tops.clear();
      // A root of another section is not in the scan: nothing is walked.
      for (std::size_t row = 0; row < count; ++row)
        if (ids[row] == root) tops.push_back(row);
      for (std::size_t row : tops) pending.emplace_back(row, depth.isNull() ? 0 : depth.value());
      tops.clear();
    }
  }
  pushSorted(tops, 0);

  order_.clear();
  order_.reserve(count);
  // A damaged parent cycle is walked once.
  std::vector<bool> walked(count, false);
  while (!pending.empty()) {
    const auto [row, depth] = pending.back();
    pending.pop_back();
    if (walked[row]) continue;
    walked[row] = true;
    order_.emplace_back(ids[row], depth);
    if (auto found = children.find(ids[row]); found != children.end())
      pushSorted(found->second, depth + 1);
  }
  row_ = 0;
  queried_ = true;
}

void TreeItemEnumeratorImpl::ReadRow() {
  const auto& [id, depth] = order_[row_];
  const PocoUuid uuid(id);
  if (current_) {
    current_->Set(uuid, depth);
  } else {
    current_ = std::make_unique<TreeItemImpl>(uuid, depth);
  }
}

bool TreeItemEnumeratorImpl::MoveNext() {
  if (!queried_) {
    Query();
  } else if (row_ < order_.size()) {
    ++row_;
  }
  if (row_ >= order_.size()) return false;
  ReadRow();
  return true;
}

}  // namespace KestrinCore
