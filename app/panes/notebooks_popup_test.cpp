/*
 * Opens notebooks in a test window, shows the notebooks popup through its presenter and checks its
 * size, place, selection and the ways it closes. Keys and clicks go to the popup's own widgets, so
 * they travel through view and presenter before the tests read the result from the window's active
 * view or the pane state. SetUp builds the chain from the widget up to the presenter, and TearDown
 * must release it from the other end.
 */
#include "panes/notebooks_popup.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <memory>

#include "api/core_values.h"
#include "views/test_view_fixture.h"
#include "views/view_lifecycle_service_impl.h"

namespace Kestrin {
namespace {

class NotebooksPopupTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    service = std::make_unique<ViewLifecycleServiceImpl>(
        &openSessions, &stores.GetOutlineSessions(), &stores.GetGroupSessionStores(),
        &stores.GetViewSessions(), mainCore.Core(), &viewIds, frames);
    owner = std::make_unique<QWidget>();
    owner->resize(400, 300);
    owner->show();
    owner->activateWindow();
    popup = new TNotebooksPopup(owner.get(), 1.0);
    view = std::make_unique<NotebooksPopupViewImpl>(popup, 1.0);
    presenter = std::make_unique<NotebooksPopupPresenterImpl>(view.get(), &openSessions,
                                                              window.get(), &windowSession);
  }
  // The presenter was given the raw view pointer and the view the raw popup pointer, so the user
  // of each pointer goes before the object it points to.
  void TearDown() override {
    presenter.reset();
    view.reset();
    owner.reset();
    service.reset();
    ViewsTest::TearDown();
  }
  std::vector<CoreSession*> OpenMany(int count) {
    std::vector<CoreSession*> sessions;
    for (int i = 0; i < count; ++i) {
      CoreSession* session =
          OpenNotebook(QStringLiteral("N%1.knb").arg(i, 2, 10, QLatin1Char('0')));
      AddSection(*session, QStringLiteral("S%1").arg(i));
      sessions.push_back(session);
    }
    return sessions;
  }
  // Null when the session has no view outside the system section group; the tests pass the result
  // on unchecked, so they rely on the section OpenMany adds.
  View* FirstUserView(CoreSession* session) {
    for (View* v : window->GetViews())
      if (v->GetCoreSessionId() == session->GetId() && !v->IsInSystemSectionGroup()) return v;
    return nullptr;
  }
  // Looks up the row by position, one pixel in from the corner, so the answer follows the scroll
  // offset and not the order in the tree.
  TreeListNode* TopRow() {
    TreeListView* tree = popup->GetTreeView();
    return popup->GetTree()->NodeFromIndex(tree->indexAt(QPoint(1, 1)));
  }

  int viewIds = 0;
  std::unique_ptr<ViewLifecycleServiceImpl> service;
  WindowSession windowSession;
  std::unique_ptr<QWidget> owner;
  TNotebooksPopup* popup = nullptr;
  std::unique_ptr<NotebooksPopupViewImpl> view;
  std::unique_ptr<NotebooksPopupPresenterImpl> presenter;
};

TEST_F(NotebooksPopupTest, ThirteenNotebooksShowTwelveRowsWithTheActiveOneAtTheTop) {
  const std::vector<CoreSession*> sessions = OpenMany(13);
  // With 13 rows and room for 12 the list can scroll by a single row, so the second notebook is
  // the last one that could reach the top.
  window->ActivateView(FirstUserView(sessions[1]));
  // Remembered before the popup opens, to prove that showing it leaves the keyboard focus where it
  // was.
  QWindow* focus = QGuiApplication::focusWindow();
  presenter->ShowNotebooksPopup(20, 20);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(QGuiApplication::focusWindow(), focus);
  EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(popup->GetTree()->GetTopCount(), 13);
  EXPECT_EQ(popup->height(), kNotebooksPopupHeaderHeight +
                                 kNotebooksPopupMaxRows * view->GetRowHeight() +
                                 kNotebooksPopupBorder);
  EXPECT_EQ(view->GetSelectedNotebookId(), sessions[1]->GetId());
  ASSERT_NE(TopRow(), nullptr);
  EXPECT_EQ(TopRow()->GetText(), sessions[1]->GetName());
}

TEST_F(NotebooksPopupTest, APopupNearAnEdgeIsMovedInsideTheScreen) {
  OpenMany(3);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The points lie near the right edge, near the bottom edge and in the corner, so each direction
  // is tested alone and then both together.
  for (const QPoint& point :
       {QPoint(area.right() - 5, area.top() + 5), QPoint(area.left() + 5, area.bottom() - 5),
        QPoint(area.right() - 1, area.bottom() - 1)}) {
    presenter->ShowNotebooksPopup(point.x(), point.y());
    EXPECT_TRUE(area.contains(popup->geometry())) << point.x() << "," << point.y();
    view->Hide();
  }
}

TEST_F(NotebooksPopupTest, ChoosingSwitchesNotebooksAndPinningShowsThePane) {
  const std::vector<CoreSession*> sessions = OpenMany(2);
  View* first = FirstUserView(sessions[0]);
  window->ActivateView(first);
  presenter->ShowNotebooksPopup(10, 10);
  // The notebook active at opening only closes the popup.
  presenter->OnNotebookChosen(sessions[0]->GetId());
  EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(window->GetActiveView(), first);

  presenter->ShowNotebooksPopup(10, 10);
  // Moves the selection in the popup; the notebook is switched by the Return release that follows.
  // sendEvent delivers at once, so the result can be read without running the event loop.
  view->SelectNotebook(sessions[1]->GetId());
  QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(popup->GetTreeView(), &enter);
  EXPECT_FALSE(view->IsVisible());
  ASSERT_NE(window->GetActiveView(), nullptr);
  EXPECT_EQ(window->GetActiveView()->GetCoreSessionId(), sessions[1]->GetId());

  presenter->ShowNotebooksPopup(10, 10);
  QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(popup->GetTreeView(), &escape);
  EXPECT_FALSE(view->IsVisible());

  // The pane is hidden first, otherwise the check after the click would pass even if pinning did
  // nothing.
  windowSession.SetPaneVisible(WindowPane::NotebookList, false);
  presenter->ShowNotebooksPopup(10, 10);
  popup->GetPinButton()->click();
  EXPECT_TRUE(windowSession.IsPaneVisible(WindowPane::NotebookList));
  EXPECT_FALSE(view->IsVisible());
}

}  // namespace
}  // namespace Kestrin
