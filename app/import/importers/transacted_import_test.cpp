#include "import/importers/transacted_import.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "api/note_repository.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/revision_service.h"
#include "base/command_ids.h"
#include "bridge/core_strings.h"
#include "bridge/uuid_command_args.h"
#include "sessions/indent_outline_builder.h"
#include "api/tree_item.h"
#include "platform/test_application.h"
#include "platform/tree_list.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// The view and frame of one section: they answer from fields and record the conversion command.
class ImportFrame : public View, public ViewFrameCore {
 public:
  ImportFrame(CoreSession* session, const KestrinCore::Uuid& sectionId,
              KestrinCore::PerspectiveType type)
      : session_(session), sectionId_(sectionId), perspective_(::CreatePerspective(type)) {}

  bool Execute(const std::string& id, CommandArgs* args) override {
    executed.push_back(id);
    if (id == CommandIds::View::ConvertDefaultPerspective) {
      convertedId = AsUuidCommandArgs(args)->GetValue();
      perspective_->SetType(KestrinCore::PerspectiveType::Tree);
    }
    return true;
  }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  Window* GetWindow() override { return nullptr; }
  int GetId() const override { return 1; }
  SessionId GetCoreSessionId() const override { return session_->GetId(); }
  CoreSession* GetCoreSession() override { return session_; }
  const KestrinCore::Uuid& GetSectionId() const override { return sectionId_.Get(); }
  bool IsInTemplatesOrTrash() const override { return false; }
  bool IsInitializing() const override { return false; }
  ViewFrameCore* GetFrameCore() override { return this; }
  const KestrinCore::Uuid& GetShownNoteId() const override { return shownNote.Get(); }
  QString ComposeCaption(bool) override { return QString(); }
  bool CanModify() override { return true; }
  KestrinCore::Perspective* GetActivePerspective() override { return perspective_.get(); }
  KestrinCore::Perspective* GetDefaultPerspective() override { return perspective_.get(); }
  void SetActivePerspective(KestrinCore::Perspective*) override {}
  ViewSession* GetViewSession() override { return nullptr; }

  void SetVisible(bool) override {}
  void ReapplyListMode() override {}
  void FinishPendingEdits() override {}
  View* GetView() override { return this; }
  QWidget* GetParentForm() override { return nullptr; }
  KestrinCore::EntityManager* GetEntityManager() override { return session_->GetEntityManager(); }
  NoteFilter* GetNoteFilter() override { return nullptr; }
  TreeList* GetCurrentNoteTree() override { return &tree; }
  int GetNoteListKind() override { return listKind; }
  void ShowNoteList(int) override {}
  void SaveEditor() override {}
  void ForgetShownNote() override {}
  bool CheckNotebookConnection() override { return unavailable; }
  void RebuildOutlineTree() override { ++rebuilds; }
  void RebuildNoteList(KestrinCore::Perspective&, bool) override { ++rebuilds; }
  void ScheduleShowNoteText(int) override {}
  void MakeNodeVisible(TreeListNode*) override {}
  TreeListNode* GetTopVisibleNode(TreeList* list) override { return list->GetFirstNode(); }

  bool unavailable = false;
  int listKind = NoteListKind::kOutline;
  int rebuilds = 0;
  AutoUuid shownNote;
  AutoUuid convertedId;
  std::vector<std::string> executed;
  TreeList tree;

 private:
  CoreSession* session_;
  AutoUuid sectionId_;
  KestrinCore::DestroyingPtr<KestrinCore::Perspective> perspective_;
};

// Adds the notes (level, title) below the import anchor; can refuse, throw or answer.
class ListImport : public TransactedImport {
 public:
  ListImport(ViewFrameCore& frame, std::vector<std::pair<int, QString>> notes)
      : TransactedImport(frame), notes_(std::move(notes)) {}

  int prepareResult = 0;
  bool throwWhileImporting = false;
  bool answer = true;
  int prepares = 0;
  std::vector<QString> questions;
  std::vector<QString> failures;

 protected:
  int Prepare() override {
    ++prepares;
    return prepareResult;
  }
  int DoImport() override {
    IndentOutlineBuilder builder(*entityManager->GetOutline(GetSectionId()), *GetImportParentNote(),
                                 *GetNullUuid());
    for (const auto& [level, title] : notes_) {
      NoteFacade(builder.AddAtLevel(GetImportParentLevel() + level), entityManager).SetTitle(title);
      if (throwWhileImporting) throw std::runtime_error("disk full");
    }
    first_ = builder.GetFirstNoteId();
    return 0;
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

class TransactedImportTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    EnsureTestApplication();
    session_ = OpenSession(QStringLiteral("Import.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
  }

  // A committed section with those top-level notes; an empty title leaves the new note as made.
  AutoUuid MakeSection(const QString& title, KestrinCore::PerspectiveType type,
                       const std::vector<QString>& notes) {
    ScopedTransaction transaction(session_.get());
    KestrinCore::Section* section =
        CreateSection(*manager_, GetUserRootSectionGroupId(), title, type, *GetNullUuid());
    AutoUuid id(section->GetId());
    for (const QString& note : notes) {
      KestrinCore::Note* made = AddTopLevelNote(*manager_, id.Get());
      if (!note.isEmpty()) NoteFacade(made, manager_).SetTitle(note);
    }
    transaction.Commit();
    return id;
  }

  // "Title" per note in outline order, nested ones indented by a blank a level.
  std::vector<QString> Outline(const AutoUuid& sectionId) {
    manager_->ClearCache();
    std::vector<QString> lines;
    KestrinCore::NoteRepository* notes = manager_->GetNoteRepository();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        notes->GetTreeItems(sectionId.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const KestrinCore::TreeItem* item = items->GetCurrent();
      lines.push_back(QString(item->GetDepth(), u' ') +
                      ToUnicodeString(notes->Find(item->GetId())->GetTitle()));
    }
    return lines;
  }
  uint32_t Revisions() { return manager_->GetRevisionService()->GetRevisionCount(); }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
};

using Lines = std::vector<QString>;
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
  const AutoUuid section =
      MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree, {QStringLiteral("X")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  frame.unavailable = true;
  ListImport gone(frame, kNested);
  EXPECT_EQ(gone.Run(), ImportResult::kFailed);
  EXPECT_EQ(gone.prepares, 0);

  frame.unavailable = false;
  for (int code : {1, 2, 7}) {
    ListImport refused(frame, kNested);
    refused.prepareResult = code;
    EXPECT_EQ(refused.Run(), code);
  }
  EXPECT_EQ(Outline(section), (Lines{"X"}));
  EXPECT_EQ(frame.rebuilds, 0);
}

TEST_F(TransactedImportTest, AFailureWhileImportingLeavesNothingAndIsShown) {
  const AutoUuid section =
      MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree, {QStringLiteral("X")});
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
  EXPECT_EQ(declined.questions[0],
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
  const AutoUuid section =
      MakeSection(QStringLiteral("List"), KestrinCore::PerspectiveType::List, {QStringLiteral("X")});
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
