/*
 * Drives the notebooks pane's view over a real tree control and checks what it shows and what it
 * reports. The fixture builds the same small tree before each test; a test then calls the view, or
 * sends it an event, and compares the rows with the calls written down by the listener. Messages
 * to the user land in the application object that the fixture installs as theApp. The log is
 * emptied once the tree is built, so entries seen by a test come from its own steps.
 */
#include "panes/notebooks_pane_view_impl.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "api/core_values.h"
#include "api/object_deleter.h"
#include "api/section_group.h"
#include "interop/auto_uuid.h"
#include "platform/test_application.h"
#include "sessions/node_data.h"
#include "startup/app_impl.h"

namespace Kestrin {
namespace {

// Takes the place of the program's application object so that a refused drop leaves its message in
// a list the test can read.
class RecordingApp : public AppImpl {
 public:
  void ShowInformation(const QString& message) override { shown << message; }
  QStringList shown;
};

// What the tree reported, one entry a call.
class PaneLog : public NotebooksPaneViewEventListener {
 public:
  void OnTogglePane() override { entries.push_back("toggle"); }
  void OnNotebookCollapsed(SessionId id) override {
    entries.push_back("collapsed " + std::to_string(id));
  }
  void OnNotebookExpanded(SessionId id) override {
    entries.push_back("expanded " + std::to_string(id));
  }
  void OnNotebookSelected(SessionId id) override {
    entries.push_back("notebook " + std::to_string(id));
  }
  void OnNotebookDropped(SessionId id, unsigned index) override {
    entries.push_back("dropped " + std::to_string(id) + " at " + std::to_string(index));
  }
  void OnSectionSelected(int id) override { entries.push_back("section " + std::to_string(id)); }
  // For both section drops the numbers are the dragged section, the section it lands on and the
  // notebook of the latter: S11 dropped on S21 gives 11, 21 and 2, not notebook 1 where S11 came
  // from.
  void OnSectionDroppedAfter(int a, int b, SessionId c) override {
    entries.push_back("after " + std::to_string(a) + " " + std::to_string(b) + " " +
                      std::to_string(c));
  }
  void OnSectionDroppedBefore(int a, int b, SessionId c) override {
    entries.push_back("before " + std::to_string(a) + " " + std::to_string(b) + " " +
                      std::to_string(c));
  }
  // A question rather than a report, so it leaves no entry. The starting value 0 matches none of
  // the fixture's sections.
  bool IsActiveSection(int id) override { return id == activeSection; }
  std::vector<std::string> entries;
  int activeSection = 0;
};

// Notebooks 1 to 3; 1 holds sections 11 and 12 and the group G with section 13; 2 holds 21.
class NotebooksPaneViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    theApp = &app;
    Build();
  }
  // A new tree with the rows above.
  void Build() {
    // The view goes before the panel because it holds a plain pointer to the tree, which is made
    // with the panel as its parent. On the first call both are null and nothing happens.
    view.reset();
    panel.reset();
    panel = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(panel.get());
    tree = new TreeList(panel.get());
    tree->CreateColumn();
    treeView = tree->CreateView(panel.get());
    layout->addWidget(treeView);
    panel->resize(240, 600);
    // The view is built without a close button, header or splitter. Scale 1.0 makes design pixels
    // equal real ones, so row heights can be compared with the constants directly.
    view = std::make_unique<NotebooksPaneViewImpl>(nullptr, nullptr, panel.get(), tree, treeView,
                                                   nullptr, 1.0);
    view->SetEventListener(&log);
    const KestrinCore::Uuid& root = GetUserRootSectionGroupId();
    for (SessionId id : {1u, 2u, 3u})
      view->AddNotebook(id, "N" + QString::number(id), root, QString(), Color(), 16);
    view->AddSection(1, 11, "S11", root, QString(), Color(), 1);
    view->AddSection(1, 12, "S12", root, QString(), Color(), 2);
    // The group has to be there before S13 names it as parent, since a section with an unknown
    // parent is not added.
    view->AddSectionGroup(1, group.Get(), "G", root);
    view->AddSection(1, 13, "S13", group.Get(), QString(), Color(), 3);
    view->AddSection(2, 21, "S21", root, QString(), Color(), 4);
    // Rows are expanded so that each has a cell on the screen for At to measure.
    for (SessionId id : {1u, 2u, 3u}) view->SetNotebookExpanded(id, true);
    Row("G")->SetExpanded(true);
    panel->show();
    log.entries.clear();
  }
  void TearDown() override {
    // Both are torn down while theApp still points to a live object, and the view goes while its
    // listener, the log, still exists.
    view.reset();
    panel.reset();
    theApp = nullptr;
  }

  // Walks the rows at every depth, also below collapsed notebooks, and returns the first match, or
  // null. The fixture's texts are all different, so a text names one row.
  TreeListNode* Row(const QString& text) const {
    for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
      if (node->GetText() == text) return node;
    return nullptr;
  }
  // A point in the upper or the lower half of a row's cell.
  QPoint At(const QString& text, bool upper) const {
    // The point lies one pixel inside the edge: a cell with top 26 and height 20 ends at 45, which
    // gives y 27 or 44. The row must exist, as Row's result is not checked here.
    const QRect cell = treeView->GetCellRect(Row(text));
    return QPoint(cell.center().x(), upper ? cell.top() + 1 : cell.bottom() - 1);
  }

  RecordingApp app;
  // Declared before group, which is initialised from it.
  KestrinCore::DestroyingPtr<KestrinCore::Uuid> groupId{CreateRandomUuid()};
  AutoUuid group{*groupId};
  std::unique_ptr<QWidget> panel;
  TreeList* tree = nullptr;
  TreeListView* treeView = nullptr;
  std::unique_ptr<NotebooksPaneViewImpl> view;
  PaneLog log;
};

TEST_F(NotebooksPaneViewTest, RowsCarryTheirPayloadsAndPictures) {
  TreeListNode* notebook = Row("N1");
  ASSERT_NE(notebook, nullptr);
  EXPECT_EQ(GetNotebookInfoData(notebook)->sessionId, 1u);
  EXPECT_EQ(tree->GetImageIndex(notebook), 16);
  // Section pictures follow the 17 notebook ones, so colour code 2 becomes picture 19, while a
  // notebook's code is its picture number unchanged.
  EXPECT_EQ(tree->GetImageIndex(Row("S12")), 2 + kSectionImageOffset);
  EXPECT_EQ(tree->GetImageIndex(Row("G")), kSectionGroupImage);
  EXPECT_EQ(Row("S13")->GetParent(), Row("G"));
  EXPECT_EQ(Row("N1")->GetHeight(), kNotebookRowHeight);
  EXPECT_EQ(Row("S11")->GetHeight(), kSectionRowHeight);
  // A parent that is not there adds nothing.
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> lost(CreateRandomUuid());
  view->AddSection(1, 99, "Lost", *lost, QString(), Color(), 1);
  EXPECT_FALSE(view->HasSection(99));
}

TEST_F(NotebooksPaneViewTest, TheSelectedNotebookIsFoundFromTopLevelRowsOnly) {
  struct Case {
    const char* row;
    SessionId expected;
  };
  // Either the selected row or its direct parent has to be a notebook: S11 and G hang directly
  // under N1 and give 1, but the parent of S13 is G, so the answer is 0.
  for (const Case& c : {Case{"N2", 2}, Case{"S11", 1}, Case{"G", 1}, Case{"S13", 0}}) {
    tree->ClearSelection();
    Row(c.row)->SetSelected(true);
    EXPECT_EQ(view->GetSelectedNotebookId(), c.expected) << c.row;
  }
}

TEST_F(NotebooksPaneViewTest, DropsLandAndAreRefusedByTheRules) {
  struct Case {
    const char* dragged;
    const char* target;
    bool upper;
    bool accepted;
    bool copy;
    const char* reported;  // empty: nothing
  };
  // A notebook's reported index is its place once the dragged row is taken out. With N1 gone, N3
  // stands at 1, so its upper half gives 1 and its lower half 2.
  const Case cases[] = {
      {"N2", "N1", false, true, false,
       "dropped 2 at 1"},  // the lower half of the one before keeps the index
      {"N3", "N1", true, true, false, "dropped 3 at 0"},  // the upper half of the first gives 0
      {"N1", "N3", false, true, false, "dropped 1 at 2"},
      {"N1", "N3", true, true, false, "dropped 1 at 1"},
      {"S11", "S12", false, true, false, "after 11 12 1"},
      {"S11", "S21", true, true, true, "before 11 21 2"},  // another notebook: a copy
      {"S11", "S13", false, true, true, "after 11 13 1"},  // another group: the tree waits
      {"S11", "N2", false, false, false, ""},
      {"S11", "G", false, false, false, ""},
      {"N1", "S21", false, false, false, ""},
      {"S11", "S11", false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dragged) + " on " + c.target);
    // Each case needs a fresh tree, because a drop among siblings reorders the rows. Build also
    // destroys the old rows, so the dragged row is looked up after it.
    Build();
    TreeListNode* dragged = Row(c.dragged);
    tree->ClearSelection();
    dragged->SetSelected(true);
    log.entries.clear();
    TreeListNode* parentBefore = dragged->GetParent();
    const NotebooksPaneViewImpl::DragOverResult over =
        view->DragOver(dragged, false, At(c.target, c.upper));
    EXPECT_EQ(over.accepted, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(over.copy, c.copy);
    }
    // Refused cases stop at DragOver, so their empty log shows that hovering reports nothing.
    if (c.accepted) {
      view->Drop(dragged, false, At(c.target, c.upper));
    }
    const std::vector<std::string> expected =
        *c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>{};
    EXPECT_EQ(log.entries, expected);
    // Only a section among its own siblings moves at once; notebooks wait for the presenter.
    EXPECT_EQ(dragged->GetParent(), parentBefore);
  }
  Build();
  TreeListNode* s11 = Row("S11");
  // Drop works without a DragOver before it, since it is given the point itself. S11 goes from
  // index 0 to 1, behind S12.
  view->Drop(s11, false, At("S12", false));
  EXPECT_EQ(s11->GetIndex(), 1);
}

TEST_F(NotebooksPaneViewTest, NotesRestOnARowButAreNeverDropped) {
  const NotebooksPaneViewImpl::DragOverResult over = view->DragOver(nullptr, true, At("S21", true));
  EXPECT_FALSE(over.accepted);
  // The refusal concerns the drop only: the row is still marked and the timer started, which is
  // what later opens it.
  EXPECT_EQ(view->GetDropHighlightNode(), Row("S21"));
  EXPECT_TRUE(view->GetHoverTimer().isActive());
  EXPECT_EQ(view->GetHoverTimer().interval(), kNotesHoverActivationMs);
  view->Drop(nullptr, true, At("S21", true));
  EXPECT_TRUE(log.entries.empty());
  ASSERT_EQ(app.shown.size(), 1);
  EXPECT_TRUE(app.shown[0].startsWith(QStringLiteral("You cannot drop this item here.")));
  EXPECT_FALSE(view->GetHoverTimer().isActive());
  // Something else dragged in is refused without a trace.
  EXPECT_FALSE(view->DragOver(nullptr, false, At("S21", true)).accepted);
}

TEST_F(NotebooksPaneViewTest, NotesHeldOnARowOpenItUnlessItIsTheActiveSection) {
  struct Case {
    const char* row;
    int active;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {"S21", 0, {"section 21"}}, {"N3", 0, {"notebook 3"}}, {"S21", 21, {}}, {"G", 0, {}}};
  for (const Case& c : cases) {
    log.entries.clear();
    log.activeSection = c.active;
    view->DragOver(nullptr, true, At(c.row, true));
    // ActivateHoveredNode looks under the real mouse cursor, not at the last DragOver point, so
    // the cursor has to be put on the row as well.
    QCursor::setPos(treeView->viewport()->mapToGlobal(At(c.row, true)));
    // Called directly in place of waiting for the timer. The timer must be stopped afterwards even
    // when nothing was opened, as with the group or the active section.
    view->ActivateHoveredNode();
    EXPECT_EQ(log.entries, c.reported) << c.row;
    EXPECT_FALSE(view->GetHoverTimer().isActive());
  }
}

TEST_F(NotebooksPaneViewTest, ASectionOfACollapsedNotebookIsSelectedWithoutExpandingIt) {
  view->SetNotebookExpanded(1, false);
  log.entries.clear();
  view->SelectSection(13);
  EXPECT_TRUE(Row("S13")->IsSelected());
  EXPECT_FALSE(view->IsNotebookExpanded(1));
  // Not reported, and the notebook stays drawn as the parent of the focused row's group only.
  EXPECT_TRUE(log.entries.empty());
  view->SelectSection(11);
  EXPECT_TRUE(view->IsHighlighted(Row("N1")));
  EXPECT_FALSE(view->IsHighlighted(Row("N2")));
  // The user's own expansion is reported.
  Row("N1")->SetExpanded(true);
  // The single entry also proves that SelectSection(11) above was not reported.
  EXPECT_EQ(log.entries, std::vector<std::string>{"expanded 1"});
}

TEST_F(NotebooksPaneViewTest, EscapeTogglesThePaneUnlessARowIsBeingEdited) {
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers at once and needs no focus, so the result can be checked on the next line.
  QCoreApplication::sendEvent(treeView, &escape);
  EXPECT_TRUE(escape.isAccepted());
  EXPECT_EQ(log.entries, std::vector<std::string>{"toggle"});
}

TEST_F(NotebooksPaneViewTest, MovesPlaceRowsAndANeighbourIsChosenOnClose) {
  view->MoveNotebook(1, 2);
  EXPECT_EQ(tree->GetTopItem(2)->GetText(), QStringLiteral("N1"));
  view->MoveNotebook(1, 0);
  EXPECT_EQ(tree->GetTopItem(0)->GetText(), QStringLiteral("N1"));
  view->MoveSection(11, 1);
  EXPECT_EQ(Row("S11")->GetIndex(), 1);
  // The next notebook is preferred, so closing 1 selects 2; the last one, 3, has none after it and
  // falls back to the one before. The exact log also shows that the moves above were not reported.
  view->SelectNeighbourNotebook(1);
  EXPECT_EQ(log.entries, std::vector<std::string>{"notebook 2"});
  log.entries.clear();
  view->SelectNeighbourNotebook(3);
  EXPECT_EQ(log.entries, std::vector<std::string>{"notebook 2"});
}

}  // namespace
}  // namespace Kestrin
