// The children of one parent in a section, in the order the note tree shows siblings, each with
// whether the section has notes below it: what a tree shows of a branch before it reads deeper.
// One statement reads them: over the parent index, or for the top level over the section's
// where that one holds fewer rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/collections.h"
#include "api/tree_item.h"
#include "base/poco_uuid.h"

namespace Poco::Data {
class Session;
}  // namespace Poco::Data

namespace KestrinCore {

class ChildItemImpl : public ChildItem {
 public:
  const Uuid& GetId() const override { return id_; }
  bool HasChildren() const override { return hasChildren_; }
  void Set(const std::string& id, bool hasChildren) {
    id_ = PocoUuid(id);
    hasChildren_ = hasChildren;
  }

 private:
  PocoUuid id_;
  bool hasChildren_ = false;
};

// The session is borrowed; both ids are copied. The null parent id stands for the top level,
// which topLevelBySection reads through the section index.
// The query runs at the first MoveNext, and its errors pass to that call. GetCurrent is null
// before the first MoveNext; one item is reused for every row.
class ChildItemEnumeratorImpl : public Enumerator<const ChildItem*> {
 public:
  ChildItemEnumeratorImpl(Poco::Data::Session& session, const Uuid& sectionId, const Uuid& parentId,
                          bool topLevelBySection = false);
  ~ChildItemEnumeratorImpl() override;
  void Destroy() override { delete this; }
  bool MoveNext() override;
  const ChildItem* GetCurrent() override { return current_.get(); }

 private:
  void Query();

  Poco::Data::Session& session_;
  PocoUuid sectionId_;
  PocoUuid parentId_;
  bool topLevelBySection_;
  std::vector<std::string> ids_;
  std::vector<int> hasChildren_;
  bool queried_ = false;
  std::size_t row_ = 0;
  std::unique_ptr<ChildItemImpl> current_;
};

}  // namespace KestrinCore
