// The section mapper under a real unit of work on a notebook file, with a stand-in note mapper:
// the writes that depend on note rows written in the same commit.
#include "sections/section_mapper.h"

#include <gtest/gtest.h>

#include <Poco/Data/Session.h>

#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "schema/schema_statements.h"
#include "sections/built_in_sections.h"
#include "sections/section_impl.h"
#include "storage/test_support_mappers.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;
using Testing::Execute;
using Testing::QueryColumn;
using Testing::QueryText;
using Testing::SessionTransaction;

// A note row of a section, nothing more.
class NoteRow : public Entity {
 public:
  explicit NoteRow(std::string sectionId) : sectionId(std::move(sectionId)) {}
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Note; }
  const Uuid& GetId() const override { return id_; }

  std::string sectionId;

 private:
  PocoUuid id_;
};

class NoteRowMapper : public NullMapper, public SectionNotesEraser {
 public:
  explicit NoteRowMapper(Poco::Data::Session& session) : session_(session) {}
  EntityType GetEntityType() const override { return EntityType::Note; }
  void Insert(Entity* entity) override {
    auto* note = static_cast<NoteRow*>(entity);
    std::string id = UuidToStdString(note->GetId());
    session_ << "INSERT INTO note (id, section_id, position) VALUES (?, ?, 1)", use(id),
        use(note->sectionId), now;
  }
  void DeleteNotesOfSection(const Uuid& sectionId) override {
    std::string id = UuidToStdString(sectionId);
    session_ << "DELETE FROM note WHERE section_id = ?", use(id), now;
  }

 private:
  Poco::Data::Session& session_;
};

class SectionMapperTest : public ::testing::Test {
 protected:
  SectionMapperTest()
      : session(Testing::OpenPlainSession(folder.File("n.knb"))),
        transaction(*session),
        unitOfWork(&transaction) {
    for (const std::string& statement : SchemaCreationStatements()) Execute(*session, statement);
    Execute(*session,
            "INSERT INTO notebook (id, title, color_code) VALUES ('" + notebookId + "', '', 16)");
    Execute(*session, "INSERT INTO section_group (id, notebook_id, origin, title) VALUES ('" +
                          groupId + "', '" + notebookId + "', 1, 'G')");
    auto owned = std::make_unique<SectionMapper>(*session, unitOfWork, nullptr);
    mapper = owned.get();
    unitOfWork.SetMapper(std::move(owned));
    unitOfWork.SetMapper(std::make_unique<NoteRowMapper>(*session));
  }
  ~SectionMapperTest() override { unitOfWork.Clear(); }

  SectionImpl* AddSection(const char* title, uint32_t position) {
    auto* section = new SectionImpl(PocoUuid(groupId), Origin::User, StringImpl(title));
    section->SetPosition(position);
    unitOfWork.RegisterNew(section);
    return section;
  }
  std::vector<std::string> Order() {
    return QueryColumn(*session, "SELECT title || ':' || position FROM section ORDER BY position");
  }

  Testing::TemporaryFolder folder;
  std::unique_ptr<Poco::Data::Session> session;
  SessionTransaction transaction;
  UnitOfWorkImpl unitOfWork;
  SectionMapper* mapper = nullptr;
  std::string notebookId = PocoUuid().ToStdString();
  std::string groupId = PocoUuid().ToStdString();
};

TEST_F(SectionMapperTest, PendingPositionsMakeRoomOnlyWhenTaken) {
  for (uint32_t position = 1; position <= 4; ++position) {
    AddSection(std::to_string(position).c_str(), position);
  }
  unitOfWork.Commit();
  AddSection("new", 3);
  AddSection("end", 6);
  unitOfWork.Commit();
  EXPECT_EQ(Order(), (std::vector<std::string>{"1:1", "2:2", "new:3", "3:4", "4:5", "end:6"}));
  EXPECT_EQ(mapper->SelectMaxPosition(PocoUuid(groupId)), 6u);
  EXPECT_EQ(mapper->SelectMaxPosition(PocoUuid()), 0u);
}

TEST_F(SectionMapperTest, UpdateWithoutPendingPositionKeepsPositionOriginAndCreated) {
  SectionImpl* section = AddSection("S", 2);
  unitOfWork.Commit();
  Execute(*session, "UPDATE section SET origin = 0, created = 5");
  section->SetColorCode(4);
  unitOfWork.RegisterDirty(section);
  unitOfWork.Commit();
  EXPECT_EQ(QueryText(*session,
                      "SELECT position || '/' || origin || '/' || created || '/' || "
                      "color_code FROM section"),
            "2/0/5/4");
}

TEST_F(SectionMapperTest, TemplateOfTheSameCommitAndNotesOfADeletedSection) {
  SectionImpl* section = AddSection("S", 1);
  auto* note = new NoteRow(UuidToStdString(section->GetId()));
  section->SetDefaultNoteTemplateId(note->GetId());
  unitOfWork.RegisterNew(note);
  unitOfWork.Commit();
  EXPECT_EQ(QueryText(*session, "SELECT default_note_template_id FROM section"),
            UuidToStdString(note->GetId()));
  EXPECT_EQ(QueryText(*session, "PRAGMA foreign_key_check"), "<none>");

  // A later update keeps the reference; clearing it writes NULL.
  section->SetColorCode(1);
  unitOfWork.RegisterDirty(section);
  unitOfWork.Commit();
  EXPECT_EQ(QueryText(*session, "SELECT default_note_template_id FROM section"),
            UuidToStdString(note->GetId()));
  section->SetDefaultNoteTemplateId(NullUuid());
  unitOfWork.RegisterDirty(section);
  unitOfWork.Commit();
  EXPECT_EQ(QueryText(*session, "SELECT ifnull(default_note_template_id, 'NULL') FROM section"),
            "NULL");

  unitOfWork.RegisterRemoved(section);
  unitOfWork.Commit();
  EXPECT_EQ(QueryText(*session, "SELECT COUNT(*) FROM section"), "0");
  EXPECT_EQ(QueryText(*session, "SELECT COUNT(*) FROM note"), "0");
}

}  // namespace
}  // namespace KestrinCore
