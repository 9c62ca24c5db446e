/*
 * Tests notebook creation against real files: what they hold afterwards, which dialogs and
 * messages came up, and what a failure leaves on disk. Tests that expect a modal dialog script its
 * answer first, as the call under test does not return until the dialog closes. The result is then
 * examined through a manager, either the one CreateNotebookDatabase returned or one that Inspect
 * opens on the finished file.
 */
#include "commands/notebook_create.h"

#include <sys/resource.h>
#include <QFileInfo>
#include <csignal>

#include "api/note_repository.h"
#include "api/perspective_repository.h"
#include "base/exceptions.h"
#include "commands/new_section_dialog.h"
#include "commands/notebook_test_support.h"
#include "commands/tip_dialog.h"

namespace Kestrin {
namespace {

// Less than the schema of a new notebook takes.
constexpr rlim_t kFullDiskBytes = 16 * 1024;

class NotebookCreateTest : public NotebookCommandsTest {
 protected:
  // Checked after each test, so a dialog that no step expected fails the test even when its own
  // expectations hold.
  void TearDown() override {
    // The call to front() is evaluated only when the check fails, which is when the list has an
    // element.
    EXPECT_TRUE(script_.unexpected.empty()) << script_.unexpected.front();
    EXPECT_TRUE(script_.Done());
    NotebookCommandsTest::TearDown();
  }

  // Opened the library's way for a look inside; the caller owns it.
  static KestrinCore::EntityManager* Inspect(const QString& path) {
    FallibleEntityManagerPtr opened = OpenEntityManager(path);
    EXPECT_TRUE(opened && opened->IsValid());
    return opened->GetValue();
  }
  // The list object is destroyed on return while the sections in it are used afterwards, so
  // callers keep the manager alive for as long as they use these pointers.
  static std::vector<KestrinCore::Section*> UserSections(KestrinCore::EntityManager& manager) {
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager.GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    std::vector<KestrinCore::Section*> result;
    for (int32_t i = 0; i < sections->GetCount(); ++i) result.push_back(sections->Get(i));
    return result;
  }
  static KestrinCore::PerspectiveType TypeOf(KestrinCore::EntityManager& manager,
                                             KestrinCore::Section& section) {
    // The tree or list choice is read from the section's default perspective, which must exist in
    // the notebook because the lookup result is dereferenced at once.
    return manager.GetPerspectiveRepository()
        ->FindById(section.GetDefaultPerspectiveId())
        ->GetType();
  }

  DialogScript script_;
};

// Cancel closes the dialog with 2, which is neither 13 nor 14, so the answer is empty, no section
// is made, the transaction is abandoned and the creation returns false. The file itself was
// already there by then and stays.
TEST_F(NotebookCreateTest, CancellingTheSectionQuestionLeavesTheFileWithoutASection) {
  GetOptions()->newSectionType = kAskNewSectionType;
  script_.Then<TNewSectionDialog>([](TNewSectionDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Section"));
    dialog.CancelButton->click();
  });
  const QString path = FilePath(QStringLiteral("New.knb"));
  EXPECT_FALSE(CreateNotebookFromTemplate(path, QString()));
  ASSERT_TRUE(QFileInfo::exists(path));
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(Inspect(path));
  EXPECT_TRUE(UserSections(*manager).empty());
  EXPECT_EQ(GetOptions()->newSectionType, kAskNewSectionType);
  EXPECT_TRUE(Sessions().IsEmpty());
}

TEST_F(NotebookCreateTest, ARememberedListChoiceMakesAListSectionAndOffersTheTipOnce) {
  GetOptions()->newSectionType = kAskNewSectionType;
  int tips = 0;
  // The order of the steps matters: the section dialog closes with the list result first, and only
  // then does storing the remembered choice bring up the tip.
  script_
      .Then<TNewSectionDialog>([](TNewSectionDialog& dialog) {
        dialog.RememberChoiceEdit->setChecked(true);
        dialog.ListButton->click();
      })
      .Then<TTipDialog>([&tips](TTipDialog& dialog) {
        ++tips;
        dialog.DontShowAgainEdit->setChecked(true);
        dialog.OkButton->click();
      });
  const QString path = FilePath(QStringLiteral("List.knb"));
  ASSERT_TRUE(CreateNotebookFromTemplate(path, QString()));
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(GetOptions()->newSectionType, kListNewSectionType);
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(Inspect(path));
  const std::vector<KestrinCore::Section*> sections = UserSections(*manager);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(ToUnicodeString(sections[0]->GetTitle()), QStringLiteral("Section 1"));
  EXPECT_EQ(TypeOf(*manager, *sections[0]), KestrinCore::PerspectiveType::List);
  EXPECT_EQ(manager->GetNoteRepository()->CountNotesInSection(sections[0]->GetId()), 1u);

  // The remembered choice asks no more.
  ASSERT_TRUE(CreateNotebookFromTemplate(FilePath(QStringLiteral("List2.knb")), QString()));
}

TEST_F(NotebookCreateTest, TheOptionChoosesTheTypeWithoutAsking) {
  struct Case {
    int option;
    KestrinCore::PerspectiveType type;
  };
  int n = 0;
  // The values 1 and 2 are the named ones; 7 matches neither the ask rule nor the list rule and so
  // ends as a tree. No dialog is scripted here, as none of the three values asks.
  for (const Case& c :
       {Case{1, KestrinCore::PerspectiveType::Tree}, Case{2, KestrinCore::PerspectiveType::List},
        Case{7, KestrinCore::PerspectiveType::Tree}}) {
    GetOptions()->newSectionType = c.option;
    const QString path = FilePath(QStringLiteral("T%1.knb").arg(++n));
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(
        CreateNotebookDatabase(path, true));
    ASSERT_TRUE(manager);
    EXPECT_EQ(TypeOf(*manager, *UserSections(*manager).at(0)), c.type) << c.option;
  }
}

TEST_F(NotebookCreateTest, TemplatesAreCopiedAndAnEmptyFirstSectionGetsOneNote) {
  const QString full = MakeNotebook(QStringLiteral("Full.knb"));
  {
    // Destroyed at the end of this block, so the notebook is closed before its file serves as a
    // template.
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(Inspect(full));
    manager->BeginTransaction();
    const AutoUuid section(UserSections(*manager).at(0)->GetId());
    AddTopLevelNote(*manager, section.Get());
    AddTopLevelNote(*manager, section.Get());
    ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
  }
  const QString empty = MakeNotebook(QStringLiteral("Empty.knb"));
  struct Case {
    QString templateFile;
    uint32_t notes;
  };
  int n = 0;
  // The full template brings 2 notes and keeps 2; the empty one has 0 and gets 1.
  for (const Case& c : {Case{full, 2}, Case{empty, 1}}) {
    const QString path = FilePath(QStringLiteral("FromTemplate%1.knb").arg(++n));
    ASSERT_TRUE(CreateNotebookFromTemplate(path, c.templateFile));
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(Inspect(path));
    const std::vector<KestrinCore::Section*> sections = UserSections(*manager);
    ASSERT_EQ(sections.size(), 1u);
    // The title is the template's own; "Section 1" would mean that a section was made instead of
    // taken from the copy.
    EXPECT_EQ(ToUnicodeString(sections[0]->GetTitle()), QStringLiteral("Notes"));
    EXPECT_EQ(manager->GetNoteRepository()->CountNotesInSection(sections[0]->GetId()), c.notes);
  }
}

TEST_F(NotebookCreateTest, ANotebookCannotBeItsOwnTemplateAndAFailedCopyIsReported) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  const QString noNotebook = FilePath(QStringLiteral("junk.knb"));
  // These 64 bytes are no database, but the file exists, so it is tried as a template; the failed
  // copy ends in a message and false, not in an exception.
  SettingsTest::WriteFile(noNotebook, QByteArray(64, 'x'));
  script_.Message().Message();
  // The trailing slash makes the two texts differ, so a plain string comparison would let this
  // pair through; SamePath still has to match them.
  EXPECT_FALSE(CreateNotebookFromTemplate(plan + u'/', plan));
  EXPECT_FALSE(CreateNotebookFromTemplate(FilePath(QStringLiteral("New.knb")), noNotebook));
  ASSERT_EQ(script_.messages.size(), 2u);
  EXPECT_EQ(script_.messages[0], QStringLiteral("Cannot create notebook based on itself!"));
  EXPECT_EQ(script_.messages[1], QStringLiteral("Cannot create notebook from template!"));
  // A template that names no file is ignored.
  EXPECT_TRUE(CreateNotebookFromTemplate(FilePath(QStringLiteral("Plain.knb")),
                                         FilePath(QStringLiteral("none.knb"))));
}

TEST_F(NotebookCreateTest, AFileThatCannotBeMadeRaisesTheCreationError) {
  try {
    CreateNotebookDatabase(FilePath(QStringLiteral("no/such/folder/New.knb")), false);
    FAIL() << "no exception";
  } catch (const CommitException& error) {
    // The detail carries the text with the code, while the message names the cause for the user,
    // here the missing folder.
    EXPECT_TRUE(error.Detail().startsWith(u"Notebook creation error: "));
    EXPECT_EQ(error.Message(),
              QStringLiteral("The folder for the notebook 'New.knb' does not exist."));
    EXPECT_NE(error.ErrorCode(), 1);
  }
}

// A disk that fills while the new notebook is written, with a limit on the size of the files
// this process writes standing in for it: no file stays behind, so the next try finds the name
// free instead of asking whether to overwrite an empty file.
TEST_F(NotebookCreateTest, ACreationThatRunsOutOfRoomLeavesNoFileBehind) {
  const QString path = FilePath(QStringLiteral("Full.knb"));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past the limit a write fails with EFBIG instead of ending the process.
  const sighandler_t previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = kFullDiskBytes;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool created = true;
  try {
    created = CreateNotebookFromTemplate(path, QString());
  } catch (const std::exception&) {
    created = false;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and signal handling apply to the whole process, so both are put back before the checks,
  // and the last creation below can write its file in full.
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(created);
  // SQLite keeps its rollback journal and write-ahead log beside the database under these
  // suffixes; the empty suffix is the notebook itself.
  for (const char* suffix : {"", "-journal", "-wal"})
    EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(suffix))) << suffix;
  EXPECT_TRUE(CreateNotebookFromTemplate(path, QString()));
}

TEST_F(NotebookCreateTest, ASecondSectionOneGetsAUniqueTitle) {
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(
      CreateNotebookDatabase(FilePath(QStringLiteral("Two.knb")), true));
  // CreateFirstSection begins no transaction, so the test does. Both sections are asked for under
  // the same title; the check below wants two different ones, whatever the second becomes.
  manager->BeginTransaction();
  ASSERT_TRUE(CreateFirstSection(*manager));
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
  const std::vector<KestrinCore::Section*> sections = UserSections(*manager);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_NE(ToUnicodeString(sections[0]->GetTitle()), ToUnicodeString(sections[1]->GetTitle()));

  manager->BeginTransaction();
  EXPECT_NE(CreateSectionGroup(*manager, GetUserRootSectionGroupId(), QStringLiteral("Group")),
            nullptr);
  // A section's id names no group, so nothing is created under it and the answer is null.
  EXPECT_EQ(CreateSectionGroup(*manager, sections[0]->GetId(), QStringLiteral("Group")), nullptr);
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
}

}  // namespace
}  // namespace Kestrin
