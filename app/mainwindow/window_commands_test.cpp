// The Window commands as every main window registers them, over real main windows offscreen.
#include "commands/window_commands.h"
#include "commands/main_window_role.h"
#include "commands/window_view_host.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "commands/dialog_test_support.h"
#include "commands/window_impl.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/window_test_fixture.h"
#include "sessions/navigation_history.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

class WindowCommandsTest : public TwoWindowsTest {};

TEST_F(WindowCommandsTest, EveryWindowHasItsOwnCommandsActingOnItsOwnSession) {
  EXPECT_EQ(windows_[0]->GetWindowImpl().GetBucket()->GetCount(), 46);
  const bool before =
      windows_[1]->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Tags);
  Run(windows_[0], "Window.ToggleTagsPane");
  EXPECT_NE(windows_[0]->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Tags),
            before);
  EXPECT_EQ(windows_[1]->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Tags),
            before);
  EXPECT_NE(State(windows_[0], "Window.ToggleTagsPane").IsChecked(),
            State(windows_[1], "Window.ToggleTagsPane").IsChecked());
}

TEST_F(WindowCommandsTest, NextAndPreviousViewWrapAroundTheTabs) {
  TMain* window = windows_[0];
  TestCoreSession* notebook = AddNotebook();
  ListView* first = AddView(window, notebook);
  ListView* second = AddView(window, notebook);
  ListView* last = AddView(window, notebook);
  window->As<MainWindowRole>().GetWindow()->ActivateView(last);
  Run(window, "Window.NextView");
  EXPECT_EQ(window->As<WindowViewHost>().GetActiveView(), first);
  Run(window, "Window.PreviousView");
  EXPECT_EQ(window->As<WindowViewHost>().GetActiveView(), last);
  Run(window, "Window.PreviousView");
  EXPECT_EQ(window->As<WindowViewHost>().GetActiveView(), second);
  EXPECT_EQ(State(window, "Window.NextView").GetCaption(), "&Next Section");

  TMain* single = windows_[1];
  ListView* only = AddView(single, AddNotebook());
  Run(single, "Window.NextView");
  Run(single, "Window.PreviousView");
  EXPECT_EQ(single->As<WindowViewHost>().GetActiveView(), only);
}

TEST_F(WindowCommandsTest, SingleSectionModeNamesNotebooksAndHidesTheNotebooksPaneToggle) {
  EXPECT_TRUE(State(windows_[0], "Window.ToggleNotebooksPane").IsVisible());
  GetOptions()->SetDisableMultiSections(true);
  EXPECT_EQ(State(windows_[0], "Window.NextView").GetCaption(), "&Next Notebook");
  EXPECT_EQ(State(windows_[0], "Window.PreviousView").GetCaption(), "&Previous Notebook");
  EXPECT_FALSE(State(windows_[0], "Window.ToggleNotebooksPane").IsVisible());
  // Without a view there is no tab to step from.
  EXPECT_FALSE(State(windows_[0], "Window.NextView").GetEnabled());
}

TEST_F(WindowCommandsTest, SetSearchScopeTakesOnlyTheFourScopes) {
  struct Case {
    std::unique_ptr<CommandArgs> args;
    bool enabled;
  };
  Case cases[7];
  cases[0] = {std::make_unique<CommandArgs>(), false};
  cases[1] = {std::make_unique<IntegerCommandArgs>(0), false};
  cases[2] = {std::make_unique<IntegerCommandArgs>(5), false};
  for (int scope = 1; scope <= 4; ++scope)
    cases[2 + scope] = {std::make_unique<IntegerCommandArgs>(scope), true};
  for (Case& c : cases)
    EXPECT_EQ(State(windows_[0], "Window.SetSearchScope", c.args.get()).GetEnabled(), c.enabled);
  IntegerCommandArgs three(3);
  Run(windows_[0], "Window.SetSearchScope", &three);
  EXPECT_EQ(GetOptions()->GetSearchArea(), 3);
}

TEST_F(WindowCommandsTest, GoBackMovesOnlyWhenThePlacesAreThereAndAlsoWhenOpeningFails) {
  TMain* window = windows_[0];
  AddView(window, AddNotebook());
  AddPlaces(window, 3);
  NavigationHistory& history = *window->As<WindowViewHost>().GetNavigationHistory();
  ASSERT_EQ(history.GetCurrentIndex(), 2u);
  EXPECT_EQ(State(window, "Window.GoBack").GetHint(), "Go back to 'Place 1'");
  EXPECT_EQ(State(window, "Window.GoForward").GetHint(), "Go forward one note");
  EXPECT_FALSE(State(window, "Window.GoForward").GetEnabled());

  IntegerCommandArgs three(3);
  Run(window, "Window.GoBack", &three);
  EXPECT_EQ(history.GetCurrentIndex(), 2u);
  // The places' notebook does not exist: the history moves all the same.
  IntegerCommandArgs two(2);
  Run(window, "Window.GoBack", &two);
  EXPECT_EQ(history.GetCurrentIndex(), 0u);
  EXPECT_FALSE(State(window, "Window.GoBack").GetEnabled());
}

TEST_F(WindowCommandsTest, ToggleLastNotesFlipsBetweenTheLastTwoPlaces) {
  TMain* window = windows_[0];
  AddView(window, AddNotebook());
  AddPlaces(window, 3);
  NavigationHistory& history = *window->As<WindowViewHost>().GetNavigationHistory();
  // At the newest place it goes back.
  ASSERT_TRUE(State(window, "Window.ToggleLastNotes").GetEnabled());
  Run(window, "Window.ToggleLastNotes");
  EXPECT_EQ(history.GetCurrentIndex(), 1u);
  // One place ahead: forward again.
  Run(window, "Window.ToggleLastNotes");
  EXPECT_EQ(history.GetCurrentIndex(), 2u);
}

TEST_F(WindowCommandsTest, ExpandingTheEditorHidesTheSidePanesAndFocusesTheEditor) {
  TMain* window = windows_[0];
  WindowSession& session = *window->As<MainWindowRole>().GetWindowSession();
  // No view: the mode switches on and no pane is touched.
  session.SetPaneVisible(WindowPane::Tags, true);
  Run(window, "Window.ToggleEditorMode");
  EXPECT_TRUE(session.IsEditorModeEnabled());
  EXPECT_TRUE(session.IsPaneVisible(WindowPane::Tags));
  Run(window, "Window.ToggleEditorMode");
  ASSERT_FALSE(session.IsEditorModeEnabled());

  ListView* view = AddView(window, AddNotebook());
  struct Case {
    int selected;
    bool noteRow;
  };
  for (const Case& c : {Case{0, true}, Case{2, true}, Case{1, false}}) {
    view->list.selected = c.selected;
    view->list.noteRow = c.noteRow;
    Run(window, "Window.ToggleEditorMode");
    EXPECT_FALSE(session.IsEditorModeEnabled()) << c.selected << c.noteRow;
  }

  const WindowPane sides[] = {WindowPane::Attributes, WindowPane::Tags, WindowPane::Revisions,
                              WindowPane::Search};
  for (WindowPane pane : sides) session.SetPaneVisible(pane, true);
  view->list.selected = 1;
  view->list.noteRow = true;
  GetOptions()->SetTipEnabled(QStringLiteral("EditorMode"), false);
  Run(window, "Window.ToggleEditorMode");
  EXPECT_TRUE(session.IsEditorModeEnabled());
  for (WindowPane pane : sides) EXPECT_FALSE(session.IsPaneVisible(pane)) << static_cast<int>(pane);
  EXPECT_EQ(view->editor.focused, 1);
  EXPECT_EQ(State(window, "Window.ToggleEditorMode").GetHint(), "Collapse note editor");

  Run(window, "Window.ToggleEditorMode");
  EXPECT_FALSE(session.IsEditorModeEnabled());
  for (WindowPane pane : sides) EXPECT_FALSE(session.IsPaneVisible(pane));
}

TEST_F(WindowCommandsTest, CloseAllNotebooksAsksOnlyForSeveralUntilAlwaysWasChosen) {
  if (!ModalLoopsRun()) GTEST_SKIP() << "an earlier test of this process ended the event loop";
  TMain* window = windows_[0];
  OpenCoreSessions& open = *GetOpenCoreSessions();
  AddNotebook();
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_TRUE(open.IsEmpty());

  AddNotebook();
  AddNotebook();
  QString asked;
  AnswerNextDialog<TTaskDialogForm>([&](TTaskDialogForm& form) {
    asked = form.MessageLabel->text();
    form.CancelButton->click();
  });
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_EQ(asked, "Are you sure you want to close all 2 open notebooks?");
  EXPECT_EQ(open.GetCount(), 2u);

  AnswerNextDialog<TTaskDialogForm>([](TTaskDialogForm& form) {
    form.VerificationCheckBox->setChecked(true);
    form.OkButton->click();
  });
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_TRUE(open.IsEmpty());
  EXPECT_FALSE(GetOptions()->askBeforeClosingMultipleNotebooks);
  AddNotebook();
  AddNotebook();
  Run(window, "Window.CloseAllNotebooks");
  EXPECT_TRUE(open.IsEmpty());
}

TEST_F(WindowCommandsTest, CloseNotebookIsRefusedInEditorMode) {
  if (!ModalLoopsRun()) GTEST_SKIP() << "an earlier test of this process ended the event loop";
  TMain* window = windows_[0];
  AddView(window, AddNotebook());
  window->As<MainWindowRole>().GetWindowSession()->SetEditorModeEnabled(true);
  QString refused;
  AnswerNextDialog<TTaskDialogForm>([&](TTaskDialogForm& form) {
    refused = form.MessageLabel->text();
    form.OkButton->click();
  });
  Run(window, "Window.CloseNotebook");
  EXPECT_TRUE(refused.startsWith("Cannot run this command while note editor is expanded."))
      << refused.toStdString();
  EXPECT_EQ(GetOpenCoreSessions()->GetCount(), 1u);
}

TEST_F(WindowCommandsTest, MoveNotebookFollowsTheNotebooksPaneSelection) {
  TMain* window = windows_[0];
  TestCoreSession* first = AddNotebook();
  TestCoreSession* second = AddNotebook();
  EXPECT_FALSE(State(window, "Window.MoveNotebookUp").GetEnabled());
  selectedNotebook = first->GetId();
  EXPECT_FALSE(State(window, "Window.MoveNotebookUp").GetEnabled());
  EXPECT_TRUE(State(window, "Window.MoveNotebookDown").GetEnabled());
  selectedNotebook = second->GetId();
  EXPECT_TRUE(State(window, "Window.MoveNotebookUp").GetEnabled());
  Run(window, "Window.MoveNotebookUp");
  EXPECT_EQ(GetOpenCoreSessions()->GetAt(0), second);
}

TEST_F(WindowCommandsTest, SearchCommandsWaitForTheSearchPane) {
  for (const char* id : {"Window.SearchNotes", "Window.RecentEditsToday", "Window.NextSearchResult",
                         "Window.ReloadSearchResult", "Window.OpenSearchResult"})
    EXPECT_FALSE(State(windows_[0], id).GetEnabled()) << id;
}

}  // namespace
}  // namespace Kestrin
