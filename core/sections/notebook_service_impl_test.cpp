#include "sections/notebook_service_impl.h"

#include <gtest/gtest.h>

#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/exceptions.h"
#include "api/notebook.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "sections/built_in_sections.h"
#include "sections/notebook_impl.h"
#include "sections/notebook_mapper.h"
#include "sections/section_group_mapper.h"
#include "storage/entity_id_setter.h"

namespace KestrinCore {
namespace {

using Testing::QueryText;

class NotebookServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void Open() {
    reader.reset();
    manager.reset();
    Fallible<EntityManager>* result =
        GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2);
    ASSERT_TRUE(result->IsValid());
    manager.reset(result->GetValue());
    result->Destroy();
  }
  // A second connection on the file, for reading what the entity manager committed.
  Poco::Data::Session& Session() {
    if (!reader) reader = Testing::OpenPlainSession(file);
    return *reader;
  }
  template <class T>
  T& MapperOf(EntityType type) {
    return dynamic_cast<T&>(*manager->GetUnitOfWork()->GetMapper(type));
  }
  NotebookServiceImpl& Service() {
    return dynamic_cast<NotebookServiceImpl&>(*manager->GetNotebookService());
  }
  // Gives the notebook row and the loaded notebook a new id, then runs the rest.
  NotebookServiceImpl::Randomizer ReKeyThen(std::function<void()> rest) {
    return [this, rest](Notebook& notebook) {
      const PocoUuid oldId(notebook.GetId());
      const PocoUuid newId;
      ChangeNotebookId(MapperOf<NotebookMapper>(EntityType::Notebook), oldId, newId);
      dynamic_cast<NotebookImpl&>(notebook).SetId(newId);
      dynamic_cast<EntityIdSetter&>(*manager).SetNotebookId(newId);
      rest();
    };
  }

  Testing::TemporaryFolder folder;
  std::string file = folder.File("n.knb");
  DestroyingPtr<EntityManager> manager;
  std::unique_ptr<Poco::Data::Session> reader;
};

TEST_F(NotebookServiceTest, AnswersCodesWithoutChangingAnything) {
  EXPECT_EQ(Service().RandomizeNotebook(nullptr), ErrorCode::InvalidArgument);
  NotebookServiceImpl withoutRandomizer(manager.get());
  EXPECT_EQ(withoutRandomizer.RandomizeNotebook(manager->GetNotebook()),
            ErrorCode::OperationFailed);
  EXPECT_FALSE(manager->IsTransaction());
}

TEST_F(NotebookServiceTest, NewIdsReachTheRowsThatReferToTheNotebook) {
  Service().SetRandomizer(ReKeyThen([] {}));
  ASSERT_EQ(Service().RandomizeNotebook(manager->GetNotebook()), ErrorCode::Success);
  const std::string id = UuidToStdString(*manager->GetNotebookId());
  EXPECT_EQ(QueryText(Session(), "SELECT id FROM notebook"), id);
  EXPECT_EQ(QueryText(Session(), "SELECT DISTINCT notebook_id FROM section_group"), id);
  EXPECT_EQ(UuidToStdString(manager->GetNotebook()->GetId()), id);
}

// After a refused change the file keeps its ids while the notebook in memory already has a new
// one: the entity manager is done, and only a new opening sees the file as it is.
TEST_F(NotebookServiceTest, RefusedChangeRollsBackAndAReopeningSeesTheOldIds) {
  const std::string before = QueryText(Session(), "SELECT id FROM notebook");
  Service().SetRandomizer(ReKeyThen([this] {
    // Two groups cannot share an id.
    MapperOf<SectionGroupMapper>(EntityType::SectionGroup)
        .ChangeId(UserRootSectionGroupId(), SystemRootSectionGroupId());
  }));
  EXPECT_EQ(Service().RandomizeNotebook(manager->GetNotebook()), ErrorCode::ConstraintViolation);
  EXPECT_FALSE(manager->IsTransaction());
  EXPECT_EQ(QueryText(Session(), "SELECT id FROM notebook"), before);
  EXPECT_NE(UuidToStdString(*manager->GetNotebookId()), before);

  Open();
  EXPECT_EQ(UuidToStdString(*manager->GetNotebookId()), before);
  ASSERT_NE(manager->GetNotebook(), nullptr);
  EXPECT_EQ(QueryText(Session(), "PRAGMA foreign_key_check"), "<none>");
}

// They leave as the library's own exception with their text.
TEST_F(NotebookServiceTest, OtherFailuresPassAndCloseTheTransaction) {
  Service().SetRandomizer([](Notebook&) { throw std::runtime_error("disk"); });
  try {
    Service().RandomizeNotebook(manager->GetNotebook());
    ADD_FAILURE() << "the failure did not pass";
  } catch (const KestrinCoreException& e) {
    EXPECT_EQ(e.GetText(), "disk");
  }
  EXPECT_FALSE(manager->IsTransaction());
}

}  // namespace
}  // namespace KestrinCore
