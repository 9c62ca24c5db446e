/*
 * Checks that a new note lands at the same place in the shown tree and in the stored outline, and
 * that selection, focus and editor end as promised. Most tests build a section with a few notes,
 * make a view, rebuild its tree and then insert through CreateNoteListInserter, in that order,
 * because the inserter works on the rows already shown. Rows are compared as strings of title and
 * depth, so "A1/1" is A1 one level below the top.
 */
#include "panes/note_list_inserters.h"

#include <gtest/gtest.h>

#include "api/attribute_value_map.h"
#include "api/section.h"
#include "panes/note_list_test_frame.h"
#include "sessions/view_session.h"

namespace Kestrin {
namespace {

using P = NodeInsertPosition;

// Outline and Flat name the frame's two trees; a test must use the one that matches the frame's
// current kind, which is also what the factory goes by.
class NoteListInserterTest : public NoteListTest {
 protected:
  TreeList& Outline() { return frame->trees[NoteListKind::kOutline]; }
  TreeList& Flat() { return frame->trees[NoteListKind::kFlatList]; }

  // What a second connection to the file reads of the section.
  std::vector<std::string> ReadBack() {
    // The inserters do not commit, so without this flush the second connection would not see the
    // new note.
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    FallibleEntityManagerPtr other = OpenEntityManager(session->GetFileName());
    EXPECT_TRUE(other && other->IsValid());
    if (!other || !other->IsValid()) return {};
    // Owns the second manager and destroys it on return, after StoredRows has delivered its
    // strings.
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(other->GetValue());
    return StoredRows(*manager, sectionId.Get());
  }

  QString TitleOf(const TreeListNode* node) {
    const KestrinCore::Note* note = Manager().GetNoteRepository()->Find(*GetNodeNoteId(node));
    // A row without a note gives "?", so the comparison fails with a readable text and no null is
    // followed.
    return note ? ToUnicodeString(&note->GetTitle()) : QStringLiteral("?");
  }
};

// LastSibling and LastChild share one outline move. What sets them apart is the parent chosen in
// DoInsert, which the next test covers.
TEST(NoteListInserterPositions, EveryNodeInsertPositionHasItsOutlineMove) {
  using D = KestrinCore::NoteDestination;
  const std::pair<P, D> table[] = {{P::Before, D::Before},
                                   {P::After, D::After},
                                   {P::LastSibling, D::LastChild},
                                   {P::FirstChild, D::FirstChild},
                                   {P::LastChild, D::LastChild}};
  for (const auto& [position, outline] : table) {
    EXPECT_EQ(ToOutlinePosition(position), outline) << static_cast<int>(position);
  }
}

// The reference is A1, a child of A with a sibling after it, so the five positions can be told
// apart by order or depth. The exception is FirstChild and LastChild, which agree because A1 has
// no children.
TEST_F(NoteListInserterTest, TheNoteAndItsRowLandAtTheSamePlaceForEveryPosition) {
  struct Case {
    P position;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {P::Before, {"A/0", "New/1", "A1/1", "A2/1", "B/0"}},
      {P::After, {"A/0", "A1/1", "New/1", "A2/1", "B/0"}},
      {P::LastSibling, {"A/0", "A1/1", "A2/1", "New/1", "B/0"}},
      {P::FirstChild, {"A/0", "A1/1", "New/2", "A2/1", "B/0"}},
      {P::LastChild, {"A/0", "A1/1", "New/2", "A2/1", "B/0"}},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    // A section of its own for each case keeps the notes of earlier cases out of the expected
    // rows; the number also serves as the view's id.
    sectionId = AutoUuid(AddSection(*session, QStringLiteral("Case %1").arg(id))->GetId());
    KestrinCore::Note* a = AddNote(QStringLiteral("A"));
    KestrinCore::Note* a1 = AddNote(QStringLiteral("A1"), a);
    AddNote(QStringLiteral("A2"), a);
    AddNote(QStringLiteral("B"));
    MakeView(id++);
    RebuildOutlineTreeCollapsed(*frame);
    TreeListNode* reference = RowOf(Outline(), a1);
    // Selected as well as focused, since a focused row that is not selected does not count as the
    // reference.
    reference->SetSelected(true);
    Outline().SetFocusedNode(reference);

    TreeListNode* node = CreateNoteListInserter(frame)->InsertAndSelect(
        GetDefaultNoteTemplateId(), QStringLiteral("New"), c.position);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Rows(Outline(), Manager()), c.expected);
    EXPECT_EQ(ReadBack(), c.expected);
  }
}

// Runs through the fallbacks in turn within one tree, so the row "End" made by the first step is
// still there in the second.
TEST_F(NoteListInserterTest, TheReferenceIsTheFocusedSelectedRowElseTheLastSelectedElseTheEnd) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  KestrinCore::Note* c = AddNote(QStringLiteral("C"));
  MakeView();
  RebuildOutlineTreeCollapsed(*frame);
  Outline().ClearSelection();
  Outline().SetFocusedNode(nullptr);
  // Nothing selected or focused: "insert before" makes the last top-level note.
  CreateNoteListInserter(frame)->Insert(GetDefaultNoteTemplateId(), QStringLiteral("End"),
                                        P::Before);
  EXPECT_EQ(Rows(Outline(), Manager()), std::vector<std::string>({"A/0", "B/0", "C/0", "End/0"}));
  // Several selected, the focus elsewhere: the selected row with the highest index.
  RowOf(Outline(), c)->SetSelected(true);
  // A is selected after C, so a choice by time of selection would take A. C has the higher index
  // and wins, and the focused B is passed over because it is not selected.
  RowOf(Outline(), a)->SetSelected(true);
  Outline().SetFocusedNode(RowOf(Outline(), b));
  CreateNoteListInserter(frame)->Insert(GetDefaultNoteTemplateId(), QStringLiteral("AfterC"),
                                        P::After);
  EXPECT_EQ(Rows(Outline(), Manager()),
            std::vector<std::string>({"A/0", "B/0", "C/0", "AfterC/0", "End/0"}));
  // Insert keeps the selection and the editor as they were.
  EXPECT_EQ(Outline().GetSelectionCount(), 2);
  EXPECT_EQ(Outline().GetFocusedNode(), RowOf(Outline(), b));
  EXPECT_EQ(frame->editorClears, 0);
  // The rows shown and the rows stored agree after both insertions, so the tree needed no rebuild
  // to be right.
  EXPECT_EQ(ReadBack(), Rows(Outline(), Manager()));
}

TEST_F(NoteListInserterTest, InsertAndSelectLeavesOnlyTheNewRowSelectedWithTheTitleColumnFocused) {
  AddNote(QStringLiteral("A"));
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  MakeView();
  RebuildOutlineTreeCollapsed(*frame);
  Outline().CreateColumn(QStringLiteral("Other"));
  // The focus starts on another column, so finding it on the title column afterwards proves that
  // the inserter moved it.
  Outline().SetFocusedColumn(Outline().GetColumn(1));
  RowOf(Outline(), b)->SetSelected(true);
  TreeListNode* node = CreateNoteListInserter(frame)->InsertAndSelect(GetDefaultNoteTemplateId(),
                                                                      QString(), P::LastChild);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(Outline().GetSelections(), std::vector<TreeListNode*>({node}));
  EXPECT_EQ(Outline().GetFocusedNode(), node);
  EXPECT_EQ(Outline().GetFocusedColumn(), Outline().GetColumn(0));
  EXPECT_EQ(frame->editorClears, 1);
  EXPECT_EQ(node->GetParent(), RowOf(Outline(), b));

  // The null template makes nothing and changes nothing.
  EXPECT_EQ(CreateNoteListInserter(frame)->InsertAndSelect(*GetNullUuid(), QString(), P::After),
            nullptr);
  EXPECT_EQ(Outline().GetSelections(), std::vector<TreeListNode*>({node}));
  // Still 1: the insertion returned before it came to the editor.
  EXPECT_EQ(frame->editorClears, 1);

  // A refresh let through while the editor saves builds the list anew: the new note's new row
  // is the one selected.
  frame->whileEditorSaves = [this] { RebuildOutlineTreeCollapsed(*frame); };
  TreeListNode* again = CreateNoteListInserter(frame)->InsertAndSelect(
      GetDefaultNoteTemplateId(), QStringLiteral("Again"), P::After);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Outline().GetSelections(), std::vector<TreeListNode*>({again}));
  EXPECT_EQ(Outline().GetFocusedNode(), again);
  EXPECT_EQ(ReadBack(), Rows(Outline(), Manager()));
}

// A title handed in with the new note, such as a selection that runs over lines, is held to the
// rules of every title: one line, and a blank one is no title.
TEST_F(NoteListInserterTest, AGivenTitleIsOneLineAndABlankOneKeepsTheTemplatesTitle) {
  MakeView();
  RebuildOutlineTreeCollapsed(*frame);
  KestrinCore::Outline* outline = Manager().GetOutline(sectionId.Get());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  // The expected title is read from a note made by the builder alone, so the test does not depend
  // on what the template's title is.
  const QString templateTitle = ToUnicodeString(
      &builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())->GetTitle());
  // Gives the note just made directly in the outline its row, so that the tree matches before the
  // inserters work on it.
  RebuildOutlineTreeCollapsed(*frame);
  const QString longTitle = QString(4000, u'w');
  struct Case {
    QString given;
    QString stored;
  };
  // Line breaks are dropped and no space takes their place, so "first\r\nsecond" becomes
  // "firstsecond". Titles of blanks, tabs or line breaks count as blank, and 4000 characters are
  // kept whole.
  const Case cases[] = {
      {QString(), templateTitle},
      {QStringLiteral("Given"), QStringLiteral("Given")},
      {QStringLiteral("  "), templateTitle},
      {QStringLiteral("\t\n"), templateTitle},
      {QStringLiteral("first\nsecond"), QStringLiteral("firstsecond")},
      {QStringLiteral("first\r\nsecond"), QStringLiteral("firstsecond")},
      {QStringLiteral("first\rsecond"), QStringLiteral("firstsecond")},
      {longTitle, longTitle},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters to keep the long title out of the failure message.
    SCOPED_TRACE(c.given.left(20).toStdString());
    TreeListNode* node = CreateNoteListInserter(frame)->InsertAndSelect(GetDefaultNoteTemplateId(),
                                                                        c.given, P::After);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TitleOf(node), c.stored);
  }
}

TEST_F(NoteListInserterTest, ANewTemplateCarriesNoTemplateValue) {
  // The section decides the case: PrepareNewNote treats a note as a new template when the view
  // shows the templates section.
  sectionId = AutoUuid(GetTemplatesSectionId());
  ViewImpl& view = MakeView();
  ASSERT_TRUE(view.IsTemplatesSection());
  RebuildOutlineTreeCollapsed(*frame);
  TreeListNode* node = CreateNoteListInserter(frame)->InsertAndSelect(
      GetDefaultNoteTemplateId(), QStringLiteral("My template"), P::LastSibling);
  ASSERT_NE(node, nullptr);
  const KestrinCore::Note* note = Manager().GetNoteRepository()->Find(*GetNodeNoteId(node));
  EXPECT_FALSE(note->GetAttributeValueMap().HasSystemValue(SystemAttributeIndex::kTemplate));
  EXPECT_EQ(TitleOf(node), QStringLiteral("My template"));
  // Offered under its own title, not under the name of the template it was made from.
  EXPECT_FALSE(note->GetAttributeValueMap().HasSystemValue(SystemAttributeIndex::kTemplateName));
  // The display title must agree with the stored title; a template name left on the note could
  // have been shown in its place.
  EXPECT_EQ(GetNoteDisplayTitle(*note), QStringLiteral("My template"));
}

// Walks through the branches of the list inserter: staying at the end, moving to the front or the
// middle, and a search over no rows at all.
TEST_F(NoteListInserterTest, TheListInserterPlacesTheRowByTheViewsOrder) {
  struct Case {
    std::vector<QString> existing;
    QString added;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"b", "d"}, "e", {"b/0", "d/0", "e/0"}},  // at or past the end: no search
      {{"b", "d"}, "d", {"b/0", "d/0", "d/0"}},  // equal to the last stays last
      {{"b", "d", "f"}, "a", {"a/0", "b/0", "d/0", "f/0"}},
      {{"b", "d", "f"}, "c", {"b/0", "c/0", "d/0", "f/0"}},
      {{"m"}, "c", {"c/0", "m/0"}},  // n = 2: an empty search range
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added.toStdString());
    sectionId = AutoUuid(AddSection(*session, QStringLiteral("Case %1").arg(id))->GetId());
    KestrinCore::Perspective* list = AddListPerspective();  // sorted by Title
    for (const QString& title : c.existing) AddNote(title);
    ViewImpl& view = MakeView(id++);
    // Set before the inserter is made, because the factory picks the list inserter by this kind.
    frame->kind = NoteListKind::kFlatList;
    view.SetActivePerspective(list);
    RebuildFilteredListFromViewSession(*frame, list);
    TreeListNode* node = CreateNoteListInserter(frame)->InsertAndSelect(GetDefaultNoteTemplateId(),
                                                                        c.added, P::Before);
    ASSERT_NE(node, nullptr);
    // Only the shown order is compared. In the stored outline the note is the last top-level one,
    // so adding a to b, d, f is stored as b, d, f, a.
    EXPECT_EQ(Rows(Flat(), Manager()), c.expected);
    EXPECT_EQ(Flat().GetFocusedNode(), node);
  }
}

}  // namespace
}  // namespace Kestrin
