#include "commands/rename_dialogs.h"

#include <QFile>
#include <QFileInfo>

#include "api/section_group_repository.h"
#include "api/tag_service.h"
#include "commands/input_dialog.h"
#include "commands/name_dialog.h"
#include "commands/notebook_test_support.h"

namespace Kestrin {
namespace {

class RenameDialogsTest : public NotebookCommandsTest {
 protected:
  void SetUp() override {
    NotebookCommandsTest::SetUp();
    plan_ = MakeNotebook(QStringLiteral("Plan.knb"));
    ASSERT_TRUE(OpenNotebookSession(plan_, true));
    manager_ = Sessions().GetAt(0)->GetEntityManager();
    manager_->BeginTransaction();
    beta_ = CreateSection(*manager_, GetUserRootSectionGroupId(), QStringLiteral("Beta"),
                          KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    manager_->GetTagService()->FindOrCreateByLineage(*ToCoreString(QStringLiteral("a/b")));
    ASSERT_EQ(manager_->Commit(), KestrinCore::ErrorCode::Success);
  }
  void TearDown() override {
    EXPECT_TRUE(script_.unexpected.empty()) << script_.unexpected.front();
    EXPECT_TRUE(script_.Done());
    NotebookCommandsTest::TearDown();
  }

  // Runs the check and tells the message it showed; empty when it accepted.
  QString Refusal(const std::function<bool()>& check, bool accepted) {
    script_.messages.clear();
    if (!accepted) script_.Message();
    EXPECT_EQ(check(), accepted);
    return script_.messages.empty() ? QString() : script_.messages.back();
  }

  DialogScript script_;
  QString plan_;
  KestrinCore::EntityManager* manager_ = nullptr;
  KestrinCore::Section* beta_ = nullptr;
};

TEST_F(RenameDialogsTest, TheChecksRefuseWithTheirMessagesAndAcceptTheRest) {
  const RenameSectionTitleEvents section{manager_, AutoUuid(GetUserRootSectionGroupId()),
                                         QStringLiteral("Notes")};
  const RenameNotebookFileNameEvents notebook{folder_.path()};
  const NewTagEvents nested{manager_, QString(), QStringLiteral("a")};
  const RenameTagEvents tag{nullptr, AutoUuid(), QStringLiteral("b")};
  SettingsTest::WriteFile(FilePath(QStringLiteral("Taken.knb")), "x");
  const QString sectionExists =
      QStringLiteral("Section 'Beta' already exists!\r\rPlease type another name.");
  const QString illegal = QStringLiteral(
      "A filename cannot contain any of the following characters: \\ / : * ? \" < > |.");
  struct Case {
    const char* what;
    std::function<bool()> check;
    QString refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"section in other case", [&] { return ValidateSectionTitle(section, "NOTES"); }, {}},
      {"sibling's title", [&] { return ValidateSectionTitle(section, "Beta"); }, sectionExists},
      {"new title", [&] { return ValidateSectionTitle(section, "Gamma"); }, {}},
      {"colon", [&] { return ValidateNotebookFileName(notebook, "Pl:an"); }, illegal},
      {"open notebook", [&] { return ValidateNotebookFileName(notebook, "Plan"); },
       QStringLiteral("Notebook with the same name is already open in Kestrin!")},
      {"existing file", [&] { return ValidateNotebookFileName(notebook, "Taken"); },
       QStringLiteral("The file '%1' already exists! Please type another name.")
           .arg(FilePath(QStringLiteral("Taken.knb")))},
      {"other case is another file",
       [&] { return ValidateNotebookFileName(notebook, "PLAN"); },
       {}},
      {"nested tag that exists", [&] { return ValidateNewTag(nested, "B"); },
       QStringLiteral("Tag with the same name already exists!")},
      {"new nested tag", [&] { return ValidateNewTag(nested, "c"); }, {}},
      {"tag renamed to a lineage", [&] { return ValidateTagRename(tag, "a/b"); },
       QStringLiteral("Tags cannot contain '/' characters")},
      {"tag renamed to a sibling's name", [&] { return ValidateTagRename(tag, "a"); }, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal(c.check, c.refusal.isEmpty()).toStdString(), c.refusal.toStdString())
        << c.what;
  }
}

TEST_F(RenameDialogsTest, AnUnchangedTitleCancelsAndARefusedOneKeepsTheDialogOpen) {
  QString title = QStringLiteral("Notes");
  KestrinCore::Section* notes =
      manager_->GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Notes")));
  ASSERT_NE(notes, nullptr);
  script_.Then<TNameDialog>([](TNameDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Section"));
    dialog.OkButton->click();
  });
  EXPECT_FALSE(RenameSection(title, *manager_, *notes));

  script_
      .Then<TNameDialog>([](TNameDialog& dialog) {
        dialog.NameEdit->setText(QStringLiteral("Beta"));
        dialog.OkButton->click();
      })
      .Message()
      .Then<TNameDialog>([](TNameDialog& dialog) {
        dialog.NameEdit->setText(QStringLiteral("Ideas"));
        dialog.OkButton->click();
      });
  EXPECT_TRUE(RenameSection(title, *manager_, *notes));
  EXPECT_EQ(title, QStringLiteral("Ideas"));
  EXPECT_EQ(script_.messages.size(), 1u);
}

TEST_F(RenameDialogsTest, RenamingANotebookAnswersThePathOfTheNewName) {
  QString path = plan_;
  script_.Then<TNameDialog>([](TNameDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Notebook"));
    EXPECT_EQ(dialog.NameEdit->text(), QStringLiteral("Plan"));
    dialog.NameEdit->setText(QStringLiteral("Work"));
    dialog.OkButton->click();
  });
  ASSERT_TRUE(RenameNotebook(path));
  EXPECT_EQ(path, FilePath(QStringLiteral("Work.knb")));
}

TEST_F(RenameDialogsTest, AnExistingNotebookIsReplacedOnlyOnceTheNewOneExists) {
  const QString old = MakeNotebook(QStringLiteral("Old.knb"));
  const QByteArray oldBytes = SettingsTest::ReadFile(old);
  script_.Message(false);
  bool replace = true;
  EXPECT_TRUE(ValidateNewNotebookName(QStringLiteral("Old"), &replace).isEmpty());
  EXPECT_FALSE(replace);
  EXPECT_EQ(script_.messages[0], QStringLiteral("Notebook with the name '%1' already "
                                                "exists!\r\rDo you want to overwrite it?")
                                     .arg(old));
  EXPECT_EQ(script_.okCaptions[0], QStringLiteral("&Overwrite"));
  EXPECT_TRUE(script_.cancelDefault[0]);

  script_.Message(true);
  ASSERT_EQ(ValidateNewNotebookName(QStringLiteral("Old"), &replace), old);
  EXPECT_TRUE(replace);
  EXPECT_EQ(SettingsTest::ReadFile(old), oldBytes);

  // A new notebook that cannot be made leaves the old file as it was.
  const QString junk = FilePath(QStringLiteral("junk.knb"));
  SettingsTest::WriteFile(junk, QByteArray(64, 'x'));
  script_.Message();
  EXPECT_TRUE(CreateAndOpenNotebook(old, junk, true).isEmpty());
  EXPECT_EQ(SettingsTest::ReadFile(old), oldBytes);
  EXPECT_TRUE(QDir(folder_.path())
                  .entryList({QStringLiteral(".Old-*")}, QDir::Files | QDir::Hidden)
                  .isEmpty());

  EXPECT_EQ(CreateAndOpenNotebook(old, QString(), true), old);
  EXPECT_NE(SettingsTest::ReadFile(old), oldBytes);
  EXPECT_EQ(window_->ActiveFileName(), old);
  EXPECT_EQ(MakeNotebookPath(QStringLiteral("/a"), QStringLiteral("b.c")),
            QStringLiteral("/a/b.c.knb"));
  EXPECT_EQ(ValidateNewNotebookName(QStringLiteral("Fresh v1.2")),
            FilePath(QStringLiteral("Fresh v1.2.knb")));
}

}  // namespace
}  // namespace Kestrin
