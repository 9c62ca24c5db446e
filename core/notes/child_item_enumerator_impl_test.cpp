#include "notes/child_item_enumerator_impl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/SQLite/Utility.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "notes/test_support_notes.h"

namespace KestrinCore {
namespace {

using Testing::NotebookFixture;
using Testing::NoteId;

template <typename Item>
using Items = std::unique_ptr<Enumerator<const Item*>, void (*)(Enumerator<const Item*>*)>;

template <typename Item>
Items<Item> Own(Enumerator<const Item*>* items) {
  return Items<Item>(items, [](Enumerator<const Item*>* e) { e->Destroy(); });
}

int Number(const Uuid& id) { return std::stoi(UuidToStdString(id).substr(24)); }

// The branch's items as "<note number>" with a "+" where the item has children.
std::vector<std::string> ListChildren(NotebookFixture& fixture, int parent) {
  std::vector<std::string> listed;
  const Items<ChildItem> items = Own(fixture.Mapper().GetChildItems(
      fixture.sectionId, parent == 0 ? NullUuid() : PocoUuid(NoteId(parent))));
  EXPECT_EQ(items->GetCurrent(), nullptr);
  while (items->MoveNext()) {
    listed.push_back(std::to_string(Number(items->GetCurrent()->GetId())) +
                     (items->GetCurrent()->HasChildren() ? "+" : ""));
  }
  EXPECT_FALSE(items->MoveNext());
  return listed;
}

// Counts the instructions every statement of a connection runs while it lives, those finished
// and destroyed meanwhile included.
class InstructionCount {
 public:
  explicit InstructionCount(Poco::Data::Session& session)
      : db_(Poco::Data::SQLite::Utility::dbHandle(session)) {
    sqlite3_progress_handler(db_, 1, &InstructionCount::Count, this);
  }
  ~InstructionCount() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
  int64_t Get() const { return count_; }

 private:
  static int Count(void* context) {
    ++static_cast<InstructionCount*>(context)->count_;
    return 0;
  }

  sqlite3* db_;
  int64_t count_ = 0;
};

TEST(ChildItemsTest, ListsEachBranchAsTheTreeWalkOrdersItWithItsChildrenFlags) {
  NotebookFixture fixture;
  const auto add = [&](int n, int parent, uint64_t position, const Uuid& section) {
    fixture.InsertNoteRow(NoteId(n), section, parent == 0 ? "" : NoteId(parent), position);
  };
  const Uuid& here = fixture.sectionId;
  // 2 and 7 tie on their position; 8's has the top bit set; 5 sits under 2 in another section.
  add(1, 0, 2048, here);
  add(2, 0, 1024, here);
  add(7, 0, 1024, here);
  add(8, 0, uint64_t{1} << 63, here);
  add(3, 1, 1024, here);
  add(4, 3, 1024, here);
  add(5, 2, 1024, fixture.otherSectionId);
  add(6, 0, 1024, fixture.otherSectionId);

  const auto children = [&](int parent) { return ListChildren(fixture, parent); };
  EXPECT_EQ(children(0), (std::vector<std::string>{"2", "7", "1+", "8"}));
  EXPECT_EQ(children(1), (std::vector<std::string>{"3+"}));
  EXPECT_EQ(children(3), (std::vector<std::string>{"4"}));
  EXPECT_TRUE(children(2).empty());
  EXPECT_TRUE(children(99).empty());

  // Reading branch by branch gives the whole walk's order.
  std::vector<int> byBranches;
  const std::function<void(int)> read = [&](int parent) {
    for (const std::string& child : children(parent)) {
      byBranches.push_back(std::stoi(child));
      if (child.back() == '+') read(byBranches.back());
    }
  };
  read(0);
  std::vector<int> walked;
  const Items<TreeItem> walk = Own(fixture.Mapper().GetTreeItems(here, NullUuid()));
  while (walk->MoveNext()) walked.push_back(Number(walk->GetCurrent()->GetId()));
  EXPECT_EQ(byBranches, walked);
}

TEST(ChildItemsTest, ReadsTheTopLevelThroughTheSmallerIndex) {
  // Many top-level notes in another section, or many notes below one in this section: either
  // way this section's few top-level notes are listed without a walk over the many.
  constexpr int kMany = 2000;
  for (const bool flatSections : {true, false}) {
    SCOPED_TRACE(flatSections ? "flat sections" : "a deep section");
    NotebookFixture fixture;
    fixture.InsertNoteRow(NoteId(1), fixture.sectionId, "", 2048);
    fixture.InsertNoteRow(NoteId(2), fixture.sectionId, "", 1024);
    fixture.InsertNoteRow(NoteId(3), fixture.sectionId, "", 3072);
    Testing::Execute(fixture.Session(), "BEGIN");
    for (int i = 0; i < kMany; ++i) {
      if (flatSections) {
        fixture.InsertNoteRow(NoteId(100 + i), fixture.otherSectionId, "", 1024 * (i + 1));
      } else {
        fixture.InsertNoteRow(NoteId(100 + i), fixture.sectionId, NoteId(1), 1024 * (i + 1));
      }
    }
    Testing::Execute(fixture.Session(), "COMMIT");
    const InstructionCount instructions(fixture.Session());
    EXPECT_EQ(ListChildren(fixture, 0),
              (std::vector<std::string>{"2", flatSections ? "1" : "1+", "3"}));
    EXPECT_LT(instructions.Get(), kMany);
  }
}

}  // namespace
}  // namespace KestrinCore
