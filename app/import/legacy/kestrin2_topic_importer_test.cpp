/*
 * Imports second-generation topics from real zip archives and checks notes, columns, view state,
 * passwords and failures. WriteTopic packs a structure with two note texts, and the fixture's
 * Import runs the operation in a transaction that it commits or abandons by the result, so a
 * failed import is expected to leave no trace. The outline and view sessions belong to the
 * fixture, which lets a test inspect what the importer stored there.
 */
#include "import/legacy/kestrin2_topic_importer.h"

#include <gtest/gtest.h>

#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "base/localization_hook.h"
#include "commands/import_modules.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/transacted_import.h"
#include "import/legacy/legacy_test_support.h"
#include "import/legacy/legacy_topic_operation.h"
#include "sessions/core_lookups.h"
#include "sessions/section_session.h"

namespace Kestrin {
namespace {

class Version2ImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    ImportTargetTest::SetUp();
    InstallResStringHook();
    section_ = MakeSection(QStringLiteral("Topic"), KestrinCore::PerspectiveType::Tree, {});
  }
  // Every topic goes to the same path, so a later call in a test replaces the earlier archive.
  // Entries n0 and n1 are the plain and the RTF text that nodes_ refers to by name.
  QString WriteTopic(const QByteArray& structure, const QString& password = QString(),
                     ZipWriter writer = ZipWriter::InfoZip) {
    const QString path = FilePath(QStringLiteral("old.out"));
    EXPECT_TRUE(WriteZipArchive(path,
                                {{QStringLiteral("structure"), structure},
                                 {QStringLiteral("n0"), QByteArray("Hello plain")},
                                 {QStringLiteral("n1"), QByteArray("{\\rtf1 rich}")}},
                                password, writer));
    return path;
  }
  bool Import(const QString& path) {
    // The importer creates notes before it can know that the rest of the structure is sound, so
    // the transaction has to enclose the whole run.
    ScopedTransaction transaction(session_.get());
    const bool imported =
        ImportLegacyTopic(ui_, path, session_.get(), section_.Get(), &outline_, &view_, nullptr);
    if (imported)
      transaction.Commit();
    else
      transaction.Abandon();
    return imported;
  }
  // The facades stay valid until the next Outline, which clears the cache.
  NoteFacade Find(const QString& title) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }
  KestrinCore::Perspective* DefaultPerspective() {
    KestrinCore::Section* section = manager_->GetSectionRepository()->Find(section_.Get());
    return manager_->GetPerspectiveRepository()->FindById(section->GetDefaultPerspectiveId());
  }

  RecordingLegacyUi ui_;
  AutoUuid section_;
  OutlineSession outline_;
  ViewSession view_;
  // Each node gives comment, icon, level, text entry and one value line per column. Alpha fills
  // all five columns, Beta leaves Status empty and stops at Done, and Gamma has just a title and
  // no text entry. Level 1 puts Beta below Alpha.
  const std::vector<Version2Node> nodes_ = {
      {"first comment", 4, 0, "n0", "Alpha\nopen\nYes\nnot a date\n2"},
      {"", 0, 1, "n1", "Beta\n\n1"},
      {"", 0, 0, "", "Gamma"}};
};

// Containers of Python's zipfile (a stored entry, then deflated ones), plain and with Zip64
// extra fields, read like Info-ZIP's.
TEST_F(Version2ImportTest, TopicsWrittenByPythonsZipfileImportAlike) {
  for (const ZipWriter writer : {ZipWriter::PythonZipfile, ZipWriter::PythonZip64}) {
    // A new section for each writer keeps the second outline from including the notes of the
    // first.
    section_ = MakeSection(QStringLiteral("Zipfile"), KestrinCore::PerspectiveType::Tree, {});
    ASSERT_TRUE(Import(WriteTopic(Version2Structure(nodes_, 2, {1, 0, 0}), QString(), writer)));
    EXPECT_EQ(Outline(section_), (Lines{"Alpha", " Beta", "Gamma"}));
    EXPECT_TRUE(QString::fromUtf8(Find(QStringLiteral("Alpha")).GetContentUtf8())
                    .contains(QStringLiteral("Hello plain")));
  }
}

TEST_F(Version2ImportTest, ColumnsValuesTextsAndViewState) {
  // Taken before the import as the lower bound for Alpha's creation time. Its date line is "not a
  // date", which must be ignored, so the note keeps the time it was made.
  const DateTime before = DateTime::Now();
  ASSERT_TRUE(Import(WriteTopic(Version2Structure(nodes_, 2, {1, 0, 0}))));
  EXPECT_EQ(Outline(section_), (Lines{"Alpha", " Beta", "Gamma"}));

  const NoteFacade alpha = Find(QStringLiteral("Alpha"));
  EXPECT_EQ(alpha.GetComment(), QStringLiteral("first comment"));
  EXPECT_EQ(alpha.GetIcon(), 4);
  EXPECT_TRUE(QString::fromUtf8(alpha.GetContentUtf8()).contains(QStringLiteral("Hello plain")));
  // Times count in days, so 1.0 / 86400 allows one second for rounding.
  EXPECT_GE(alpha.GetCreated().Value(), before.Value() - 1.0 / 86400);
  EXPECT_EQ(alpha.GetPriority(), 1);  // the unknown column's value went nowhere

  // Status and Done are not built in, so the import has to have created them; they are looked up
  // by title because their ids are not known beforehand.
  KestrinCore::Attribute* status =
      manager_->GetAttributeRepository()->FindByTitle(*ToCoreString("Status"));
  KestrinCore::Attribute* done =
      manager_->GetAttributeRepository()->FindByTitle(*ToCoreString("Done"));
  ASSERT_TRUE(status && done);
  EXPECT_EQ(status->GetType(), KestrinCore::AttributeType::Text);
  EXPECT_EQ(done->GetType(), KestrinCore::AttributeType::Checkbox);
  EXPECT_EQ(alpha.GetText(status->GetId()), QStringLiteral("open"));
  EXPECT_TRUE(alpha.GetBoolean(done->GetId()));
  EXPECT_FALSE(Find(QStringLiteral("Beta")).GetBoolean(done->GetId()));  // "1" is no yes

  KestrinCore::Perspective* perspective = DefaultPerspective();
  EXPECT_TRUE(IsPerspectiveAttributeVisible(perspective, status->GetId()));
  EXPECT_TRUE(IsPerspectiveAttributeVisible(perspective, done->GetId()));

  EXPECT_EQ(view_.GetNoteListWidth(), 330);
  // The active index 2 counts nodes from 0 in file order, which makes Gamma the third.
  EXPECT_TRUE(UuidEquals(view_.GetActiveNoteId(), Find(QStringLiteral("Gamma")).GetId()));
  const NoteFacade alphaAgain = Find(QStringLiteral("Alpha"));
  // Of the flags 1, 0, 0 only the first may leave an expanded heading.
  ASSERT_EQ(outline_.GetHeadingCount(), 1);
  EXPECT_TRUE(outline_.GetHeading(alphaAgain.GetId()).IsExpanded());

  const PerspectiveSession& columns = session_->GetNotebookSession()
                                          ->GetSectionSession(section_.Get())
                                          .GetPerspectiveSession(DefaultPerspective()->GetId());
  // Five columns are in the file, but the unknown one is passed over: title, Status, Done and the
  // creation date remain. The date column is hidden yet still listed.
  ASSERT_EQ(columns.GetColumns().size(), 4u);
  EXPECT_EQ(columns.GetColumns()[1].GetWidth().GetValue(), 80);
  EXPECT_FALSE(columns.GetColumns()[3].IsVisible());
}

TEST_F(Version2ImportTest, AProtectedStructureAsksUntilThePasswordFits) {
  const QString path =
      WriteTopic(Version2Structure(nodes_, 0, {0, 0, 0}), QStringLiteral("secret"));
  // The first answer fails and costs one message, the second opens the entry. The dialog is empty
  // at first and then offers the wrong answer again.
  ui_.passwords = {QStringLiteral("wrong"), QStringLiteral("secret")};
  ASSERT_TRUE(Import(path));
  EXPECT_EQ(ui_.messages, std::vector<QString>{QStringLiteral(
                              "The password you entered does not match! Please try again.")});
  EXPECT_EQ(ui_.prefilled, (std::vector<QString>{QString(), QStringLiteral("wrong")}));
  EXPECT_EQ(session_->GetLegacyPassword1(), QStringLiteral("secret"));
  EXPECT_EQ(session_->GetLegacyPassword2(), QStringLiteral("secret"));
  EXPECT_EQ(Outline(section_).size(), 3u);

  // Cancelling the dialog ends the import without a word.
  ui_.messages.clear();
  // The same protected file once more, this time without a password. The three notes counted below
  // are those of the first import, which the abandoned transaction must not touch.
  EXPECT_FALSE(Import(path));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(Outline(section_).size(), 3u);
}

TEST_F(Version2ImportTest, BrokenTopicsLeaveNothing) {
  // Cutting six bytes off the end spoils the flags and the active index, which are read after all
  // node records. The notes exist by then and must be undone.
  QByteArray cut = Version2Structure(nodes_, 2, {1, 0, 0});
  cut.chop(6);
  // With three nodes the valid indexes are 0 to 2. The importer looks up 9 only after its flush,
  // so flushed notes have to disappear as well.
  QByteArray activeOutside = Version2Structure(nodes_, 9, {1, 0, 0});
  QByteArray tooManyNodes = Version2Structure(nodes_, 0, {0, 0, 0});
  // The first byte belongs to the node count, which rises from 3 to 127 or more. At 36 bytes a
  // node that needs at least 4572 bytes, far more than the structure holds.
  tooManyNodes[0] = '\x7f';
  for (const QByteArray& bad : {cut, activeOutside, tooManyNodes}) {
    ui_.messages.clear();
    EXPECT_FALSE(Import(WriteTopic(bad)));
    EXPECT_EQ(ui_.messages,
              std::vector<QString>{QStringLiteral("The topic is corrupted and can't be opened.")});
    EXPECT_TRUE(Outline(section_).empty());
  }
  // No archive at all: the structure cannot be read.
  const QString notZip = FilePath(QStringLiteral("plain.out"));
  QFile file(notZip);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a zip");
  file.close();
  // A file that is no archive is reported through ShowError and not ShowInformation, hence the
  // check of errors in place of messages.
  EXPECT_FALSE(Import(notZip));
  EXPECT_EQ(ui_.errors, std::vector<QString>{QStringLiteral(
                            "Error reading plain.out. Required data does not exist!")});
}

TEST_F(Version2ImportTest, EscapeStopsAfterTheCurrentNode) {
  // The progress object works on a frame, so this test goes through the command's module and not
  // through the fixture's Import. Two of the three nodes are still unread when the cancel takes
  // effect.
  ImportFrame frame(session_.get(), section_.Get(), KestrinCore::PerspectiveType::Tree);
  ScopedTestProgress progress(frame, 1);
  EXPECT_EQ(
      LegacyTopicImportModule(ui_).run(frame, WriteTopic(Version2Structure(nodes_, 0, {0, 0, 0}))),
      ImportResult::kCancelled);
  EXPECT_TRUE(Outline(section_).empty());
}

}  // namespace
}  // namespace Kestrin
