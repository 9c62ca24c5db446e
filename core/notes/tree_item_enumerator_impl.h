// The notes of a section, or of one branch, in the order the note tree shows them: depth first,
// each parent before its children, siblings by position. One scan reads the section's notes with
// their parents and positions; the order is made from them here. Notes whose parent is not in
// the section are not reached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/collections.h"
#include "api/tree_item.h"
#include "base/poco_uuid.h"

namespace Poco::Data {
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
  // The section's note ids as scanned, and their rows with depths in tree order, made at the
  // first MoveNext.
  std::vector<std::string> ids_;
  std::vector<std::pair<std::size_t, int32_t>> order_;
  bool queried_ = false;
  std::size_t row_ = 0;
  std::unique_ptr<TreeItemImpl> current_;
};

}  // namespace KestrinCore
