#include "import/note_import_services.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "import/import_registration.h"
#include "sessions/core_lookups.h"
#include "sessions/note_file_import.h"
#include "sessions/resource_utils.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

class NoteImportServicesTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Pictures.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    note_ = NoteFacade(AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId()), manager_);
  }
  void TearDown() override { transaction_.reset(); }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  NoteFacade note_{nullptr, nullptr};
};

// The program's start installs the services through the import folder's registration.
TEST_F(NoteImportServicesTest, StartUpInstallsTheServicesThatStorePicturesInNotes) {
  ProgramRegistry registry;
  RegisterImport(registry);
  InstallNoteImportServices(nullptr);
  registry.RunStartUp();
  ASSERT_NE(GetNoteImportServices(), nullptr);

  const QString picture = FilePath(QStringLiteral("dot.png"));
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "PNG"));
  FileImportResult result;
  EXPECT_EQ(ImportFileIntoNote(note_, FilePath("Pictures.knb"), picture, true, true, result),
            ImportResult::kImported);
  const std::vector<KestrinCore::Resource*> pictures =
      note_.GetResources(SystemAttributeIndex::kNoteContentResources);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(note_.GetContentUtf8().contains("<img src=\"" +
                                              GetResourceFileName(*pictures[0]).toUtf8() + "\""));
  EXPECT_TRUE(HasMemoryForNote(note_));
  EXPECT_TRUE(HasMemoryForFile(note_, picture, true));

  const QString notPicture = FilePath(QStringLiteral("fake.png"));
  QFile fake(notPicture);
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  fake.write("not a picture");
  fake.close();
  EXPECT_EQ(ImportFileIntoNote(note_, FilePath("Pictures.knb"), notPicture, true, true, result),
            ImportResult::kFailed);
  EXPECT_EQ(ImportGraphicIntoNote(note_, image, QStringLiteral("Pasted")),
            PictureImportResult::kStored);
  EXPECT_EQ(ImportGraphicIntoNote(note_, QImage(), QString()), PictureImportResult::kFailed);
  EXPECT_EQ(note_.GetResources(SystemAttributeIndex::kNoteContentResources).size(), 2u);

  registry.RunShutDown();
  EXPECT_EQ(GetNoteImportServices(), nullptr);
}

}  // namespace
}  // namespace Kestrin
