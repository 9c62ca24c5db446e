#include "import/note_import_services.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "import/import_registration.h"
#include "sessions/core_lookups.h"
#include "sessions/note_file_import.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "platform/test_application.h"
#include "views/note_exporter.h"

namespace Kestrin {
namespace {

class NoteImportServicesTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Imports.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
  }
  void TearDown() override { transaction_.reset(); }

  NoteFacade NewNote() {
    return NoteFacade(AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId()), manager_);
  }
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  int Import(const NoteFacade& note, const QString& path) {
    FileImportResult result;
    return ImportFileIntoNote(note, FilePath("Imports.knb"), path, true, true, result);
  }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
};

// The program's start installs the services through the import folder's registration; the
// note functions of the notebook layer then import through them.
TEST_F(NoteImportServicesTest, StartUpInstallsTheImportersOfFilesIntoNotes) {
  ProgramRegistry registry;
  RegisterImport(registry);
  InstallNoteImportServices(nullptr);
  registry.RunStartUp();
  ASSERT_NE(GetNoteImportServices(), nullptr);

  const NoteFacade text = NewNote();
  EXPECT_EQ(Import(text, WriteFile("words.txt", "first line\nsecond line")),
            ImportResult::kImported);
  EXPECT_TRUE(text.GetContentUtf8().contains("second line"));
  EXPECT_TRUE(HasMemoryForNote(text));

  const NoteFacade page = NewNote();
  EXPECT_EQ(Import(page, WriteFile("page.md", "# Heading\n\nbody")), ImportResult::kImported);
  EXPECT_TRUE(page.GetContentUtf8().contains("Heading"));

  const QString picture = FilePath(QStringLiteral("dot.png"));
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "PNG"));
  const NoteFacade pictureNote = NewNote();
  EXPECT_TRUE(HasMemoryForFile(pictureNote, picture, true));
  EXPECT_EQ(Import(pictureNote, picture), ImportResult::kImported);
  EXPECT_EQ(pictureNote.GetResources(SystemAttributeIndex::kNoteContentResources).size(), 1u);
  EXPECT_EQ(Import(NewNote(), WriteFile("fake.png", "not a picture")), ImportResult::kFailed);

  const NoteFacade pasted = NewNote();
  EXPECT_EQ(GetNoteImportServices()->ImportGraphic(pasted, image, QString()),
            PictureImportResult::kStored);
  EXPECT_EQ(pasted.GetResources(SystemAttributeIndex::kNoteContentResources).size(), 1u);

  registry.RunShutDown();
  EXPECT_EQ(GetNoteImportServices(), nullptr);
}

// The view's export command reaches the exporters through what the start installs.
TEST_F(NoteImportServicesTest, StartUpInstallsTheSingleNoteExporter) {
  EnsureTestApplication();
  SetNoteExporter(nullptr);
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  NoteExporter* exporter = GetNoteExporter();
  ASSERT_NE(exporter, nullptr);
  const NoteFacade note = NewNote();
  note.SetContentUtf8("<h1>Out</h1><p>going <b>text</b></p>");
  struct Case {
    int filter;
    const char* name;
    QByteArray start;
  };
  for (const Case& c : {Case{NoteExportFilter::kDocx, "out.docx", "PK"},
                        Case{NoteExportFilter::kRtf, "out.rtf", "{\\rtf1"},
                        Case{NoteExportFilter::kHtml, "out.html", "<!DOCTYPE html>"},
                        Case{NoteExportFilter::kPlainText, "out.txt", "Out\r\n"}}) {
    const QString path = FilePath(QString::fromLatin1(c.name));
    exporter->ExportNote(note, FilePath("Imports.knb"), path, c.filter);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    EXPECT_TRUE(file.readAll().startsWith(c.start)) << c.name;
  }
}

// Word and RTF files become rich notes through the reader the start installs, not kept whole.
TEST_F(NoteImportServicesTest, StartUpReadsWordAndRtfFilesIntoNotes) {
  EnsureTestApplication();
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  const NoteFacade source = NewNote();
  source.SetContentUtf8("<h1>Plan</h1><p>keep <b>bold</b> words</p>");
  for (const auto& [filter, name] : {std::pair{NoteExportFilter::kDocx, "plan.docx"},
                                     std::pair{NoteExportFilter::kRtf, "plan.rtf"}}) {
    const QString path = FilePath(QString::fromLatin1(name));
    GetNoteExporter()->ExportNote(source, FilePath("Imports.knb"), path, filter);
    const NoteFacade note = NewNote();
    EXPECT_EQ(Import(note, path), ImportResult::kImported) << name;
    const QByteArray content = note.GetContentUtf8();
    EXPECT_TRUE(content.contains("Plan")) << name << content.constData();
    EXPECT_TRUE(content.contains("font-weight: bold;\">bold</span>")) << name << content.constData();
  }
  registry.RunShutDown();
}

}  // namespace
}  // namespace Kestrin
