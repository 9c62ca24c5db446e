// The notes of a section, or of one branch, in the order the note tree shows them: depth first,
// each parent before its children, siblings by position. The walk reads the view {tree}, whose
// path column is made of ten-character position pieces, so ordering by path is tree order and a
// branch is the set of paths that begin with its root's path.
#pragma once

#include <memory>

#include "api/collections.h"
#include "api/tree_item.h"
#include "base/poco_uuid.h"

namespace Poco::Data {
class RecordSet;
class Session;
}  // namespace Poco::Data

namespace KestrinCore {

class TreeItemImpl : public TreeItem {
 public:
  TreeItemImpl(const Uuid& id, int32_t depth) : id_(id), depth_(depth) {}
  const Uuid& GetId() const override { return id_; }
  int32_t GetDepth() const override { return depth_; }
  void Set(const Uuid& id, int32_t depth) {
    id_ = PocoUuid(id);
    depth_ = depth;
  }

 private:
  PocoUuid id_;
  int32_t depth_;
};

// The session is borrowed; both ids are copied. The query runs at the first MoveNext, and its
// errors pass to that call. A branch root that names no note has no path, and the walk then
// covers the whole section. GetCurrent is null before the first MoveNext; one item is reused for
// every row.
class TreeItemEnumeratorImpl : public Enumerator<const TreeItem*> {
 public:
  TreeItemEnumeratorImpl(Poco::Data::Session& session, const Uuid& sectionId,
                         const Uuid& branchRootId);
  ~TreeItemEnumeratorImpl() override;
  void Destroy() override { delete this; }
  bool MoveNext() override;
  const TreeItem* GetCurrent() override { return current_.get(); }

 private:
  void Query();
  void ReadRow();

  Poco::Data::Session& session_;
  PocoUuid sectionId_;
  PocoUuid branchRootId_;
  std::unique_ptr<Poco::Data::RecordSet> rows_;
  std::size_t row_ = 0;
  std::unique_ptr<TreeItemImpl> current_;
};

}  // namespace KestrinCore
