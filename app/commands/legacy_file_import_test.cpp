/*
 * Checks the import of older topic files into the open notebook, the cancelled save dialog of the
 * new-notebook route and the handling of an unknown destination. A fake importer adds two notes
 * and sets a list width in place of reading a real file. SetUp gives the test window its own
 * session stores, from which the width is read back to show that the view state arrived. Dialogs
 * are answered by a script, which TearDown requires to be finished with nothing unexpected.
 */
#include "commands/legacy_file_import.h"

#include <QFileDialog>
#include <QFileInfo>

#include "api/note_repository.h"
#include "base/exceptions.h"
#include "commands/notebook_test_support.h"
#include "sessions/notebook_opening.h"
#include "sessions/view_session.h"

namespace Kestrin {

// Declared by hand because the definitions sit in a source file without a header; a changed
// signature has to be changed in both places.
std::shared_ptr<WindowSessionStores> MakeTestWindowStores();
int StoredNoteListWidth(WindowSessionStores& stores, const KestrinCore::Uuid& notebookId,
                        const KestrinCore::Uuid& sectionId);

namespace {

// Distinct from -1, which StoredNoteListWidth answers when state is absent.
constexpr int kImportedListWidth = 123;

class LegacyFileImportTest : public NotebookCommandsTest {
 protected:
  void SetUp() override {
    NotebookCommandsTest::SetUp();
    stores_ = MakeTestWindowStores();
    // The window gets a plain pointer while stores_ keeps the ownership, so TearDown takes the
    // pointer back before the base class cleans up.
    window_->sessionStores = stores_.get();
    topic_ = FilePath(QStringLiteral("Topic.kio"));
    SettingsTest::WriteFile(topic_, "older topic");
    // Two notes and a list width, or nothing when asked to fail.
    importer_ = [this](const QString& fileName, CoreSession& session,
                       const KestrinCore::Uuid& sectionId, OutlineSession&, ViewSession& view,
                       const CancelableProgressFactory& progress) {
      // Counted before the failure switch, so a run that fails counts as well.
      ++imports_;
      EXPECT_EQ(fileName, topic_);
      EXPECT_FALSE(progress()->IsCancelled());
      if (fail_) return false;
      AddTopLevelNote(*session.GetEntityManager(), sectionId);
      AddTopLevelNote(*session.GetEntityManager(), sectionId);
      view.SetNoteListWidth(kImportedListWidth);
      return true;
    };
  }
  void TearDown() override {
    window_->sessionStores = nullptr;
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script_.unexpected.empty()) << script_.unexpected.front();
    EXPECT_TRUE(script_.Done());
    NotebookCommandsTest::TearDown();
  }

  static std::vector<KestrinCore::Section*> UserSections(KestrinCore::EntityManager& manager) {
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager.GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    std::vector<KestrinCore::Section*> result;
    for (int32_t i = 0; i < sections->GetCount(); ++i) result.push_back(sections->Get(i));
    return result;
  }
  void ChooseInSaveDialog(const QString& path) {
    script_.Then<QFileDialog>([path](QFileDialog& dialog) {
      if (path.isEmpty()) {
        dialog.reject();
        return;
      }
      dialog.selectFile(path);
      // accept() is protected in QFileDialog but public in QDialog, hence the cast; the virtual
      // call still runs the file dialog's own version.
      static_cast<QDialog&>(dialog).accept();
    });
  }

  DialogScript script_;
  std::shared_ptr<WindowSessionStores> stores_;
  QString topic_;
  LegacyTopicImporter importer_;
  int imports_ = 0;
  bool fail_ = false;
};

TEST_F(LegacyFileImportTest, TwoImportsIntoTheCurrentNotebookGiveTwoSectionsWithTheirState) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  ASSERT_TRUE(OpenNotebookFile(plan, true));
  KestrinCore::EntityManager* manager = Sessions().GetAt(0)->GetEntityManager();
  const AutoUuid notebookId(*manager->GetNotebookId());

  EXPECT_EQ(ImportLegacyFile(topic_, kImportIntoCurrentNotebook, false, importer_), plan);
  EXPECT_EQ(ImportLegacyFile(topic_, kImportIntoCurrentNotebook, true, importer_), plan);
  const std::vector<KestrinCore::Section*> sections = UserSections(*manager);
  // One section came with the notebook and each import added one: 1 + 2 = 3. Index 0 is the
  // notebook's own section, 1 and 2 are the imported ones.
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(ToUnicodeString(sections[1]->GetTitle()), QStringLiteral("Topic"));
  EXPECT_NE(ToUnicodeString(sections[2]->GetTitle()), QStringLiteral("Topic"));
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(manager->GetNoteRepository()->CountNotesInSection(sections[i]->GetId()), 2u);
    EXPECT_EQ(StoredNoteListWidth(*stores_, notebookId.Get(), sections[i]->GetId()),
              kImportedListWidth);
  }
  // The first call may add to the recent list and the second, with noRecent set, may not; the list
  // holds the notebook and not the topic file.
  EXPECT_EQ(GetOptions()->recentFiles, QStringList({plan}));

  fail_ = true;
  EXPECT_TRUE(ImportLegacyFile(topic_, kImportIntoCurrentNotebook, false, importer_).isEmpty());
  // Still three: the section made for the failed import went with the abandoned outer transaction.
  EXPECT_EQ(UserSections(*manager).size(), 3u);
}

TEST_F(LegacyFileImportTest, ACancelledSaveDialogCreatesNothing) {
  const QString target = FilePath(QStringLiteral("Imported.knb"));
  // An empty path makes the script reject the dialog.
  ChooseInSaveDialog(QString());
  EXPECT_TRUE(ImportLegacyFile(topic_, kImportIntoNewNotebook, false, importer_).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(imports_, 0);
  EXPECT_TRUE(Sessions().IsEmpty());
}

TEST_F(LegacyFileImportTest, OpeningATopicFileImportsItAndAnUnknownDestinationRaises) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  ASSERT_TRUE(OpenNotebookFile(plan, true));
  OpenNotebookFiles({topic_}, kImportIntoCurrentNotebook, true, importer_);
  EXPECT_EQ(imports_, 1);
  // The topic file went into the notebook that was already active, so the window's file stays the
  // same.
  EXPECT_EQ(window_->ActiveFileName(), plan);
  EXPECT_THROW(ImportLegacyFile(topic_, static_cast<LegacyImportDestination>(2), true, importer_),
               NotImplementedException);
}

}  // namespace
}  // namespace Kestrin
