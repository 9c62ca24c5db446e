/*
 * Checks the wording of the import messages and when they appear. Formatters that take only lists
 * are tested without a fixture; those that name the size limit need an open notebook, which the
 * fixture creates. The fixture also puts a recording application in the global theApp, so the
 * reporters' messages end up in a list the tests can read.
 */
#include "sessions/note_import_reports.h"

#include <gtest/gtest.h>

#include "base/file_locations.h"
#include "platform/test_application.h"
#include "sessions/note_file_attach.h"
#include "sessions/test_sessions.h"
#include "startup/app_impl.h"

namespace Kestrin {
namespace {

// Keeps the messages instead of showing them.
class RecordingApp : public AppImpl {
 public:
  void ShowInformation(const QString& message) override { shown << message; }
  QStringList shown;
};

class NoteImportReportsTest : public SessionsTest {
 protected:
  // The program folder is created before its path, with the closing "/", is handed to
  // InitializeAppFolders. The fatal assertion stops the setup when no notebook opens, so no test
  // body dereferences a null manager.
  void SetUp() override {
    EnsureTestApplication();
    SessionsTest::SetUp();
    QDir().mkpath(folder_.filePath(QStringLiteral("program")));
    InitializeAppFolders(folder_.filePath(QStringLiteral("program")) + u'/');
    manager_.reset(OpenManager(FilePath(QStringLiteral("Reports.knb"))));
    ASSERT_TRUE(manager_);
    app_ = std::make_unique<RecordingApp>();
    theApp = app_.get();
  }
  // theApp is a borrowed pointer to app_, which is destroyed with the fixture after this call;
  // clearing it here keeps later tests from reaching a dead object.
  void TearDown() override { theApp = nullptr; }

  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager_;
  std::unique_ptr<RecordingApp> app_;
};

TEST(NoteImportReportTextsTest, ListsNameTenFilesRelativeToTheirCommonFolder) {
  QStringList eleven;
  for (int i = 1; i <= 11; ++i) eleven << QStringLiteral("/data/in/f%1.txt").arg(i);
  const QStringList lines = FormatFileList(eleven).split(QStringLiteral("\r\n"));
  // Eleven files give ten names and one closing line, so the size is 11 again although the last
  // file is not named.
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines.front(), QStringLiteral("f1.txt"));
  EXPECT_EQ(lines[9], QStringLiteral("f10.txt"));
  EXPECT_EQ(lines.back(), QStringLiteral("and 1 more"));

  EXPECT_EQ(FormatFileList({QStringLiteral("/a/b/x.txt"), QStringLiteral("/a/c/y.txt")}),
            QStringLiteral("b/x.txt\r\nc/y.txt"));
  EXPECT_EQ(FormatNameList({QStringLiteral("One")}), QStringLiteral("One"));
  // The "\r\r" before the first name belongs to the message text; the names themselves are joined
  // by "\r\n".
  EXPECT_EQ(FormatNotesTextLeftOut({QStringLiteral("A"), QStringLiteral("B")}),
            QStringLiteral("The text of the following notes could not be included, so it is "
                           "missing or incomplete:\r\rA\r\nB"));
  EXPECT_EQ(FormatFilesUnreadable({QStringLiteral("/x/a.txt")}),
            QStringLiteral("The following files could not be read, so they were left out of "
                           "their notes. Another program may be using them:\r\ra.txt"));
}

TEST_F(NoteImportReportsTest, TextsNameTheNotebooksLimitAndCount) {
  EXPECT_EQ(FormatMaxNoteSize(*manager_), QStringLiteral("200 MB"));
  // Counts 1 and 3 cover both texts, which differ in more than the number: "image was" and "it"
  // against "images were" and "they".
  EXPECT_EQ(FormatLargeImagesSkipped(*manager_, 1),
            QStringLiteral("1 image was not imported, because it exceeded maximum allowed size of "
                           "200 MB per note"));
  EXPECT_EQ(FormatLargeImagesSkipped(*manager_, 3),
            QStringLiteral("3 images were not imported, because they exceeded maximum allowed "
                           "size of 200 MB per note"));
  EXPECT_EQ(FormatNoteContentTooBig(*manager_),
            QStringLiteral("The note was not created, because its content exceeds maximum "
                           "allowed size of 200 MB per note"));
  // A single path loses its whole folder, so only "big.iso" is named.
  EXPECT_EQ(FormatFilesNotAttached(*manager_, {QStringLiteral("/a/big.iso")}),
            QStringLiteral("The following files were not attached, because they exceeded maximum "
                           "allowed size of 200 MB per note:\r\rbig.iso"));
}

TEST_F(NoteImportReportsTest, ReportersShowOnlyWhatThereIsToReport) {
  // Neither a successful attach nor the too-big status for a note without content may produce a
  // message.
  ReportFileTooBig(*manager_, AttachStatus::kTooBigWithoutContent);
  ReportFileTooBig(*manager_, AttachStatus::kAttached);
  ReportLargeImagesSkipped(*manager_, 0);
  ReportFilesNotAttached(*manager_, {});
  ReportTextNotImported(*manager_, {});
  ReportFilesSkipped({});
  ReportFilesSkippedLowMemory({});
  ReportNotesTextLeftOut({});
  EXPECT_TRUE(app_->shown.isEmpty());

  ReportFileTooBig(*manager_, AttachStatus::kTooBigWithContent);
  ReportFilesSkippedLowMemory({QStringLiteral("/a/x.txt")});
  ShowNoteContentTooBig(*manager_);
  // The list was empty until here, so the three calls above account for every entry, in call
  // order.
  ASSERT_EQ(app_->shown.size(), 3);
  EXPECT_EQ(app_->shown[0], QStringLiteral("The file was not attached, because it exceeds maximum "
                                           "allowed size of 200 MB per note"));
  EXPECT_TRUE(
      app_->shown[1].startsWith(QStringLiteral("There was not enough memory to load the "
                                               "following files")));
  // This message goes on after its list, so the name has "\r\r" on both sides; it also shows that
  // the folder "/a/" was cut off.
  EXPECT_TRUE(app_->shown[1].contains(QStringLiteral("\r\rx.txt\r\r")));
}

}  // namespace
}  // namespace Kestrin
