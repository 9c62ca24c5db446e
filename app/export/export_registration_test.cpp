// The single-note export that the program's start installs through this folder's
// registration, and what it writes read back through the import folder's.
#include <gtest/gtest.h>

#include <QFile>

#include "export/export_registration.h"
#include "import/import_registration.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/note_file_import.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "views/note_exporter.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace {

class NoteFileExportRegistrationTest : public OpenNotebookTest {
 protected:
  // Needs imports_ to be set first. Only the status is handed back; the details in result are
  // dropped.
  NoteImportResult Import(const NoteFacade& note, const QString& path) {
    FileImportResult result;
    return ImportFileIntoNote(imports_, note, FilePath("Imports.knb"), path, true, true, result);
  }

  // Borrowed from the registry a test creates, so it is usable only while that registry lives.
  // Null until the test sets it.
  NoteImportServices* imports_ = nullptr;
};

// The view's export command reaches the exporters through the hosts the folder adds.
TEST_F(NoteFileExportRegistrationTest, TheFolderAddsTheSingleNoteExporter) {
  EnsureTestApplication();
  ProgramRegistry registry;
  RegisterExport(registry);
  registry.RunStartUp();
  // The registry's services own the exporter, so the registry has to stay in scope for the whole
  // loop.
  NoteExporter* exporter = ViewCommandServicesOf(registry).noteExporter.get();
  ASSERT_NE(exporter, nullptr);
  const NoteFacade note = NewNote();
  note.SetContentUtf8("<h1>Out</h1><p>going <b>text</b></p>");
  // A filter with the first bytes its file must have. They differ for each format, so a filter
  // that reached the wrong exporter would fail; a .docx file is a ZIP package and therefore starts
  // with PK.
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
    // A file that cannot be opened ends the test here, while a wrong start below still lets the
    // remaining formats run.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    EXPECT_TRUE(file.readAll().startsWith(c.start)) << c.name;
  }
}

// Word and RTF files become rich notes through the reader the start installs, not kept whole.
TEST_F(NoteFileExportRegistrationTest, StartUpReadsWordAndRtfFilesIntoNotes) {
  EnsureTestApplication();
  ProgramRegistry registry;
  // Both registrations are needed: the note importer is fetched from the notebook services, the
  // exporter from the view command services.
  RegisterImport(registry);
  RegisterExport(registry);
  registry.RunStartUp();
  imports_ = NotebookServiceMakersOf(registry).noteImports.get();
  const NoteFacade source = NewNote();
  source.SetContentUtf8("<h1>Plan</h1><p>keep <b>bold</b> words</p>");
  for (const auto& [filter, name] : {std::pair{NoteExportFilter::kDocx, "plan.docx"},
                                     std::pair{NoteExportFilter::kRtf, "plan.rtf"}}) {
    const QString path = FilePath(QString::fromLatin1(name));
    ViewCommandServicesOf(registry).noteExporter->ExportNote(source, FilePath("Imports.knb"), path,
                                                             filter);
    // A fresh note for each format, so text read from the first file cannot satisfy the checks for
    // the second.
    const NoteFacade note = NewNote();
    EXPECT_EQ(Import(note, path), NoteImportResult::kImported) << name;
    const QByteArray content = note.GetContentUtf8();
    EXPECT_TRUE(content.contains("Plan")) << name << content.constData();
    // The source has a b element and the note read back a strong one. Checking the markup shows
    // that the formatting survived, not just the words.
    EXPECT_TRUE(content.contains("<strong>bold</strong>")) << name << content.constData();
  }
  // Comes after the last use of imports_, which belongs to the registry's services.
  registry.RunShutDown();
}

}  // namespace
}  // namespace Kestrin
