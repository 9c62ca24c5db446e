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
  std::string branch;
  if (!branchRootId_.IsNull()) {
    // Paths hold only dots and digits, so the prefix has no LIKE wildcard of its own.
    Poco::Nullable<std::string> path;
    session_ << FormatSql("SELECT path FROM {tree} WHERE id='%s'", branchRootId_.ToStdString()),
        into(path), now;
    branch = FormatSql(" AND path LIKE '%s%%'", path.isNull() ? std::string() : path.value());
  }
  rows_ = ExecuteSelectStatement(
      session_, FormatSql("SELECT * FROM {tree} WHERE section_id = '%s' %s ORDER BY path;",
                          sectionId_.ToStdString(), branch));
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
