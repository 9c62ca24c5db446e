/*
 * Tests the shared import run against a real notebook session. ListImport makes notes from pairs
 * of level and title, and can refuse in Prepare, throw while importing or answer the conversion
 * question. After a run the tests compare the section's outline, the number of revisions and what
 * the frame and the importer recorded. The revision count shows whether an import was one undo
 * step or left nothing, which the outline alone would not prove.
 */
#include "import/importers/transacted_import.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <new>

#include "api/exceptions.h"
#include "base/exceptions.h"
#include "base/storage_failure.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"

#include "import/importers/import_test_frame.h"

namespace Kestrin {
namespace {

// Adds the notes (level, title) below the import anchor; can refuse, throw or answer.
class ListImport : public TransactedImport {
 public:
  ListImport(ViewFrameCore& frame, std::vector<std::pair<int, QString>> notes)
      : TransactedImport(frame), notes_(std::move(notes)) {}

  // The defaults let a run go through and agree to a conversion; a test changes just the setting
  // it is about.
  ImportResult prepareResult = ImportResult::kCommitted;
  // Called after the first note is made.
  std::function<void()> failWhileImporting;
  bool answer = true;
  // These record what happened instead of showing it: the overrides below open no dialog, and an
  // empty list or a count of 0 proves that a step was not reached.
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
      // Levels in notes_ are relative, so the level of the selected row is added: 0 lands beside
      // the anchor and 1 goes below the note before it, as A1 does below A.
      NoteFacade(builder.AddAtLevel(GetImportParentLevel() + level), entityManager).SetTitle(title);
      // Runs once a note has been written, so a callback that throws leaves something in the open
      // transaction that has to be rolled back.
      if (failWhileImporting) failWhileImporting();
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

// A1 below A is the one nested note, and it is enough to make a list section stop being flat and
// bring up the question.
const std::vector<std::pair<int, QString>> kNested{
    {0, QStringLiteral("A")}, {1, QStringLiteral("A1")}, {0, QStringLiteral("B")}};

TEST_F(TransactedImportTest, ATreeGoesInAsOneUndoStepBelowTheShownNote) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("X"), QStringLiteral("Y")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  // Makes X the import anchor; without a shown note the section's root would be taken.
  frame.shownNote = manager_->GetNoteRepository()->GetFirstTopLevelNote(section.Get())->GetId();
  // Read after the section is made, so the difference below counts the import alone.
  const uint32_t before = Revisions();
  {
    ListImport import(frame, kNested);
    EXPECT_EQ(import.Run(), ImportResult::kCommitted);
    EXPECT_TRUE(import.questions.empty());
  }
  // Level 0 is the shown note's own level: the notes follow it.
  EXPECT_EQ(Outline(section), (Lines{"X", "A", " A1", "B", "Y"}));
  // Three notes were made, yet the count rises by one, and the single Undo below has to remove all
  // three.
  EXPECT_EQ(Revisions(), before + 1);
  EXPECT_EQ(frame.rebuilds, 1);
  ASSERT_TRUE(manager_->GetRevisionService()->Undo());
  EXPECT_EQ(Outline(section), (Lines{"X", "Y"}));
}

// Covers the two exits ahead of the transaction: a failed connection check and a Prepare that does
// not return kCommitted.
TEST_F(TransactedImportTest, NothingOpensWhenTheNotebookIsGoneOrPrepareRefuses) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  frame.unavailable = true;
  ListImport gone(frame, kNested);
  EXPECT_EQ(gone.Run(), ImportResult::kFailed);
  // No call to Prepare shows that the connection is checked before a source is asked for.
  EXPECT_EQ(gone.prepares, 0);

  frame.unavailable = false;
  // Both codes have to come back from Run unchanged, not merged into one kind of refusal.
  for (ImportResult code : {ImportResult::kCancelled, ImportResult::kFailed}) {
    ListImport refused(frame, kNested);
    refused.prepareResult = code;
    EXPECT_EQ(refused.Run(), code);
  }
  EXPECT_EQ(Outline(section), (Lines{"X"}));
  // The list is rebuilt after a commit or after Esc during the import; a refusal in Prepare is
  // neither, even when its code is kCancelled.
  EXPECT_EQ(frame.rebuilds, 0);
}

// Whatever stops the import, nothing of it stays and the person reads what became of it: a
// write the notebook refused says why and that the import can run again, never that text stays
// in an editor; a library's exception, which names only its type, is the import's plain failure.
TEST_F(TransactedImportTest, AFailureWhileImportingLeavesNothingAndSaysWhatBecameOfTheImport) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  // The text the program's own commit exceptions carry in the cases below. It describes a full
  // disk, and the read-only case throws it too, so the wording expected there cannot come from
  // this text.
  const QString editorMessage =
      DescribeStorageFailure(StorageFailureCause::DiskFull, session_->GetFileName());
  const QString couldNotImport = LoadResString(Reconst::ErrorImportCouldNotBeCompleted);
  // Each fragment in said must occur in the message; readOnly takes the write permission off the
  // notebook file while the import runs.
  struct Case {
    const char* what;
    std::function<void()> fail;
    bool readOnly;
    std::vector<QString> said;
  };
  // The cases differ in what the exception offers: a storage error code, a commit error with its
  // number and text, words meant for the user, or nothing readable. The last two expect the
  // general failure text.
  const std::vector<Case> cases = {
      {"the library's flush on a full disk",
       [] { throw KestrinCore::CommitFailedException(KestrinCore::ErrorCode::NotEnoughDiskSpace); },
       false,
       {QStringLiteral("'Import.knb' is full"), QStringLiteral("Nothing was imported"),
        QStringLiteral("import again once there is room")}},
      {"the program's commit on a full disk",
       [&] {
         throw CommitException(editorMessage, 13,
                               QStringLiteral("Commit error: 13 (database or disk is full)"));
       },
       false,
       {QStringLiteral("is full"), QStringLiteral("Nothing was imported")}},
      {"a notebook turned read-only",
       [&] {
         throw CommitException(editorMessage, 8,
                               QStringLiteral("Commit error: 8 (attempt to write a readonly "
                                              "database)"));
       },
       true,
       {QStringLiteral("read-only"), QStringLiteral("once the notebook can be written")}},
      {"the program's own words",
       [] { throw RuntimeException(QStringLiteral("The file 'a.enex' is not an ENEX export")); },
       false,
       {QStringLiteral("The file 'a.enex' is not an ENEX export")}},
      {"a library exception without a text",
       [] { throw KestrinCore::InvalidArgumentException(); },
       false,
       {couldNotImport}},
      {"a failure of the standard library",
       [] { throw std::bad_alloc(); },
       false,
       {couldNotImport}},
  };
  const QString file = session_->GetFileName();
  // The cases share one section, so a note left behind by one of them would also upset the outline
  // of the next.
  for (const Case& c : cases) {
    const uint32_t before = Revisions();
    ListImport import(frame, kNested);
    import.failWhileImporting = c.fail;
    if (c.readOnly) QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_EQ(import.Run(), ImportResult::kFailed) << c.what;
    // Restored straight after Run and before the first ASSERT, which could leave the test with the
    // file still read-only.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Exactly one message: a failure told twice is as wrong as one not told, and the access to
    // index 0 below depends on it.
    ASSERT_EQ(import.failures.size(), 1u) << c.what;
    const QString& message = import.failures[0];
    for (const QString& part : c.said)
      EXPECT_TRUE(message.contains(part)) << c.what << ": " << message.toStdString();
    // Traces of internal texts: type names, and "error:" from the detail of the commit exceptions,
    // such as "Commit error: 13".
    for (const char* internal : {"KestrinCore", "Exception", "bad_alloc", "editor", "error:"})
      EXPECT_FALSE(message.contains(QLatin1String(internal)))
          << c.what << ": " << message.toStdString();
    EXPECT_EQ(Outline(section), (Lines{"X"})) << c.what;
    // An unchanged count shows that no revision was left, even where the outline looks right.
    EXPECT_EQ(Revisions(), before) << c.what;
  }
}

// A module whose own transaction fails to commit (the notebook and CintaNotes imports commit
// theirs themselves) is told as every import is, by the run the import command makes.
TEST_F(TransactedImportTest, AFailureThatLeavesItsModuleIsToldAsAnImports) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  CoreSession* session = session_.get();
  // No TransactedImport takes part here. The module writes a note and throws with its own
  // transaction open, so leaving the lambda drops the note before RunImportModule reports the
  // failure.
  const ImportModule module(
      99, QStringLiteral("Failing"), QString(),
      [&](ViewFrameCore&, const QString&) -> ImportResult {
        ScopedTransaction transaction(session);
        NoteFacade(AddTopLevelNote(*manager_, section.Get()), manager_)
            .SetTitle(QStringLiteral("Made"));
        throw KestrinCore::CommitFailedException(KestrinCore::ErrorCode::NotEnoughDiskSpace);
      });
  std::vector<QString> failures;
  // The callback takes the place of the error box, so the wording can be compared.
  EXPECT_EQ(RunImportModule(module, frame, QString(),
                            [&](const QString& message) { failures.push_back(message); }),
            ImportResult::kFailed);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("Nothing was imported")))
      << failures[0].toStdString();
  EXPECT_FALSE(failures[0].contains(QStringLiteral("KestrinCore"))) << failures[0].toStdString();
  EXPECT_EQ(Outline(section), (Lines{"X"}));
}

TEST_F(TransactedImportTest, ATreeIntoAListSectionAsksFirst) {
  // The title has 70 characters, more than the 64 that the question keeps.
  const AutoUuid section = MakeSection(QStringLiteral("Reading list with a rather long title that "
                                                      "goes on and on past the cut"),
                                       KestrinCore::PerspectiveType::List, {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::List);
  // With a flat list the import anchor is the section's root at level 0, whatever note is shown.
  frame.listKind = NoteListKind::kFlatList;

  ListImport declined(frame, kNested);
  declined.answer = false;
  // DoImport succeeded here and the notes existed when the question came, so the outline below
  // proves that declining drops notes already made.
  EXPECT_EQ(declined.Run(), ImportResult::kCancelled);
  ASSERT_EQ(declined.questions.size(), 1u);
  // The first 64 characters end at the "t" of "the", and two dots mark the cut.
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
  // The whole list is compared, so the conversion has to be the one command executed, and it must
  // not run twice.
  EXPECT_EQ(frame.executed, std::vector<std::string>{CommandIds::View::ConvertDefaultPerspective});
  EXPECT_EQ(frame.convertedId, frame.GetDefaultPerspective()->GetId());
  // The notes and the conversion share one revision because the command runs inside the import's
  // transaction.
  EXPECT_EQ(Revisions(), before + 1);
}

// Level 0 throughout keeps the section flat, so the same kind of section that asks about kNested
// gets neither question nor command.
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
  // Each case after the first fails one condition of the removal: nothing imported leaves the
  // count at 1, below the 2 it needs; "Kept" is not an empty or default title; and two notes at
  // the start mean the section had no single note.
  const std::vector<Case> cases{
      {"placeholder replaced", {QString()}, kNested, {"A", " A1", "B"}},
      {"nothing imported", {QString()}, {}, {""}},
      {"titled note stays", {QStringLiteral("Kept")}, {{0, QStringLiteral("A")}}, {"Kept", "A"}},
      {"two notes stay", {QString(), QString()}, {{0, QStringLiteral("A")}}, {"", "", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a section of its own, since the removal depends on how many notes the section
    // held before.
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
  // Zero takes the plural form.
  EXPECT_EQ(FormatImportProgressText(0), QStringLiteral("Importing notes: 0 notes ready"));
  EXPECT_EQ(FormatCancelableImportProgressText(12),
            QStringLiteral("Importing notes: 12 notes ready (hold ESC to cancel)"));
}

}  // namespace
}  // namespace Kestrin
