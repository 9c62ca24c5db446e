// The whole-file operations on notebooks opened the way the program opens them.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "api/connection.h"
#include "api/database_file.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "cipher/test_support_cipher.h"
#include "entity_manager/test_support_notebooks.h"

namespace KestrinCore {
namespace {

using namespace Testing;

class DatabaseFileStorageTest : public testing::Test {
 protected:
  CheapKeyDerivation cheapKeys_;
  TemporaryFolder folder_;

  static std::string NotebookIdOf(EntityManager& manager) {
    return QueryText(SessionOf(manager), "SELECT id FROM notebook");
  }
  static ErrorCode FromTemplate(const std::string& file, const std::string& templateFile) {
    const StringImpl name(file);
    const StringImpl source(templateFile);
    return CreateDatabaseFromTemplate(&name, &source);
  }
};

TEST_F(DatabaseFileStorageTest, AnOpenNotebookChangesItsPasswordAndIsBackedUp) {
  const std::string file = folder_.File("diary.knb");
  DestroyingPtr<EntityManager> manager = OpenNotebook(file);
  ASSERT_NE(manager, nullptr);
  const std::string notebookId = NotebookIdOf(*manager);
  const StringImpl password("pw");
  ASSERT_EQ(ChangeDatabasePassword(manager->GetConnection(), &password), ErrorCode::Success);
  const StringImpl name(file);
  EXPECT_EQ(GetSqliteFileType(&name), SqliteFileType::OtherContent);
  EXPECT_EQ(NotebookIdOf(*manager), notebookId);
  CommitOrFail(*manager);

  const std::string backup = folder_.File("diary.kbk");
  const StringImpl backupName(backup);
  EXPECT_EQ(BackupDatabase(manager->GetConnection(), &backupName, nullptr), ErrorCode::Success);
  EXPECT_FALSE(DatabaseNeedsAnyUpdate(manager->GetConnection()));
  manager.reset();
  DestroyingPtr<EntityManager> restored = OpenNotebook(backup, "pw");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(NotebookIdOf(*restored), notebookId);
}

TEST_F(DatabaseFileStorageTest, ATemplateBecomesANewNotebook) {
  const std::string templateFile = folder_.File("template.knb");
  std::string templateId;
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(templateFile);
    ASSERT_NE(manager, nullptr);
    templateId = NotebookIdOf(*manager);
  }
  const std::string file = folder_.File("new.knb");
  std::ofstream(file) << "an older file under the new name";
  ASSERT_EQ(FromTemplate(file, templateFile), ErrorCode::Success);
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(file);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(NotebookIdOf(*manager), templateId);
  }
  DestroyingPtr<EntityManager> original = OpenNotebook(templateFile);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(NotebookIdOf(*original), templateId);

  std::ofstream(folder_.File("text.knb")) << "no notebook";
  EXPECT_EQ(FromTemplate(folder_.File("copy.knb"), folder_.File("text.knb")),
            ErrorCode::InvalidDatabase);
  EXPECT_EQ(FromTemplate(folder_.File("copy.knb"), folder_.File("missing.knb")),
            ErrorCode::InvalidArgument);
  EXPECT_EQ(FromTemplate(folder_.File("copy.knb"), folder_.Path().string()),
            ErrorCode::InvalidArgument);
  // Replacing the template with a copy of itself would delete it first.
  const auto size = std::filesystem::file_size(templateFile);
  EXPECT_EQ(FromTemplate(templateFile, templateFile), ErrorCode::InvalidArgument);
  EXPECT_EQ(std::filesystem::file_size(templateFile), size);
}

}  // namespace
}  // namespace KestrinCore
