// A section and its new default note template created in one commit. Sections are written before
// notes, the note refers to its section and the section to its template, and neither foreign key
// is deferred: the section's reference can only be written once the note row exists, which the
// after-write step of a commit allows.
#include <gtest/gtest.h>

#include <Poco/Data/SQLite/SQLiteException.h>

#include "base/poco_uuid.h"
#include "base/test_support_database.h"
#include "schema/schema_statements.h"
#include "storage/test_support_mappers.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;
using Testing::Execute;
using Testing::QueryText;
using Testing::SessionTransaction;

// Stands for a section or a note, told apart by the type given to it. Its id exists from
// construction, before anything is stored, which is what lets two rows name each other in memory
// first.
class Row : public Entity {
 public:
  Row(EntityType type, std::string link) : type_(type), link(std::move(link)) {}
  // Deletes the object itself, so a Row must come from new and never live on the stack.
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return type_; }
  const Uuid& GetId() const override { return id_; }
  std::string Id() const { return id_.ToStdString(); }

 private:
  EntityType type_;
  PocoUuid id_;

 public:
  // The section's default template, or the note's section.
  std::string link;
};

// Writes the section in one of two ways: with its template at once, or with NULL first and the
// template filled in by AfterWrite.
class SectionMapper : public NullMapper {
 public:
  SectionMapper(Poco::Data::Session& session, std::string groupId, bool deferTemplate)
      : session_(session), groupId_(std::move(groupId)), deferTemplate_(deferTemplate) {}
  EntityType GetEntityType() const override { return EntityType::Section; }
  void Insert(Entity* entity) override {
    auto* section = static_cast<Row*>(entity);
    std::string id = section->Id();
    // Null until assigned. A NULL reference satisfies the foreign key, so the deferred insert
    // passes while the note is still missing.
    Poco::Nullable<std::string> templateId;
    if (deferTemplate_) {
      // Only the pointer is kept, so the section must stay alive until AfterWrite has run.
      pending_.push_back(section);
    } else {
      templateId = section->link;
    }
    // use() refers to its argument and does not copy it, hence the named locals, which last until
    // now has run the statement. The columns left out all accept NULL.
    session_ << "INSERT INTO section (id, section_group_id, origin, title, created, updated, "
                "color_code, default_note_template_id) VALUES (?, ?, 1, 'S', 0, 0, 16, ?)",
        use(id), use(groupId_), use(templateId), now;
  }
  void AfterWrite() override {
    for (Row* section : pending_) {
      std::string id = section->Id();
      session_ << "UPDATE section SET default_note_template_id = ? WHERE id = ?",
          use(section->link), use(id), now;
    }
    // Keeps a later AfterWrite from updating through pointers to rows of an earlier commit.
    pending_.clear();
  }

 private:
  Poco::Data::Session& session_;
  std::string groupId_;
  bool deferTemplate_;
  std::vector<Row*> pending_;
};

// Here link is the section's id, so the section row must already be stored when Insert runs.
class NoteMapper : public NullMapper {
 public:
  explicit NoteMapper(Poco::Data::Session& session) : session_(session) {}
  EntityType GetEntityType() const override { return EntityType::Note; }
  void Insert(Entity* entity) override {
    auto* note = static_cast<Row*>(entity);
    std::string id = note->Id();
    session_ << "INSERT INTO note (id, section_id, position) VALUES (?, ?, 0)", use(id),
        use(note->link), now;
  }

 private:
  Poco::Data::Session& session_;
};

class TemplateReferenceTest : public ::testing::Test {
 protected:
  TemplateReferenceTest() : session(Testing::OpenPlainSession(folder.File("n.knb"))) {
    // The schema comes first, then the notebook, then the group: each insert needs the row that it
    // refers to.
    for (const std::string& statement : SchemaCreationStatements()) Execute(*session, statement);
    Execute(*session,
            "INSERT INTO notebook (id, title, color_code) VALUES ('" + notebookId + "', '', 16)");
    Execute(*session, "INSERT INTO section_group (id, notebook_id, origin, title) VALUES ('" +
                          groupId + "', '" + notebookId + "', 1, 'G')");
  }

  // Commits a new section whose default template is a new note of that section.
  std::string CommitSectionWithTemplate(bool deferTemplate) {
    SessionTransaction transaction(*session);
    UnitOfWorkImpl unitOfWork(&transaction);
    unitOfWork.SetMapper(std::make_unique<SectionMapper>(*session, groupId, deferTemplate));
    unitOfWork.SetMapper(std::make_unique<NoteMapper>(*session));
    auto* section = new Row(EntityType::Section, "");
    auto* note = new Row(EntityType::Note, section->Id());
    // Closes the circle. The note took the section's id when it was made, but the section had to
    // wait for the note's.
    section->link = note->Id();
    // The note is registered first although its row must be written second, so a commit that
    // succeeds cannot owe its order to the order of registration.
    unitOfWork.RegisterNew(note);
    unitOfWork.RegisterNew(section);
    unitOfWork.Commit();
    const std::string stored =
        QueryText(*session, "SELECT default_note_template_id FROM section WHERE id = '" +
                                section->Id() + "'");
    EXPECT_EQ(stored, note->Id());
    unitOfWork.Clear();
    return stored;
  }

  // Declared before session, which opens a file inside it. Members are destroyed in reverse, so
  // the session closes before the folder goes.
  Testing::TemporaryFolder folder;
  std::unique_ptr<Poco::Data::Session> session;
  std::string notebookId = PocoUuid().ToStdString();
  std::string groupId = PocoUuid().ToStdString();
};

TEST_F(TemplateReferenceTest, ReferenceWrittenAfterTheNoteRowsCommits) {
  CommitSectionWithTemplate(true);
  EXPECT_EQ(QueryText(*session, "PRAGMA foreign_key_check"), "<none>");
}

TEST_F(TemplateReferenceTest, ReferenceWrittenWithTheSectionRowFails) {
  // The section's own INSERT already names a note that is not stored, so Commit throws and the
  // helper's later lines are not reached.
  EXPECT_THROW(CommitSectionWithTemplate(false), Poco::Data::SQLite::ConstraintViolationException);
  // The fixture stores no section, so 0 means that the failed commit left none behind.
  EXPECT_EQ(QueryText(*session, "SELECT COUNT(*) FROM section"), "0");
}

}  // namespace
}  // namespace KestrinCore
