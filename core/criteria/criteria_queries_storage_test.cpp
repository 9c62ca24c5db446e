// Criteria run as SQL on an opened notebook, through the factory's entity manager: whatever a
// criterion's value holds, it stays a value, in the note repository's counts and in the note
// lists of a stored perspective.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "api/criteria.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/vector_list.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

namespace SA = SystemAttribute;
namespace VA = VirtualAttribute;

using Testing::QueryInteger;
using Testing::SessionOf;

// Written to the file once in SetUp, so it is still there after a test opens the notebook again.
const std::string kSection = "5ec00000-0000-4000-8000-000000000001";

// Runs each test on a notebook file in its own folder. The folder is declared before the manager,
// so the manager is gone before the folder is removed.
class CriteriaQueriesStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Open();
    Testing::InsertSectionRows(SessionOf(*manager), kSection);
  }
  // Also serves to reopen the same file within a test. The old manager is released first, so what
  // is read afterwards comes from the file and not from entities already in memory.
  void Open() {
    manager.reset();
    manager = Testing::OpenNotebook(folder.File("criteria.knb"));
    ASSERT_NE(manager, nullptr);
  }
  // Remembers the title under the note's id so that Listed can turn ids back into names. The note
  // is not stored until Commit.
  Note* Add(const std::string& title) {
    Note* note = manager->GetOutline(PocoUuid(kSection))->AddTopLevelNote();
    note->SetTitle(StringImpl(title));
    titles[UuidToStdString(note->GetId())] = title;
    return note;
  }
  void Commit() { Testing::CommitOrFail(*manager); }
  // The name is spliced into the SQL, so pass plain literals only.
  bool TableExists(const std::string& name) {
    return QueryInteger(SessionOf(*manager),
                        "SELECT count(*) FROM sqlite_master WHERE name = '" + name + "'") != 0;
  }
  // One criterion in a list that matches all.
  static DestroyingPtr<CriteriaList> ListOf(Criterion* criterion) {
    // Takes ownership of the criterion: the temporary pointer destroys it once Add has returned.
    DestroyingPtr<CriteriaList> list(CreateCriteriaList());
    list->Add(*DestroyingPtr<Criterion>(criterion));
    return list;
  }
  // The titles of the perspective's notes in this test's section, in list order.
  std::vector<std::string> Listed(const Perspective& perspective) {
    DestroyingPtr<Enumerator<const FilteredItem*>> items(
        manager->GetNoteRepository()->GetFilteredItems(PocoUuid(kSection), perspective));
    std::vector<std::string> listed;
    // An id that Add never recorded shows up as an empty title, so an unexpected note makes a
    // comparison fail instead of being dropped.
    while (items->MoveNext())
      listed.push_back(titles[UuidToStdString(items->GetCurrent()->GetNoteId())]);
    return listed;
  }

  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  std::map<std::string, std::string> titles;
};

// Placed between single quotes, the first text would turn a condition into one that is always
// true, and the second would end the statement and create a table t.
const char* const kHostileTexts[] = {"x' OR 'a'='a", "'; CREATE TABLE t(x); SELECT '1"};

// These attributes hold ids, so a text criterion on them has to throw instead of giving a count.
TEST_F(CriteriaQueriesStorageTest, IdAttributesRefuseTextsAndCountByTheirIds) {
  Note* a = Add("a");
  Add("b");
  Commit();
  NoteRepository& notes = *manager->GetNoteRepository();
  for (const Uuid* attribute : {&SystemAttributeIdAt(SA::Form), &SystemAttributeIdAt(SA::Template),
                                &VirtualAttributeIdAt(VA::Note)}) {
    for (const char* text : kHostileTexts) {
      for (Condition condition : {Condition::Is, Condition::IsNot}) {
        SCOPED_TRACE(std::string(text) + " on " + UuidToStdString(*attribute));
        EXPECT_ANY_THROW(
            notes.CountNotesMatching(*ListOf(CreateTextCriterion(*attribute, condition, text))));
        // The throw alone does not show that nothing ran before it, so the table is looked for as
        // well.
        EXPECT_FALSE(TableExists("t"));
      }
    }
  }
  // Ids of the right kind still count.
  EXPECT_EQ(notes.CountNotesMatching(*ListOf(
                CreateUuidCriterion(VirtualAttributeIdAt(VA::Note), Condition::Is, a->GetId()))),
            1u);
}

// Links are rows of a note's linked-notes attributes, one a linked note; a note matches when any
// of its rows names the note, alone, beside another value, or together with another criterion.
TEST_F(CriteriaQueriesStorageTest, NoteCriteriaMatchANoteByAnyOfItsLinks) {
  Note* target = Add("target");
  Note* other = Add("other");
  Note* both = Add("both");
  Note* custom = Add("custom");
  Note* elsewhere = Add("elsewhere");
  Commit();
  // Writes the link row directly, which is why the notes are committed beforehand: the row names
  // notes that are already stored.
  const auto link = [&](Note* from, int32_t attribute, Note* to) {
    Testing::Execute(SessionOf(*manager),
                     "INSERT INTO attribute_value(attribute_id, note_id, note_id_value) VALUES('" +
                         UuidToStdString(SystemAttributeIdAt(attribute)) + "', '" +
                         UuidToStdString(from->GetId()) + "', '" + UuidToStdString(to->GetId()) +
                         "')");
  };
  // This note has two rows for one attribute, so a query that looked at just one of them could
  // miss the target.
  link(both, SA::AutoTitleLinkedNotes, other);
  link(both, SA::AutoTitleLinkedNotes, target);
  link(custom, SA::CustomTitleLinkedNotes, target);
  link(elsewhere, SA::AutoTitleLinkedNotes, other);
  // Asks for a link to the same note through either attribute (Any) or through both at once (All).
  const auto linking = [&](CriteriaMatching matching, Note* to) {
    DestroyingPtr<CriteriaList> list(CreateCriteriaList());
    list->SetMatching(matching);
    for (int32_t attribute : {SA::AutoTitleLinkedNotes, SA::CustomTitleLinkedNotes})
      list->Add(*DestroyingPtr<Criterion>(
          CreateNoteCriterion(SystemAttributeIdAt(attribute), Condition::Is, to->GetId())));
    return list;
  };
  NoteRepository& notes = *manager->GetNoteRepository();
  // The notes "both" and "custom" link to the target, each through a different attribute.
  EXPECT_EQ(notes.CountNotesMatching(*linking(CriteriaMatching::Any, target)), 2u);
  // Here "both" and "elsewhere" match, through the same attribute.
  EXPECT_EQ(notes.CountNotesMatching(*linking(CriteriaMatching::Any, other)), 2u);
  // No note links to the target through both attributes, so requiring all gives 0.
  EXPECT_EQ(notes.CountNotesMatching(*linking(CriteriaMatching::All, target)), 0u);
  // This note only links outward; direction counts, and nothing points to it.
  EXPECT_EQ(notes.CountNotesMatching(*linking(CriteriaMatching::Any, elsewhere)), 0u);
  DestroyingPtr<CriteriaList> titled(CreateCriteriaList());
  titled->Add(*DestroyingPtr<Criterion>(CreateNoteCriterion(
      SystemAttributeIdAt(SA::AutoTitleLinkedNotes), Condition::Is, target->GetId())));
  titled->Add(*DestroyingPtr<Criterion>(
      CreateTextCriterion(SystemAttributeIdAt(SA::Title), Condition::StartsWith, "bo")));
  // Of the two notes linking to the target only "both" starts with "bo", and it is also the one
  // that uses the automatic-title attribute.
  EXPECT_EQ(notes.CountNotesMatching(*titled), 1u);
}

// Unlike the count test, the criterion here is saved, read back from the file and then used for a
// note list.
TEST_F(CriteriaQueriesStorageTest, AStoredPerspectiveWithAHostileItemRunsNothing) {
  Add("a");
  Add("b");
  std::vector<PocoUuid> ids;
  for (const char* text : kHostileTexts) {
    Perspective* perspective = CreateSectionPerspective(PerspectiveType::List, PocoUuid(kSection));
    // The title carries the same text, so saving it as a plain value is exercised too.
    perspective->SetTitle(StringImpl(text));
    perspective->GetCriteria().Add(*DestroyingPtr<Criterion>(
        CreateTextCriterion(SystemAttributeIdAt(SA::Form), Condition::Is, text)));
    manager->GetPerspectiveRepository()->Add(perspective);
    // The ids are kept as values because the manager that holds the perspectives is replaced
    // below.
    ids.emplace_back(perspective->GetId());
  }
  Commit();

  Open();
  for (const PocoUuid& id : ids) {
    Perspective* loaded = manager->GetPerspectiveRepository()->FindById(id);
    ASSERT_NE(loaded, nullptr);
    SCOPED_TRACE(loaded->GetTitle().c_str());
    // The criterion loads normally; the refusal is expected only when the list is run.
    ASSERT_EQ(loaded->GetCriteria().GetCount(), 1u);
    std::vector<std::string> listed;
    // The variable is declared outside the macro so it can be checked after the throw, which must
    // leave it empty.
    EXPECT_ANY_THROW(listed = Listed(*loaded));
    EXPECT_TRUE(listed.empty());
    EXPECT_FALSE(TableExists("t"));
  }
}

// Braces mark table names in the SQL templates, as in {criteria_list}, so a typed "{tag}" must not
// be taken for one. The note titled "tag" would reveal a match that lost the braces.
TEST_F(CriteriaQueriesStorageTest, TypedPlaceholdersInAPerspectiveStayText) {
  Add("tag");
  Add("{tag}");
  Add("{note}");
  Commit();
  // Never added to the repository, so the test owns this perspective itself.
  DestroyingPtr<Perspective> perspective(CreatePerspective(PerspectiveType::List));
  perspective->GetCriteria().Add(*DestroyingPtr<Criterion>(
      CreateTextCriterion(SystemAttributeIdAt(SA::Title), Condition::Matches, "{tag}")));
  EXPECT_EQ(Listed(*perspective), std::vector<std::string>{"{tag}"});
}

// The byte 0x80 cannot stand alone in UTF-8, and the rest of the text would close a quoted set and
// add a condition that is true for any note.
TEST_F(CriteriaQueriesStorageTest, UndecodableBytesInTextSetsStayInTheirValue) {
  Add("a");
  Commit();
  NoteRepository& notes = *manager->GetNoteRepository();
  // An empty list matches all notes, which gives the baseline without assuming that "a" is the
  // only one.
  const uint32_t all = notes.CountNotesMatching(*DestroyingPtr<CriteriaList>(CreateCriteriaList()));
  PocoUuid choices;
  // The second id belongs to no attribute the test has created. The cast gives both elements one
  // pointer type, which the braced list needs.
  for (const Uuid* attribute :
       {&SystemAttributeIdAt(SA::Tags), static_cast<const Uuid*>(&choices)}) {
    for (Condition condition : {Condition::HasAnyOf, Condition::HasNoneOf}) {
      VectorList<String*, DestroyReleasePolicy> texts;
      texts.Add(new StringImpl("x\x80') OR 1=1 OR ('"));
      const DestroyingPtr<Value> value(CreateTextCollectionValue(texts));
      const DestroyingPtr<Criterion> criterion(CreateCriterion(attribute, condition, value.get()));
      const DestroyingPtr<CriteriaList> list(CreateCriteriaList());
      list->Add(*criterion);
      // No note has such a value, so HasAnyOf finds none and HasNoneOf finds them all. If the text
      // took effect as SQL, HasAnyOf would no longer give 0.
      EXPECT_EQ(notes.CountNotesMatching(*list), condition == Condition::HasAnyOf ? 0u : all);
    }
  }
}

}  // namespace
}  // namespace KestrinCore
