/*
 * Runs the note move and copy functions against a notebook and checks the result both in the
 * stored outline and in the rows the list shows. Expected rows are written as title, slash and
 * level, so "A1/1" is a note one level below the top. A test adds its notes, makes the view and
 * rebuilds the outline tree before it looks up rows, because the moves take tree rows and not
 * notes. The section id is shared with the base fixture: assigning a new one sends the notes added
 * afterwards to that section.
 */
#include "panes/note_moves.h"

#include <gtest/gtest.h>

#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/outline_service.h"
#include "base/ui_texts.h"
#include "panes/note_list_test_frame.h"
#include "platform/res_string.h"

namespace Kestrin {
namespace {

class NoteMovesTest : public NoteListTest {
 protected:
  void SetUp() override {
    NoteListTest::SetUp();
    // Messages are collected in the order they come, so a test can check their number as well as
    // their text.
    noteListMessages = [this](const QString& message) { messages << message; };
  }

  TreeList& Outline() { return frame->trees[NoteListKind::kOutline]; }
  // Rows come back in the order of the notes passed in. They are pointers into the current tree,
  // so call this after RebuildOutlineTree.
  std::vector<TreeListNode*> RowsOf(std::initializer_list<const KestrinCore::Note*> notes) {
    std::vector<TreeListNode*> rows;
    for (const KestrinCore::Note* note : notes) rows.push_back(RowOf(Outline(), note));
    return rows;
  }

  QStringList messages;
};

TEST_F(NoteMovesTest, SeveralNotesKeepTheirOrderAfterAboveAndUnderTheTarget) {
  // Each case starts from A, B, T, C, Z and moves A, B and C. T stands between them, so notes
  // reach it from both sides, and Z shows that a note outside the move stays last.
  struct Case {
    bool above;
    bool asChild;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false, false, {"T/0", "A/0", "B/0", "C/0", "Z/0"}},
      {true, false, {"A/0", "B/0", "C/0", "T/0", "Z/0"}},
      {false, true, {"T/0", "A/1", "B/1", "C/1", "Z/0"}},
  };
  int round = 0;
  for (const Case& c : cases) {
    // The trace takes the number before it is raised below: the first case is traced as 0 but uses
    // "Round 1" and view 11.
    SCOPED_TRACE(round);
    // A section of its own for each case keeps the notes of earlier rounds out of the stored rows.
    sectionId = AutoUuid(AddSection(*session, QStringLiteral("Round %1").arg(++round))->GetId());
    KestrinCore::Note* a = AddNote(QStringLiteral("A"));
    KestrinCore::Note* b = AddNote(QStringLiteral("B"));
    KestrinCore::Note* t = AddNote(QStringLiteral("T"));
    KestrinCore::Note* cc = AddNote(QStringLiteral("C"));
    AddNote(QStringLiteral("Z"));
    MakeView(10 + round);
    frame->RebuildOutlineTree();
    ASSERT_TRUE(
        MoveNodesToTarget(*frame, RowsOf({a, b, cc}), RowOf(Outline(), t), c.above, c.asChild));
    EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), c.expected);
    // The rows moved the same way as the notes.
    frame->trees[NoteListKind::kOutline].FullExpand();
    EXPECT_EQ(Rows(Outline(), Manager()), c.expected);
  }
}

TEST_F(NoteMovesTest, MovingABranchIntoItselfIsRefusedWithTheMessage) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* a1 = AddNote(QStringLiteral("A1"), a);
  MakeView();
  frame->RebuildOutlineTree();
  RowOf(Outline(), a)->SetExpanded(true);
  // The flags ask for A as a child of A1, which is A's own child.
  EXPECT_FALSE(MoveNodesToTarget(*frame, RowsOf({a}), RowOf(Outline(), a1), false, true));
  EXPECT_EQ(messages, QStringList({LoadResString(Reconst::ErrorCannotPasteToItself)}));
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>({"A/0", "A1/1"}));
}

TEST_F(NoteMovesTest, MovesAndCopiesIntoAnotherViewLandAtItsEndWithoutATarget) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  AddNote(QStringLiteral("A1"), a);
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  // Kept because sectionId is about to point at the second section, while the last check needs the
  // first one.
  const AutoUuid home = sectionId;
  MakeView(1);
  // MakeView points frame at the new view's frame, so the first one has to be remembered here.
  ListsFrame* source = frame;
  source->RebuildOutlineTree();
  sectionId = AutoUuid(AddSection(*session, QStringLiteral("Other"))->GetId());
  AddNote(QStringLiteral("Existing"));
  MakeView(2);
  ListsFrame* target = frame;
  target->RebuildOutlineTree();

  // Only A's id is passed, yet A1 is expected too: a copy takes the whole branch.
  ASSERT_TRUE(CopyNotesToView(*source, *target, {AutoUuid(a->GetId())}, nullptr,
                              KestrinCore::NoteDestination::After, false));
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()),
            std::vector<std::string>({"Existing/0", "A/0", "A1/1"}));
  // Only the top copy is selected.
  const std::vector<AutoUuid> copies =
      CollectNoteRun(*Manager().GetNoteRepository(), sectionId.Get(),
                     *GetNodeNoteId(target->trees[NoteListKind::kOutline].GetTopItem(1)), 1);
  EXPECT_EQ(copies.size(), 1u);

  // A moved note takes its branch along, and the list order holds.
  ASSERT_TRUE(MoveNotesBetweenViews(*source, *target, {AutoUuid(b->GetId()), AutoUuid(a->GetId())},
                                    nullptr, KestrinCore::NoteDestination::After));
  // The ids were given as B, A, so B comes first although A stood above it at home. The first A
  // and A1 are the copies made earlier, the last two the moved originals.
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()),
            std::vector<std::string>({"Existing/0", "A/0", "A1/1", "B/0", "A/0", "A1/1"}));
  EXPECT_TRUE(StoredRows(Manager(), home.Get()).empty());
}

TEST_F(NoteMovesTest, CollectNoteRunTakesSiblingsAndSkipsTheirDescendants) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  AddNote(QStringLiteral("A1"), a);
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  AddNote(QStringLiteral("C"));
  const std::vector<AutoUuid> run =
      CollectNoteRun(*Manager().GetNoteRepository(), sectionId.Get(), a->GetId(), 2);
  // An assertion that stops the test, since run[1] below would read past the end of a shorter
  // list.
  ASSERT_EQ(run.size(), 2u);
  EXPECT_TRUE(UuidEquals(run[0].Get(), a->GetId()));
  EXPECT_TRUE(UuidEquals(run[1].Get(), b->GetId()));
}

TEST_F(NoteMovesTest, AFailingMoveRebuildsTheListAndShowsTheError) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  MakeView();
  frame->RebuildOutlineTree();
  // Rows and target are taken while A and B are still siblings in the tree, so the move below
  // starts from an outdated picture.
  std::vector<TreeListNode*> rows = RowsOf({a});
  TreeListNode* target = RowOf(Outline(), b);
  // Behind the list's back B went under A: the notebook refuses to put A under its own child.
  Manager().GetOutlineService()->MoveNote(b, a, KestrinCore::NoteDestination::LastChild);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // Counted just before the failing move, so that rebuilds made during the setup don't satisfy the
  // check.
  const int rebuilds = frame->outlineRebuilds;
  EXPECT_FALSE(MoveNodesToTarget(*frame, rows, target, false, true));
  EXPECT_EQ(messages.size(), 1);
  EXPECT_GT(frame->outlineRebuilds, rebuilds);
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>({"A/0", "B/1"}));
  // The list shows the notebook again.
  Outline().FullExpand();
  EXPECT_EQ(Rows(Outline(), Manager()), std::vector<std::string>({"A/0", "B/1"}));
}

}  // namespace
}  // namespace Kestrin
