// HTML files brought into notes through what the program's start installs: the text importer
// stores the page's pictures in the note and reads none from outside the page's folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "api/resource_uri.h"
#include "import/import_registration.h"
#include "import/note_import_services.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/note_file_import.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// Gives each test an open notebook with a transaction already begun on its session.
class TextImportRegistrationTest : public SessionsTest {
 protected:
  void SetUp() override {
    // The base class is set up first, as the session is opened through it.
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Pages.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
  }
  // Ends the transaction while the session it was made from is still open.
  void TearDown() override { transaction_.reset(); }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
};

TEST_F(TextImportRegistrationTest, AnHtmlFileBringsItsOwnPicturesOnly) {
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  // Borrowed from the registry, which therefore shuts down only after the import and its checks.
  NoteImportServices* imports = NotebookServiceMakersOf(registry).noteImports.get();

  ASSERT_TRUE(QDir(FilePath(QStringLiteral("site"))).mkpath(QStringLiteral("pictures")));
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(FilePath(QStringLiteral("site/pictures/dot.png")), "PNG"));
  // Lies beside the page's folder, not in it. The file exists and is a valid PNG, so a missing
  // file cannot be the reason it stays out of the note.
  ASSERT_TRUE(image.save(FilePath(QStringLiteral("private.png")), "PNG"));
  const QString page = FilePath(QStringLiteral("site/page.html"));
  {
    // The inner block closes the file, which writes out its buffer before the import reads the
    // page.
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<html><head><title>Site page</title></head><body><p><img src=\"pictures/dot.png\">"
        "<img src=\"../private.png\"><img src=\"file://" +
        FilePath(QStringLiteral("private.png")).toUtf8() + "\"></p></body></html>");
  }
  const NoteFacade note(AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId()), manager_);
  FileImportResult result;
  ASSERT_EQ(ImportFileIntoNote(imports, note, FilePath("Pages.knb"), page, true, true, result),
            NoteImportResult::kImported);

  const std::vector<KestrinCore::Resource*> pictures =
      note.GetResources(SystemAttributeIndex::kNoteContentResources);
  // Of the three images only "pictures/dot.png" is below the page's folder; the same private
  // picture is asked for once by a relative path and once by a file URL.
  ASSERT_EQ(pictures.size(), 1u);
  const CoreStringPtr uri(CreateUriForResource(*pictures[0]));
  const QByteArray content = note.GetContentUtf8();
  EXPECT_TRUE(content.contains("src=\"" + QByteArray(uri->c_str()) + "\""))
      << content.toStdString();
  // Both refused images keep their tag but lose their source, hence two empty ones.
  EXPECT_EQ(content.count("src=\"\""), 2) << content.toStdString();
  registry.RunShutDown();
}

}  // namespace
}  // namespace Kestrin
