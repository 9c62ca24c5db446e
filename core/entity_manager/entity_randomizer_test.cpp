// Re-keying a notebook through its notebook service, as the program asks for it.
#include "entity_manager/entity_randomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/notebook.h"
#include "api/notebook_service.h"
#include "api/section.h"
#include "api/string.h"
#include "api/system_attributes.h"
#include "base/poco_uuid.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

using Testing::QueryColumn;
using Testing::QueryText;
using Testing::SessionOf;

// The ids of every user entity, one query per kind; built-in ones are left out by their
// fixed ids or their origin.
const std::vector<std::string> kUserIdQueries = {
    "SELECT id FROM notebook",
    "SELECT id FROM section_group WHERE origin = 1",
    "SELECT id FROM section WHERE origin = 1",
    "SELECT id FROM attribute WHERE origin = 1",
    "SELECT id FROM form WHERE origin = 1",
    "SELECT id FROM formatting_rule WHERE origin = 1",
    "SELECT id FROM tag",
    "SELECT id FROM text_style",
    "SELECT id FROM resource",
    "SELECT id FROM perspective WHERE section_id IN (SELECT id FROM section WHERE origin = 1)",
    "SELECT id FROM note WHERE section_id <> '" + UuidToStdString(GetTemplatesSectionId()) + "'",
};
// Sorted by id, because the whole lists are compared before and after. The user queries need no
// order, as their ids are looked up one by one.
const std::vector<std::string> kBuiltInIdQueries = {
    "SELECT id FROM section_group WHERE origin = 0 ORDER BY id",
    "SELECT id FROM section WHERE origin = 0 ORDER BY id",
    "SELECT id FROM note WHERE section_id = '" + UuidToStdString(GetTemplatesSectionId()) +
        "' ORDER BY id",
    "SELECT id FROM attribute WHERE origin = 0 ORDER BY id",
};

// Titles survive the run while note ids do not, so this is how a note is found again. The title
// attribute is built in and keeps its fixed id. The title goes into the SQL unchanged and must
// hold no single quote.
std::string NoteIdTitled(Poco::Data::Session& session, const std::string& title) {
  return QueryText(session, "SELECT note_id FROM attribute_value WHERE attribute_id = '" +
                                UuidToStdString(GetSystemAttributeId(SystemAttribute::Title)) +
                                "' AND text_value = '" + title + "'");
}

// Takes a snapshot of the ids, randomizes through the service and compares. After that it follows
// single references: note link, parent, form, tag and notebook.
TEST(EntityRandomizerTest, NoUserIdSurvivesAndEveryReferenceFollows) {
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager = Testing::OpenNotebook(folder.File("keys.knb"));
  ASSERT_TRUE(manager);
  const Testing::SampleContent content = Testing::FillSampleContent(*manager);
  Poco::Data::Session& session = SessionOf(*manager);
  std::vector<std::vector<std::string>> before;
  for (const std::string& sql : kUserIdQueries) before.push_back(QueryColumn(session, sql));
  std::vector<std::vector<std::string>> builtIns;
  for (const std::string& sql : kBuiltInIdQueries) builtIns.push_back(QueryColumn(session, sql));
  const std::string cloneGroupSql =
      "SELECT DISTINCT text_value FROM attribute_value WHERE attribute_id = '" +
      UuidToStdString(GetSystemAttributeId(SystemAttribute::CloneGroup)) + "'";
  // Read before the run, because the clone group has to come out with the same value.
  const std::string cloneGroup = QueryText(session, cloneGroupSql);
  // Loaded before the run, under the old id.
  ASSERT_NE(manager->GetNoteRepository()->Find(content.a), nullptr);

  ASSERT_EQ(manager->GetNotebookService()->RandomizeNotebook(manager->GetNotebook()),
            ErrorCode::Success)
      << manager->GetLastErrorText().c_str();

  for (size_t i = 0; i < kUserIdQueries.size(); ++i) {
    std::vector<std::string> after = QueryColumn(session, kUserIdQueries[i]);
    // Equal counts show that no row was lost or added. The next check keeps the test from passing
    // on a kind the sample content does not contain.
    EXPECT_EQ(after.size(), before[i].size()) << kUserIdQueries[i];
    EXPECT_FALSE(before[i].empty()) << kUserIdQueries[i];
    for (const std::string& id : after) {
      // No old id may appear again under its kind, not even on another row.
      EXPECT_EQ(std::count(before[i].begin(), before[i].end(), id), 0) << kUserIdQueries[i];
    }
  }
  for (size_t i = 0; i < kBuiltInIdQueries.size(); ++i) {
    EXPECT_EQ(QueryColumn(session, kBuiltInIdQueries[i]), builtIns[i]) << kBuiltInIdQueries[i];
  }
  EXPECT_EQ(QueryText(session, "PRAGMA foreign_key_check"), "<none>");
  EXPECT_EQ(QueryText(session, cloneGroupSql), cloneGroup);

  // The note keeps its place, values and links, under new ids everywhere.
  const PocoUuid a(NoteIdTitled(session, "A"));
  // The link in note A has to carry the new id of B. Foreign keys do not reach into markup, so
  // this proves that the content was rewritten.
  const PocoUuid b(NoteIdTitled(session, "B"));
  EXPECT_EQ(Testing::ContentOf(*manager, a),
            "<p><a href=\"" + Testing::NoteLinkTo(b) + "\">to B</a></p>");
  // This note was loaded before the run. That its old id finds nothing shows the cached entity is
  // gone, not just the row.
  EXPECT_EQ(manager->GetNoteRepository()->Find(content.a), nullptr);
  Note* loaded = manager->GetNoteRepository()->Find(a);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(UuidToStdString(loaded->GetId()), UuidToStdString(a));
  // B is a child of A, so a reference from one note to another has to follow as well.
  EXPECT_EQ(UuidToStdString(manager->GetNoteRepository()->Find(b)->GetParent()->GetId()),
            UuidToStdString(a));
  // The form id must differ from the old one and also match the single user form in the database;
  // a merely different id could still point nowhere.
  EXPECT_NE(UuidToStdString(loaded->GetFormId()), UuidToStdString(content.form));
  EXPECT_EQ(QueryText(session, "SELECT id FROM form WHERE origin = 1"),
            UuidToStdString(loaded->GetFormId()));
  // Note A carries the one tag that has a parent, so both queries must give the same new id.
  EXPECT_EQ(QueryText(session, "SELECT tag_id_value FROM attribute_value WHERE note_id = '" +
                                   UuidToStdString(a) + "' AND tag_id_value IS NOT NULL"),
            QueryText(session, "SELECT id FROM tag WHERE parent_id IS NOT NULL"));
  // The id held by the manager and the one in the notebook entity are checked separately, as
  // either could keep the old value while the row has the new one.
  EXPECT_EQ(UuidToStdString(*manager->GetNotebookId()),
            QueryText(session, "SELECT id FROM notebook"));
  EXPECT_EQ(UuidToStdString(manager->GetNotebook()->GetId()),
            QueryText(session, "SELECT id FROM notebook"));
}

}  // namespace
}  // namespace KestrinCore
