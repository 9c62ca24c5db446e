/*
 * Exercises saving, viewing and editing of attachments on files in temporary folders, with dialogs
 * answered by prepared callbacks and the desktop replaced by a recording launcher. A test attaches
 * bytes to a fresh note, queues the answer for the coming dialog and then calls the function under
 * test; the order matters because that call blocks in the dialog until it is answered. The checks
 * then compare file contents, permissions and the resource's data. One notebook transaction spans
 * each test and is abandoned at its end.
 */
#include "import/files/attachment_files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "api/core_values.h"
#include "api/large_object.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_service.h"
#include "api/uuid.h"
#include "base/file_locations.h"
#include "commands/dialog_test_support.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/desktop_launcher.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_import.h"
#include "sessions/test_notebook.h"
#include "settings/options.h"
#include "startup/external_memory_stream.h"
#include "widgets/edit_file_dialog.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Stands in for the desktop: records what it opened and lets a test change the opened file as
// an outside program would.
class TestLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    opened.push_back(url.toLocalFile());
    // Runs inside the call, so the file is already changed when OpenUrl returns to the dialog's
    // code.
    if (onOpen) onOpen(url.toLocalFile());
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return true; }
  std::vector<QString> opened;
  std::function<void(const QString&)> onOpen;
};

// A file that cannot be opened reads as empty, so the tests compare against non-empty bytes to
// prove that it exists.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads what the resource holds now, independent of any copy on disk.
QByteArray DataOf(KestrinCore::Resource& resource) {
  const std::unique_ptr<QBuffer> stream = OpenResourceStream(resource);
  return stream->readAll();
}

class AttachmentFilesTest : public NotebookTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    NotebookTest::SetUp();
    // Set before the options are created and before a test asks for an attachment folder, since a
    // value read earlier would not follow the change.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    CreateOptions();
    external_ = home_.filePath(QStringLiteral("external"));
    QDir().mkpath(external_);
    GetOptions()->SetFileLocation(kExternalFilesLocation, external_);
    // The remembered folder outlives a fixture; without this, a save in one test would decide
    // where the next test's dialog starts.
    ForgetAttachmentSaveFolder();
    // Opened before the section and the note are created, so abandoning it in TearDown discards
    // them together with the attachments.
    manager_->BeginTransaction();
    KestrinCore::Section* section = manager_->GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Files")),
        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    note_ = NoteFacade(manager_->GetOutline(section->GetId())->AddTopLevelNote(), manager_.get());
  }
  void TearDown() override {
    manager_->AbandonTransaction();
    DestroyOptions();
  }

  // Name and extension go in separately: "report" and "pdf" are later proposed as "report.pdf".
  KestrinCore::Resource& Attach(const QString& name, const QString& extension,
                                const QByteArray& bytes) {
    const ExternalMemoryStream stream(bytes.constData(), bytes.size());
    KestrinCore::Resource* resource =
        note_.AddResource(SystemAttributeIndex::kAttachments, stream, name, extension, QString())
            .resource;
    EXPECT_NE(resource, nullptr);
    return *resource;
  }

  // Answers the next save dialog: records where it started, then picks the file (or cancels).
  void AnswerSave(const QString& file) {
    // Only queues the answer, so it has to come before the call that opens the dialog.
    AnswerNextDialog<QFileDialog>([this, file](QFileDialog& dialog) {
      startedIn_ = dialog.directory().absolutePath();
      asksBeforeOverwrite_ = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
      proposed_ = dialog.selectedFiles().value(0);
      // The start folder and the proposed name are recorded above this line, so a canceled dialog
      // reports them too.
      if (file.isEmpty()) return dialog.reject();
      dialog.selectFile(file);
      // QFileDialog makes accept() protected while QDialog has it public. The cast gives access,
      // and the virtual call still runs the file dialog's own version.
      static_cast<QDialog&>(dialog).accept();
    });
  }

  QTemporaryDir home_, runtime_;
  QString external_;
  TestLauncher launcher_;
  // A placeholder until SetUp has a note to put here.
  NoteFacade note_{nullptr, nullptr};
  QString startedIn_, proposed_;
  bool asksBeforeOverwrite_ = false;
};

// Three dialogs in a row: the first starts in the configured folder and saves elsewhere, the
// second starts elsewhere and is canceled, and the third shows that the cancel changed nothing.
TEST_F(AttachmentFilesTest, SavesStartInTheSettingThenInTheLastFolder) {
  KestrinCore::Resource& report = Attach(QStringLiteral("report"), QStringLiteral("pdf"), "%PDF-1");
  const QString elsewhere = home_.filePath(QStringLiteral("elsewhere"));
  QDir().mkpath(elsewhere);
  AnswerSave(elsewhere + QStringLiteral("/saved.pdf"));
  SaveAttachmentAs(report);
  EXPECT_EQ(startedIn_, external_);
  EXPECT_TRUE(asksBeforeOverwrite_);
  EXPECT_TRUE(proposed_.endsWith(QStringLiteral("report.pdf")));
  EXPECT_EQ(ReadAll(elsewhere + QStringLiteral("/saved.pdf")), QByteArray("%PDF-1"));

  AnswerSave(QString());
  SaveAttachmentAs(report);
  EXPECT_EQ(startedIn_, elsewhere);
  // The cancel kept the folder.
  AnswerSave(QString());
  SaveAttachmentAs(report);
  EXPECT_EQ(startedIn_, elsewhere);
}

TEST_F(AttachmentFilesTest, ViewingCopyIsWrittenOnceAndFollowsTheBytes) {
  KestrinCore::Resource& notes = Attach(QStringLiteral("notes"), QStringLiteral("txt"), "first");
  const QString path = ExtractAttachmentForViewing(notes);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(path, AttachmentTempFilePath(notes));
  EXPECT_TRUE(path.contains(UuidToUnicodeString(notes.GetId())));
  EXPECT_EQ(ReadAll(path), QByteArray("first"));
  // Root may write to any file whatever its mode, so the check counts only for other users.
  EXPECT_FALSE(QFileInfo(path).isWritable() && getuid() != 0 &&
               (QFile::permissions(path) & QFileDevice::WriteOwner));
  // In Qt's permission flags 0x0070 is the group and 0x0007 everyone else, so the mask demands
  // that neither has any access to the folder.
  EXPECT_EQ(QFile::permissions(QFileInfo(path).absolutePath()) & 0x0077, 0);
  EXPECT_EQ(AttachmentTempFileUri(notes), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));

  // A second view finds the same bytes and leaves the copy alone.
  const QDateTime old = QDateTime::currentDateTime().addDays(-1);
  {
    // Read-only access is enough to set the time, and the copy permits no more. Dated a day back,
    // a rewritten copy would give itself away by a current time.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(ExtractAttachmentForViewing(notes), path);
  // Compared in whole seconds, so a file system that stores coarser times than the clock does not
  // fail the test.
  EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

  // New bytes in the attachment replace the old copy.
  const QByteArray second = "second";
  const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> data(
      CreateLargeObject(reinterpret_cast<const uint8_t*>(second.constData()), second.size()));
  notes.SetData(*data);
  // The path stays the same because it does not depend on the bytes; only the content changes.
  EXPECT_EQ(ExtractAttachmentForViewing(notes), path);
  EXPECT_EQ(ReadAll(path), second);
}

TEST_F(AttachmentFilesTest, FilesThatRunSomethingAskFirst) {
  // The uppercase extension shows that the check for such files ignores case.
  KestrinCore::Resource& setup = Attach(QStringLiteral("x"), QStringLiteral("EXE"), "MZ");
  bool noWasDefault = false;
  AnswerNextDialog<TTaskDialogForm>([&](TTaskDialogForm& form) {
    noWasDefault = form.CancelButton->isDefault();
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("&No"));
    form.CancelButton->click();
  });
  EXPECT_EQ(ExtractAttachmentForViewing(setup), QString());
  EXPECT_TRUE(noWasDefault);
  // The question comes before the write, so declining leaves no file behind.
  EXPECT_FALSE(QFileInfo::exists(AttachmentTempFilePath(setup)));

  // The earlier refusal is not remembered: the same attachment asks again.
  AnswerNextDialog<TTaskDialogForm>([](TTaskDialogForm& form) { form.OkButton->click(); });
  EXPECT_EQ(ReadAll(ExtractAttachmentForViewing(setup)), QByteArray("MZ"));
}

TEST_F(AttachmentFilesTest, EditingStoresTheFileAndRemovesBothCopies) {
  KestrinCore::Resource& draft = Attach(QStringLiteral("draft"), QStringLiteral("txt"), "old text");
  // Made before the edit so that its removal can be observed afterwards.
  const QString viewing = ExtractAttachmentForViewing(draft);
  ASSERT_TRUE(QFileInfo::exists(viewing));
  // Plays the outside program: it replaces the whole content at the moment the file is opened.
  launcher_.onOpen = [](const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("new text");
  };
  AnswerNextDialog<TEditFileDialog>([](TEditFileDialog& dialog) { dialog.SaveButton->click(); });
  EXPECT_TRUE(EditAttachment(draft, launcher_));
  ASSERT_EQ(launcher_.opened.size(), 1u);
  const QString editing = launcher_.opened.front();
  EXPECT_TRUE(editing.endsWith(QStringLiteral("Edit Attachments/draft.txt")))
      << editing.toStdString();
  EXPECT_EQ(DataOf(draft), QByteArray("new text"));
  EXPECT_FALSE(QFileInfo::exists(editing));
  EXPECT_FALSE(QFileInfo::exists(viewing));
  // The old viewing copy is gone, so this view is written from the stored edit.
  EXPECT_EQ(ReadAll(ExtractAttachmentForViewing(draft)), QByteArray("new text"));

  AnswerNextDialog<TEditFileDialog>([](TEditFileDialog& dialog) { dialog.CancelButton->click(); });
  EXPECT_FALSE(EditAttachment(draft, launcher_));
  EXPECT_EQ(DataOf(draft), QByteArray("new text"));
  EXPECT_FALSE(QFileInfo::exists(editing));
}

TEST_F(AttachmentFilesTest, NamesNeverLeaveTheirFolders) {
  struct Case {
    QString name;
    QString safe;
  };
  // Each slash, backslash or NUL turns into "_", so "../../evil.sh" becomes ".._.._evil.sh". A
  // leading "-" and a lone ".." get "_" in front, and an empty name becomes "_". The NUL case
  // passes its length of 5, as the string would otherwise end at "nul".
  const Case cases[] = {{"plain.txt", "plain.txt"},
                        {"../../evil.sh", ".._.._evil.sh"},
                        {"a\\b.doc", "a_b.doc"},
                        {"-rf", "_-rf"},
                        {"..", "_.."},
                        {QString(), "_"},
                        {QString::fromUtf16(u"nul\0x", 5), "nul_x"}};
  for (const Case& c : cases)
    EXPECT_EQ(SafeAttachmentFileName(c.name), c.safe) << c.name.toStdString();

  KestrinCore::Resource& evil = Attach(QStringLiteral("../../../evil"), QStringLiteral("txt"), "x");
  const QString path = ExtractAttachmentForViewing(evil);
  // Both paths are cleaned first: an unresolved ".." could climb out of the folder and still begin
  // with its name.
  EXPECT_TRUE(QDir::cleanPath(path).startsWith(QDir::cleanPath(GetTempResourcesFolder())));

  // A path past 259 characters is shortened, its extension kept; the address follows it.
  KestrinCore::Resource& longName =
      Attach(QString(300, QLatin1Char('n')), QStringLiteral("txt"), "y");
  // The name alone has 300 + 4 = 304 characters, so it is over the limit wherever the folder lies.
  const QString shortened = AttachmentTempFilePath(longName);
  EXPECT_LE(shortened.size(), 259);
  EXPECT_TRUE(shortened.endsWith(QStringLiteral(".txt")));
  EXPECT_EQ(AttachmentTempFileUri(longName),
            QUrl::fromLocalFile(shortened).toString(QUrl::FullyEncoded));
}

}  // namespace
}  // namespace Kestrin
