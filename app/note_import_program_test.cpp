// The note imports of a notebook the real program opens: the import folder's services convert a
// file dropped into a note, and the importers read an RTF note text with the engine's reader, both
// handed to the notebook by the composition root.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "api/collections.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "commands/notebook_open.h"
#include "import/importers/import_columns.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/note_file_import.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"

namespace Kestrin {
namespace {

// Only one word is bold, so finding <strong>rtfzebra</strong> in a note later shows that the RTF
// was converted; text copied in raw would hold {\b rtfzebra} instead.
constexpr char kRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 the {\\b rtfzebra} came\\par}";

struct ImportsSeen {
  // Stays set until the last statement of RunImports clears it, so an early return there shows up
  // as a failure.
  QString failure = QStringLiteral("did not run");
  bool hasServices = false;
  bool hasReader = false;
  NoteImportResult fileResult = NoteImportResult::kFailed;
  QByteArray fileContent;
  QByteArray columnContent;
};

// Runs inside the started program and only records what it finds; the expectations are checked
// after the program has ended. The steps depend on each other, so the first one that yields
// nothing ends the run.
void RunImports(const QString& folder, ImportsSeen& seen) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  const QString file = folder + QStringLiteral("/Imports.knb");
  MakeTasksNotebook(file);
  if (!OpenNotebookFile(file, true)) return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return;
  seen.hasServices = session->GetNoteImportServices() != nullptr;
  seen.hasReader = session->GetRichDocumentReader() != nullptr;
  const QString rtf = folder + QStringLiteral("/Letter.rtf");
  QFile letter(rtf);
  if (!letter.open(QIODevice::WriteOnly) || letter.write(kRtf) < 0) return;
  // QFile buffers its writes, so the file is closed before the import reads it by path.
  letter.close();

  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
      manager.GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
  if (!sections || sections->GetCount() == 0) return;
  const AutoUuid section(sections->Get(0)->GetId());
  // Covers both notes made below. Their contents are copied into seen before the transaction is
  // abandoned at the end.
  ScopedTransaction transaction(session);
  const NoteFacade dropped(AddTopLevelNote(manager, section.Get()), &manager);
  FileImportResult result;
  seen.fileResult =
      ImportFileIntoNote(session->GetNoteImportServices(), dropped, file, rtf, true, true, result);
  seen.fileContent = dropped.GetContentUtf8();
  // A second, fresh note keeps this result apart from that of the file import: here the RTF text
  // is passed directly, with the session's reader, and no import services are involved.
  const NoteFacade column(AddTopLevelNote(manager, section.Get()), &manager);
  ImportNoteContent(column, file, session->GetRichDocumentReader(), kRtf, kImportContentRtf,
                    nullptr);
  seen.columnContent = column.GetContentUtf8();
  transaction.Abandon();
  seen.failure.clear();
}

int RunImportsScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  ImportsSeen seen;
  const QString path = folder.path();
  const int result = RunRealProgram([&seen, &path] { RunImports(path, seen); });
  // The checks sit in a lambda returning void, which ASSERT_EQ requires. If the run stopped early,
  // that assertion leaves the lambda, so the fields still at their defaults add no further
  // failures.
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.failure, QString());
    EXPECT_TRUE(seen.hasServices);
    EXPECT_TRUE(seen.hasReader);
    EXPECT_EQ(seen.fileResult, NoteImportResult::kImported);
    EXPECT_TRUE(seen.fileContent.contains("<strong>rtfzebra</strong>")) << seen.fileContent.data();
    EXPECT_TRUE(seen.columnContent.contains("<strong>rtfzebra</strong>"))
        << seen.columnContent.data();
  });
}

TEST(NoteImportProgramTest, OpenedNotebooksImportFilesAndReadRtfThroughTheProgramsConverters) {
  // In this style the child process runs the test binary afresh up to the statement below, instead
  // of carrying on from a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The scenario's return value becomes the child's exit code, so the 2 returned when the program
  // home cannot be prepared fails the test as well.
  EXPECT_EXIT(std::exit(RunImportsScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
