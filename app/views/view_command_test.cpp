#include "views/view_command.h"

#include <gtest/gtest.h>

#include <functional>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/revision_service.h"
#include "api/unit_of_work.h"
#include "base/after_commit.h"
#include "base/exceptions.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "views/test_view_fixture.h"
#include "views/view_impl.h"

namespace Kestrin {
namespace {

// Adds a top-level note to the view's section in its body and records what it saw.
class AddNoteCommand : public ViewCommand {
 public:
  AddNoteCommand(View* view, const KestrinCore::Uuid& sectionId)
      : ViewCommand(view), sectionId_(sectionId) {}
  bool IsEnabled(CommandArgs*) override { return enabled; }
  bool NeedsTransaction() override { return transaction; }

  bool enabled = true;
  bool transaction = true;
  bool fail = false;
  // An inner scope given up makes the commit after the body fail.
  bool failCommit = false;
  // Queued for after the commit by the body.
  std::function<void()> afterCommit;
  // Run by the body (after its note is added), as a body runs another command.
  ViewCommand* inner = nullptr;
  int runs = 0;
  bool ranInTransaction = false;
  int loadedAtStart = -1;

 protected:
  void DoExecute(CommandArgs*) override {
    ++runs;
    KestrinCore::EntityManager* manager = GetView()->GetCoreSession()->GetEntityManager();
    ranInTransaction = manager->IsTransaction();
    loadedAtStart = manager->GetUnitOfWork()->GetLoadedCount();
    KestrinCore::Outline* outline = manager->GetOutline(sectionId_.Get());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    KestrinCore::Note* note = builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
    note->SetTitle(*ToCoreString(QStringLiteral("Added")));
    if (afterCommit) AfterCommit::Queue(afterCommit);
    if (inner != nullptr) inner->Execute("View.Inner", nullptr);
    if (failCommit) ScopedTransaction(GetView()->GetCoreSession()).Abandon();
    if (fail) throw InvalidOperationException();
  }

 private:
  AutoUuid sectionId_;
};

class ViewCommandTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    session = OpenNotebook(QStringLiteral("Commands.knb"));
    ASSERT_NE(session, nullptr);
    sectionId = AutoUuid(AddSection(*session, QStringLiteral("Projects"))->GetId());
    OpenedSectionSessions opened =
        stores.OpenSection(*session->GetEntityManager()->GetNotebookId(), sectionId.Get());
    view = std::make_unique<ViewImpl>(7, window.get(), mainCore.Core(), &mainCore.ViewEvents(),
                                      session->GetId(), sectionId.Get(), opened.outline,
                                      opened.groups, opened.view, &openSessions, frames);
    command = std::make_unique<AddNoteCommand>(view.get(), sectionId.Get());
  }
  void TearDown() override {
    command.reset();
    view.reset();
    ViewsTest::TearDown();
  }

  KestrinCore::EntityManager& Manager() { return *session->GetEntityManager(); }
  int StoredNotes() {
    Manager().GetUnitOfWork()->Clear();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        Manager().GetNoteRepository()->GetTreeItems(sectionId.Get(), *GetNullUuid()));
    int count = 0;
    while (items && items->MoveNext()) ++count;
    return count;
  }
  QString UndoInfo() {
    return ToUnicodeString(&Manager().GetRevisionService()->GetUndoActionInfo());
  }

  CoreSession* session = nullptr;
  AutoUuid sectionId;
  std::unique_ptr<ViewImpl> view;
  std::unique_ptr<AddNoteCommand> command;
};

TEST_F(ViewCommandTest, RunsTheBodyInOneTransactionNamedAfterTheIdentifier) {
  command->Execute("View.AddNote", nullptr);

  EXPECT_EQ(command->runs, 1);
  EXPECT_TRUE(command->ranInTransaction);
  // Stale entities were dropped before the body and nothing is left pending after it.
  EXPECT_EQ(command->loadedAtStart, 0);
  EXPECT_FALSE(Manager().IsTransaction());
  EXPECT_FALSE(Manager().GetUnitOfWork()->HasAnyChanges());
  EXPECT_EQ(StoredNotes(), 1);
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.AddNote"));
}

TEST_F(ViewCommandTest, DisabledDoesNothingAndOwnTransactionsRunTheBodyAlone) {
  command->enabled = false;
  command->Execute("View.AddNote", nullptr);
  EXPECT_EQ(command->runs, 0);

  command->enabled = true;
  command->transaction = false;
  command->Execute("View.AddNote", nullptr);
  EXPECT_EQ(command->runs, 1);
  EXPECT_FALSE(command->ranInTransaction);
  EXPECT_TRUE(UndoInfo().isEmpty());
}

TEST_F(ViewCommandTest, AFailingBodyAbandonsTheTransactionAndPassesTheError) {
  command->fail = true;
  EXPECT_THROW(command->Execute("View.AddNote", nullptr), InvalidOperationException);
  EXPECT_FALSE(Manager().IsTransaction());
  EXPECT_EQ(StoredNotes(), 0);
}

// What a step queued for after the commit saw each time it ran.
struct AfterCommitRuns {
  int count = 0;
  bool inTransaction = false;
  int storedNotes = -1;
};

TEST_F(ViewCommandTest, AStepQueuedByTheBodyRunsOnceAfterTheCommit) {
  AfterCommitRuns after;
  command->afterCommit = [&] {
    ++after.count;
    after.inTransaction = Manager().IsTransaction();
    after.storedNotes = StoredNotes();
  };
  command->Execute("View.AddNote", nullptr);
  EXPECT_EQ(after.count, 1);
  EXPECT_FALSE(after.inTransaction);
  EXPECT_EQ(after.storedNotes, 1);

  // Undoing the command runs nothing of it again.
  ASSERT_TRUE(Manager().GetRevisionService()->Undo());
  EXPECT_EQ(StoredNotes(), 0);
  EXPECT_EQ(after.count, 1);
}

TEST_F(ViewCommandTest, AFailedCommandDropsItsSteps) {
  struct Case {
    const char* failure;
    bool body;
    bool commit;
  };
  for (const Case& c : {Case{"the body", true, false}, Case{"the commit", false, true}}) {
    SCOPED_TRACE(c.failure);
    int ran = 0;
    command->afterCommit = [&] { ++ran; };
    command->fail = c.body;
    command->failCommit = c.commit;
    EXPECT_ANY_THROW(command->Execute("View.AddNote", nullptr));
    EXPECT_EQ(StoredNotes(), 0);
    EXPECT_EQ(ran, 0);
    // Nothing of the failed run waits for the next command's commit either.
    command->fail = command->failCommit = false;
    command->afterCommit = {};
    command->Execute("View.AddNote", nullptr);
    EXPECT_EQ(ran, 0);
    Manager().GetRevisionService()->Undo();
  }
}

TEST_F(ViewCommandTest, AnInnerCommandsStepWaitsForTheOutermostCommit) {
  AddNoteCommand inner(view.get(), sectionId.Get());
  AfterCommitRuns after;
  inner.afterCommit = [&] {
    ++after.count;
    after.inTransaction = Manager().IsTransaction();
  };
  command->inner = &inner;
  command->Execute("View.AddNote", nullptr);
  EXPECT_EQ(after.count, 1);
  EXPECT_FALSE(after.inTransaction);
  EXPECT_EQ(StoredNotes(), 2);

  // The inner command went well, but the outer one failed after it.
  command->fail = true;
  EXPECT_THROW(command->Execute("View.AddNote", nullptr), InvalidOperationException);
  EXPECT_EQ(after.count, 1);
}

TEST_F(ViewCommandTest, DefaultsAnswerNeutrally) {
  ViewCommand& base = *command;
  EXPECT_TRUE(base.IsVisible(nullptr));
  EXPECT_FALSE(base.IsChecked(nullptr));
  EXPECT_TRUE(base.GetCaption(nullptr).isEmpty());
  EXPECT_TRUE(base.GetHint(nullptr).isEmpty());
  EXPECT_FALSE(base.DrawImage(nullptr, nullptr));
  EXPECT_EQ(base.GetImageIndex(nullptr), -1);
}

}  // namespace
}  // namespace Kestrin
