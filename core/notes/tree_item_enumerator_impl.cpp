#include "notes/tree_item_enumerator_impl.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>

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
  // The walk starts at the section's top level or at the branch root instead of reading the
  // stored tree view, which builds the tree of every section before any filter applies: one
  // branch of a large notebook would cost the whole notebook.
  const std::string section = sectionId_.ToStdString();
  std::string start = FormatSql(
      "SELECT id, 0, substr('..........'||position, -10, 10) FROM {note} "
      "WHERE parent_id IS NULL AND section_id = '%s'",
      section);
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
      start = FormatSql(
          "SELECT id, %d, substr('..........'||position, -10, 10) FROM {note} "
          "WHERE id = '%s' AND section_id = '%s'",
          depth.isNull() ? 0 : depth.value(), root, section);
    }
  }
  rows_ = ExecuteSelectStatement(
      session_,
      FormatSql("WITH RECURSIVE walk(id, depth, path) AS (%s UNION ALL SELECT n.id, walk.depth + 1, "
                "walk.path || substr('..........'||n.position, -10, 10) FROM {note} n, walk "
                "WHERE n.parent_id = walk.id AND n.section_id = '%s') "
                "SELECT id, depth FROM walk ORDER BY path;",
                start, section));
  row_ = 0;
}

void TreeItemEnumeratorImpl::ReadRow() {
  const PocoUuid id(rows_->value("id", row_).convert<std::string>());
  const auto depth = rows_->value("depth", row_).convert<int32_t>();
  if (current_) {
    current_->Set(id, depth);
  } else {
    current_ = std::make_unique<TreeItemImpl>(id, depth);
  }
}

bool TreeItemEnumeratorImpl::MoveNext() {
  if (!rows_) {
    Query();
  } else if (row_ < rows_->rowCount()) {
    ++row_;
  }
  if (row_ >= rows_->rowCount()) return false;
  ReadRow();
  return true;
}

}  // namespace KestrinCore
