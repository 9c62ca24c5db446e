#include "notes/tree_item_enumerator_impl.h"

#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "notes/test_support_notes.h"

namespace KestrinCore {
namespace {

using Testing::NotebookFixture;
using Testing::NoteId;

class TreeItemsTest : public ::testing::Test {
 protected:
  // Note n under parent p (0: top level) at the position.
  void Add(int n, int parent, uint64_t position, const Uuid* section = nullptr) {
    fixture.InsertNoteRow(NoteId(n), section ? *section : fixture.sectionId,
                          parent == 0 ? "" : NoteId(parent), position);
  }
  // "n:depth" per item, n the number of the test note.
  std::vector<std::string> Walk(const Uuid& branchRootId) {
    std::unique_ptr<Enumerator<const TreeItem*>, void (*)(Enumerator<const TreeItem*>*)> items(
        fixture.Mapper().GetTreeItems(fixture.sectionId, branchRootId),
        [](Enumerator<const TreeItem*>* e) { e->Destroy(); });
    std::vector<std::string> walked;
    EXPECT_EQ(items->GetCurrent(), nullptr);
    const TreeItem* first = nullptr;
    while (items->MoveNext()) {
      const TreeItem* item = items->GetCurrent();
      if (first == nullptr) first = item;
      EXPECT_EQ(item, first);  // one item, reused for every row
      walked.push_back(std::to_string(std::stoi(UuidToStdString(item->GetId()).substr(24))) + ":" +
                       std::to_string(item->GetDepth()));
    }
    EXPECT_FALSE(items->MoveNext());
    EXPECT_EQ(items->GetCurrent(), first);
    // The count without the walk agrees with it.
    EXPECT_EQ(fixture.Mapper().CountTreeItems(fixture.sectionId, branchRootId), walked.size());
    return walked;
  }
  static PocoUuid Id(int n) { return PocoUuid(NoteId(n)); }

  NotebookFixture fixture;
};

TEST_F(TreeItemsTest, AnEmptySectionYieldsNothing) {
  Add(1, 0, 1024, &fixture.otherSectionId);
  EXPECT_TRUE(Walk(NullUuid()).empty());
}

TEST_F(TreeItemsTest, WalksDepthFirstWithSiblingsByPosition) {
  // A(1024) with C(1024) under it, then B(2048); D and E at 10 and 9 under C; F elsewhere.
  Add(1, 0, 1024);
  Add(2, 0, 2048);
  Add(3, 1, 1024);
  Add(4, 3, 10);
  Add(5, 3, 9);
  Add(6, 0, 1, &fixture.otherSectionId);
  EXPECT_EQ(Walk(NullUuid()), (std::vector<std::string>{"1:0", "3:1", "5:2", "4:2", "2:0"}));
  // A branch starts at its root and holds nothing outside it, not even the root's siblings.
  EXPECT_EQ(Walk(Id(1)), (std::vector<std::string>{"1:0", "3:1", "5:2", "4:2"}));
  EXPECT_EQ(Walk(Id(3)), (std::vector<std::string>{"3:1", "5:2", "4:2"}));
  EXPECT_EQ(Walk(Id(2)), (std::vector<std::string>{"2:0"}));
}

TEST_F(TreeItemsTest, ARootOfAnotherSectionYieldsNothingAndAnUnknownRootTheWholeSection) {
  Add(1, 0, 1024);
  Add(2, 1, 1024);
  Add(3, 0, 1024, &fixture.otherSectionId);
  Add(4, 3, 1024, &fixture.otherSectionId);
  EXPECT_TRUE(Walk(Id(3)).empty());
  EXPECT_TRUE(Walk(Id(4)).empty());
  EXPECT_EQ(Walk(Id(99)), (std::vector<std::string>{"1:0", "2:1"}));
}

TEST_F(TreeItemsTest, ABranchInADamagedParentCycleHoldsEachNoteOnce) {
  Add(1, 0, 1024);
  Add(2, 1, 1024);
  Add(3, 2, 1024);
  fixture.Session() << "UPDATE note SET parent_id = '" + NoteId(3) + "' WHERE id = '" + NoteId(1) +
                           "'",
      Poco::Data::Keywords::now;
  EXPECT_EQ(Walk(Id(2)).size(), 3u);
}

}  // namespace
}  // namespace KestrinCore
