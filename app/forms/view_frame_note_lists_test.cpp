// The frame's note lists as their panes and handlers make them: cell values by attribute kind,
// note icons with cut notes dimmed, row heights, the expanded state and in-place edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMetaProperty>
#include <QMimeData>
#include <QTest>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "base/fixed_names.h"
#include "forms/test_frame_fixture.h"
#include "panes/note_list_appearance.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_pane_presenter.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/notes_selection.h"
#include "sessions/outline_session.h"
#include "sessions/perspective_rules.h"
#include "settings/options.h"
#include "widgets/app_update.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Fixture for the note list tests. A test that needs notes adds them before calling MakeView, so
// their rows exist by the time Row looks them up; a test then acts on the tree and checks the
// tree, the outline session or the stored note.
class ViewFrameNoteListTest : public FrameTest {
 protected:
  void SetUp() override {
    // Options and shared resources are created before the base fixture and destroyed after it, in
    // reverse order, so whatever the base sets up can use them for its whole life.
    CreateOptions();
    CreateSharedResources();
    FrameTest::SetUp();
    mainCore.Form()->show();
  }
  void TearDown() override {
    // The clipboard belongs to the application and outlives a test. Clearing it keeps a cut
    // selection left by one test from affecting the rows of the next.
    QGuiApplication::clipboard()->clear();
    FrameTest::TearDown();
    DestroySharedResources();
    DestroyOptions();
  }
  // Adds an editable attribute and flushes at once, so the caller gets one that is already stored
  // and can use its id. The flush is checked with EXPECT because ASSERT macros return without a
  // value and so cannot be used in a function that returns one.
  KestrinCore::Attribute* AddAttribute(KestrinCore::AttributeType type, const char* title) {
    KestrinCore::Attribute* attribute = CreateAttribute(
        type, KestrinCore::AttributeEditable::Editable,
        ToCoreString(QString::fromUtf8(title)).get(), ToCoreString(QString()).get());
    Manager().GetAttributeRepository()->Add(attribute);
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return attribute;
  }
  // Searches by note id on each call, so a test can call it again after RebuildOutlineTree rather
  // than hold a node from before the rebuild. Callers dereference the result directly, so the note
  // must have a row in this tree.
  static TreeListNode* Row(TreeList& tree, const KestrinCore::Note* note) {
    return FindNodeForNote(tree, note->GetId());
  }
  // Runs the tree's own style callback on a style that starts with the application font, so the
  // result can be checked without painting. With no callback set, the starting style comes back
  // unchanged.
  static TreeList::CellStyle StyleOf(TreeList& tree, const TreeListNode* node, int column = 0) {
    TreeList::CellStyle style;
    style.font = QApplication::font();
    if (tree.GetCellStyleCallback())
      tree.GetCellStyleCallback()(node, tree.GetColumn(column), style);
    return style;
  }
};

TEST_F(ViewFrameNoteListTest, BothListsGetTheirPanePresentersAndOneColumnPerAttribute) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  for (NoteListKind kind : kNoteListKinds) {
    EXPECT_NE(frame.GetNoteListPaneView(kind), nullptr) << ListIndex(kind);
    EXPECT_NE(frame.GetNoteListPanePresenter(kind), nullptr) << ListIndex(kind);
    TreeList& tree = *frame.GetTreeList(kind);
    // The null check comes first and short-circuits, so a column without an attribute makes the
    // comparison false instead of being dereferenced.
    EXPECT_EQ(GetColumnAttributeId(tree.GetColumn(0)) != nullptr &&
                  UuidEquals(*GetColumnAttributeId(tree.GetColumn(0)),
                             GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get()),
              true);
    EXPECT_NE(FindColumnForSystemAttribute(tree, SystemAttributeIndex::kComment), nullptr);
  }
}

TEST_F(ViewFrameNoteListTest, AListPerspectiveShowsTheNotesFlatInTheFilteredList) {
  KestrinCore::Note* parent = AddNote(QStringLiteral("Parent"));
  AddNote(QStringLiteral("Child"), parent);
  // The perspective is stored before the view is made, and becomes current only through
  // SetActivePerspective below; that switch is what must make the flat list the active one.
  KestrinCore::Perspective* list = AddNewSectionPerspective(
      *Manager().GetPerspectiveRepository(), KestrinCore::PerspectiveType::List, sectionId.Get());
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  view.SetActivePerspective(list);
  EXPECT_EQ(frame.GetActiveListKind(), NoteListKind::kFlatList);
  TreeList& flat = *frame.GetTreeList(NoteListKind::kFlatList);
  QStringList titles;
  for (TreeListNode* node = flat.GetFirstNode(); node; node = node->GetNext()) {
    // Child was added under Parent, so level 0 here shows that the nesting is dropped, while the
    // title check below shows that the child itself is not.
    EXPECT_EQ(node->GetLevel(), 0);
    titles << flat.GetCellText(node, flat.GetColumn(0));
  }
  // Sorted because the order of the rows is not what this test is about.
  titles.sort();
  EXPECT_EQ(titles, QStringList({"Child", "Parent"}));
}

TEST_F(ViewFrameNoteListTest, CellsShowTheValueByTheAttributesKind) {
  KestrinCore::Attribute* done = AddAttribute(KestrinCore::AttributeType::Checkbox, "Done");
  KestrinCore::Attribute* cost = AddAttribute(KestrinCore::AttributeType::Number, "Cost");
  KestrinCore::Attribute* place = AddAttribute(KestrinCore::AttributeType::Text, "Place");
  KestrinCore::Note* set = AddNote(QStringLiteral("Set"));
  KestrinCore::Note* unset = AddNote(QStringLiteral("Unset"));
  const NoteFacade note(set, &Manager());
  note.SetBoolean(true, done->GetId());
  note.SetDouble(2.5, cost->GetId());
  note.SetText(QStringLiteral("Shed"), place->GetId());
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // Number cells are compared as text, so the locale is fixed before the view is made: 2.5 reads
  // "2.5" in US English but would read "2,5" where the comma is the decimal separator.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  // The id is held by reference, so the title id below is kept in a named local that lives as long
  // as the table.
  struct Case {
    const KestrinCore::Uuid& attribute;
    KestrinCore::Note* note;
    QString expected;
  };
  const AutoUuid title = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
  const AutoUuid position = GetVirtualAttributeUuid(VirtualAttributeIndex::kTreePosition);
  const Case cases[] = {
      {title.Get(), set, "Set"},     {done->GetId(), set, "1"},
      {done->GetId(), unset, ""},  // no value: no check mark either way
      {cost->GetId(), set, "2.5"},   {cost->GetId(), unset, ""},
      {place->GetId(), set, "Shed"},
  };
  for (const Case& c : cases) {
    TreeListColumn* column = FindColumnForAttribute(tree, c.attribute);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(GetNoteCellValueText(Manager(), column, Row(tree, c.note)), c.expected)
        << c.expected.toStdString();
  }
  // Tree Position has no column; the list numbers it itself and the value stays empty.
  EXPECT_EQ(FindColumnForAttribute(tree, position.Get()), nullptr);
  // The default locale is process-wide, so it is set back for the tests that follow.
  QLocale::setDefault(QLocale::system());
}

TEST_F(ViewFrameNoteListTest, NoteIconsShowAndCutNotesOfThisNotebookAreDimmed) {
  KestrinCore::Note* cut = AddNote(QStringLiteral("Cut"));
  KestrinCore::Note* kept = AddNote(QStringLiteral("Kept"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  const KestrinCore::Section* stored = Manager().GetSectionRepository()->Find(sectionId.Get());
  // Whether the list has images follows the stored section's setting, so the test compares with
  // that setting rather than expecting a fixed value.
  EXPECT_EQ(tree.HasImages(), stored->GetShowStateyIcons());
  EXPECT_EQ(tree.GetImageIndex(Row(tree, kept)),
            GetNoteTypeImageIndex(NoteFacade(kept, &Manager())));
  EXPECT_FALSE(StyleOf(tree, Row(tree, cut)).imagesDimmed);

  // Puts a one-note selection on the clipboard together with the cut marker format, as if the note
  // had been cut in the given file. Notebook id, section and note stay the same between calls;
  // only the file name varies.
  auto cutTo = [&](const QString& file) {
    // Not deleted here, because the clipboard takes ownership in setMimeData.
    auto* data = new QMimeData;
    WriteNotesSelection(NotesSelection(file, *Manager().GetNotebookId(), sectionId.Get(), false,
                                       {AutoUuid(cut->GetId())}),
                        *data);
    data->setData(NotesCutClipboardFormatName.toString(), QByteArray("1"));
    QGuiApplication::clipboard()->setMimeData(data);
    // Lets any queued reaction to the clipboard change run before the caller checks the styles.
    QApplication::processEvents();
  };
  // Another notebook's cut leaves this one alone.
  cutTo(QStringLiteral("/elsewhere/Other.knb"));
  // All ids match this notebook, so the file name alone must keep the note from being dimmed.
  EXPECT_FALSE(StyleOf(tree, Row(tree, cut)).imagesDimmed);
  // The file name compares without case.
  cutTo(session->GetFileName().toUpper());
  EXPECT_TRUE(StyleOf(tree, Row(tree, cut)).imagesDimmed);
  EXPECT_FALSE(StyleOf(tree, Row(tree, kept)).imagesDimmed);
  // Once the clipboard holds something else, the images are normal again.
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(StyleOf(tree, Row(tree, cut)).imagesDimmed);
}

TEST_F(ViewFrameNoteListTest, RowsAreEighteenHighAndWrappedTitlesTaller) {
  KestrinCore::Note* shortNote = AddNote(QStringLiteral("Short"));
  // Three words of 40 letters with two spaces, 122 characters in all, so the title has exactly two
  // places to break between words.
  KestrinCore::Note* longNote =
      AddNote(QString(40, u'w') + QStringLiteral(" ") + QString(40, u'w') + QStringLiteral(" ") +
              QString(40, u'w'));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  // Rounded to whole pixels, halves upwards: a scale factor of 1.25 gives 22.5 and so 23.
  const int scaled18 = static_cast<int>(std::lround(18 * frame.GetScaleFactor()));
  // One line of the list's font, never below the default height.
  const int oneLine = Row(tree, shortNote)->GetHeight();
  EXPECT_GE(oneLine, scaled18);
  EXPECT_LT(oneLine, 2 * scaled18);
  // Wrapping is not switched on yet, so the long title takes the same single line as the short
  // one.
  EXPECT_EQ(Row(tree, longNote)->GetHeight(), oneLine);

  KestrinCore::Section* stored = Manager().GetSectionRepository()->Find(sectionId.Get());
  stored->SetMultilineNoteTitles(true);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  tree.GetColumn(0)->SetWidth(200);
  // The setting and the column width changed after the rows were built, so each visited row is
  // told to drop its height before it is measured again.
  for (TreeListNode* node = tree.GetFirstNode(); node; node = node->GetNext())
    node->InvalidateHeight();
  EXPECT_LT(Row(tree, shortNote)->GetHeight(), 2 * scaled18);
  // With the column too narrow for two of the words side by side, the title needs at least three
  // lines, hence more than twice the single-line height.
  EXPECT_GT(Row(tree, longNote)->GetHeight(), 2 * oneLine);
}

TEST_F(ViewFrameNoteListTest, TheExpandedStateIsKeptAndImmediateChildrenOnlyCollapsesTheRest) {
  KestrinCore::Note* parent = AddNote(QStringLiteral("Parent"));
  KestrinCore::Note* child = AddNote(QStringLiteral("Child"), parent);
  AddNote(QStringLiteral("Grandchild"), child);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  Row(tree, parent)->SetExpanded(true);
  Row(tree, child)->SetExpanded(true);
  // Expanding a row in the tree also writes the state to the session's heading, which is where it
  // can survive a rebuild.
  EXPECT_TRUE(view.GetOutlineSession()->GetHeading(parent->GetId()).IsExpanded());
  frame.RebuildOutlineTree();
  EXPECT_TRUE(Row(tree, parent)->IsExpanded());
  EXPECT_TRUE(Row(tree, child)->IsExpanded());
  Row(tree, parent)->SetExpanded(false);
  EXPECT_FALSE(view.GetOutlineSession()->GetHeading(parent->GetId()).IsExpanded());

  // The child is still expanded under its collapsed parent at this point. With the option on,
  // opening the parent must close the child both in the tree and in the session. The option needs
  // no reset, as the fixture makes new options for each test.
  GetOptions()->expandImmediateChildrenOnly = true;
  Row(tree, parent)->SetExpanded(true);
  EXPECT_FALSE(Row(tree, child)->IsExpanded());
  EXPECT_FALSE(view.GetOutlineSession()->GetHeading(child->GetId()).IsExpanded());
}

// A new child's parent opens as the child becomes current, inside the inserter's update, where the
// list's own expansions are not stored: showing the child keeps it open for the next build.
TEST_F(ViewFrameNoteListTest, RowsOpenedToShowANodeStayOpenAfterARebuild) {
  KestrinCore::Note* parent = AddNote(QStringLiteral("Parent"));
  KestrinCore::Note* child = AddNote(QStringLiteral("Child"), parent);
  AddNote(QStringLiteral("Grandchild"), child);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  Row(tree, parent)->SetExpanded(true);
  TreeListNode* grandchild = Row(tree, child)->GetFirstChild();
  // The child was never expanded and the parent is closed again, so MakeNodeVisible has two levels
  // to open to reach the grandchild.
  Row(tree, parent)->SetExpanded(false);
  ASSERT_NE(grandchild, nullptr);
  {
    // The inner scope ends the update before the rebuild, so only the expansion happens inside it.
    ScopedAppUpdate update;
    frame.MakeNodeVisible(grandchild);
  }
  frame.RebuildOutlineTree();
  EXPECT_TRUE(Row(tree, parent)->IsExpanded());
  EXPECT_TRUE(Row(tree, child)->IsExpanded());
}

TEST_F(ViewFrameNoteListTest, ACtrlClickOnTheExpandButtonOpensTheWholeBranch) {
  KestrinCore::Note* parent = AddNote(QStringLiteral("Parent"));
  KestrinCore::Note* child = AddNote(QStringLiteral("Child"), parent);
  AddNote(QStringLiteral("Grandchild"), child);
  KestrinCore::Note* other = AddNote(QStringLiteral("Other"));
  // The inner call runs first, giving a second branch of three levels: Other, Middle, Its child.
  AddNote(QStringLiteral("Its child"), AddNote(QStringLiteral("Middle"), other));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  auto* list = frame.findChild<TreeListView*>(QStringLiteral("TreeEditor"));
  QApplication::processEvents();
  auto clickButton = [&](KestrinCore::Note* note, Qt::KeyboardModifiers modifiers) {
    // Worked out anew for each click, since opening the first branch moves the rows below it down.
    const QRect row = list->visualRect(tree.IndexFromNode(Row(tree, note)));
    // The row's rectangle begins to the right of its expand button, so the click goes half an
    // indentation to the left of it: with a left edge of 20 and an indentation of 20, at x = 10.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      QPoint(row.left() - list->indentation() / 2, row.center().y()));
    QApplication::processEvents();
  };
  clickButton(parent, Qt::ControlModifier);
  EXPECT_TRUE(Row(tree, parent)->IsExpanded());
  EXPECT_TRUE(Row(tree, child)->IsExpanded());
  EXPECT_TRUE(view.GetOutlineSession()->GetHeading(child->GetId()).IsExpanded());
  clickButton(other, Qt::NoModifier);
  EXPECT_TRUE(Row(tree, other)->IsExpanded());
  // Middle has a child of its own but stays closed, which sets the plain click apart from the
  // Ctrl+click above.
  EXPECT_FALSE(Row(tree, other)->GetFirstChild()->IsExpanded());
}

TEST_F(ViewFrameNoteListTest, AnEditedCellIsStoredInTheSelectedNote) {
  KestrinCore::Attribute* place = AddAttribute(KestrinCore::AttributeType::Text, "Place");
  KestrinCore::Note* note = AddNote(QStringLiteral("Bench"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  TreeListNode* row = Row(tree, note);
  // Edits go to the selected note, so the row is selected and focused before anything is
  // committed.
  row->SetSelected(true);
  tree.SetFocusedNode(row);
  tree.CommitEdit(row, FindColumnForAttribute(tree, place->GetId()), QStringLiteral("Shed"));
  // Read back through a new facade on the note rather than from the cell, so it proves the value
  // reached the note.
  EXPECT_EQ(NoteFacade(note, &Manager()).GetText(place->GetId()), QStringLiteral("Shed"));
  // The title editor never stores a blank title.
  tree.CommitEdit(row, tree.GetColumn(0), QStringLiteral("  "));
  EXPECT_EQ(NoteFacade(note, &Manager()).GetTitle(), QStringLiteral("Bench"));
  tree.CommitEdit(row, tree.GetColumn(0), QStringLiteral("Garden bench"));
  EXPECT_EQ(NoteFacade(note, &Manager()).GetTitle(), QStringLiteral("Garden bench"));
}

TEST_F(ViewFrameNoteListTest, TheTitleEditorOpensInTheNotesFontWithItsTitle) {
  KestrinCore::Note* note = AddNote(QStringLiteral("Ledger"));
  // Starts from the formatting the note already has and changes only bold and italic; it is
  // flushed before the view is made, so the list finds it in place.
  CharacterFormattingPtr formatting = GetNoteCharacterFormatting(Manager(), note, true);
  formatting->SetBold(true);
  formatting->SetItalic(true);
  note->SetFormatting(*formatting);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList& tree = *frame.GetTreeList(NoteListKind::kOutline);
  TreeListNode* row = Row(tree, note);
  row->SetSelected(true);
  tree.SetFocusedNode(row);
  // Editing starts from the list's current state, so the row is selected and focused first. The
  // test stops here if no editor opens, as the checks below need one.
  ASSERT_TRUE(tree.GetView()->ShowEdit());
  QWidget* editor = tree.GetView()->GetEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->font().bold());
  EXPECT_TRUE(editor->font().italic());
  // Qt marks an editor's main value as its user property, so the text can be read without knowing
  // the editor's class.
  EXPECT_EQ(editor->metaObject()->userProperty().read(editor).toString(), QStringLiteral("Ledger"));
}

}  // namespace
}  // namespace Kestrin
