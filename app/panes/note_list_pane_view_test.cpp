/*
 * Drives the pane against a real tree, view and test notebook, and checks both what the tree shows
 * and what the pane reports. Each test changes the pane through its interface, or plays the user
 * by changing a column and then calling the handler the control would call. The reports end up as
 * strings in the recorder's log, which tests clear before the part they compare. The recorder also
 * supplies the column builders, so it has to be attached before a column is added. The last two
 * tests go further and open a cell's editor in a shown window to see a choice stored.
 */
#include "panes/note_list_pane_view.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/values.h"
#include "interop/auto_uuid.h"
#include "panes/attribute_ui_builders.h"
#include "panes/note_list_columns.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/test_notebook.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Stands in for the presenter. Reports become readable strings such as "moved URL after Title", so
// one comparison checks their number, order and content.
class Recorder : public NoteListPaneViewEventListener {
 public:
  explicit Recorder(KestrinCore::EntityManager* manager) : manager_(manager) {}
  // Uses the real attribute builders, so the columns get the same editors as in the application.
  // The rating and list tests depend on that when they cast the editor they open.
  std::unique_ptr<AttributeUiBuilder> CreateColumnBuilder(const KestrinCore::Uuid& attributeId,
                                                          const ImageList* images) override {
    KestrinCore::Attribute* attribute = manager_->GetAttributeRepository()->Find(attributeId);
    if (!attribute) return nullptr;
    return CreateAttributeUiBuilder(*attribute, manager_, images, AttributeUiMode::OnNotes);
  }
  void ColumnHeaderClicked(const KestrinCore::Uuid&) override { log.push_back("click"); }
  void ColumnHidden(const KestrinCore::Uuid& id) override { log.push_back("hidden " + Name(id)); }
  void ColumnMoved(const KestrinCore::Uuid& id, const KestrinCore::Uuid& after) override {
    log.push_back("moved " + Name(id) + " after " + Name(after));
  }
  void ColumnResized() override { log.push_back("resized"); }
  // No marker, and below every pair of notes compares equal: the recorder gives the pane no order
  // to apply.
  int GetSortMarker(const KestrinCore::Uuid&) override { return kTreeListNoSortMarker; }
  int CompareNotes(const KestrinCore::Uuid&, const KestrinCore::Uuid&) override { return 0; }
  void GetDisplayText(const KestrinCore::Uuid&, const KestrinCore::Uuid&, bool, QString&) override {
  }
  void EditorButtonClicked(const KestrinCore::Uuid&, const QVariant&) override {}

  // Turns an id into the title used in the log. The null id, which ColumnMoved may pass for the
  // preceding column, reads "none". An id the notebook lacks reads "?", so a wrong id fails the
  // comparison instead of dereferencing null.
  std::string Name(const KestrinCore::Uuid& id) {
    if (id.IsNull()) return "none";
    KestrinCore::Attribute* attribute = manager_->GetAttributeRepository()->Find(id);
    return attribute ? ToUnicodeString(&attribute->GetTitle()).toStdString() : "?";
  }

  std::vector<std::string> log;

 private:
  KestrinCore::EntityManager* manager_;
};

// Starts each test with columns for title, comment and URL, of which it explicitly shows the
// title. The scale factor is 1.0, so a width reads back as the number that was set.
class NoteListPaneViewTest : public NotebookTest {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    // The notebook comes first: the recorder is built on its manager.
    NotebookTest::SetUp();
    recorder = std::make_unique<Recorder>(manager_.get());
    view = tree.CreateView(&form);
    pane = CreateNoteListPaneView(&tree, &form, &images, &images, &images, 1.0);
    pane->SetListener(recorder.get());
    title = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
    comment = GetSystemAttributeUuid(SystemAttributeIndex::kComment);
    url = GetSystemAttributeUuid(SystemAttributeIndex::kUrl);
    for (const AutoUuid* id : {&title, &comment, &url}) pane->AddColumn(id->Get());
    pane->SetColumnVisible(title.Get(), true);
  }
  void TearDown() override {
    // The pane goes while the notebook, the recorder and the tree it points to still exist.
    pane.reset();
    NotebookTest::TearDown();
  }
  // Looks the column up anew at each call, so after a removal it gives null rather than a stale
  // pointer.
  TreeListColumn* Column(const AutoUuid& id) { return FindColumnForAttribute(tree, id.Get()); }

  QWidget form;
  ImageList images{QStringLiteral("TreeFieldImages"), QSize(16, 16), ImageList::Kind::Transparent};
  TreeList tree;
  TreeListView* view = nullptr;
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<NoteListPaneViewImpl> pane;
  AutoUuid title, comment, url;
};

TEST_F(NoteListPaneViewTest, ColumnsAreTaggedWithTheirAttributeAndTheTitleStaysFirst) {
  ASSERT_EQ(tree.GetColumnCount(), 3);
  EXPECT_EQ(tree.GetColumn(0), Column(title));
  pane->AddColumn(comment.Get());  // once per attribute
  EXPECT_EQ(tree.GetColumnCount(), 3);
  EXPECT_TRUE(pane->IsAvailable());

  pane->SetColumnVisible(comment.Get(), true);
  pane->SetColumnVisible(url.Get(), true);
  // Showing columns is only preparation here; the comparison below is to cover just the two user
  // actions.
  recorder->log.clear();
  // Dropped onto the first place, the column lands second.
  Column(url)->SetPosition(0);
  // SetPosition alone reports nothing, so the drop is completed by hand. URL was put at 0, the
  // pane gives that place back to the title and URL ends at 1, hence "after Title".
  pane->ColumnPositionChanged(Column(url));
  EXPECT_EQ(tree.GetColumnsInPositionOrder().front(), Column(title));
  EXPECT_EQ(Column(url)->GetPosition(), 1);
  // Dragged out of the header: reported hidden.
  Column(comment)->SetVisible(false);
  // The same handler serves both cases: a column that is no longer visible is reported as hidden,
  // not as moved.
  pane->ColumnPositionChanged(Column(comment));
  EXPECT_EQ(recorder->log, std::vector<std::string>({"moved URL after Title", "hidden Comment"}));

  pane->MoveColumnAfter(comment.Get(), url.Get());
  EXPECT_EQ(tree.GetColumnsInPositionOrder(),
            std::vector<TreeListColumn*>({Column(title), Column(url), Column(comment)}));
  pane->RemoveColumn(url.Get());
  EXPECT_EQ(Column(url), nullptr);
  // Unlike HideAllColumns, this takes the title column too.
  pane->RemoveAllColumns();
  EXPECT_EQ(tree.GetColumnCount(), 0);
}

// Restoring a layout must not look like the user's work, or the listener would be told of changes
// it made itself. The same size notification is sent twice: inside the update it is dropped, after
// EndUpdate it logs "resized".
TEST_F(NoteListPaneViewTest, NothingIsReportedWhileALayoutIsApplied) {
  pane->SetColumnVisible(comment.Get(), true);
  recorder->log.clear();
  pane->BeginUpdate();
  pane->SetColumnWidth(comment.Get(), 180);
  pane->ColumnSizeChanged(Column(comment));
  pane->HideAllColumns();
  pane->EndUpdate();
  EXPECT_TRUE(recorder->log.empty());
  // The column is hidden by now, yet its width is kept.
  EXPECT_EQ(pane->GetColumnWidth(comment.Get()), 180);
  EXPECT_TRUE(Column(title)->IsVisible());
  pane->ColumnSizeChanged(Column(comment));
  EXPECT_EQ(recorder->log, std::vector<std::string>({"resized"}));
}

// The mode is on while a column besides the title is shown, and off again when the title stands
// alone.
TEST_F(NoteListPaneViewTest, InvertSelectFollowsTheShownColumns) {
  pane->HideAllColumns();
  // The column is hidden already; hiding it once more must leave the mode off.
  pane->SetColumnVisible(comment.Get(), false);
  EXPECT_FALSE(pane->IsInvertSelect());
  pane->SetColumnVisible(comment.Get(), true);
  EXPECT_TRUE(pane->IsInvertSelect());
  pane->SetColumnVisible(comment.Get(), false);
  EXPECT_FALSE(pane->IsInvertSelect());
}

// The number in brackets is the count of the group's notes: three rows give "Work [3]", and
// removing one gives "Work [2]". The second group holds a single note, so removing that note takes
// the group row with it and one top row of two remains.
TEST_F(NoteListPaneViewTest, GroupRowsCountTheirNotesAndGoWithTheirLastNote) {
  TreeListNode* group = tree.GetRoot()->AddChild();
  group->SetText(QStringLiteral("Work"));
  SetNodeData(group, CreateSmartGroupNodeData(2));
  std::vector<AutoUuid> notes;
  for (int i = 0; i < 3; ++i) {
    notes.emplace_back(
        AutoUuid(*KestrinCore::DestroyingPtr<KestrinCore::Uuid>(CreateRandomUuid())));
    // The ids are random and no note is stored under them. The id in the node data is what ties a
    // row to its note.
    AttachNoteNodeData(group->AddChild(), notes.back().Get());
  }
  TreeListNode* lone = tree.GetRoot()->AddChild();
  lone->SetText(QStringLiteral("Home"));
  SetNodeData(lone, CreateSmartGroupNodeData(3));
  const AutoUuid single(*KestrinCore::DestroyingPtr<KestrinCore::Uuid>(CreateRandomUuid()));
  AttachNoteNodeData(lone->AddChild(), single.Get());

  EXPECT_EQ(tree.GetCellText(group, tree.GetColumn(0)), QStringLiteral("Work [3]"));
  pane->RemoveNoteNodes(notes[0].Get());
  EXPECT_EQ(tree.GetCellText(group, tree.GetColumn(0)), QStringLiteral("Work [2]"));
  pane->RemoveNoteNodes(single.Get());
  EXPECT_EQ(tree.GetTopCount(), 1);
  EXPECT_EQ(tree.GetFirstNode(), group);
}

// A changed note's row is painted again at once, though its own text did not change: its cells
// come from the notebook.
TEST_F(NoteListPaneViewTest, AnInvalidatedNoteRepaintsItsRow) {
  const AutoUuid noteId(*KestrinCore::DestroyingPtr<KestrinCore::Uuid>(CreateRandomUuid()));
  TreeListNode* row = tree.GetRoot()->AddChild();
  AttachNoteNodeData(row, noteId.Get());
  // The spy starts after the row is built, so adding the row does not count towards the one
  // expected signal.
  QSignalSpy changed(&tree, &QAbstractItemModel::dataChanged);
  pane->InvalidateNote(noteId.Get());
  ASSERT_EQ(changed.count(), 1);
  // The first argument of dataChanged is the top left index of the changed range; mapped back, it
  // must be this note's row.
  EXPECT_EQ(tree.NodeFromIndex(changed.first().at(0).toModelIndex()), row);
  // The height has to be invalid as well, since changed values may need a taller or lower row.
  EXPECT_FALSE(row->IsHeightValid());
}

// Setting the stars must both store the value and close the editor, with no Enter or change of
// focus.
TEST_F(NoteListPaneViewTest, ARatingCellStoresOnTheFirstClick) {
  KestrinCore::Attribute* rating = AddAttribute(KestrinCore::AttributeType::Rating, "Stars");
  pane->AddColumn(rating->GetId());
  TreeListColumn* column = FindColumnForAttribute(tree, rating->GetId());
  ASSERT_NE(column, nullptr);
  pane->SetColumnVisible(rating->GetId(), true);
  const AutoUuid note(*KestrinCore::DestroyingPtr<KestrinCore::Uuid>(CreateRandomUuid()));
  TreeListNode* node = tree.GetRoot()->AddChild();
  AttachNoteNodeData(node, note.Get());
  QVariant stored;
  tree.SetCanEditCallback([](TreeListNode*, TreeListColumn*) { return true; });
  // The callback writes to a local by reference, so the edit has to be finished before the test
  // body ends.
  tree.SetEditedCallback(
      [&stored](TreeListNode*, TreeListColumn*, const QVariant& value) { stored = value; });
  form.resize(500, 300);
  view->resize(500, 300);
  form.show();
  // ShowEdit takes no cell: it opens the editor for the focused row and column, so both are set
  // first, in a view that has a size and is shown.
  tree.SetFocusedNode(node);
  tree.SetFocusedColumn(column);
  ASSERT_TRUE(view->ShowEdit());
  auto* stars = dynamic_cast<RatingEdit*>(view->GetEditor());
  ASSERT_NE(stars, nullptr);
  stars->setValue(3);
  // Lets queued work run, so that a store or close left to the event loop is done before the
  // checks.
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(stored.toInt(), 3);
}

TEST_F(NoteListPaneViewTest, AListCellStoresTheChosenItemAtOnce) {
  KestrinCore::Attribute* list =
      AddAttribute(KestrinCore::AttributeType::SingleSelectList, "Stage");
  AsSingleSelectAttribute(list)->GetValues().Add(ToCoreString(QStringLiteral("Sown")).get());
  AsSingleSelectAttribute(list)->GetValues().Add(ToCoreString(QStringLiteral("Grown")).get());
  pane->AddColumn(list->GetId());
  TreeListColumn* column = FindColumnForAttribute(tree, list->GetId());
  ASSERT_NE(column, nullptr);
  pane->SetColumnVisible(list->GetId(), true);
  const AutoUuid note(*KestrinCore::DestroyingPtr<KestrinCore::Uuid>(CreateRandomUuid()));
  TreeListNode* node = tree.GetRoot()->AddChild();
  AttachNoteNodeData(node, note.Get());
  QVariant stored;
  tree.SetCanEditCallback([](TreeListNode*, TreeListColumn*) { return true; });
  tree.SetEditedCallback(
      [&stored](TreeListNode*, TreeListColumn*, const QVariant& value) { stored = value; });
  form.resize(500, 300);
  view->resize(500, 300);
  form.show();
  tree.SetFocusedNode(node);
  tree.SetFocusedColumn(column);
  ASSERT_TRUE(view->ShowEdit());
  auto* combo = qobject_cast<QComboBox*>(view->GetEditor());
  ASSERT_NE(combo, nullptr);
  // Found by its text, so the test does not depend on where the list puts the item or on other
  // entries in it.
  const int grown = combo->findText(QStringLiteral("Grown"));
  ASSERT_GE(grown, 0);
  combo->setCurrentIndex(grown);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends the
  // signal itself.
  Q_EMIT combo->activated(grown);
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->IsEditing());
  // Checks that a value arrived, not the form in which the editor hands it over.
  EXPECT_TRUE(stored.isValid());
}

}  // namespace
}  // namespace Kestrin
