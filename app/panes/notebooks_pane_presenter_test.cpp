/*
 * Runs the presenter against a real tree control, notebook files and view lifecycle service, and
 * reads the outcome back from the tree's rows, the window's active view and the notebooks'
 * repositories. The fixture builds the pane and the service but no presenter; a test calls Start
 * when it wants one, after opening a notebook to check the first fill or before it to check the
 * events that follow. User actions are simulated by calling the presenter's listener methods
 * directly with view and session ids.
 */
#include "panes/notebooks_pane_presenter.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <memory>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "interop/core_strings.h"
#include "panes/notebooks_pane_view_impl.h"
#include "sessions/node_data.h"
#include "startup/app_impl.h"
#include "views/test_view_fixture.h"
#include "views/view_lifecycle_service_impl.h"

namespace Kestrin {
namespace {

// Collects messages in the order they arrive instead of passing them on to AppImpl, so a test can
// assert that an operation reported nothing.
class ErrorRecordingApp : public AppImpl {
 public:
  void ShowError(const QString& message) override { errors << message; }
  QStringList errors;
};

// The presenter and the service hold raw pointers to other members and to the base fixture's
// objects, so both have to be gone before anything they point to. TearDown sees to that
// explicitly.
class NotebooksPanePresenterTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // A global pointer to a member: TearDown must clear it before the fixture is destroyed.
    theApp = &app;
    panel = std::make_unique<QWidget>();
    // The panel owns its layout, and resetting the panel in TearDown deletes it; the fixture
    // itself never deletes the tree or its view.
    auto* layout = new QVBoxLayout(panel.get());
    tree = new TreeList(panel.get());
    tree->CreateColumn();
    treeView = tree->CreateView(panel.get());
    layout->addWidget(treeView);
    panel->resize(240, 600);
    panel->show();
    view = std::make_unique<NotebooksPaneViewImpl>(nullptr, nullptr, panel.get(), tree, treeView,
                                                   nullptr, 1.0);
    // The service gets the addresses of objects in the base fixture, so it can be made only after
    // ViewsTest::SetUp and must go before ViewsTest::TearDown.
    service = std::make_unique<ViewLifecycleServiceImpl>(
        &openSessions, &stores.GetOutlineSessions(), &stores.GetGroupSessionStores(),
        &stores.GetViewSessions(), mainCore.Core(), &viewIds, frames);
  }
  // Takes things down in the reverse of the order they were built: the presenter points to the
  // view and the service, and the view points to widgets in the panel. Resetting the panel earlier
  // would leave the view with dangling pointers.
  void TearDown() override {
    presenter.reset();
    service.reset();
    view.reset();
    panel.reset();
    theApp = nullptr;
    ViewsTest::TearDown();
  }
  // Passes an empty progress factory and no application events. Copies therefore run here without
  // a progress indicator, and a test that needs the exit event calls OnApplicationExiting itself.
  void Start() {
    presenter = std::make_unique<NotebooksPanePresenterImpl>(
        view.get(), &openSessions, window.get(), &windowSession, service.get(),
        ImportProgressFactory(), &options, nullptr);
  }

  // Matches on the session as well as the title, because two open notebooks may have a section of
  // the same name, as in the read-only test. Returns null when the window has no such view, and
  // callers use the result unchecked, so ask only for sections that have a view.
  View* ViewOf(CoreSession* session, const QString& title) {
    for (View* v : window->GetViews())
      if (v->GetCoreSessionId() == session->GetId() && v->GetTitle() == title) return v;
    return nullptr;
  }
  // Flattens the tree to one string per node, indented two spaces per level: a section at level 2
  // reads "    Plans". One list comparison thus checks order, nesting and text together.
  QStringList Rows() const {
    QStringList rows;
    for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
      rows << QString(node->GetLevel() * 2, u' ') + node->GetText();
    return rows;
  }
  // Reads the order from the repository, not from the pane, so a test can tell a stored move from
  // one that only the tree shows. Only direct sections of the group are listed.
  static QStringList SectionTitles(CoreSession* session, const KestrinCore::Uuid& groupId) {
    QStringList titles;
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> list(
        session->GetEntityManager()->GetSectionRepository()->GetSectionsOfGroup(groupId));
    for (int32_t i = 0; i < list->GetCount(); ++i)
      titles << ToUnicodeString(list->Get(i)->GetTitle());
    return titles;
  }
  KestrinCore::RevisionService* Revisions(CoreSession* session) {
    return session->GetEntityManager()->GetRevisionService();
  }
  // Gives the notebook one section, "Ideas", with two notes; the copy test counts on that number.
  // The content is added and flushed in the same way when readOnly is set.
  CoreSession* OpenWithNotes(const QString& file, bool readOnly = false) {
    CoreSession* session = OpenNotebook(file, readOnly);
    KestrinCore::Section* section = AddSection(*session, QStringLiteral("Ideas"));
    for (const char* title : {"First", "Second"})
      AddTopLevelNote(*session->GetEntityManager(), section->GetId())
          ->SetTitle(*ToCoreString(QString::fromLatin1(title)));
    EXPECT_EQ(session->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
    return session;
  }

  ErrorRecordingApp app;
  Options options;
  WindowSession windowSession;
  std::unique_ptr<QWidget> panel;
  TreeList* tree = nullptr;
  TreeListView* treeView = nullptr;
  std::unique_ptr<NotebooksPaneViewImpl> view;
  int viewIds = 0;
  std::unique_ptr<ViewLifecycleServiceImpl> service;
  std::unique_ptr<NotebooksPanePresenterImpl> presenter;
};

// The notebook is filled before Start, so the first rows come from the presenter's construction.
// "Work" is created before "Inbox" yet is expected below it, which shows that the order is not
// that of creation.
TEST_F(NotebooksPanePresenterTest, RootSectionsComeBeforeGroupsAndSectionsWithoutAViewDoNotShow) {
  CoreSession* session = OpenNotebook(QStringLiteral("Order.knb"));
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::SectionGroup* group =
      CreateSectionGroup(manager, GetUserRootSectionGroupId(), QStringLiteral("Work"));
  CreateSection(manager, group->GetId(), QStringLiteral("Plans"),
                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  CreateSectionGroup(manager, group->GetId(), QStringLiteral("Empty"));
  AddSection(*session, QStringLiteral("Inbox"));
  Start();
  EXPECT_EQ(Rows(), QStringList({"Order", "  Inbox", "  Work", "    Plans", "    Empty"}));
  // Without views the groups stay.
  service->CloseViewsOfNotebook(session);
  EXPECT_EQ(Rows(), QStringList({"Order", "  Work", "    Empty"}));
  // A refresh must not bring the sections back: they are still in the notebook, but the window has
  // no view of them.
  presenter->OnCoreSessionRefreshed(session);
  EXPECT_EQ(Rows(), QStringList({"Order", "  Work", "    Empty"}));
}

TEST_F(NotebooksPanePresenterTest, ANotebookTheWindowSessionListsOpensExpanded) {
  Start();
  CoreSession* first = OpenNotebook(QStringLiteral("First.knb"));
  EXPECT_FALSE(view->IsNotebookExpanded(first->GetId()));
  CoreSession* kept = OpenNotebook(QStringLiteral("Kept.knb"));
  // The list holds the id stored in the notebook, not the session's id, so the entry still matches
  // after the file is closed and opened again.
  windowSession.AddExpandedNotebook(*kept->GetEntityManager()->GetNotebookId());
  openSessions.Close(kept->GetId());
  kept = OpenNotebook(QStringLiteral("Kept.knb"));
  EXPECT_TRUE(view->IsNotebookExpanded(kept->GetId()));
}

TEST_F(NotebooksPanePresenterTest, ANotebookOpensWithItsLastActiveSectionElseItsFirstView) {
  Start();
  CoreSession* a = OpenNotebook(QStringLiteral("A.knb"));
  AddSection(*a, QStringLiteral("One"));
  AddSection(*a, QStringLiteral("Two"));
  CoreSession* b = OpenNotebook(QStringLiteral("B.knb"));
  AddSection(*b, QStringLiteral("Three"));
  window->ActivateView(ViewOf(a, QStringLiteral("Two")));
  EXPECT_EQ(presenter->GetCurrentNotebookId(), a->GetId());
  // The remembered section is A's: B has no view of it and opens at its first view.
  presenter->OnNotebookSelected(b->GetId());
  // The expected view is the one found with the null UUID, not that of "Three": the first view
  // need not belong to a section the user added.
  EXPECT_EQ(window->GetActiveView(), window->FindSectionView(b, *GetNullUuid()));
  presenter->OnNotebookSelected(a->GetId());
  EXPECT_EQ(window->GetActiveView(), ViewOf(a, QStringLiteral("Two")));
  // The pane selects the active view's row, or the notebook for a system section.
  EXPECT_TRUE(view->FindSection(ViewOf(a, QStringLiteral("Two"))->GetId())->IsSelected());
  window->ActivateView(window->FindSectionView(b, *GetNullUuid()));
  EXPECT_TRUE(view->FindNotebook(b->GetId())->IsSelected());
}

TEST_F(NotebooksPanePresenterTest, ClosingTheActiveNotebookMovesOnExceptAtTheExit) {
  Start();
  CoreSession* a = OpenNotebook(QStringLiteral("A.knb"));
  AddSection(*a, QStringLiteral("One"));
  CoreSession* b = OpenNotebook(QStringLiteral("B.knb"));
  AddSection(*b, QStringLiteral("Two"));
  CoreSession* c = OpenNotebook(QStringLiteral("C.knb"));
  AddSection(*c, QStringLiteral("Three"));
  // The ids are taken now because the session pointers must not be used once Close has run.
  const SessionId bId = b->GetId();
  const SessionId cId = c->GetId();
  window->ActivateView(ViewOf(a, QStringLiteral("One")));
  openSessions.Close(a->GetId());
  ASSERT_NE(window->GetActiveView(), nullptr);
  // With A, B and C open, closing the first moves on to its successor, B.
  EXPECT_EQ(window->GetActiveView()->GetCoreSessionId(), bId);
  window->ActivateView(ViewOf(c, QStringLiteral("Three")));
  // The last one moves to the one before.
  openSessions.Close(cId);
  ASSERT_NE(window->GetActiveView(), nullptr);
  EXPECT_EQ(window->GetActiveView()->GetCoreSessionId(), bId);
  EXPECT_EQ(tree->GetTopCount(), 1);

  CoreSession* d = OpenNotebook(QStringLiteral("D.knb"));
  AddSection(*d, QStringLiteral("Four"));
  // From here on a close must not activate another notebook. D is still open when B closes, so
  // without this call D would be the one to move to.
  presenter->OnApplicationExiting(EventArgs());
  openSessions.Close(bId);
  EXPECT_EQ(window->GetActiveView(), nullptr);
  EXPECT_EQ(presenter->GetCurrentNotebookId(), 0u);
}

TEST_F(NotebooksPanePresenterTest, ThePaneHidesInSingleSectionModeAndInEditorMode) {
  Start();
  EXPECT_TRUE(view->IsVisible());
  struct Case {
    bool singleSection;
    bool editorMode;
    bool paneShown;
    bool visible;
  };
  // The pane shows only when both modes are off and its own flag is on. Each of the first three
  // cases breaks one of these conditions; the last meets them all and proves that a hidden pane
  // comes back.
  for (const Case& c : {Case{true, false, true, false}, Case{false, true, true, false},
                        Case{false, false, false, false}, Case{false, false, true, true}}) {
    options.SetDisableMultiSections(c.singleSection);
    windowSession.SetEditorModeEnabled(c.editorMode);
    windowSession.SetPaneVisible(WindowPane::NotebookList, c.paneShown);
    presenter->OnOptionsChanged(EventArgs());
    // The three flags are added to the failure message to tell which case failed.
    EXPECT_EQ(view->IsVisible(), c.visible) << c.singleSection << c.editorMode << c.paneShown;
  }
}

TEST_F(NotebooksPanePresenterTest, AMoveInsideANotebookIsOneUndoStepAndKeepsTheSectionsGroup) {
  Start();
  CoreSession* session = OpenNotebook(QStringLiteral("Move.knb"));
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  AddSection(*session, QStringLiteral("One"));
  AddSection(*session, QStringLiteral("Two"));
  KestrinCore::SectionGroup* group =
      CreateSectionGroup(manager, GetUserRootSectionGroupId(), QStringLiteral("G"));
  CreateSection(manager, group->GetId(), QStringLiteral("Deep"), KestrinCore::PerspectiveType::Tree,
                *GetNullUuid());
  // Flushed before the revisions are counted, so that the setup is not taken for part of the move.
  ASSERT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
  const AutoUuid groupId(group->GetId());
  const uint32_t revisions = Revisions(session)->GetRevisionCount();

  presenter->OnSectionDroppedAfter(ViewOf(session, QStringLiteral("One"))->GetId(),
                                   ViewOf(session, QStringLiteral("Two"))->GetId(),
                                   session->GetId());
  EXPECT_EQ(SectionTitles(session, GetUserRootSectionGroupId()), QStringList({"Two", "One"}));
  EXPECT_EQ(Revisions(session)->GetRevisionCount(), revisions + 1);
  EXPECT_EQ(ToUnicodeString(Revisions(session)->GetUndoActionInfo()),
            QStringLiteral("Pseudo.MoveSection"));
  // Only the first three rows are compared, which leaves out group G and its section.
  EXPECT_EQ(Rows().mid(0, 3), QStringList({"Move", "  Two", "  One"}));

  // "Two" lies in the root group and "Deep" in G. The drop must not carry "Deep" over to the
  // target's group, so G still lists it afterwards.
  presenter->OnSectionDroppedBefore(ViewOf(session, QStringLiteral("Deep"))->GetId(),
                                    ViewOf(session, QStringLiteral("Two"))->GetId(),
                                    session->GetId());
  EXPECT_EQ(SectionTitles(session, groupId.Get()), QStringList({"Deep"}));
}

TEST_F(NotebooksPanePresenterTest,
       ASectionDroppedOnAnotherNotebookIsCopiedWithItsNotesAsOneUndoStep) {
  Start();
  CoreSession* source = OpenWithNotes(QStringLiteral("Source.knb"));
  CoreSession* target = OpenNotebook(QStringLiteral("Target.knb"));
  AddSection(*target, QStringLiteral("Here"));
  const uint32_t revisions = Revisions(target)->GetRevisionCount();

  presenter->OnSectionDroppedAfter(ViewOf(source, QStringLiteral("Ideas"))->GetId(),
                                   ViewOf(target, QStringLiteral("Here"))->GetId(),
                                   target->GetId());
  // Dropped after "Here", the copy comes second, while the source keeps its own section: a drop
  // across notebooks never removes anything there.
  EXPECT_EQ(SectionTitles(target, GetUserRootSectionGroupId()), QStringList({"Here", "Ideas"}));
  EXPECT_EQ(SectionTitles(source, GetUserRootSectionGroupId()), QStringList({"Ideas"}));
  KestrinCore::Section* copy = target->GetEntityManager()->GetSectionRepository()->FindByTitle(
      *ToCoreString(QStringLiteral("Ideas")));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(target->GetEntityManager()->GetNoteRepository()->CountNotesInSection(copy->GetId()),
            2u);
  EXPECT_TRUE(app.errors.isEmpty());
  EXPECT_EQ(Revisions(target)->GetRevisionCount(), revisions + 1);
  EXPECT_EQ(ToUnicodeString(Revisions(target)->GetUndoActionInfo()),
            QStringLiteral("Pseudo.CopySection"));
  EXPECT_EQ(ToUnicodeString(Revisions(target)->GetUndoActionName()), QStringLiteral("Ideas"));
  // A single undo has to take the whole copy back, matching the one revision counted above.
  ASSERT_TRUE(Revisions(target)->Undo());
  // Entities loaded before the undo may still be cached; clearing them makes the next read reflect
  // the stored state.
  target->GetEntityManager()->ClearCache();
  EXPECT_EQ(SectionTitles(target, GetUserRootSectionGroupId()), QStringList({"Here"}));
}

// Both notebooks have a section "Ideas", so a copy that went through would show up as a second
// "Ideas" in the target. The refusal is silent: no error is shown.
TEST_F(NotebooksPanePresenterTest, AReadOnlyTargetRefusesTheCopy) {
  Start();
  CoreSession* source = OpenWithNotes(QStringLiteral("Source.knb"));
  CoreSession* target = OpenWithNotes(QStringLiteral("Target.knb"), true);
  presenter->OnSectionDroppedBefore(ViewOf(source, QStringLiteral("Ideas"))->GetId(),
                                    ViewOf(target, QStringLiteral("Ideas"))->GetId(),
                                    target->GetId());
  EXPECT_EQ(SectionTitles(target, GetUserRootSectionGroupId()), QStringList({"Ideas"}));
  EXPECT_TRUE(app.errors.isEmpty());
}

}  // namespace
}  // namespace Kestrin
