// The View commands over a note's files, its notebook, its section and the favourites, over the
// program's real frame and a real notebook file, and the default attachment pane's choices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/resource_repository.h"
#include "api/revision_service.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "base/command_args.h"
#include "base/file_locations.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "commands/input_dialog.h"
#include "commands/security_dialog.h"
#include "forms/test_frame_fixture.h"
#include "forms/view_command_services_impl.h"
#include "panes/default_attachment_pane_presenter.h"
#include "platform/desktop_launcher.h"
#include "sessions/core_lookups.h"
#include "sessions/current_user.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "settings/options.h"
#include "startup/app_impl.h"
#include "startup/external_memory_stream.h"
#include "views/favorite_commands.h"
#include "views/note_exporter.h"
#include "views/view_command_registration.h"
#include "views/view_command_services.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Answers the modal dialogs that appear, one answer per dialog, in order.
class ModalAnswers {
 public:
  using Answer = std::function<void(QWidget&)>;
  // The timer does the work because a modal dialog keeps the test's own code blocked inside the
  // command. Its nested event loop still delivers timer ticks, so a poll every 5 ms finds the
  // dialog and answers it from there.
  ModalAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  // Queue an answer before running the command that opens its dialog; the command does not return
  // to the test until that dialog has closed.
  void Add(Answer answer) { answers_.push_back(std::move(answer)); }
  bool AllUsed() const { return answers_.empty(); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A dialog is answered once: while it stays the active one, later ticks return here. Because
    // last_ is a QPointer it turns null when the dialog is destroyed, so a later dialog that
    // happens to get the same address still counts as new.
    if (modal == nullptr || modal == last_) return;
    last_ = modal;
    // An unexpected dialog is a failure in its own right, so tests also rely on this to prove that
    // a command refused or finished without asking anything.
    if (answers_.empty()) {
      // A dialog nobody expected is closed, so that the test fails instead of waiting.
      ADD_FAILURE() << "unexpected dialog " << modal->metaObject()->className();
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
      return;
    }
    // The answer is moved out and taken off the queue before it is called, so the callable stays
    // alive through its own call even if it queues further answers.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(*modal);
  }
  QTimer timer_;
  std::deque<Answer> answers_;
  QPointer<QWidget> last_;
};

// A task dialog's texts as the user saw them.
struct SeenDialog {
  QString message;
  QString okCaption;
  QString footer;
  bool cancelIsDefault = false;
};

// Copies the dialog's texts into seen first and clicks afterwards, because the click closes the
// dialog. The pointed-to SeenDialog must outlive the command that opens the dialog; null means the
// texts do not matter.
ModalAnswers::Answer TaskAnswer(bool ok, SeenDialog* seen = nullptr) {
  return [ok, seen](QWidget& widget) {
    auto* form = dynamic_cast<TTaskDialogForm*>(&widget);
    ASSERT_NE(form, nullptr);
    // The footer is recorded only if it would show within the form; a hidden footer comes out as
    // an empty string, whatever text its label holds.
    if (seen != nullptr)
      *seen = {form->MessageLabel->text(), form->OkButton->text(),
               form->FooterLabel->isVisibleTo(form) ? form->FooterLabel->text() : QString(),
               form->CancelButton->isDefault()};
    (ok ? form->OkButton : form->CancelButton)->click();
  };
}

// Several files are passed in one string, each name in double quotes with a space between, as in
// "a.txt" "b.txt". A single name needs no quotes.
ModalAnswers::Answer FileAnswer(const QString& folder, const QString& files,
                                std::function<void()> afterAccept = {}) {
  return [folder, files, afterAccept](QWidget& widget) {
    auto* dialog = dynamic_cast<QFileDialog*>(&widget);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(folder);
    dialog->selectFile(files);
    // QFileDialog makes accept protected while QDialog has it public, so the call goes through the
    // base pointer. It is virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    // Accepting only ends the dialog's event loop; the command goes on once this handler has
    // returned. Whatever runs here therefore happens after the pick and before the command touches
    // the files.
    if (afterAccept) afterAccept();
  };
}

// Creates the file or replaces its whole content; the bytes reach the disk when the QFile is
// destroyed on return.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing the result with non-empty bytes also
// proves that the file exists.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stands in for the desktop.
class RecordingLauncher final : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    opened << url.toString();
    return true;
  }
  bool OpenWith(const QString& path) override {
    opened << path;
    return true;
  }
  // Answers no to every question and keeps its text, while the two open calls only record what
  // they were given and report success.
  bool Confirm(const QString& question) override {
    asked << question;
    return false;
  }
  QStringList opened, asked;
};

// Shared ground for the command tests. Commands run through Run against view, message texts
// collect in shown, dialogs are served by answers, and whatever would go to the desktop lands in
// launcher. A test normally begins with MakeViewOver, since Run, Enabled and SelectRows all use
// view.
class FileCommandTest : public FrameTest {
 protected:
  void SetUp() override {
    // The settings the favourites write go to a home of the test's own.
    ASSERT_TRUE(home.isValid());
    // The old values are read before they are overwritten below. The names are string literals, so
    // keeping bare pointers to them is enough.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
      savedEnvironment.emplace_back(name, qgetenv(name));
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    // The order matters from here on: the environment and the program folder must be in place
    // before the folders are initialised and the options created, or both would be set up from the
    // real home.
    QDir().mkpath(home.path() + "/program");
    InitializeAppFolders(home.path() + "/program/");
    CreateOptions();
    services = MakeProgramViewCommandServices();
    // The command registration and the launcher are handed over before the base set-up runs, so
    // they are already there for whatever it builds.
    frames.commands = &RegisterViewCommands;
    frameLauncher = &launcher;
    FrameTest::SetUp();
    theApp = &app;
    // Messages go into a list and not into a dialog, so a test needs no queued answer for them and
    // can check both their number and their text.
    services.messages = [this](const QString& text) { shown << text; };
    mainCore.Form()->show();
    ASSERT_TRUE(files.isValid());
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the application pointer, the frame, the options and last the
    // environment, so that nothing taken down here sees the real home again.
    theApp = nullptr;
    FrameTest::TearDown();
    DestroyOptions();
    for (const auto& [name, value] : savedEnvironment) qputenv(name, value);
  }

  // A view over the notes, the first one selected.
  void MakeViewOver(std::initializer_list<const char*> titles) {
    // Ids are appended, so a note that a test added by hand beforehand keeps the lower index. Such
    // a note also comes first in the view, and row 0, selected below, is then that one.
    for (const char* title : titles)
      notes.push_back(AutoUuid(AddNote(QString::fromLatin1(title))->GetId()));
    view = &MakeView();
    QApplication::processEvents();
    SelectRows({0});
  }
  // Replaces the selection with the given rows, counted from 0 along GetNext, and focuses the last
  // one named. At least one row is expected and each must exist in the list.
  void SelectRows(std::initializer_list<int> rows) {
    TreeList* tree = FrameOf(*view).GetTreeList(NoteListKind::kOutline);
    tree->ClearSelection();
    TreeListNode* last = nullptr;
    for (int row : rows) {
      last = tree->GetFirstNode();
      for (int i = 0; i < row && last != nullptr; ++i) last = last->GetNext();
      last->SetSelected(true);
    }
    tree->SetFocusedNode(last);
    QApplication::processEvents();
  }
  // The index counts in notes, the order of adding, and is not a row of the view. The facade is
  // built anew from the id on each call, so a check after a command does not lean on an object
  // from before it.
  NoteFacade Note(int index = 0) {
    return NoteFacade::FromNoteId(Manager(), notes.at(index).Get());
  }
  // Adds the bytes as an attachment of the note with that index and writes the change out. The
  // returned pointer is good until the next command; a test that needs the attachment later keeps
  // its id.
  KestrinCore::Resource* Attach(int note, const QString& name, const QString& extension,
                                const QByteArray& bytes) {
    const ExternalMemoryStream stream(bytes.constData(), bytes.size());
    KestrinCore::Resource* resource =
        Note(note)
            .AddResource(SystemAttributeIndex::kAttachments, stream, name, extension, QString())
            .resource;
    // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return resource;
  }
  // Null arguments are replaced by an empty CommandArgs. The command must report that it was
  // executed, and pending events are handled before returning, so that checks see the state after
  // posted work.
  void Run(const char* id, CommandArgs* args = nullptr) {
    CommandArgs none;
    ASSERT_TRUE(view->Execute(id, args != nullptr ? args : &none)) << id;
    QApplication::processEvents();
  }
  bool Enabled(const char* id, CommandArgs* args = nullptr) {
    CommandArgs none;
    return view->GetState(id, args != nullptr ? args : &none).GetEnabled();
  }
  // The info of the latest undo step carries a command id, such as View.InsertAttachment, whereas
  // UndoName gives the step's own name, such as the inserted file's a.txt.
  QString UndoInfo() {
    return QString::fromUtf8(Manager().GetRevisionService()->GetUndoActionInfo().c_str());
  }
  QString UndoName() {
    return QString::fromUtf8(Manager().GetRevisionService()->GetUndoActionName().c_str());
  }
  // Another device's user, and its live lock on a note.
  KestrinCore::User& OtherUser() {
    // Made on first use and then kept, so that locking and unlocking within one test act for the
    // same user.
    if (!other) {
      const CoreStringPtr userName = ToCoreString(QStringLiteral("other"));
      const CoreStringPtr machine = ToCoreString(QStringLiteral("box"));
      const CoreStringPtr idText =
          ToCoreString(QStringLiteral("{5b3ad0f6-8d55-4b8e-9d3e-2a51c7e0a001}"));
      const KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(CreateUuidFromString(idText.get()));
      other.reset(CreateUser(id.get(), userName.get(), machine.get()));
    }
    return *other;
  }
  void LockByOtherUser(const KestrinCore::Uuid& noteId) {
    // The lock's end is given in seconds since the epoch; 3600 seconds ahead keeps it live for the
    // whole test.
    const int64_t inAnHour = QDateTime::currentSecsSinceEpoch() + 3600;
    ASSERT_EQ(Manager().GetNoteService()->LockNoteByUserUntil(noteId, OtherUser(), inAnHour),
              KestrinCore::ErrorCode::Success);
  }
  KestrinCore::DestroyingPtr<KestrinCore::User> other;

  QTemporaryDir home;
  std::vector<std::pair<const char*, QByteArray>> savedEnvironment;
  AppImpl app;
  RecordingLauncher launcher;
  QStringList shown;
  QTemporaryDir files;
  // Its timer runs from construction to the end of the fixture, so dialogs are watched in every
  // test, including those that expect none.
  ModalAnswers answers;
  std::vector<AutoUuid> notes;
  // Not owned here. It points to the view that Run, Enabled and SelectRows act on, and a test may
  // point it at another view, as the restore test does.
  ViewImpl* view = nullptr;
};

// These add nothing to the fixture; they only group the tests under separate names.
class AttachmentCommandFrameTest : public FileCommandTest {};
class NotebookCommandFrameTest : public FileCommandTest {};
class SectionCommandFrameTest : public FileCommandTest {};
class FavoriteCommandFrameTest : public FileCommandTest {};

// --- Attachments ---

TEST_F(AttachmentCommandFrameTest, InsertIsAllOrNothingAndNamesTheUnreadableFile) {
  MakeViewOver({"Note"});
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    WriteFile(files.filePath(QString::fromLatin1(name)), "text");
  // The second file goes between the pick and the read, as a file another program holds would.
  answers.Add(FileAnswer(files.path(), QStringLiteral("\"a.txt\" \"b.txt\" \"c.txt\""),
                         [this] { QFile::remove(files.filePath(QStringLiteral("b.txt"))); }));
  Run("View.InsertAttachment");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(files.filePath(QStringLiteral("b.txt")))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Cannot insert")));
  // a.txt was still there and comes before the missing file, yet it must not be kept either.
  EXPECT_TRUE(Note().GetAttachments().empty());

  // One file: the undo step carries its name.
  answers.Add(FileAnswer(files.path(), QStringLiteral("a.txt")));
  Run("View.InsertAttachment");
  ASSERT_EQ(Note().GetAttachments().size(), 1u);
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.InsertAttachment"));
  EXPECT_EQ(UndoName(), QStringLiteral("a.txt"));
}

TEST_F(AttachmentCommandFrameTest, SaveAllAsksWithNoAsDefaultAndKeepsNamesInsideTheFolder) {
  MakeViewOver({"Note"});
  // Joined plainly to the chosen folder, this name would land one level above it. The test expects
  // the file as x.txt inside the folder.
  Attach(0, QStringLiteral("../x"), QStringLiteral("txt"), "escaped?");
  Attach(0, QStringLiteral("y"), QStringLiteral("txt"), "new y");
  QDir(files.path()).mkdir(QStringLiteral("out"));
  const QString out = files.filePath(QStringLiteral("out"));
  // Only y.txt exists beforehand, so it is the one name the command has to ask about.
  WriteFile(out + QStringLiteral("/y.txt"), "old y");
  answers.Add([out](QWidget& widget) {
    auto* dialog = dynamic_cast<QFileDialog*>(&widget);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(out);
    dialog->selectFile(out);
    static_cast<QDialog*>(dialog)->accept();
  });
  SeenDialog question;
  answers.Add(TaskAnswer(false, &question));
  Run("View.SaveAllAttachments");
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_TRUE(question.cancelIsDefault);
  EXPECT_TRUE(question.message.contains(QStringLiteral("y.txt")));
  // Refusing the replacement keeps the old y.txt, while x.txt, which replaces nothing, is saved
  // all the same.
  EXPECT_EQ(ReadFile(out + QStringLiteral("/y.txt")), QByteArray("old y"));
  EXPECT_EQ(ReadFile(out + QStringLiteral("/x.txt")), QByteArray("escaped?"));
  // This is where ../x.txt would have ended up, seen from the out folder.
  EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("x.txt"))));
}

TEST_F(AttachmentCommandFrameTest, DeleteDefaultAttachmentRemovesTheContentAndTheUrl) {
  MakeViewOver({"Document"});
  const QString path = files.filePath(QStringLiteral("doc.pdf"));
  WriteFile(path, "%PDF-1.4");
  // Both the stored content and the URL are set, so the checks at the end show that one command
  // clears the two together.
  ASSERT_NE(Note().SetExternalContentFromFile(path), nullptr);
  Note().SetUrl(path);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  SeenDialog question;
  answers.Add(TaskAnswer(true, &question));
  Run("View.DeleteDefaultAttachment");
  EXPECT_EQ(question.okCaption, QStringLiteral("&Delete Attachment"));
  EXPECT_TRUE(question.cancelIsDefault);
  EXPECT_TRUE(question.message.contains(QStringLiteral("doc.pdf")));
  EXPECT_FALSE(Note().HasExternalContent());
  EXPECT_FALSE(Note().HasUrl());
}

TEST_F(AttachmentCommandFrameTest, ViewableFilesOpenInThePreviewAndProgramsNeverUnasked) {
  // A list of extensions with their dots, each closed by a semicolon. The text file attached below
  // is in it, the script is not.
  GetOptions()->internalViewFileExtensions = QStringLiteral(".txt;.pdf;");
  MakeViewOver({"Note"});
  // Ids only: each command lets go of the loaded resources.
  const AutoUuid text(Attach(0, QStringLiteral("readme"), QStringLiteral("txt"), "hello")->GetId());
  const AutoUuid script(
      Attach(0, QStringLiteral("run"), QStringLiteral("sh"), "#!/bin/sh\n")->GetId());
  // The attachment commands take their target from these popup variables, so the id has to be set
  // before each run.
  mainCore.PopupVars().SetAttachmentId(text.Get());
  // The frame shows the selected note after a pause, and its pane closes the preview of a note
  // that is no document: that happens before the command, not after it.
  QElapsedTimer settle;
  // Handles events for a full second and does not sleep, because the frame's delayed update can
  // only happen while events are being processed.
  settle.start();
  while (settle.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  Run("View.OpenAttachmentInplace");
  QWebEngineView* browser = FrameOf(*view).GetWebBrowser();
  ASSERT_NE(browser, nullptr);
  // Asked for as source, through the preview scheme, which this fixture's browser lacks.
  const QString asked = browser->page()->requestedUrl().toString();
  EXPECT_TRUE(asked.startsWith(QStringLiteral("preview:")) &&
              asked.contains(QStringLiteral("readme.txt")))
      << asked.toStdString();
  // The text file went to the preview alone; nothing was handed to the desktop.
  EXPECT_TRUE(launcher.opened.isEmpty());

  mainCore.PopupVars().SetAttachmentId(script.Get());
  // The question is answered with no, so the launcher must stay empty. AllUsed proves that the
  // question was really asked and that the command did not simply do nothing.
  answers.Add(TaskAnswer(false));
  Run("View.OpenAttachmentThirdParty");
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST_F(AttachmentCommandFrameTest, RenameChangesTheLetterCase) {
  MakeViewOver({"Note"});
  // The new name differs from the old one only in case, so a comparison that ignores case would
  // take it for unchanged or already in use.
  KestrinCore::Resource* resource = Attach(0, QStringLiteral("report"), QStringLiteral("txt"), "r");
  mainCore.PopupVars().SetAttachmentId(resource->GetId());
  answers.Add([](QWidget& widget) {
    auto* dialog = dynamic_cast<TInputDialog*>(&widget);
    ASSERT_NE(dialog, nullptr);
    dialog->InputTextEdit->setText(QStringLiteral("Report"));
    dialog->OkButton->click();
  });
  Run("View.RenameAttachment");
  ASSERT_EQ(Note().GetAttachments().size(), 1u);
  // Only Report was typed; the extension is expected to be kept, giving Report.txt.
  EXPECT_EQ(ToUnicodeString(Note().GetAttachments()[0]->GetFileName()),
            QStringLiteral("Report.txt"));
}

// --- The notebook ---

TEST_F(NotebookCommandFrameTest, CompactReportsTheSizeDifferenceAndLeavesNoFreePages) {
  MakeViewOver({"Keep"});
  {
    // A large attachment removed again, with the undo history that keeps its bytes cleared,
    // leaves free pages behind.
    QByteArray bytes(400000, '\0');
    // Random bytes cannot be squeezed, so the attachment takes up its full 400000 bytes of pages
    // under any storage.
    for (char& c : bytes) c = static_cast<char>(QRandomGenerator::global()->generate());
    KestrinCore::Resource* big = Attach(0, QStringLiteral("big"), QStringLiteral("bin"), bytes);
    ASSERT_NE(big, nullptr);
    Note().RemoveAttachment(big);
    Manager().GetResourceRepository()->RemoveUnused();
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    Manager().GetRevisionService()->ClearRevisions();
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  }
  const QString file = session->GetFileName();
  // Measured after the clean-up above, so the difference to the later size comes from compacting
  // alone and not from removing the attachment.
  const int64_t before = QFileInfo(file).size();
  Run("View.CompactNotebook");
  const int64_t after = QFileInfo(file).size();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_LT(after, before);
  EXPECT_TRUE(shown[0].contains(FormatFileSize(static_cast<double>(before - after), 0, 1)))
      << shown[0].toStdString();
  // The space freed is in the order of 400000 bytes, so the message should give it in a larger
  // unit.
  EXPECT_FALSE(shown[0].contains(QStringLiteral(" bytes")));
  QProcess shell;
  // Asks SQLite itself how many unused pages the file still has. The test needs the sqlite3 shell
  // on the path; if it cannot be started, the wait below fails.
  shell.start(QStringLiteral("sqlite3"), {file, QStringLiteral("PRAGMA freelist_count;")});
  ASSERT_TRUE(shell.waitForFinished());
  EXPECT_EQ(shell.readAllStandardOutput().trimmed(), QByteArray("0"));
}

TEST_F(NotebookCommandFrameTest, PasswordIsAddedAndRemoved) {
  MakeViewOver({"Secret"});
  const QString file = session->GetFileName();
  // Fills in the security dialog. The password goes into both fields so that the confirmation
  // matches; removing the protection means the box unchecked and both fields empty.
  const auto answer = [](bool protect, const QString& password) {
    return [protect, password](QWidget& widget) {
      auto* dialog = dynamic_cast<TSecurityDialog*>(&widget);
      ASSERT_NE(dialog, nullptr);
      dialog->ProtectionEdit->setChecked(protect);
      dialog->PasswordEdit->setText(password);
      dialog->ConfirmPasswordEdit->setText(password);
      dialog->OkButton->click();
    };
  };
  answers.Add(answer(true, QStringLiteral("s3cret")));
  Run("View.ProtectNotebook");
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  // A plain SQLite file starts with a fixed 16-byte header: the 15 characters of this text and a
  // closing zero byte, which is why the length is given explicitly. A file encrypted as a whole
  // does not show it.
  EXPECT_FALSE(ReadFile(file).startsWith(QByteArray("SQLite format 3", 16)));
  answers.Add(answer(false, QString()));
  Run("View.ProtectNotebook");
  EXPECT_TRUE(ReadFile(file).startsWith(QByteArray("SQLite format 3", 16)));
  // The plain shell reads it again; its checks would need the notebook's own collations.
  QProcess shell;
  // Counting the schema's rows makes the shell read the database's content, so this proves more
  // than the header check above.
  shell.start(QStringLiteral("sqlite3"),
              {file, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
  ASSERT_TRUE(shell.waitForFinished());
  EXPECT_GT(shell.readAllStandardOutput().trimmed().toInt(), 0)
      << shell.readAllStandardError().toStdString();
}

TEST_F(NotebookCommandFrameTest, RenameTakesOnlyANotebookBesideTheOldOne) {
  MakeViewOver({"Note"});
  const QString file = session->GetFileName();
  // The same folder and name in other letter case. The checks that follow need a file system that
  // tells case apart, since the old spelling must no longer exist.
  const QString upper = QFileInfo(file).absolutePath() + QStringLiteral("/FRAMES.knb");
  StringCommandArgs caseOnly(upper);
  Run("View.RenameNotebook", &caseOnly);
  EXPECT_EQ(session->GetFileName(), upper);
  EXPECT_TRUE(QFileInfo::exists(upper));
  EXPECT_FALSE(QFileInfo::exists(file));
  // A target in another folder is refused with one message, and the session keeps the name it got
  // from the first rename.
  StringCommandArgs elsewhere(files.filePath(QStringLiteral("Moved.knb")));
  Run("View.RenameNotebook", &elsewhere);
  EXPECT_EQ(session->GetFileName(), upper);
  EXPECT_EQ(shown.size(), 1);
}

TEST_F(NotebookCommandFrameTest, EmptyTrashCountsAsksAndRefusesWhileAnotherDeviceEdits) {
  MakeViewOver({"Note"});
  Run("View.EmptyTrash");
  EXPECT_EQ(shown, QStringList{QStringLiteral("Notebook Trash is already empty!")});
  // Cleared between steps, so that each size check counts only the messages of the latest run.
  shown.clear();
  // One trashed section and three trashed notes.
  KestrinCore::Section* trashed =
      CreateSection(Manager(), GetDeletedItemsSectionGroupId(), QStringLiteral("Old"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  ASSERT_NE(trashed, nullptr);
  std::vector<AutoUuid> deleted;
  {
    KestrinCore::Outline* outline = Manager().GetOutline(GetDeletedNotesSectionId());
    // The notes are created directly in the section for deleted notes, made from the default
    // template, so no delete command has to work for this test.
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    for (int i = 0; i < 3; ++i)
      deleted.emplace_back(
          builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())->GetId());
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  }
  // One locked note out of three is enough: the whole command must refuse, and the count below
  // shows that the two unlocked notes stay as well.
  LockByOtherUser(deleted[0].Get());
  Run("View.EmptyTrash");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("edited by other users")));
  EXPECT_EQ(Manager().GetNoteRepository()->CountNotesInSection(GetDeletedNotesSectionId()), 3u);
  shown.clear();
  ASSERT_EQ(Manager().GetNoteService()->UnlockNoteByUser(deleted[0].Get(), OtherUser()),
            KestrinCore::ErrorCode::Success);
  SeenDialog question;
  answers.Add(TaskAnswer(true, &question));
  Run("View.EmptyTrash");
  // The counts must be the last thing in the question, one line each with singular and plural told
  // apart. Either line break is accepted, since the dialog may hold the text with \n or \r.
  EXPECT_TRUE(question.message.endsWith(QStringLiteral("\n1 section\n3 notes")) ||
              question.message.endsWith(QStringLiteral("\r1 section\r3 notes")))
      << question.message.toStdString();
  EXPECT_EQ(question.okCaption, QStringLiteral("&Empty Trash"));
  EXPECT_EQ(Manager().GetNoteRepository()->CountNotesInSection(GetDeletedNotesSectionId()), 0u);
  // The group is not expected to end up empty: one section remains in it after the trash has been
  // emptied.
  EXPECT_EQ(Manager().GetSectionRepository()->CountSectionsOfGroup(GetDeletedItemsSectionGroupId()),
            1u);
}

TEST_F(NotebookCommandFrameTest, RestoreRefusesATargetThatIsOpen) {
  CoreSession* backup = OpenNotebook(QStringLiteral("Frames (2024-01-02).kbk"));
  ASSERT_NE(backup, nullptr);
  ASSERT_TRUE(backup->IsBackup());
  KestrinCore::Section* backupSection = AddSection(*backup, QStringLiteral("Old"));
  ASSERT_NE(backupSection, nullptr);
  OpenedSectionSessions opened =
      stores.OpenSection(*backup->GetEntityManager()->GetNotebookId(), backupSection->GetId());
  // Assembled by hand because this view has to show the backup's session and section and not those
  // of the fixture's own notebook. views takes ownership, and view is then pointed at it so that
  // Run acts on the backup.
  views.push_back(std::make_unique<ViewImpl>(
      9, window.get(), mainCore.Core(), &mainCore.ViewEvents(), backup->GetId(),
      backupSection->GetId(), opened.outline, opened.groups, opened.view, &openSessions, frames));
  view = views.back().get();
  FrameOf(*view);
  QApplication::processEvents();
  ASSERT_TRUE(Enabled("View.RestoreBackup"));
  // The target is the notebook open beside it: its session would go on writing into the old file.
  const QString target = session->GetFileName();
  answers.Add([target](QWidget& widget) {
    auto* dialog = dynamic_cast<QFileDialog*>(&widget);
    ASSERT_NE(dialog, nullptr);
    // The replace question of the dialog itself is not what this test is about.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->selectFile(target);
    static_cast<QDialog*>(dialog)->accept();
  });
  Run("View.RestoreBackup");
  EXPECT_TRUE(answers.AllUsed());
  ASSERT_EQ(shown.size(), 1);
  // The message names the open notebook by its bare name, without folder or extension.
  EXPECT_TRUE(shown[0].contains(QStringLiteral("'Frames'"))) << shown[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(target));
  // The refusal must come before the old file is moved aside, so no renamed copy may be left
  // behind.
  EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(" (Replaced by Backup).knb")));
}

// --- The section ---

TEST_F(SectionCommandFrameTest, NewSectionAfterHoldsOneNoteAndRecordsNewSection) {
  MakeViewOver({"Note"});
  // Taken as a starting value because the root group already holds sections; the check is for one
  // more, not for a fixed number.
  const uint32_t before =
      Manager().GetSectionRepository()->CountSectionsOfGroup(GetUserRootSectionGroupId());
  Options* options = GetOptions();
  options->newSectionType = 1;
  Run("View.NewSectionAfter");
  EXPECT_EQ(Manager().GetSectionRepository()->CountSectionsOfGroup(GetUserRootSectionGroupId()),
            before + 1);
  // The undo step is recorded under the id of the plain command, although the one that ran was
  // View.NewSectionAfter.
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.NewSection"));
  // Found by the title a first new section is expected to get. The temporary string lives until
  // the end of this statement, long enough for the lookup.
  KestrinCore::Section* added =
      Manager().GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Section 1")));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Manager().GetNoteRepository()->CountNotesInSection(added->GetId()), 1u);
}

TEST_F(SectionCommandFrameTest, DeleteRefusesTheLastSectionNamingGroupOrNotebook) {
  MakeViewOver({"Note"});
  // No answer is queued, so the refusal must come as a message before any confirmation is asked; a
  // question would fail the test.
  Run("View.DeleteSection");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral("left in the notebook!")));
  // An empty group beside the section is enough to change the wording: the section is still the
  // last one of its level, but the message now speaks of the section group.
  ASSERT_NE(CreateSectionGroup(Manager(), GetUserRootSectionGroupId(), QStringLiteral("Group")),
            nullptr);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  Run("View.DeleteSection");
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].endsWith(QStringLiteral("left in the section group!")));
}

// --- Favourites, export and print ---

class RecordingOrganizer final : public OrganizeFavoritesDialogHost {
 public:
  // Takes the place of the organising dialog: notes how many favourites it was handed, changes
  // none and returns at once.
  int Run(QWidget*, AppFavorites& favorites, QString&) override {
    shown = favorites.GetCount();
    return 0;
  }
  int shown = 0;
};

class RecordingExporter final : public NoteExporter {
 public:
  void ExportNote(const NoteFacade&, const QString&, const QString& fileName,
                  int filterIndex) override {
    // Joins the path and the filter's index with a # sign, so one string comparison checks both.
    exported << fileName + u'#' + QString::number(filterIndex);
  }
  QStringList exported;
};

TEST_F(FavoriteCommandFrameTest, AddedOnceIgnoringCaseCaptionedWithTheCutTitle) {
  // 84 characters, too long for the caption. The expected text keeps the first 64 of the title,
  // "R&D " and 60 times n, and adds two dots. The ampersand is doubled so that the menu shows it
  // and does not take it for a shortcut mark; the doubling does not count towards the 64.
  const QString longTitle = QStringLiteral("R&D ") + QString(80, u'n');
  notes.push_back(AutoUuid(AddNote(longTitle)->GetId()));
  MakeViewOver({"Second"});
  AppFavorites& favorites = GetOptions()->GetFavorites();
  EXPECT_EQ(view->GetState("View.AddFavorite", nullptr).GetCaption(),
            FormatText(LoadResString(Reconst::AddNoteToFavoritesCaption),
                       {QStringLiteral("R&&D ") + QString(60, u'n') + QStringLiteral("..")}));
  Run("View.AddFavorite");
  ASSERT_EQ(favorites.GetCount(), 1);
  const QString first = favorites.GetAt(0).GetLink();
  favorites.RemoveAt(0);
  // Puts the same link back in capitals. With both rows selected, the next run must recognise the
  // first note despite the case and add only the second: 1 + 1 = 2.
  favorites.Add(AppFavorite(first.toUpper(), ShortCut(), false));
  SelectRows({0, 1});
  Run("View.AddFavorite");
  EXPECT_EQ(favorites.GetCount(), 2);
  // An entry whose link leads nowhere must still reach the organiser, which makes three.
  favorites.Add(AppFavorite(QStringLiteral("not a link"), ShortCut(), false));
  auto organizer = std::make_shared<RecordingOrganizer>();
  // The raw pointer gives access to the recorded count; the shared pointers here and in services
  // keep the object alive.
  RecordingOrganizer* recorded = organizer.get();
  services.organizeFavorites = organizer;
  Run("View.OrganizeFavorites");
  EXPECT_EQ(recorded->shown, 3);
}

TEST_F(FavoriteCommandFrameTest, ExportNoteWaitsForItsExporterAndTheViewExportAndPrintingAreThere) {
  MakeViewOver({"a/b: c*d?"});
  // Without an exporter in the services the command is disabled; setting one below is enough to
  // enable it, with the view unchanged.
  EXPECT_FALSE(Enabled("Misc.ExportNote"));
  for (const char* id : {"View.Export", "View.Print", "View.PrintNote", "View.PrintPreview"})
    EXPECT_TRUE(Enabled(id)) << id;
  auto exporter = std::make_shared<RecordingExporter>();
  RecordingExporter* recorded = exporter.get();
  services.noteExporter = exporter;
  // The folder is handed out by reference and outlasts a single export, so it is emptied to keep
  // earlier runs from influencing this one.
  ViewCommandImplementations::ExportNoteCommand::LastExportFolder().clear();
  ASSERT_TRUE(Enabled("Misc.ExportNote"));
  QString offered;
  const QString target = files.filePath(QStringLiteral("note.rtf"));
  answers.Add([&offered, target](QWidget& widget) {
    auto* dialog = dynamic_cast<QFileDialog*>(&widget);
    ASSERT_NE(dialog, nullptr);
    // The suggested name has to be read before selectFile replaces it.
    offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    dialog->selectFile(target);
    static_cast<QDialog*>(dialog)->accept();
  });
  Run("Misc.ExportNote");
  // The title a/b: c*d? loses the characters that do not belong in a file name, while letters and
  // the space stay: ab cd.
  EXPECT_TRUE(offered.startsWith(QStringLiteral("ab cd"))) << offered.toStdString();
  EXPECT_EQ(recorded->exported, QStringList{target + QStringLiteral("#2")});
  EXPECT_EQ(ViewCommandImplementations::ExportNoteCommand::LastExportFolder(), files.path());
}

// --- The default attachment pane ---

class RecordingAttachmentPane final : public NoteDefaultAttachmentPaneView {
 public:
  void ShowPane() override { shown = true; }
  void HidePane() override { shown = false; }
  void ApplyTheme() override {}
  void ShowAttachmentMenu(const QString&) override { menu = QStringLiteral("attachment"); }
  void ShowBrowserMenu() override { menu = QStringLiteral("browser"); }
  // Counts its calls besides keeping the data, so a test can tell an update that set the same
  // content again from one that left the pane alone.
  void SetContent(const DefaultAttachmentPaneDisplayData& shownData, const QPixmap&) override {
    data = shownData;
    ++contents;
  }
  bool shown = false;
  QString menu;
  DefaultAttachmentPaneDisplayData data;
  int contents = 0;
};

class RecordingPreview final : public DefaultAttachmentPreview {
 public:
  bool HasBrowser() override { return true; }
  bool IsVisible() override { return visible; }
  void Hide() override { visible = false; }
  QString GetUrl() override { return url; }
  // Only remembers the address, so nothing is loaded and GetUrl gives back the last request.
  void Navigate(const QString& address) override { url = address; }
  void Reload() override {}
  bool visible = true;
  QString url = QStringLiteral("file:///old");
};

class DefaultAttachmentPaneFrameTest : public FileCommandTest {
 protected:
  // The default template's primary attribute: External Content (7) or URL (30).
  void SetPrimary(int index) {
    // The template is changed, not the note, and the tests do this after the note was made: its
    // pane must follow the template's current setting.
    KestrinCore::Note* templateNote =
        Manager().GetNoteRepository()->Find(GetDefaultNoteTemplateId());
    ASSERT_NE(templateNote, nullptr);
    templateNote->SetPrimaryAttributeId(GetSystemAttributeId(index));
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  }
  std::unique_ptr<NoteDefaultAttachmentPanePresenter> MakePresenter() {
    // Call MakeViewOver first, since view is dereferenced here. The presenter is given pointers to
    // the fixture's pane and preview, which outlive the tests' local presenters.
    return std::make_unique<NoteDefaultAttachmentPanePresenter>(view, session, &FrameOf(*view),
                                                                &pane, &preview, nullptr);
  }
  RecordingAttachmentPane pane;
  RecordingPreview preview;
};

TEST_F(DefaultAttachmentPaneFrameTest, ModeFollowsThePrimaryAttributeAndWhatTheNoteHolds) {
  const QString file = files.filePath(QStringLiteral("a.pdf"));
  WriteFile(file, "%PDF");
  MakeViewOver({"Doc"});
  std::unique_ptr<NoteDefaultAttachmentPanePresenter> presenter = MakePresenter();
  struct Case {
    int primary;
    bool content;
    bool url;
    int mode;
  };
  // The primary attribute decides when the note holds both kinds or neither. If it holds only the
  // other kind, that one wins: a content template with just a URL gives link mode, a URL template
  // with just a file gives attachment mode. Any other primary attribute, here the title, means no
  // pane even with both set.
  const Case cases[] = {
      {SystemAttributeIndex::kExternalContent, false, false,
       DefaultAttachmentPaneMode::kAttachment},
      {SystemAttributeIndex::kExternalContent, false, true, DefaultAttachmentPaneMode::kLink},
      {SystemAttributeIndex::kExternalContent, true, true, DefaultAttachmentPaneMode::kAttachment},
      {SystemAttributeIndex::kUrl, true, false, DefaultAttachmentPaneMode::kAttachment},
      {SystemAttributeIndex::kUrl, true, true, DefaultAttachmentPaneMode::kLink},
      {SystemAttributeIndex::kUrl, false, false, DefaultAttachmentPaneMode::kLink},
      {SystemAttributeIndex::kTitle, true, true, DefaultAttachmentPaneMode::kNone},
  };
  for (const Case& c : cases) {
    SetPrimary(c.primary);
    // All cases share one note, so the content and the URL of the previous case are removed or
    // overwritten each time.
    Note().RemoveExternalContent();
    if (c.content) {
      ASSERT_NE(Note().SetExternalContentFromFile(file), nullptr);
    }
    Note().SetUrl(c.url ? QStringLiteral("https://example.com/") : QString());
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    EXPECT_EQ(presenter->GetDisplayMode(), c.mode) << c.primary << c.content << c.url;
  }
}

TEST_F(DefaultAttachmentPaneFrameTest, TextsMarksAndNoReloadOfTheSameDocument) {
  GetOptions()->autoOpenResource = true;
  MakeViewOver({"Doc"});
  std::unique_ptr<NoteDefaultAttachmentPanePresenter> presenter = MakePresenter();
  // A web address in link mode: the unknown type's icon, no name, opened in the preview.
  SetPrimary(SystemAttributeIndex::kUrl);
  Note().SetUrl(QStringLiteral("https://example.com/page"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // Forgets any earlier address, so the check after the update can only be met by the address that
  // this update opened.
  FrameOf(*view).ResetWebAddress();
  presenter->Update();
  EXPECT_TRUE(pane.shown);
  EXPECT_EQ(pane.menu, QStringLiteral("browser"));
  EXPECT_EQ(pane.data.documentName, QStringLiteral("[No Default Attachment Set]"));
  EXPECT_TRUE(FrameOf(*view).IsWebAddress(QStringLiteral("https://example.com/page")));
  // Nothing has changed between the two updates, so the second must not set the content again.
  const int contents = pane.contents;
  presenter->Update();
  EXPECT_EQ(pane.contents, contents);

  // A stored file that does not preview: the external mark, and the preview closes.
  SetPrimary(SystemAttributeIndex::kExternalContent);
  const QString file = files.filePath(QStringLiteral("data.bin"));
  WriteFile(file, "\x01\x02");
  ASSERT_NE(Note().SetExternalContentFromFile(file), nullptr);
  Note().SetUrl(QString());
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // Set back to visible, so that the check below can only pass if this update hides the preview.
  preview.visible = true;
  presenter->Update();
  EXPECT_EQ(pane.data.linkCaption, QStringLiteral("\u29C9 Open attachment"));
  EXPECT_EQ(pane.data.documentName, QStringLiteral("data.bin"));
  EXPECT_TRUE(pane.data.deleteLabelVisible);
  EXPECT_FALSE(preview.visible);
  // Hiding is not enough: the preview is also sent to an empty page, so it no longer holds the
  // former document.
  EXPECT_EQ(preview.url, QStringLiteral("about:blank"));
  EXPECT_EQ(GetFileTypeName(QStringLiteral("a.pdf")), QStringLiteral("PDF document"));
}

}  // namespace
}  // namespace Kestrin
