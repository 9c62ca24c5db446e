// What the note-list tests share: a real notebook opened the program's way, a real view over
// one of its sections and a small view frame with the two real tree lists (offscreen views),
// their note lists, and the builders of this folder behind the frame's rebuild requests.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective_repository.h"
#include "api/tree_item.h"
#include "interop/core_strings.h"
#include "panes/filtered_list_builder.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_pane_presenter.h"
#include "panes/note_list_pane_view.h"
#include "panes/tree_builder.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_list_impl.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_opening.h"
#include "sessions/perspective_rules.h"
#include "views/test_view_fixture.h"
#include "views/view_impl.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

// One item per note list, indexed by the list's kind.
template <class T>
struct PerListKind {
  T& operator[](NoteListKind kind) { return items[ListIndex(kind)]; }
  // Both slots are value-initialised, so pointers start out null. SaveColumnLayout relies on that
  // when it asks for a presenter before AttachPanes has run.
  T items[2]{T(), T()};
};

class ListsFrame : public ViewFrameCore {
 public:
  explicit ListsFrame(View& view) : view_(view) {
    form.resize(600, 400);
    for (NoteListKind kind : kNoteListKinds) {
      TreeList& tree = trees[kind];
      tree.CreateColumn(QStringLiteral("Title"));
      SetColumnAttribute(tree.GetColumn(0),
                         GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get());
      views[kind] = tree.CreateView(&form);
      views[kind]->resize(600, 400);
      lists[kind] = std::make_unique<NoteListImpl>(this, &tree, &view, kind);
    }
  }

  ~ListsFrame() override { DetachPanes(); }

  // The panes and presenters of both lists, as the real frame makes them.
  void AttachPanes(EventDispatcher<WorkspaceEventListener>* workspace, QWidget* mainWindow) {
    for (NoteListKind k : kNoteListKinds) {
      // The pane comes before the presenter, which is given a raw pointer to it. Call DetachPanes
      // before attaching a second time: this assignment destroys the pane held so far, while its
      // presenter would still be there.
      panes[k] = CreateNoteListPaneView(&trees[k], &form, &images, &images, &images, 1.0);
      CoreSession* core = view_.GetCoreSession();
      // The lambda holds the core session by pointer and asks it for the entity manager on each
      // call, so the session must outlive the pane.
      panes[k]->SetCellTextSource([core](const TreeListNode* node, const TreeListColumn* column) {
        return GetNodeColumnText(*core->GetEntityManager(), column, node);
      });
      presenters[k] = std::make_unique<NoteListPanePresenter>(
          panes[k].get(), &view_, lists[k].get(), core, core->GetNotebookSession(), workspace,
          mainWindow);
    }
  }
  void DetachPanes() {
    // Presenters go before the panes they were built on. Resetting an empty slot does nothing, so
    // a test may detach early and the destructor may repeat it.
    for (NoteListKind k : kNoteListKinds) presenters[k].reset();
    for (NoteListKind k : kNoteListKinds) panes[k].reset();
  }
  void SaveColumnLayout() override {
    if (presenters[kind]) presenters[kind]->SaveColumnLayout();
  }

  void SetVisible(bool) override {}
  void ReapplyListMode() override {}
  void CommitPendingEdits() override {}
  const KestrinCore::Uuid& GetSectionId() const override { return view_.GetSectionId(); }
  View* GetView() override { return &view_; }
  const ViewCommandServices* GetCommandServices() const override { return services; }
  QWidget* GetParentForm() override { return &form; }
  NoteListMessageSink GetNoteListMessages() override { return messages; }
  KestrinCore::EntityManager* GetEntityManager() override {
    return view_.GetCoreSession()->GetEntityManager();
  }
  NoteFilter* GetNoteFilter() override { return nullptr; }
  TreeList* GetCurrentNoteTree() override { return &trees[kind]; }
  NoteListKind GetActiveListKind() override { return kind; }
  void ActivateList(NoteListKind k) override { kind = k; }
  void SaveNote() override { ++editorSaves; }
  void SaveAndClearEditor() override {
    // Counted before the hook runs, so the hook already sees the new number.
    ++editorClears;
    if (whileEditorSaves) whileEditorSaves();
  }
  void ResetLastShownNote() override {}
  bool CheckNotebookConnection() override { return false; }
  void RebuildOutlineTree() override {
    ++outlineRebuilds;
    RebuildOutlineTreeCollapsed(*this);
  }
  void RebuildNoteList(KestrinCore::Perspective& perspective, bool keepSelection) override {
    ++listRebuilds;
    if (keepSelection) {
      RebuildFilteredListKeepingSelection(*this, &perspective);
    } else {
      RebuildFilteredListFromViewSession(*this, &perspective);
    }
  }
  void ScheduleShowNoteText(int mode) override { showNoteTextModes.push_back(mode); }
  void MakeNodeVisible(TreeListNode* node) override {
    if (TreeListView* v = node ? node->GetTreeList()->GetView() : nullptr) v->MakeVisible(node);
  }
  TreeListNode* GetTopVisibleNode(TreeList* tree) override {
    TreeListView* v = tree->GetView();
    // Probes the point two pixels in from the view's top left corner, so the answer follows the
    // current scroll position. A tree without a view gives null.
    return v ? tree->NodeFromIndex(v->indexAt(QPoint(2, 2))) : nullptr;
  }
  bool IsVisible() override { return true; }
  NoteList* GetOutlineNoteList() override { return lists[NoteListKind::kOutline].get(); }
  NoteList* GetFlatNoteList() override { return lists[NoteListKind::kFlatList].get(); }
  TreeList* GetTreeList(NoteListKind k) override { return &trees[k]; }

  // Declared first so that it is destroyed last, after the trees whose views are created on it.
  // The members below keep the same order of dependence: trees, lists, panes, presenters.
  QWidget form;
  ImageList images{QStringLiteral("TreeFieldImages"), QSize(16, 16), ImageList::Kind::Transparent};
  PerListKind<TreeList> trees;
  PerListKind<TreeListView*> views;
  PerListKind<std::unique_ptr<NoteListImpl>> lists;
  PerListKind<std::unique_ptr<NoteListPaneViewImpl>> panes;
  PerListKind<std::unique_ptr<NoteListPanePresenter>> presenters;
  NoteListKind kind = NoteListKind::kOutline;
  int editorSaves = 0;
  int editorClears = 0;
  // Runs inside SaveAndClearEditor, as the events the real editor's save lets through.
  std::function<void()> whileEditorSaves;
  NoteListMessageSink messages;
  // The View commands' hosts the test hands the frame; null, none.
  const ViewCommandServices* services = nullptr;
  int outlineRebuilds = 0;
  // Every ScheduleShowNoteText asked for, in order.
  std::vector<int> showNoteTextModes;
  int listRebuilds = 0;

 private:
  View& view_;
};

// Opens a notebook with one section for each test and makes views on demand, each with a
// ListsFrame from the factory set in SetUp. Rows and StoredRows describe the tree and the notebook
// in the same text form, so a test can compare the two.
class NoteListTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // Must be in place before the first MakeView, which passes frames to the view. The raw pointer
    // is noted before ownership is given up, so frame points at the frame made last; a test with
    // two views has to keep the first pointer itself.
    frames.make = [this](View& v, MainCore*) -> std::unique_ptr<ViewFrameCore> {
      auto made = std::make_unique<ListsFrame>(v);
      made->messages = noteListMessages;
      frame = made.get();
      return made;
    };
    session = OpenNotebook(QStringLiteral("Lists.knb"));
    ASSERT_NE(session, nullptr);
    section = AddSection(*session, QStringLiteral("Projects"));
    ASSERT_NE(section, nullptr);
    sectionId = AutoUuid(section->GetId());
  }
  void TearDown() override {
    // The views were built on the fixture's window, sessions and stores, so they go before the
    // base class takes those down. From here on frame must not be used.
    views.clear();
    ViewsTest::TearDown();
  }

  KestrinCore::EntityManager& Manager() { return *session->GetEntityManager(); }

  ViewImpl& MakeView(int id = 7) {
    OpenedSectionSessions opened = stores.OpenSection(*Manager().GetNotebookId(), sectionId.Get());
    views.push_back(std::make_unique<ViewImpl>(
        id, window.get(), mainCore.Core(), &mainCore.ViewEvents(), session->GetId(),
        sectionId.Get(), opened.outline, opened.groups, opened.view, &openSessions, frames));
    // The result is dropped: the call is made so that the frame exists, and frame points at it, by
    // the time the view is returned.
    views.back()->GetFrameCore();
    return *views.back();
  }

  // A note under the parent (the top level for null), written at once.
  KestrinCore::Note* AddNote(const QString& title, KestrinCore::Note* parent = nullptr) {
    // Without a parent the outline's root takes its place. Each note is appended as last child, so
    // notes added in turn under one parent keep the order of the calls.
    KestrinCore::Outline* outline = Manager().GetOutline(sectionId.Get());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    KestrinCore::Note* note =
        builder->AddLastChild(parent ? parent : outline->GetRoot(), GetDefaultNoteTemplateId());
    note->SetTitle(*ToCoreString(title));
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return note;
  }

  KestrinCore::Perspective* AddListPerspective() {
    KestrinCore::Perspective* list = AddNewSectionPerspective(
        *Manager().GetPerspectiveRepository(), KestrinCore::PerspectiveType::List, sectionId.Get());
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return list;
  }

  // "title/level" for every row in tree order; group rows show their text.
  static std::vector<std::string> Rows(const TreeList& tree, KestrinCore::EntityManager& manager) {
    // A group row with the text Open at level 0 gives [Open]/0, and a note titled Plan below it
    // gives Plan/1. A row whose note the repository cannot find shows as ?, so a stale row turns
    // up in the comparison.
    std::vector<std::string> rows;
    for (const TreeListNode* node = tree.GetFirstNode(); node; node = node->GetNext()) {
      std::string text;
      if (IsNoteNode(node)) {
        const KestrinCore::Note* note = manager.GetNoteRepository()->Find(*GetNodeNoteId(node));
        text = note ? ToUnicodeString(&note->GetTitle()).toStdString() : "?";
      } else {
        text = "[" + node->GetText().toStdString() + "]";
      }
      rows.push_back(text + "/" + std::to_string(node->GetLevel()));
    }
    return rows;
  }

  // The same for the section's notes as the notebook stores them.
  static std::vector<std::string> StoredRows(KestrinCore::EntityManager& manager,
                                             const KestrinCore::Uuid& sectionId) {
    std::vector<std::string> rows;
    // The null id names no starting note, so the whole section is listed. A null enumerator gives
    // an empty result.
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager.GetNoteRepository()->GetTreeItems(sectionId, *GetNullUuid()));
    while (items && items->MoveNext()) {
      const KestrinCore::Note* note =
          manager.GetNoteRepository()->Find(items->GetCurrent()->GetId());
      rows.push_back((note ? ToUnicodeString(&note->GetTitle()).toStdString() : "?") + "/" +
                     std::to_string(items->GetCurrent()->GetDepth()));
    }
    return rows;
  }

  static TreeListNode* RowOf(TreeList& tree, const KestrinCore::Note* note) {
    return FindNodeForNote(tree, note->GetId());
  }

  CoreSession* session = nullptr;
  KestrinCore::Section* section = nullptr;
  AutoUuid sectionId;
  ListsFrame* frame = nullptr;
  // What the frames made from now on show their note-list messages with.
  NoteListMessageSink noteListMessages;
  // Held by pointer, so the references MakeView returns stay valid when the vector grows.
  std::vector<std::unique_ptr<ViewImpl>> views;
};

}  // namespace Kestrin
