// Perspectives as the program stores them: through the factory's entity manager, its
// perspective repository and mapper, and a real notebook file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Poco/Data/Session.h>

#include "api/domain_events.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/system_attributes.h"
#include "api/unit_of_work.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "perspectives/order_spec_impl.h"
#include "perspectives/perspective_impl.h"
#include "perspectives/perspective_mapper.h"
#include "perspectives/plot_field_impl.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::OpenNotebook;
using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;
using Testing::SessionOf;
using Testing::TitlesOf;

namespace S = SystemAttribute;

std::string Text(const Uuid& id) { return UuidToStdString(id); }

// The kinds of the delivered perspective events, in delivery order.
class EventRecorder : public DomainEventListener {
 public:
  // Listens to kinds 21 to 26 of one manager. The manager has to outlive the recorder, whose
  // destructor unregisters from it, so a test must not call Open() while a recorder is alive.
  explicit EventRecorder(EntityManager& manager) : manager_(manager) {
    for (int kind = 21; kind <= 26; ++kind) {
      manager_.GetDomainEvents()->AddListener(static_cast<DomainEventKind>(kind), this);
    }
  }
  ~EventRecorder() {
    for (int kind = 21; kind <= 26; ++kind) {
      manager_.GetDomainEvents()->RemoveListener(static_cast<DomainEventKind>(kind), this);
    }
  }
  void OnDomainEvent(DomainEventKind kind, const DomainEventArgs&) override {
    kinds.push_back(static_cast<int>(kind));
  }
  // Empties the record as it returns it, so the next call yields just the events delivered since
  // this one.
  std::vector<int> Take() { return std::exchange(kinds, {}); }
  std::vector<int> kinds;

 private:
  EntityManager& manager_;
};

// Gives each test a notebook file in its own folder with one committed section, "Work". Raw SQL
// helpers read the rows beside the repository, so a test can compare what was stored with what the
// objects say.
class PerspectiveStorageTest : public ::testing::Test {
 protected:
  // Closes the old manager before opening the same file again; assigning alone would open the
  // second while the first still held the file. Perspective pointers from before the call are dead
  // afterwards, so tests copy the ids they need.
  void Open() {
    manager.reset();
    manager = OpenNotebook(folder.File("perspectives.knb"));
    ASSERT_NE(manager, nullptr);
    perspectives = manager->GetPerspectiveRepository();
    ASSERT_NE(perspectives, nullptr);
  }
  // Creating the section also creates its default perspective "Main", which takes position 1.
  // Perspectives a test adds to this section therefore start at 2.
  void SetUp() override {
    Open();
    Section* section = manager->GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), StringImpl("Work"), PerspectiveType::Tree, NullUuid());
    ASSERT_NE(section, nullptr);
    sectionId = Text(section->GetId());
    Commit();
  }
  void Commit() { Testing::CommitOrFail(*manager); }
  Poco::Data::Session& Session() { return SessionOf(*manager); }
  // The title is set before the add, while no listener is attached, so it raises no change event.
  // The returned pointer is borrowed: the unit of work owns the perspective after the add.
  Perspective* Added(const char* title, const Uuid& section) {
    Perspective* perspective = CreateSectionPerspective(PerspectiveType::List, section);
    perspective->SetTitle(StringImpl(title));
    perspectives->Add(perspective);
    return perspective;
  }
  Perspective* Added(const char* title) { return Added(title, PocoUuid(sectionId)); }
  // Reads the rows themselves as "title=position" in position order, so moves show up here once
  // they are written.
  std::vector<std::string> PositionsOfSection() {
    return QueryColumn(Session(), FormatSql("SELECT title || '=' || position FROM perspective "
                                            "WHERE section_id = '%s' ORDER BY position",
                                            sectionId));
  }

  // Declared before the manager and so destroyed after it: the notebook is closed before its
  // folder goes.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  PerspectiveRepository* perspectives = nullptr;
  std::string sectionId;
};

// Stores a perspective with a value in nearly every part, reads it back through a fresh manager,
// then updates and removes it. The values differ from the defaults where possible, so that a part
// which is not stored shows up.
TEST_F(PerspectiveStorageTest, APerspectiveRoundTripsThroughTheNotebook) {
  const Uuid& title = GetSystemAttributeId(S::Title);
  const Uuid& due = GetSystemAttributeId(S::DueDate);
  auto* perspective = dynamic_cast<PerspectiveImpl*>(Added("Plan"));
  // A copy, since the perspective it comes from does not survive the Open() below.
  const PocoUuid id(perspective->GetId());
  perspective->SetType(PerspectiveType::Tree);
  perspective->SetIconIndex(12);
  perspective->SetOcFlag(true);
  perspective->SetVisibility(0);
  perspective->GetCriteria().SetMatching(CriteriaMatching::Any);
  // The apostrophe has to pass through the SQL text unharmed. The criterion is destroyed at the
  // end of the statement, so the list has to keep a copy of its own.
  perspective->GetCriteria().Add(
      *DestroyingPtr<Criterion>(CreateTextCriterion(title, Condition::Contains, "it's")));
  // Set in order to show that it is not stored: the loaded perspective is expected to have no
  // additional criteria.
  perspective->GetAdditionalCriteria().Add(*DestroyingPtr<Criterion>(
      CreateEmptyCriterion(due, Condition::IsEmpty, ValueType::DateTime)));
  AttributeIdList columns;
  columns.Add(new PocoUuid(due));
  columns.Add(new PocoUuid(title));
  perspective->SetVisibleAttributes(columns);
  PlotFieldList fields;
  fields.Add(new PlotFieldImpl(due, 4, StringImpl("Due \"soon\"")));
  perspective->SetPlotFields(fields);
  const OrderSpecImpl group(due, ValueType::DateTime, 1);
  perspective->SetGroupSpec(&group);
  Commit();

  // The keys come out sorted and without spaces. The type was changed from List to Tree above, and
  // Tree is written as 0.
  EXPECT_EQ(QueryText(Session(), FormatSql("SELECT options FROM perspective WHERE id = '%s'",
                                           id.ToStdString())),
            R"({"ii":12,"oc":true,"pt":0})");
  // The columns were added as due date, then title, so their positions count from 0 in that order
  // and not by id or name.
  EXPECT_EQ(QueryColumn(Session(), FormatSql("SELECT attribute_id || ':' || position FROM "
                                             "perspective_attribute WHERE perspective_id = '%s' "
                                             "ORDER BY position",
                                             id.ToStdString())),
            (std::vector<std::string>{Text(due) + ":0", Text(title) + ":1"}));

  // A new manager has no loaded perspective to hand out, so what follows is built from the file.
  Open();
  Perspective* loaded = perspectives->FindById(id);
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->GetTitle().c_str(), "Plan");
  EXPECT_EQ(Text(loaded->GetSectionId()), sectionId);
  EXPECT_EQ(loaded->GetType(), PerspectiveType::Tree);
  EXPECT_EQ(loaded->GetIconIndex(), 12);
  EXPECT_TRUE(loaded->GetOcFlag());
  EXPECT_EQ(loaded->GetVisibility(), 0);
  EXPECT_EQ(loaded->GetOrigin(), Origin::User);
  ASSERT_EQ(loaded->GetCriteria().GetCount(), 1u);
  EXPECT_EQ(loaded->GetCriteria().GetMatching(), CriteriaMatching::Any);
  EXPECT_TRUE(loaded->GetAdditionalCriteria().IsEmpty());
  // Loading assigns the criteria, which rebuilds the effective ones.
  EXPECT_EQ(loaded->GetEffectiveCriteria().GetCount(), 1u);
  ASSERT_EQ(loaded->GetVisibleAttributes().GetCount(), 2);
  // The cast serves only to call Get; the list is not changed through it.
  auto& loadedColumns = const_cast<List<Uuid*>&>(loaded->GetVisibleAttributes());
  EXPECT_EQ(Text(*loadedColumns.Get(0)), Text(due));
  EXPECT_EQ(Text(*loadedColumns.Get(1)), Text(title));
  ASSERT_EQ(loaded->GetPlotFields().GetCount(), 1);
  EXPECT_TRUE(
      const_cast<List<PlotField*>&>(loaded->GetPlotFields()).Get(0)->Equals(*fields.Get(0)));
  ASSERT_NE(loaded->GetGroupSpec(), nullptr);
  EXPECT_TRUE(loaded->GetGroupSpec()->Equals(group));
  EXPECT_EQ(loaded->GetSortSpec(), nullptr);

  // An update rewrites the child rows: one sort order row, the grouping gone.
  const OrderSpecImpl sort(title, ValueType::Text, 0);
  loaded->SetSortSpec(&sort);
  loaded->SetGroupSpec(nullptr);
  Commit();
  // "0:0" is the sort type, 0, at position 0. A grouping row would start with 1, so its absence
  // shows that the old child rows were deleted before the new ones were written.
  EXPECT_EQ(QueryColumn(Session(), FormatSql("SELECT spec_type || ':' || position FROM order_spec "
                                             "WHERE perspective_id = '%s'",
                                             id.ToStdString())),
            (std::vector<std::string>{"0:0"}));

  perspectives->Remove(loaded);
  Commit();
  EXPECT_EQ(perspectives->FindById(id), nullptr);
  // Nothing here deletes the criteria list by hand; it has to go with the perspective's row.
  EXPECT_EQ(QueryInteger(Session(), FormatSql("SELECT COUNT(*) FROM criteria_list WHERE "
                                              "perspective_id = '%s'",
                                              id.ToStdString())),
            0);
}

// Follows places and events together through adds, moves, property changes and a removal. The
// events are taken after each commit, so every expected list covers one step alone.
TEST_F(PerspectiveStorageTest, AddingAndMovingPlaceThePerspectivesAndRaiseTheirEvents) {
  // Created after SetUp has committed, so the add of "Main" is not recorded.
  EventRecorder events(*manager);
  // "Main" holds position 1 of the new section.
  Perspective* a = Added("A");
  Perspective* b = Added("B");
  Perspective* c = Added("C");
  c->SetTitle(StringImpl("C2"));  // still new: nothing but the add
  Commit();
  EXPECT_EQ(events.Take(), (std::vector<int>{21, 21, 21}));
  EXPECT_EQ(PositionsOfSection(), (std::vector<std::string>{"Main=1", "A=2", "B=3", "C2=4"}));
  EXPECT_EQ(TitlesOf(perspectives->FindBySection(PocoUuid(sectionId))),
            (std::vector<std::string>{"Main", "A", "B", "C2"}));
  EXPECT_EQ(perspectives->CountBySection(PocoUuid(sectionId)), 4);

  // A holds 2, so C2 asks for 2. That place is taken: A goes from 2 to 3 and B from 3 to 4, while
  // "Main" in front stays at 1.
  perspectives->MoveBefore(c, a->GetId());
  Commit();
  EXPECT_EQ(events.Take(), (std::vector<int>{22, 23}));
  EXPECT_EQ(PositionsOfSection(), (std::vector<std::string>{"Main=1", "C2=2", "A=3", "B=4"}));

  // B holds 4, so A asks for 5, which is free. Nothing shifts, and the gap A leaves at 3 is not
  // closed.
  perspectives->MoveAfter(a, b->GetId());
  Commit();
  EXPECT_EQ(PositionsOfSection(), (std::vector<std::string>{"Main=1", "C2=2", "B=4", "A=5"}));
  EXPECT_EQ(perspectives->GetPosition(a->GetId()), 5);
  EXPECT_EQ(perspectives->GetPosition(PocoUuid()), 0);
  // Drops the events of the second move, so that the next check starts empty.
  events.Take();

  // A title is a stored property (22); the columns also change what the view shows (25).
  b->SetTitle(StringImpl("B2"));
  // Setting the same title again must not add a second event.
  b->SetTitle(StringImpl("B2"));
  Commit();
  EXPECT_EQ(events.Take(), (std::vector<int>{22}));
  ShowPerspectiveAttribute(b, GetSystemAttributeId(S::Updated));
  Commit();
  EXPECT_EQ(events.Take(), (std::vector<int>{22, 25}));
  const OrderSpecImpl sort(GetSystemAttributeId(S::Title), ValueType::Text, 0);
  b->SetSortSpec(&sort);
  Commit();
  EXPECT_EQ(events.Take(), (std::vector<int>{22, 26}));

  perspectives->Remove(b);
  // The pointer is still usable before the commit, but the listener is gone, so this change leaves
  // only the removal event.
  b->SetTitle(StringImpl("gone"));
  Commit();
  EXPECT_EQ(events.Take(), (std::vector<int>{24}));
}

// The null section id has to be stored as SQL NULL and still work as a key for placing, finding
// and counting.
TEST_F(PerspectiveStorageTest, PerspectivesWithoutASectionAreAGroupOfTheirOwn) {
  Added("Second", NullUuid());
  Added("First", NullUuid());
  Commit();
  // SQLite's quote() turns NULL into the bare word NULL, while a stored text would come back in
  // quotes, so the two cannot be confused.
  EXPECT_TRUE(QueryText(Session(),
                        "SELECT quote(section_id) FROM perspective WHERE title = "
                        "'First'") == "NULL");
  // Position order, not title order: "Second" was added first and so comes first.
  EXPECT_EQ(TitlesOf(perspectives->FindBySection(NullUuid())),
            (std::vector<std::string>{"Second", "First"}));
  EXPECT_EQ(perspectives->CountBySection(NullUuid()), 2);
  // Just the two added here count; "Main" and the built-in perspectives are not of user origin.
  EXPECT_EQ(perspectives->CountByOrigin(static_cast<int32_t>(Origin::User)), 2);
}

// The title carries an apostrophe as well, so the uniqueness query is also tried with a character
// that SQL treats specially.
TEST_F(PerspectiveStorageTest, TitlesAreUniqueWithinASectionWhateverTheirCase) {
  Added("Bob's view");
  Commit();
  const PocoUuid section(sectionId);
  const DestroyingPtr<String> taken(
      perspectives->MakeUniqueTitle(StringImpl("BOB'S VIEW"), section));
  // Checks only that the title was altered, not which form the replacement takes.
  EXPECT_STRNE(taken->c_str(), "BOB'S VIEW");
  const DestroyingPtr<String> free(perspectives->MakeUniqueTitle(StringImpl("Other"), section));
  EXPECT_STREQ(free->c_str(), "Other");
  // Another section may have the same title.
  const DestroyingPtr<String> elsewhere(
      perspectives->MakeUniqueTitle(StringImpl("Bob's view"), NullUuid()));
  EXPECT_STREQ(elsewhere->c_str(), "Bob's view");
}

TEST_F(PerspectiveStorageTest, TemplatePerspectivesLeaveOutTheDefaultOneAndSortByTitle) {
  const std::vector<std::string> expected{"Attachments", "Completed", "Overdue", "Recent",
                                          "Reminders",   "Tagged",    "Tasks"};
  // These are the seven built-in perspectives by title. The section's own "Main" is missing
  // because it is the default one.
  EXPECT_EQ(TitlesOf(perspectives->FindTemplatePerspectives()), expected);
  // Without a default perspective every one is a template.
  Execute(Session(), FormatSql("UPDATE section SET default_perspective_id = NULL WHERE id = '%s'",
                               Text(GetTemplatesSectionId())));
  std::vector<std::string> all = expected;
  // Index 2 lies between "Completed" and "Overdue", where "Main" belongs by title.
  all.insert(all.begin() + 2, "Main");
  EXPECT_EQ(TitlesOf(perspectives->FindTemplatePerspectives()), all);
}

// The perspective gets one column, one sort order and one criteria list, so each child table
// should hold exactly one row, first under the old id and then under the new one.
TEST_F(PerspectiveStorageTest, ChangeIdTakesTheChildRowsAlong) {
  Perspective* perspective = Added("Moved");
  const PocoUuid oldId(perspective->GetId());
  ShowPerspectiveAttribute(perspective, GetSystemAttributeId(S::Title));
  const OrderSpecImpl sort(GetSystemAttributeId(S::Title), ValueType::Text, 0);
  perspective->SetSortSpec(&sort);
  perspective->GetCriteria().Add(*DestroyingPtr<Criterion>(
      CreateTextCriterion(GetSystemAttributeId(S::Title), Condition::Contains, "x")));
  // ChangeId works on stored rows, so the perspective and its children must be written first.
  Commit();
  const PocoUuid newId;
  auto* mapper = dynamic_cast<PerspectiveMapper*>(
      manager->GetUnitOfWork()->GetMapper(EntityType::Perspective));
  ASSERT_NE(mapper, nullptr);
  mapper->ChangeId(oldId, newId);
  for (const char* table : {"perspective_attribute", "order_spec", "criteria_list"}) {
    const std::string count =
        std::string("SELECT COUNT(*) FROM ") + table + " WHERE perspective_id = '%s'";
    EXPECT_EQ(QueryInteger(Session(), FormatSql(count, newId.ToStdString())), 1) << table;
    EXPECT_EQ(QueryInteger(Session(), FormatSql(count, oldId.ToStdString())), 0) << table;
  }
}

TEST_F(PerspectiveStorageTest, AMalformedOptionsCellLoadsAsTheDefaults) {
  Perspective* perspective = Added("Broken");
  const PocoUuid id(perspective->GetId());
  // Set to something other than the default 0, so that the 0 read back proves the fallback.
  perspective->SetIconIndex(3);
  Commit();
  Execute(Session(),
          FormatSql("UPDATE perspective SET options = '{' WHERE id = '%s'", id.ToStdString()));
  // The perspective already in memory still has its icon; only a fresh load reads the broken cell.
  Open();
  Perspective* loaded = perspectives->FindById(id);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetIconIndex(), 0);
  EXPECT_EQ(loaded->GetType(), PerspectiveType::List);
}

}  // namespace
}  // namespace KestrinCore
