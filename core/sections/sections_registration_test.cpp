// Notebooks opened through the library's entry: the built-in rows that opening creates, and the
// section and section-group operations that the entity manager hands out.
#include "sections/sections_registration.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/notebook.h"
#include "api/notebook_service.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_group_service.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/unit_of_work.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/user_impl.h"
#include "sections/built_in_sections.h"
#include "sections/notebook_service_impl.h"
#include "sections/section_group_repository_impl.h"
#include "sections/section_repository_impl.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;

DestroyingPtr<EntityManager> Open(const std::string& file) {
  // The manager is taken out before the result is destroyed. A failed opening gives a null
  // pointer, which the callers check with ASSERT_NE.
  Fallible<EntityManager>* result = GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2);
  EntityManager* manager = result->IsValid() ? result->GetValue() : nullptr;
  result->Destroy();
  return DestroyingPtr<EntityManager>(manager);
}

// Consumes the list: it is destroyed here, so callers pass a repository's result straight in and
// must not use it again.
std::vector<std::string> Titles(DestroyableList<Section*>* list) {
  std::vector<std::string> titles;
  DestroyingPtr<Enumerator<Section*>> items(list->GetEnumerator());
  while (items->MoveNext()) titles.push_back(items->GetCurrent()->GetTitle().c_str());
  list->Destroy();
  return titles;
}

// Counts the delivered events of every kind.
class EventCounter : public DomainEventListener {
 public:
  // The destructor calls the manager again, so a counter must be gone before the manager is. Tests
  // keep it as a local variable, which ends before the fixture's members do, and do not reopen
  // while one lives.
  explicit EventCounter(EntityManager& manager) : manager_(manager) {
    for (DomainEventKind kind : kKinds) manager_.GetDomainEvents()->AddListener(kind, this);
  }
  ~EventCounter() {
    for (DomainEventKind kind : kKinds) manager_.GetDomainEvents()->RemoveListener(kind, this);
  }
  void OnDomainEvent(DomainEventKind kind, const DomainEventArgs&) override { ++counts[kind]; }

  // Looking up a kind that was not delivered creates an entry of 0, so a test can expect 0
  // directly. A kind absent from kKinds would read as 0 too, whatever was raised.
  std::map<DomainEventKind, int> counts;

 private:
  static constexpr DomainEventKind kKinds[] = {
      DomainEventKind::NotebookChanged, DomainEventKind::SectionGroupAdded,
      DomainEventKind::SectionsSorted,  DomainEventKind::SectionGroupRemoved,
      DomainEventKind::SectionAdded,    DomainEventKind::SectionOrGroupChanged,
      DomainEventKind::SectionMoved,    DomainEventKind::SectionRemoved};
  EntityManager& manager_;
};

class SectionsTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use the manager
  // without checking it.
  void SetUp() override {
    manager = Open(file);
    ASSERT_NE(manager, nullptr);
  }
  void Reopen() {
    // The reading connection is closed first, so that no connection of the fixture is left on the
    // file when it is opened again.
    reader.reset();
    manager.reset();
    manager = Open(file);
    ASSERT_NE(manager, nullptr);
  }
  // A second connection on the file: it reads what the entity manager committed, and writes
  // only while the entity manager holds no transaction.
  Poco::Data::Session& Session() {
    if (!reader) reader = Testing::OpenPlainSession(file);
    return *reader;
  }
  SectionRepository& Sections() { return *manager->GetSectionRepository(); }
  SectionService& SectionOps() { return *manager->GetSectionService(); }
  // Flushes at once, so that the second connection can read the new row and no pending insert is
  // left to mix with later steps. The check is an EXPECT because ASSERT macros need a function
  // that returns void.
  Section* Create(const Uuid& groupId, const char* title, const Uuid& after = NullUuid()) {
    Section* section = SectionOps().CreateSection(groupId, StringImpl(title),
                                                  static_cast<PerspectiveType>(0), after);
    EXPECT_EQ(manager->Flush(), ErrorCode::Success);
    return section;
  }
  std::vector<std::string> UserTitles() {
    return Titles(Sections().GetSectionsOfGroup(UserRootSectionGroupId()));
  }
  // Gives entries such as "new:3". Unlike UserTitles, this shows the stored numbers themselves, so
  // a gap or a doubled place would be noticed.
  std::vector<std::string> StoredOrder(const Uuid& groupId) {
    return QueryColumn(Session(),
                       "SELECT title || ':' || position FROM section WHERE "
                       "section_group_id = '" +
                           UuidToStdString(groupId) + "' ORDER BY position");
  }

  // The order of these members matters. The file path is built from the folder, and destruction
  // runs backwards: the reader and the manager close before the folder goes.
  Testing::TemporaryFolder folder;
  std::string file = folder.File("sections.knb");
  DestroyingPtr<EntityManager> manager;
  std::unique_ptr<Poco::Data::Session> reader;
};

TEST_F(SectionsTest, OpeningCreatesTheBuiltInRowsOnce) {
  const auto snapshot = [&] {
    // The inner selects sort by id, so that the joined text does not depend on the order in which
    // SQLite happens to visit the rows. The missing parent of a root becomes '-', because joining
    // with NULL would turn the whole entry into NULL.
    return std::vector<std::string>{
        QueryText(Session(), "SELECT COUNT(*) || ' ' || group_concat(id) FROM notebook"),
        QueryText(Session(),
                  "SELECT group_concat(id || '/' || ifnull(parent_id, '-') || '/' || "
                  "origin || '/' || title, ' | ') FROM (SELECT * FROM section_group "
                  "ORDER BY id)"),
        QueryText(Session(),
                  "SELECT group_concat(id || '/' || section_group_id || '/' || "
                  "position || '/' || title || '/' || options, ' | ') FROM (SELECT * "
                  "FROM section ORDER BY id)")};
  };
  const std::vector<std::string> first = snapshot();
  EXPECT_EQ(QueryInteger(Session(), "SELECT COUNT(*) FROM notebook"), 1);
  EXPECT_EQ(QueryText(Session(),
                      "SELECT title || '/' || color_code || '/' || "
                      "ifnull(default_note_template_id, 'NULL') FROM notebook"),
            "/16/NULL");
  // The system root and its three children, which the next check counts, make four.
  EXPECT_EQ(QueryInteger(Session(), "SELECT COUNT(*) FROM section_group"), 4);
  EXPECT_EQ(manager->GetSectionGroupRepository()->CountChildren(SystemRootSectionGroupId()), 3);
  EXPECT_EQ(QueryColumn(Session(), "SELECT title || ':' || options FROM section ORDER BY title"),
            (std::vector<std::string>{"Deleted Notes:{\"mt\":false,\"nlo\":0,\"ss\":true}",
                                      "Templates:{\"mt\":false,\"nlo\":0,\"ss\":true}"}));
  EXPECT_EQ(QueryText(Session(), "PRAGMA foreign_key_check"), "<none>");
  const std::string notebookId = UuidToStdString(*manager->GetNotebookId());
  EXPECT_EQ(QueryText(Session(), "SELECT id FROM notebook"), notebookId);

  Reopen();
  // Equal text before and after means that the second opening added no row and changed none of the
  // compared columns, the notebook's id among them.
  EXPECT_EQ(snapshot(), first);
  EXPECT_EQ(UuidToStdString(*manager->GetNotebookId()), notebookId);
  Section* trash = Sections().Find(DeletedNotesSectionId());
  ASSERT_NE(trash, nullptr);
  EXPECT_TRUE(SectionOps().IsSectionDeleted(DeletedNotesSectionId()));
  EXPECT_FALSE(SectionOps().IsSectionDeleted(TemplatesSectionId()));
  // A fresh id belongs to no section; the question answers false instead of failing.
  EXPECT_FALSE(SectionOps().IsSectionDeleted(PocoUuid()));
}

TEST_F(SectionsTest, OnlyMissingBuiltInRowsAreMadeAgain) {
  // The manager is closed before the edits: the second connection may write only while the manager
  // holds no transaction, and the new manager has to find the rows gone from the start.
  manager.reset();
  // Rows go before the rows they refer to: notes, then the section, then its group. In the other
  // order a row would for a moment name one that is gone.
  Execute(Session(), "DELETE FROM note");
  Execute(Session(), "DELETE FROM section WHERE title = 'Templates'");
  Execute(Session(), "DELETE FROM section_group WHERE title = 'Templates Section Group'");
  // The renamed group keeps its id. That "Mine" survives and no second user root appears below
  // shows that built-in groups are recognised by id, not by title.
  Execute(Session(), "UPDATE section_group SET title = 'Mine' WHERE title LIKE 'User Root%'");
  manager = Open(file);
  ASSERT_NE(manager, nullptr);
  // Opening has already run both steps, so this second run has to find every row and add none:
  // four groups and two sections remain.
  CreateMissingDefaultSectionGroups(manager->GetSectionGroupRepository(),
                                    *manager->GetNotebookId());
  CreateMissingDefaultSections(Sections());
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(QueryColumn(Session(), "SELECT title FROM section_group ORDER BY title"),
            (std::vector<std::string>{"Deleted Items Section Group", "Mine",
                                      "System Root Section Group", "Templates Section Group"}));
  EXPECT_EQ(
      QueryColumn(Session(), "SELECT section_group_id FROM section WHERE title = 'Templates'"),
      std::vector<std::string>{UuidToStdString(TemplatesSectionGroupId())});
  EXPECT_EQ(QueryInteger(Session(), "SELECT COUNT(*) FROM section"), 2);
}

TEST_F(SectionsTest, NotebookChangesReachTheRow) {
  EventCounter events(*manager);
  Notebook* notebook = manager->GetNotebook();
  ASSERT_NE(notebook, nullptr);
  EXPECT_EQ(notebook->GetColorCode(), 16u);
  // The notebook already has this value, so the setter must not mark it as changed.
  notebook->SetColorCode(16);
  EXPECT_EQ(manager->GetUnitOfWork()->GetEntityState(notebook), EntityState::Clean);
  // Written past the manager, whose loaded notebook still has the empty title. The final "kept/3"
  // shows that the update writes the colour column alone; writing the whole row would have put the
  // empty title back.
  Execute(Session(), "UPDATE notebook SET title = 'kept'");
  notebook->SetColorCode(3);
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(events.counts[DomainEventKind::NotebookChanged], 1);
  EXPECT_EQ(QueryText(Session(), "SELECT title || '/' || color_code FROM notebook"), "kept/3");
}

// A stored colour beyond the range, a negative one too, reads as no colour, also when the
// notebook opens.
TEST_F(SectionsTest, ANotebookColourOutOfRangeReadsAsNoColour) {
  // 17 is the first value above the range and -1 the first below it; both read as 16.
  for (const char* stored : {"17", "-1"}) {
    Execute(Session(), std::string("UPDATE notebook SET color_code = ") + stored);
    // Dropping the cache makes the next GetNotebook read the row again. The reopening after it
    // checks the same value on the path taken while a notebook is opened.
    manager->ClearCache();
    EXPECT_EQ(manager->GetNotebook()->GetColorCode(), 16u) << stored;
    Reopen();
    ASSERT_NE(manager->GetNotebook(), nullptr) << stored;
    EXPECT_EQ(manager->GetNotebook()->GetColorCode(), 16u) << stored;
  }
}

TEST_F(SectionsTest, AddingPlacesLastAndTitlesStayUniqueInTheirGroup) {
  // An empty group answers 0, so the first section gets 0 + 1 = 1, the place checked for "Work"
  // below.
  EXPECT_EQ(Sections().GetMaxPosition(UserRootSectionGroupId()), 0u);
  Section* work = Create(UserRootSectionGroupId(), "Work");
  // Titles are compared without regard to case. "work" clashes with "Work" and becomes "work 2";
  // the next "Work" finds 2 taken by "work 2" and becomes "Work 3". The "Work" in the templates
  // group meets no clash and keeps its title.
  Create(UserRootSectionGroupId(), "work");
  Create(UserRootSectionGroupId(), "Work");
  Section* elsewhere = Create(TemplatesSectionGroupId(), "Work");
  EXPECT_EQ(UserTitles(), (std::vector<std::string>{"Work", "work 2", "Work 3"}));
  EXPECT_STREQ(elsewhere->GetTitle().c_str(), "Work");
  EXPECT_EQ(Sections().GetPosition(work), 1u);
  EXPECT_EQ(Sections().CountSectionsOfGroup(UserRootSectionGroupId()), 3u);
  EXPECT_FALSE(Sections().IsTitleUnique(StringImpl("WORK 2"), UserRootSectionGroupId()));
  // Compares pointers: looking up by title in another case and looking up by id must give the same
  // object, not two copies of one row.
  EXPECT_EQ(Sections().FindByTitle(StringImpl("WORK 3")),
            Sections().Find(Sections().FindByTitle(StringImpl("Work 3"))->GetId()));

  // Two adds in one transaction still get consecutive places.
  manager->BeginTransaction();
  Section* a = SectionOps().CreateSection(DeletedItemsSectionGroupId(), StringImpl("a"),
                                          static_cast<PerspectiveType>(0), NullUuid());
  Section* b = SectionOps().CreateSection(DeletedItemsSectionGroupId(), StringImpl("b"),
                                          static_cast<PerspectiveType>(0), NullUuid());
  EXPECT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(Sections().GetPosition(b), Sections().GetPosition(a) + 1);
  // The index counts from 0, while places start at 1. The trash group already holds the built-in
  // "Deleted Notes" at index 0, so "a" has 1 and "b" has 2.
  EXPECT_EQ(Sections().GetIndexInGroup(b), 2u);
}

// Once a group's sections are loaded, asking again reads only their ids in order: an order
// another connection changed shows, and a section it removed is gone.
TEST_F(SectionsTest, AGroupAskedAgainFollowsTheStoredOrder) {
  Create(UserRootSectionGroupId(), "One");
  Create(UserRootSectionGroupId(), "Two");
  Create(UserRootSectionGroupId(), "Three");
  EXPECT_EQ(UserTitles(), (std::vector<std::string>{"One", "Two", "Three"}));
  // Turns the places 1, 2, 3 into 9, 8, 7, which reverses the order without giving two sections
  // the same place at any moment.
  Testing::Execute(Session(),
                   "UPDATE section SET position = 10 - position WHERE title IN "
                   "('One', 'Two', 'Three')");
  EXPECT_EQ(UserTitles(), (std::vector<std::string>{"Three", "Two", "One"}));
  // The manager still has "Two" loaded from the lists above, so its absence below shows that the
  // stored ids decide what is listed.
  Testing::Execute(Session(), "DELETE FROM section WHERE title = 'Two'");
  EXPECT_EQ(UserTitles(), (std::vector<std::string>{"Three", "One"}));
}

TEST_F(SectionsTest, PlacementsMakeRoomAndKeepTheOthersInOrder) {
  for (const char* title : {"1", "2", "3", "4"}) Create(UserRootSectionGroupId(), title);
  Section* third = Sections().FindByTitle(StringImpl("3"));
  // "2" stands at 2, so the new section takes 3, and "3" and "4" move up to 4 and 5.
  Create(UserRootSectionGroupId(), "new", Sections().FindByTitle(StringImpl("2"))->GetId());
  EXPECT_EQ(StoredOrder(UserRootSectionGroupId()),
            (std::vector<std::string>{"1:1", "2:2", "new:3", "3:4", "4:5"}));

  EventCounter events(*manager);
  // Before the move "3" stands at 4 and "4" at 5. The moved section takes place 4 and pushes "3"
  // to 5, which leaves no gap.
  Sections().MoveBefore(Sections().FindByTitle(StringImpl("4")), third);
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(StoredOrder(UserRootSectionGroupId()),
            (std::vector<std::string>{"1:1", "2:2", "new:3", "4:4", "3:5"}));
  EXPECT_EQ(events.counts[DomainEventKind::SectionMoved], 1);
  // Two rows got new places, but only the section that was moved is announced as changed; the one
  // that made room raises nothing.
  EXPECT_EQ(events.counts[DomainEventKind::SectionOrGroupChanged], 1);
  EXPECT_EQ(UserTitles(), (std::vector<std::string>{"1", "2", "new", "4", "3"}));

  // An id that no section has leaves the new one last.
  Create(UserRootSectionGroupId(), "last", PocoUuid());
  EXPECT_EQ(UserTitles().back(), "last");
}

TEST_F(SectionsTest, MovingToTheTrashRenamesOnAClashAndPutsLast) {
  Section* old = Create(DeletedItemsSectionGroupId(), "Plans");
  Section* plans = Create(UserRootSectionGroupId(), "plans");
  SectionGroup* trash = manager->GetSectionGroupRepository()->Find(DeletedItemsSectionGroupId());
  ASSERT_NE(trash, nullptr);
  EventCounter events(*manager);
  // The trash holds "Deleted Notes" at 1 and "Plans" at 2. "plans" clashes with "Plans" despite
  // the case, so it arrives as "plans 2", at 2 + 1 = 3.
  SectionOps().MoveSectionToGroup(plans, trash);
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(events.counts[DomainEventKind::SectionMoved], 1);
  // The move sets group, place and title, yet these three changes reach listeners as one event at
  // the flush.
  EXPECT_EQ(events.counts[DomainEventKind::SectionOrGroupChanged], 1);
  EXPECT_EQ(StoredOrder(DeletedItemsSectionGroupId()),
            (std::vector<std::string>{"Deleted Notes:1", "Plans:2", "plans 2:3"}));
  EXPECT_TRUE(SectionOps().IsSectionDeleted(plans->GetId()));
  EXPECT_NE(old, plans);

  // A move into its own group renames it too: callers skip that case.
  SectionOps().MoveSectionToGroup(plans, trash);
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  // The section's own "plans 2" counts as taken. The number at the end is raised rather than a
  // second one added, so the result is "plans 3" and not "plans 2 2".
  EXPECT_STREQ(plans->GetTitle().c_str(), "plans 3");
}

TEST_F(SectionsTest, SortingIgnoresTrailingSpacesAndCase) {
  // "a" keeps its title next to "A ", so a trailing space does make a difference when titles are
  // checked for uniqueness, though not when they are sorted.
  for (const char* title : {"b", "A ", "a"}) Create(UserRootSectionGroupId(), title);
  EventCounter events(*manager);
  SectionOps().SortSectionsByTitle(UserRootSectionGroupId());
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(events.counts[DomainEventKind::SectionsSorted], 1);
  // "A " and "a" count as equal and keep the order they were made in. With the space compared, "a"
  // would come before "A ", being the shorter one.
  EXPECT_EQ(StoredOrder(UserRootSectionGroupId()),
            (std::vector<std::string>{"A :1", "a:2", "b:3"}));
}

TEST_F(SectionsTest, StoredValuesOutOfRangeReadAsDefaults) {
  Section* section = Create(UserRootSectionGroupId(), "S");
  // The id is kept as text because each round clears the cache and then looks the section up
  // again; the first pointer is not used after that.
  const std::string id = UuidToStdString(section->GetId());
  struct Case {
    const char* colorCode;
    const char* options;
    int32_t expectedColor;
    bool expectedStatey;
    int32_t expectedOrientation;
  };
  // The strings are pasted into the SQL as they stand, so NULL is a real NULL and the options
  // carry their own quotes. Colours 200 and -1 read as 16, while 0 is kept. A missing cell, text
  // that is not JSON and JSON that is not an object all give the defaults, true and 0.
  const Case cases[] = {
      {"200", "'{\"ss\":false,\"nlo\":1}'", 16, false, 1},
      {"-1", "NULL", 16, true, 0},
      {"0", "'not json'", 0, true, 0},
      {"16", "'\"text\"'", 16, true, 0},
  };
  for (const Case& c : cases) {
    Execute(Session(), std::string("UPDATE section SET color_code = ") + c.colorCode +
                           ", options = " + c.options + " WHERE id = '" + id + "'");
    manager->ClearCache();
    // The list holds the section whatever its options cell says.
    EXPECT_EQ(UserTitles(), std::vector<std::string>{"S"}) << c.options;
    Section* loaded = Sections().Find(PocoUuid(id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetColorCode(), c.expectedColor) << c.colorCode;
    EXPECT_EQ(loaded->GetShowStateyIcons(), c.expectedStatey) << c.options;
    EXPECT_EQ(loaded->GetNoteListOrientation(), c.expectedOrientation) << c.options;
  }
}

TEST_F(SectionsTest, ChangesOfNewSectionsRaiseNoChangeEvent) {
  EventCounter events(*manager);
  manager->BeginTransaction();
  Section* section = SectionOps().CreateSection(UserRootSectionGroupId(), StringImpl("S"),
                                                static_cast<PerspectiveType>(0), NullUuid());
  // Changed between the add and the commit, so the colour goes out with the insert: the row holds
  // 3, and listeners hear only of the added section.
  section->SetColorCode(3);
  EXPECT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(events.counts[DomainEventKind::SectionAdded], 1);
  EXPECT_EQ(events.counts[DomainEventKind::SectionOrGroupChanged], 0);
  EXPECT_EQ(QueryText(Session(), "SELECT color_code FROM section WHERE title = 'S'"), "3");

  // The same title again leaves the section clean, as the colour does for the notebook.
  section->SetTitle(StringImpl("S"));
  EXPECT_EQ(manager->GetUnitOfWork()->GetEntityState(section), EntityState::Clean);
  // Changing a display option is stored and announced, but it does not count as an update of the
  // section: the time stays as it was.
  const int64_t updated = section->GetUpdated();
  section->SetMultilineNoteTitles(true);
  EXPECT_EQ(section->GetUpdated(), updated);
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(events.counts[DomainEventKind::SectionOrGroupChanged], 1);
  EXPECT_EQ(QueryText(Session(), "SELECT options FROM section WHERE title = 'S'"),
            "{\"mt\":true,\"nlo\":0,\"ss\":true}");
}

TEST_F(SectionsTest, RemovingASectionDeletesItsNotesAndItsRow) {
  Section* section = Create(UserRootSectionGroupId(), "S");
  // Copied before the removal, because the checks after the flush must not touch the section
  // object any more.
  const std::string id = UuidToStdString(section->GetId());
  // The note is written by SQL, so the manager has not loaded it when the section is removed. Its
  // row has to go all the same.
  Execute(Session(), "INSERT INTO note (id, section_id, position) VALUES ('" +
                         UuidToStdString(PocoUuid()) + "', '" + id + "', 1)");
  EventCounter events(*manager);
  Sections().Remove(section);
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(events.counts[DomainEventKind::SectionRemoved], 1);
  EXPECT_EQ(QueryInteger(Session(), "SELECT COUNT(*) FROM section WHERE id = '" + id + "'"), 0);
  EXPECT_EQ(QueryInteger(Session(), "SELECT COUNT(*) FROM note WHERE section_id = '" + id + "'"),
            0);
  EXPECT_EQ(Sections().Find(PocoUuid(id)), nullptr);
}

TEST_F(SectionsTest, LocksOfOtherUsersAreSeen) {
  Section* section = Create(UserRootSectionGroupId(), "S");
  const std::string noteId = UuidToStdString(PocoUuid());
  Execute(Session(), "INSERT INTO note (id, section_id, position) VALUES ('" + noteId + "', '" +
                         UuidToStdString(section->GetId()) + "', 1)");
  UserImpl me(PocoUuid(), StringImpl("me"), StringImpl("box"));
  UserImpl other(PocoUuid(), StringImpl("other"), StringImpl("box"));
  // A note holds one lock row at a time.
  const auto lock = [&](const User& user) {
    // The question is answered from the stored rows, so replacing the lock through this connection
    // takes effect without clearing the manager's cache. The row has a locked_until of 0 and still
    // counts as a lock.
    Execute(Session(), "DELETE FROM user_note");
    Execute(Session(),
            "INSERT INTO user_note (user_uuid, user_info, note_id, locked_until) "
            "VALUES ('" +
                UuidToStdString(user.GetId()) + "', '', '" + noteId + "', 0)");
  };
  lock(me);
  // One lock row seen from both sides: for its holder it is not another user's lock, for the other
  // user it is.
  EXPECT_FALSE(SectionOps().HasNotesLockedByOtherUsers(section, &me));
  EXPECT_TRUE(SectionOps().HasNotesLockedByOtherUsers(section, &other));
  lock(other);
  EXPECT_TRUE(SectionOps().HasNotesLockedByOtherUsers(section, &me));
}

TEST_F(SectionsTest, SectionGroupsGetUniqueTitlesUnderTheirParent) {
  SectionGroupService& service = *manager->GetSectionGroupService();
  SectionGroupRepository& groups = *manager->GetSectionGroupRepository();
  // An unknown parent gives null and creates nothing. The counter starts only after this call, so
  // the five events below belong to the groups that follow.
  EXPECT_EQ(service.CreateSectionGroup(PocoUuid(), StringImpl("Lost")), nullptr);
  EventCounter events(*manager);
  SectionGroup* first = service.CreateSectionGroup(UserRootSectionGroupId(), StringImpl("Team 1"));
  ASSERT_NE(first, nullptr);
  // The number at the end is raised instead of a second one being added: "team 1" becomes "team
  // 2", and the next "Team 1" becomes "Team 3". Under another parent, "Team 1" is still free.
  service.CreateSectionGroup(UserRootSectionGroupId(), StringImpl("team 1"));
  service.CreateSectionGroup(UserRootSectionGroupId(), StringImpl("Team 1"));
  service.CreateSectionGroup(first->GetId(), StringImpl("Team 1"));
  // Renamed before its first flush: inserted under the new title, announced only as added.
  SectionGroup* renamed = CreateSectionGroup(*first, StringImpl("Draft"));
  groups.Add(renamed);
  renamed->SetTitle(StringImpl("Final"));
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  // Four groups came from the service and one was added directly; the rename of that last one is
  // part of its insert.
  EXPECT_EQ(events.counts[DomainEventKind::SectionGroupAdded], 5);
  EXPECT_EQ(events.counts[DomainEventKind::SectionOrGroupChanged], 0);
  EXPECT_EQ(
      QueryColumn(Session(), "SELECT title FROM section_group WHERE parent_id = '" +
                                 UuidToStdString(UserRootSectionGroupId()) + "' ORDER BY title"),
      (std::vector<std::string>{"Team 1", "team 2", "Team 3"}));
  EXPECT_EQ(QueryColumn(Session(), "SELECT title FROM section_group WHERE parent_id = '" +
                                       UuidToStdString(first->GetId()) + "' ORDER BY title"),
            (std::vector<std::string>{"Final", "Team 1"}));
  EXPECT_EQ(groups.CountChildren(first->GetId()), 2);
  EXPECT_EQ(groups.CountChildren(SystemRootSectionGroupId()), 3);
  EXPECT_FALSE(groups.IsTitleUnique(StringImpl("TEAM 1"), UserRootSectionGroupId()));
  EXPECT_TRUE(groups.IsTitleUnique(StringImpl("Team 1"), DeletedItemsSectionGroupId()));
  // Not flushed before the question that follows, so the answer has to take the pending group into
  // account. The apostrophe must also come through the comparison as an ordinary character.
  service.CreateSectionGroup(first->GetId(), StringImpl("it's"));
  EXPECT_FALSE(groups.IsTitleUnique(StringImpl("IT'S"), first->GetId()));

  first->SetTitle(StringImpl("Beta"));
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  // The flush writes two groups, but the new "it's" counts as added, so the rename to "Beta" is
  // the only change announced.
  EXPECT_EQ(events.counts[DomainEventKind::SectionOrGroupChanged], 1);
  groups.Remove(first);
  EXPECT_NE(manager->Flush(), ErrorCode::Success);  // its child still names it
}

}  // namespace
}  // namespace KestrinCore
