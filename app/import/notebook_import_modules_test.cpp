// Notebook imports as the import command runs them: the CintaNotes module the start lists, over
// a notebook made with the sqlite3 program, the rich-text engine reading the notes' RTF.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QPushButton>
#include <QRegularExpression>

#include "api/section.h"
#include "api/section_repository.h"
#include "commands/dialog_test_support.h"
#include "commands/import_modules.h"
#include "import/import_registration.h"
#include "import/importers/choose_import_sections_dialog.h"
#include "import/importers/cintanotes_test_database.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/transacted_import.h"

namespace Kestrin {
namespace {

QByteArray Sha256(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QByteArray Bytes(KestrinCore::Resource& resource) {
  return OpenResourceStream(resource)->readAll();
}

class CintaNotesRegistrationTest : public ImportTargetTest {
 protected:
  // The notebook opens with the services the import folder adds, as in the program.
  void SetUp() override {
    // Registration comes before the base SetUp, so the registry already knows the services when
    // the notebook opens; RunStartUp is left to the test itself.
    RegisterImport(registry_);
    ImportTargetTest::SetUp();
  }
  // Clearing the cache makes GetAll read what the import wrote instead of sections loaded earlier.
  // The list is destroyed on return but the section is still handed out, so the pointer rests on
  // the manager's cache and must not be used after the next call, which clears it.
  KestrinCore::Section* FindSection(const QString& title) {
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> all(
        manager_->GetSectionRepository()->GetAll());
    for (int32_t i = 0; i < all->GetCount(); ++i)
      if (ToUnicodeString(all->Get(i)->GetTitle()) == title) return all->Get(i);
    return nullptr;
  }
  // The first item with the title wins. When none matches, the result is a facade around a null
  // note, which a test can tell by GetNote().
  NoteFacade FindNote(const KestrinCore::Uuid& sectionId, const QString& title) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(sectionId, *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }
};

// Looks the module up by number, answers its section dialog, then reads the notebook back. What is
// compared later, the file's digest and the revision count, has to be taken before the run.
TEST_F(CintaNotesRegistrationTest, TheImportCommandsModuleImportsTheChosenSections) {
  registry_.RunStartUp();
  const std::vector<ImportModule> modules = ImportModulesOf(registry_);
  const ImportModule* module = FindImportModule(modules, 9);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->filter, QStringLiteral("CintaNotes Notebooks (*.db)|*.db"));

  const QString path = FilePath(QStringLiteral("cinta.db"));
  MakeCintaNotesDatabase(path);
  // The same digest after the run shows that the import left every byte of the source database as
  // it was.
  const QByteArray digest = Sha256(path);
  const AutoUuid anchor =
      MakeSection(QStringLiteral("Anchor"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), anchor.Get(), KestrinCore::PerspectiveType::Tree);
  ScopedTestProgress progress(frame);
  const uint32_t revisions = Revisions();
  // The answer is prepared before the run because the dialog opens inside it. The handler ticks
  // nothing, so a count of 3 means the dialog starts with three sections selected, and OK accepts
  // them as they are.
  AnswerNextDialog<TChooseImportSectionsDialog>([](TChooseImportSectionsDialog& dialog) {
    EXPECT_EQ(dialog.GetSelectedSections().size(), 3u);
    dialog.OkButton->click();
  });
  ASSERT_EQ(module->run(frame, path), ImportResult::kCommitted);
  EXPECT_EQ(Sha256(path), digest);
  EXPECT_GT(Revisions(), revisions);
  // One text per note, in order, with the singular "note" for a count of 1.
  EXPECT_EQ(progress.texts,
            std::vector<QString>({QStringLiteral("Importing notes: 1 note ready"),
                                  QStringLiteral("Importing notes: 2 notes ready"),
                                  QStringLiteral("Importing notes: 3 notes ready")}));

  ASSERT_NE(FindSection(QStringLiteral("Empty")), nullptr);
  ASSERT_NE(FindSection(QStringLiteral("Home")), nullptr);
  // The cache is cleared on every look-up: the id is taken at once.
  KestrinCore::Section* work = FindSection(QStringLiteral("Work"));
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(manager_->GetOutline(work->GetId()) != nullptr, true);
  const AutoUuid workId(work->GetId());

  const NoteFacade formatted = FindNote(workId.Get(), QStringLiteral("Formatted"));
  ASSERT_NE(formatted.GetNote(), nullptr);
  const QString content = QString::fromUtf8(formatted.GetContentUtf8());
  EXPECT_TRUE(content.contains(QStringLiteral("cn-uid-77"))) << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("<li"))) << content.toStdString();
  // Bold and italic over one range, the centred third paragraph indented 2 × 48 points.
  EXPECT_TRUE(content.contains(QStringLiteral("<strong><em>Bold</em></strong>")))
      << content.toStdString();
  // 2 × 48 = 96 points, and 96 × 96 / 72 = 128 pixels. The pattern allows other declarations
  // around the pair but needs the indent right after the alignment.
  EXPECT_TRUE(content.contains(QRegularExpression(
      QStringLiteral("<p style=\"[^\"]*text-align: center; text-indent: 128px;[^\"]*\">"))))
      << content.toStdString();
  // The markers of unformatted text never reach the note.
  EXPECT_FALSE(content.contains(QStringLiteral("DXKHXVLXTX")));
  EXPECT_EQ(formatted.GetTagsText(), QStringLiteral("alpha, beta"));

  // Keyed by file name, so the order in which the attachments come back does not matter.
  std::map<QString, QByteArray> files;
  for (KestrinCore::Resource* file : formatted.GetAttachments())
    files[ToUnicodeString(file->GetFileName())] = Bytes(*file);
  // Counted before the look-ups below: operator[] adds an empty entry for a missing name, so a
  // later count could hide a lost attachment.
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(files[QStringLiteral("one.txt")], QByteArray("single piece"));
  EXPECT_EQ(files[QStringLiteral("three.bin")], CintaNotesThreePieceBytes());

  const NoteFacade plain = FindNote(workId.Get(), QStringLiteral("Plain"));
  EXPECT_TRUE(QString::fromUtf8(plain.GetContentUtf8()).contains(QStringLiteral("just text")));
  // The counterpart of the check on the formatted note: text without formatting must not gain list
  // markup on its way through the rich-text engine.
  EXPECT_FALSE(QString::fromUtf8(plain.GetContentUtf8()).contains(QStringLiteral("<li")));
  EXPECT_EQ(plain.GetComment(), QStringLiteral("a remark"));
  EXPECT_EQ(plain.GetUrl(), QStringLiteral("https://example.org/"));
}

}  // namespace
}  // namespace Kestrin
