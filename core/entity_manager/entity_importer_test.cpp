// Copying between two notebooks through the import and export services of the entity manager.
#include "entity_manager/entity_importer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/export_service.h"
#include "api/fallible.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/import_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/notebook.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/string.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/vector_list.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;
using Testing::SessionOf;

// Keeps the last count each callback reported, so a later call replaces an earlier one. Only
// finished adds up, which lets a test notice a second end signal as well as a lacking one.
class CountingListener : public ImportListener {
 public:
  void NotesCopied(int32_t count) override { copied = count; }
  void NotesProcessed(int32_t count) override { processed = count; }
  void ImportFinished() override { ++finished; }
  int32_t copied = 0;
  int32_t processed = 0;
  int finished = 0;
};

// Two notebook files in one temporary folder: the source holds the sample content, the target is
// as new. The order of the members matters. The notebooks need the folder's path and the content
// is written through the open source, and destruction runs the other way round, so both notebooks
// are gone before the folder is.
class EntityImporterTest : public ::testing::Test {
 protected:
  EntityImporterTest()
      : source(Testing::OpenNotebook(folder.File("source.knb"))),
        target(Testing::OpenNotebook(folder.File("target.knb"))),
        content(Testing::FillSampleContent(*source)) {}

  Poco::Data::Session& Target() { return SessionOf(*target); }
  // Answers about the target alone, read through the target's own session.
  int64_t Count(const std::string& sql) { return QueryInteger(Target(), sql); }
  // The ids of the target's notes with exactly this title, sorted by id and not by the order of
  // import. The title goes into the SQL text as it is, so it must hold no quote mark.
  std::vector<std::string> NotesTitled(const std::string& title) {
    return QueryColumn(Target(), "SELECT note_id FROM attribute_value WHERE attribute_id = '" +
                                     UuidToStdString(GetSystemAttributeId(SystemAttribute::Title)) +
                                     "' AND text_value = '" + title + "' ORDER BY note_id");
  }
  std::string ParentOf(const std::string& noteId) {
    return QueryText(Target(), "SELECT parent_id FROM note WHERE id = '" + noteId + "'");
  }

  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> source;
  DestroyingPtr<EntityManager> target;
  Testing::SampleContent content;
};

TEST_F(EntityImporterTest, ImportingTwiceReusesDefinitionsAndLinksNameTheCopies) {
  // Text styles are counted without a filter on their origin, so the number a new notebook starts
  // with is taken first and the check below expects just one more.
  const int64_t builtInStyles = Count("SELECT COUNT(*) FROM text_style");
  for (int run = 1; run <= 2; ++run) {
    // A new listener for each run: each import must report its own four notes and one end, not a
    // total over both runs.
    CountingListener listener;
    ASSERT_EQ(target->GetImportService()->ImportEntities(source.get(), &listener),
              ErrorCode::Success)
        << target->GetLastErrorText().c_str();
    EXPECT_EQ(listener.copied, 4);
    EXPECT_EQ(listener.processed, 4);
    EXPECT_EQ(listener.finished, 1);
  }
  // Definitions once, containers and notes twice, titles made unique.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM attribute WHERE origin = 1"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM form WHERE origin = 1"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tag"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM text_style"), builtInStyles + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM formatting_rule WHERE origin = 1"), 1);
  // The source has two sections and two groups. Each run copies all of them again, so two runs
  // give four of each.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM section WHERE origin = 1"), 4);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM section_group WHERE origin = 1"), 4);
  EXPECT_EQ(QueryText(Target(), "PRAGMA foreign_key_check"), "<none>");

  const std::vector<std::string> as = NotesTitled("A");
  ASSERT_EQ(as.size(), 2u);
  // Each copy of B is checked against the A above it. A link that kept the source's id, or that
  // led from the second run's A to the first run's B, would fail here.
  for (const std::string& b : NotesTitled("B")) {
    const std::string a = ParentOf(b);
    EXPECT_EQ(Testing::ContentOf(*target, PocoUuid(a)),
              "<p><a href=\"" + Testing::NoteLinkTo(PocoUuid(b)) + "\">to B</a></p>");
  }
  // The values name the target's own definitions.
  EXPECT_EQ(QueryText(Target(),
                      "SELECT DISTINCT attribute_id FROM attribute_value WHERE "
                      "text_value = 'x'"),
            QueryText(Target(), "SELECT id FROM attribute WHERE origin = 1"));
  // The subquery finds the one tag that has a parent. Both runs' notes must name it, which gives
  // two values for a single tag.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM attribute_value WHERE tag_id_value = (SELECT id FROM "
                  "tag WHERE parent_id IS NOT NULL)"),
            2);
}

TEST_F(EntityImporterTest, ASectionInANestedGroupComesWithItsGroupChainAlone) {
  // No listener is given here; the import must work without one.
  DestroyingPtr<Fallible<Section>> imported(
      target->GetImportService()->ImportSection(source.get(), content.section, nullptr));
  ASSERT_TRUE(imported->IsValid()) << target->GetLastErrorText().c_str();
  Section* section = imported->GetValue();
  ASSERT_NE(section, nullptr);
  EXPECT_STREQ(section->GetTitle().c_str(), "Deep");
  // The check climbs from the section: its group must be Inner, the group above that Outer, and
  // the one above Outer the target's user root group.
  const std::string inner = UuidToStdString(section->GetSectionGroupId());
  EXPECT_EQ(QueryText(Target(), "SELECT title FROM section_group WHERE id = '" + inner + "'"),
            "Inner");
  // Title and parent id are joined into one text, so a single comparison checks both the name of
  // the outer group and the place where it hangs.
  EXPECT_EQ(QueryText(Target(),
                      "SELECT g.title || ' ' || g.parent_id FROM section_group g JOIN "
                      "section_group i ON i.parent_id = g.id WHERE i.id = '" +
                          inner + "'"),
            "Outer " + UuidToStdString(GetUserRootSectionGroupId()));
  // Nothing but the chain: the other section stays behind.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM section WHERE origin = 1"), 1);
  EXPECT_EQ(NotesTitled("A").size(), 1u);
  // The notes keep their tree: the copy of B lies under the copy of A, not under an id of the
  // source.
  EXPECT_EQ(ParentOf(NotesTitled("B").front()), NotesTitled("A").front());
  EXPECT_EQ(QueryText(Target(), "PRAGMA foreign_key_check"), "<none>");
}

TEST_F(EntityImporterTest, BranchImportsNeedNotesAndDissolveLoneClones) {
  // This first import puts a note A into the target, which the branch imports below need as their
  // anchor.
  DestroyingPtr<Fallible<Section>> section(
      target->GetImportService()->ImportSection(source.get(), content.section, nullptr));
  ASSERT_TRUE(section->IsValid());
  Note* anchor = target->GetNoteRepository()->Find(PocoUuid(NotesTitled("A").front()));
  ASSERT_NE(anchor, nullptr);

  VectorList<Uuid*, DestroyReleasePolicy> none;
  // An empty list of notes is refused with a code; it does not mean the whole section.
  DestroyingPtr<Fallible<Note>> refused(target->GetImportService()->ImportBranches(
      source.get(), content.topSection, none, anchor, NoteDestination::After, nullptr));
  EXPECT_EQ(refused->GetErrorCode(), ErrorCode::InvalidArgument);

  VectorList<Uuid*, DestroyReleasePolicy> clone;
  // The list destroys its elements, so the new id passes into its ownership.
  clone.Add(new PocoUuid(content.c));
  DestroyingPtr<Fallible<Note>> copied(target->GetImportService()->ImportNotes(
      source.get(), content.topSection, clone, anchor, NoteDestination::After, nullptr));
  ASSERT_TRUE(copied->IsValid()) << target->GetLastErrorText().c_str();
  ASSERT_NE(copied->GetValue(), nullptr);
  // Its partner stayed in the source: the copy is no clone.
  EXPECT_STREQ(copied->GetValue()->GetTitle().c_str(), "C");
  EXPECT_FALSE(copied->GetValue()->IsClone());
  // No clone group value may be left in the target. A value without a partner would still mark the
  // note as a clone.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM attribute_value WHERE attribute_id = '" +
                  UuidToStdString(GetSystemAttributeId(SystemAttribute::CloneGroup)) + "'"),
            0);
  EXPECT_EQ(NotesTitled("C").size(), 1u);
}

TEST_F(EntityImporterTest, ExportGivesTheUserRootSectionsAndTheNotebookColour) {
  source->GetNotebook()->SetColorCode(3);
  // The colour is committed before the export, so the source has no open change when it is copied.
  Testing::CommitOrFail(*source);
  CountingListener listener;
  ASSERT_EQ(source->GetExportService()->ExportToNotebook(target.get(), NullUuid(), &listener),
            ErrorCode::Success)
      << target->GetLastErrorText().c_str();
  EXPECT_EQ(listener.finished, 1);
  // The section Deep lies in a nested group and is not exported; the result is the one section
  // directly under the user root.
  EXPECT_EQ(QueryColumn(Target(), "SELECT title FROM section WHERE origin = 1"),
            std::vector<std::string>{"Top"});
  EXPECT_EQ(Count("SELECT color_code FROM notebook"), 3);
  EXPECT_EQ(target->GetExportService()->ExportToNotebook(nullptr, NullUuid(), nullptr),
            ErrorCode::InvalidArgument);
}

// A counterpart must have the same shape: an attribute of another type under the same title, or
// a tag of the same name under another parent, is no match.
TEST_F(EntityImporterTest, OnlyCounterpartsOfTheSameShapeAreReused) {
  const StringImpl mine("Mine");
  // The target now has an attribute titled like the source's, but of type Number, and a tag child
  // without a parent. Both look like counterparts by name alone.
  target->GetAttributeRepository()->Add(
      CreateAttribute(AttributeType::Number, AttributeEditable::Editable, &mine, nullptr));
  target->GetTagRepository()->Add(CreateTag(StringImpl("child")));
  Testing::CommitOrFail(*target);

  ASSERT_EQ(target->GetImportService()->ImportEntities(source.get(), nullptr), ErrorCode::Success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM attribute WHERE origin = 1"), 2);
  // Two attributes with two different titles: the source's attribute was added beside the target's
  // and had to take another title.
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT title) FROM attribute WHERE origin = 1"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tag WHERE name = 'child'"), 2);
  // The join drops tags without a parent, so it finds the copied child only, and that one must
  // hang under the copied parent.
  EXPECT_EQ(QueryText(Target(), "SELECT p.name FROM tag c JOIN tag p ON c.parent_id = p.id"),
            "parent");
}

// Exporting writes the source's built-in definitions over the target's.
TEST_F(EntityImporterTest, ExportOverwritesBuiltInForms) {
  const Uuid& task = GetSystemFormId(1);
  source->GetFormRepository()->Find(task)->SetTitle(StringImpl("Errand"));
  Testing::CommitOrFail(*source);
  // The export comes first and must replace the title, so the second half starts from a target
  // that has really taken over Errand.
  ASSERT_EQ(source->GetExportService()->ExportToNotebook(target.get(), NullUuid(), nullptr),
            ErrorCode::Success);
  EXPECT_EQ(
      QueryText(Target(), "SELECT title FROM form WHERE id = '" + UuidToStdString(task) + "'"),
      "Errand");
  // Merging keeps the target's own.
  target->GetFormRepository()->Find(task)->SetTitle(StringImpl("Task"));
  // The source still says Errand at this point. If the import wrote over built-in forms, the title
  // set here would be lost.
  Testing::CommitOrFail(*target);
  ASSERT_EQ(target->GetImportService()->ImportEntities(source.get(), nullptr), ErrorCode::Success);
  EXPECT_EQ(
      QueryText(Target(), "SELECT title FROM form WHERE id = '" + UuidToStdString(task) + "'"),
      "Task");
}

}  // namespace
}  // namespace KestrinCore
