#include "import/importers/transacted_import.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "import/importers/import_test_frame.h"

namespace Kestrin {
namespace {

// Adds the notes (level, title) below the import anchor; can refuse, throw or answer.
class ListImport : public TransactedImport {
 public:
  ListImport(ViewFrameCore& frame, std::vector<std::pair<int, QString>> notes)
      : TransactedImport(frame), notes_(std::move(notes)) {}

  ImportResult prepareResult = ImportResult::kCommitted;
  bool throwWhileImporting = false;
  bool answer = true;
  int prepares = 0;
  std::vector<QString> questions;
  std::vector<QString> failures;

 protected:
  ImportResult Prepare() override {
    ++prepares;
    return prepareResult;
  }
  ImportResult DoImport() override {
    IndentOutlineBuilder builder(*entityManager->GetOutline(GetSectionId()), *GetImportParentNote(),
                                 *GetNullUuid());
    for (const auto& [level, title] : notes_) {
      NoteFacade(builder.AddAtLevel(GetImportParentLevel() + level), entityManager).SetTitle(title);
      if (throwWhileImporting) throw std::runtime_error("disk full");
    }
    first_ = builder.GetFirstNoteId();
    return ImportResult::kCommitted;
  }
  AutoUuid GetFirstImportedNoteId() const override { return first_; }
  bool AskToConvertListSection(const QString& message) override {
    questions.push_back(message);
    return answer;
  }
  void ShowFailure(const QString& message) override { failures.push_back(message); }

 private:
  std::vector<std::pair<int, QString>> notes_;
  AutoUuid first_;
};

using TransactedImportTest = ImportTargetTest;

const std::vector<std::pair<int, QString>> kNested{
    {0, QStringLiteral("A")}, {1, QStringLiteral("A1")}, {0, QStringLiteral("B")}};

TEST_F(TransactedImportTest, ATreeGoesInAsOneUndoStepBelowTheShownNote) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("X"), QStringLiteral("Y")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  frame.shownNote = manager_->GetNoteRepository()->GetFirstTopLevelNote(section.Get())->GetId();
  const uint32_t before = Revisions();
  {
    ListImport import(frame, kNested);
    EXPECT_EQ(import.Run(), ImportResult::kCommitted);
    EXPECT_TRUE(import.questions.empty());
  }
  // Level 0 is the shown note's own level: the notes follow it.
  EXPECT_EQ(Outline(section), (Lines{"X", "A", " A1", "B", "Y"}));
  EXPECT_EQ(Revisions(), before + 1);
  EXPECT_EQ(frame.rebuilds, 1);
  ASSERT_TRUE(manager_->GetRevisionService()->Undo());
  EXPECT_EQ(Outline(section), (Lines{"X", "Y"}));
}

TEST_F(TransactedImportTest, NothingOpensWhenTheNotebookIsGoneOrPrepareRefuses) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  frame.unavailable = true;
  ListImport gone(frame, kNested);
  EXPECT_EQ(gone.Run(), ImportResult::kFailed);
  EXPECT_EQ(gone.prepares, 0);

  frame.unavailable = false;
  for (ImportResult code : {ImportResult::kCancelled, ImportResult::kFailed}) {
    ListImport refused(frame, kNested);
    refused.prepareResult = code;
    EXPECT_EQ(refused.Run(), code);
  }
  EXPECT_EQ(Outline(section), (Lines{"X"}));
  EXPECT_EQ(frame.rebuilds, 0);
}

TEST_F(TransactedImportTest, AFailureWhileImportingLeavesNothingAndIsShown) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  const uint32_t before = Revisions();
  ListImport import(frame, kNested);
  import.throwWhileImporting = true;
  EXPECT_EQ(import.Run(), ImportResult::kFailed);
  ASSERT_EQ(import.failures.size(), 1u);
  EXPECT_TRUE(import.failures[0].contains(QStringLiteral("disk full")));
  EXPECT_EQ(Outline(section), (Lines{"X"}));
  EXPECT_EQ(Revisions(), before);
}

TEST_F(TransactedImportTest, ATreeIntoAListSectionAsksFirst) {
  const AutoUuid section = MakeSection(QStringLiteral("Reading list with a rather long title that "
                                                      "goes on and on past the cut"),
                                       KestrinCore::PerspectiveType::List, {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::List);
  frame.listKind = NoteListKind::kFlatList;

  ListImport declined(frame, kNested);
  declined.answer = false;
  EXPECT_EQ(declined.Run(), ImportResult::kCancelled);
  ASSERT_EQ(declined.questions.size(), 1u);
  EXPECT_EQ(
      declined.questions[0],
      QStringLiteral("You are trying to import tree of notes into list section.\r\rDo you want "
                     "to convert section 'Reading list with a rather long title that goes on "
                     "and on past t..' to tree-based, so that the import can proceed?"));
  EXPECT_EQ(Outline(section), (Lines{"X"}));
  EXPECT_TRUE(frame.executed.empty());

  // A flat list is the root's children: the notes go at the end, converted in the same step.
  const uint32_t before = Revisions();
  ListImport accepted(frame, kNested);
  EXPECT_EQ(accepted.Run(), ImportResult::kCommitted);
  EXPECT_EQ(Outline(section), (Lines{"X", "A", " A1", "B"}));
  EXPECT_EQ(frame.executed, std::vector<std::string>{CommandIds::View::ConvertDefaultPerspective});
  EXPECT_EQ(frame.convertedId, frame.GetDefaultPerspective()->GetId());
  EXPECT_EQ(Revisions(), before + 1);
}

TEST_F(TransactedImportTest, FlatNotesIntoAListSectionAskNothing) {
  const AutoUuid section = MakeSection(QStringLiteral("List"), KestrinCore::PerspectiveType::List,
                                       {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::List);
  frame.listKind = NoteListKind::kFlatList;
  ListImport import(frame, {{0, QStringLiteral("A")}, {0, QStringLiteral("B")}});
  EXPECT_EQ(import.Run(), ImportResult::kCommitted);
  EXPECT_TRUE(import.questions.empty());
  EXPECT_TRUE(frame.executed.empty());
  EXPECT_EQ(Outline(section), (Lines{"X", "A", "B"}));
}

TEST_F(TransactedImportTest, TheEmptyNoteOfANewSectionGoesOnlyWhenNotesArrive) {
  struct Case {
    const char* name;
    std::vector<QString> before;
    std::vector<std::pair<int, QString>> imported;
    Lines after;
  };
  const std::vector<Case> cases{
      {"placeholder replaced", {QString()}, kNested, {"A", " A1", "B"}},
      {"nothing imported", {QString()}, {}, {""}},
      {"titled note stays", {QStringLiteral("Kept")}, {{0, QStringLiteral("A")}}, {"Kept", "A"}},
      {"two notes stay", {QString(), QString()}, {{0, QStringLiteral("A")}}, {"", "", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AutoUuid section =
        MakeSection(QString::fromUtf8(c.name), KestrinCore::PerspectiveType::Tree, c.before);
    ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
    ListImport import(frame, c.imported);
    EXPECT_EQ(import.Run(), ImportResult::kCommitted);
    Lines outline = Outline(section);
    // A new note's title may be the default one: compare untitled notes as empty.
    for (QString& line : outline) {
      if (IsDefaultNoteTitle(line)) line.clear();
    }
    EXPECT_EQ(outline, c.after);
  }
}

TEST(ImportProgressTextTest, CountsOneAndMany) {
  EXPECT_EQ(FormatImportProgressText(1), QStringLiteral("Importing notes: 1 note ready"));
  EXPECT_EQ(FormatImportProgressText(0), QStringLiteral("Importing notes: 0 notes ready"));
  EXPECT_EQ(FormatCancelableImportProgressText(12),
            QStringLiteral("Importing notes: 12 notes ready (hold ESC to cancel)"));
}

}  // namespace
}  // namespace Kestrin
