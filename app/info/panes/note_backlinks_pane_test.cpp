/*
 * Checks where the popup is placed, that showing it leaves the focus alone, and that the popup and
 * the docked pane follow the window session. The widgets and presenters are the real ones; the
 * session is changed directly or through the pin button, and the effects are read back from the
 * views.
 */
#include "info/panes/note_backlinks_pane.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "info/panes/backlinks_frame.h"
#include "info/panes/panes_test_support.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(NoteBacklinksPopupTest, APopupNearTheRightOrBottomEdgeMovesInside) {
  const QRect work(0, 0, 1000, 800);
  const QSize size(250, 331);
  // The second case reaches 900 + 250 = 1150, past 1000, and moves to 750; the third reaches 700 +
  // 331 = 1031, past 800, and moves to 469.
  struct Case {
    QPoint requested;
    QPoint expected;
  } cases[] = {
      {{100, 100}, {100, 100}},
      {{900, 100}, {750, 100}},
      {{100, 700}, {100, 469}},
      {{900, 700}, {750, 469}},
      // The left and top edges are left alone.
      {{-40, -30}, {-40, -30}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceBacklinksPopup(c.requested, size, work), c.expected);
  // A work area that does not start at the origin (a second monitor).
  EXPECT_EQ(PlaceBacklinksPopup({1900, 50}, size, QRect(1000, 0, 1000, 800)), QPoint(1750, 50));
}

TEST(NoteBacklinksPopupTest, ShowingKeepsTheFocusAndPinningShowsThePaneAndCloses) {
  EnsureTestApplication();
  QWidget editorWindow;
  auto* editor = new QLineEdit(&editorWindow);
  editorWindow.show();
  editorWindow.activateWindow();
  editor->setFocus();
  QApplication::processEvents();
  // May be null where the platform activates no window. The check below asks only that showing the
  // popup does not change it.
  QWidget* focused = QApplication::focusWidget();

  WindowSession session;
  TNoteBacklinksPopup popup;
  // Declared last, so it is destroyed first and can still unhook from the popup and the session.
  NoteBacklinksPopupPresenter presenter(popup, session);
  popup.ShowAt(10, 10);
  QApplication::processEvents();
  EXPECT_TRUE(popup.IsVisible());
  EXPECT_TRUE(popup.GetFrame().IsActive());
  EXPECT_EQ(QApplication::focusWidget(), focused);
  EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));

  // The click runs straight through listener, session and presenter to Hide, so no events need
  // processing before the checks.
  popup.GetPinButton()->click();
  EXPECT_TRUE(session.IsPaneVisible(WindowPane::Backlinks));
  EXPECT_FALSE(popup.IsVisible());
  EXPECT_FALSE(popup.GetFrame().IsActive());
}

TEST(BacklinksPaneTest, ThePaneFollowsTheSessionAndItsCloseRunsTheToggle) {
  EnsureTestApplication();
  PaneTestDock dock;
  dock.form.show();
  auto* panel = new QWidget(dock.dock);
  dock.dock->setWidget(panel);
  // Starts hidden like the session's pane, so building the presenter changes nothing and the first
  // recorded state comes from the session.
  dock.dock->hide();
  std::vector<bool> frameStates;
  NoteBacklinksPaneViewImpl view(dock.dock, panel, 1.0, {},
                                 [&](bool visible) { frameStates.push_back(visible); });
  PaneTestWindow window;
  NoteBacklinksPanePresenter presenter(view, window, window.session, nullptr);
  EXPECT_FALSE(view.IsVisible());

  window.session.SetPaneVisible(WindowPane::Backlinks, true);
  EXPECT_TRUE(view.IsVisible());
  EXPECT_EQ(frameStates, std::vector<bool>{true});

  // A stored width of 0 keeps the current one.
  const std::optional<int> width = view.GetSize();
  window.session.SetPaneSize(WindowPane::Backlinks, DIP(0));
  EXPECT_EQ(view.GetSize(), width);

  presenter.OnCloseRequested();
  // The test window records the command without touching the session, so the pane staying visible
  // shows that the presenter does not hide it itself.
  EXPECT_EQ(window.commands, std::vector<std::string>{"Window.ToggleBacklinksPane"});
  EXPECT_TRUE(view.IsVisible());
}

}  // namespace
}  // namespace Kestrin
