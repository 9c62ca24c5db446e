/*
 * Tests the status bar presenter inside a main window made by CreateMainWindow(), with views whose
 * position, note count and read-only state are set by hand. A test prepares a view, activates it
 * or dispatches an event for it, and reads the resulting panel texts from the bar. The options are
 * shared beyond a single test, so the fixture sets them before the window is made and sets them
 * again when it ends.
 */
#include "mainwindow/status_bar_presenter.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <memory>

#include "api/perspective.h"
#include "base/test_commands.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/main_window_views.h"
#include "mainwindow/test_note_list.h"
#include "platform/test_application.h"
#include "sessions/view_event_args.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// A view with a note list and, when given, a perspective; read-only when told.
class ListView : public TestView {
 public:
  // The list is a member that points back to its view, which is how the presenter gets from a list
  // to the perspective.
  ListView(Window* window, int id, TestCoreSession* session, ViewLog* log, bool outline)
      : TestView(window, id, session, NewId(), log), list(this, outline) {}
  NoteList* GetActiveNoteList() override { return &list; }
  KestrinCore::Perspective* GetActivePerspective() override { return perspective; }
  // The test perspective does not match this id, so the expected titles carry no default marker.
  AutoUuid GetDefaultPerspectiveId() override { return AutoUuid(); }
  TestNoteList list;
  KestrinCore::Perspective* perspective = nullptr;
  bool editable = true;
};

class StatusBarPresenterTest : public ::testing::Test {
 protected:
  StatusBarPresenterTest() {
    EnsureTestApplication();
    // Set before the window is made, because the presenter reads the option for its first
    // visibility.
    MainWindowOptions().SetShowStatusBar(true);
    MainWindowOptions().SetShowPerspectives(false);
    MainWindowParts parts;
    // The cast holds because the views added in these tests are all ListViews.
    parts.viewEditable = [](View* view) { return static_cast<ListView*>(view)->editable; };
    registry_.Add(std::move(parts));
    // The window is made from the registry, so the parts with the editable check have to be in it
    // by now.
    window_ = CreateMainWindow(&registry_);
    perspective_.reset(::CreatePerspective(KestrinCore::PerspectiveType::List));
    perspective_->SetTitle(*ToCoreStringFromChars("Main"));
    // Index 2 plus the presenter's offset of 4 gives the picture 6 expected below.
    perspective_->SetIconIndex(2);
  }
  ~StatusBarPresenterTest() override {
    ViewManager* views = window_->As<WindowViewHost>().GetViewManager();
    for (View* view : views->GetViews()) views->CloseView(view);
    // The fixture owns the window through a plain pointer and takes it out of the collection
    // before deleting it.
    collection_.Remove(&window_->Core());
    delete window_;
    MainWindowOptions().SetShowPerspectives(true);
    MainWindowOptions().SetShowStatusBar(false);
  }

  // The view manager takes over the view, and the returned pointer stays good until the view is
  // closed. All views share the fixture's one perspective. Adding does not activate, so tests fill
  // in the list first and call ActivateView() afterwards.
  ListView* AddView(int id, bool outline = true) {
    auto view = std::make_unique<ListView>(window_->As<MainWindowRole>().GetWindow(), id,
                                           &notebook_, &log_, outline);
    ListView* added = view.get();
    added->perspective = perspective_.get();
    window_->As<WindowViewHost>().GetViewManager()->AddView(std::move(view));
    return added;
  }
  StatusBarViewImpl& Bar() { return window_->GetStatusBarView(); }
  QString Position() { return Bar().GetPanelText(kNotePositionPanel); }

  TestSharedMainCore application_;
  MainFormCollection& collection_ = application_.GetMainForms();
  ProgramRegistry registry_;
  TestCoreSession notebook_{1};
  ViewLog log_;
  TMain* window_ = nullptr;
  KestrinCore::DestroyingPtr<KestrinCore::Perspective> perspective_;
};

TEST_F(StatusBarPresenterTest, ThePositionFollowsTheListKindAndIsEmptyWithoutSiblings) {
  struct Case {
    bool outline;
    NotePositionInfo position;
    const char* expected;
  };
  // The four numbers are level, index, siblings and children, the first two counted from zero. (0,
  // 1, 5, 3) thus reads as level 1, sibling 2 of 5, 3 children. The flat list shows (0, 2, 10, 0)
  // as 3 of 10 and leaves out the rest.
  const Case cases[] = {
      {true, NotePositionInfo(0, 1, 5, 3), "Level: 1  Siblings: 2 of 5  Children: 3"},
      {false, NotePositionInfo(0, 2, 10, 0), "Siblings: 3 of 10"},
      {true, NotePositionInfo(), ""},
  };
  int id = 1;
  for (const Case& c : cases) {
    ListView* view = AddView(id++, c.outline);
    // The position and the count are read during activation, so they have to be set before it.
    view->list.position = c.position;
    view->list.noteCount = 7;
    window_->As<MainWindowRole>().GetWindow()->ActivateView(view);
    EXPECT_EQ(Position(), QString::fromUtf8(c.expected));
    EXPECT_EQ(Bar().GetPanelText(kNoteCountPanel), QStringLiteral("Notes in Perspective: 7"));
  }
}

TEST_F(StatusBarPresenterTest, EventsOfAnotherViewChangeNothingButAPerspectiveSwitch) {
  ListView* active = AddView(1);
  ListView* other = AddView(2);
  active->list.position = NotePositionInfo(0, 0, 2, 0);
  window_->As<MainWindowRole>().GetWindow()->ActivateView(active);
  const QString shown = Position();

  other->list.position = NotePositionInfo(1, 3, 9, 1);
  ViewEventDispatcher& events = *window_->As<WindowViewHost>().GetViewEventDispatcher();
  // The dispatcher gets the view as a source before events are sent in its name, and loses it
  // again at the end.
  events.AddSource(other);
  ViewEventArgs selection(other);
  events.Dispatch(other, &ViewEventListener::OnNoteSelectionChanged, selection);
  // The count of 50 belongs to the inactive view and must not reach the panel, which still shows
  // the active view's 0.
  NoteListNoteCountChangedArgs count(other, 50, 50);
  events.Dispatch(other, &ViewEventListener::OnNoteCountChanged, count);
  EXPECT_EQ(Position(), shown);
  EXPECT_EQ(Bar().GetPanelText(kNoteCountPanel), QStringLiteral("Notes in Perspective: 0"));

  ActivePerspectiveChangeArgs perspective(other, AutoUuid().Get(), AutoUuid().Get());
  // The switch is let through although the view is not active, so its (1, 3, 9, 1) appears as
  // level 2, 4 of 9, 1 child.
  events.Dispatch(other, &ViewEventListener::OnActivePerspectiveChanged, perspective);
  EXPECT_EQ(Position(), QStringLiteral("Level: 2  Siblings: 4 of 9  Children: 1"));
  events.RemoveSource(other);

  // The note shown in the active view brings its own position.
  events.AddSource(active);
  // The active view's list still holds (0, 0, 2, 0) while the event carries (2, 0, 1, 0). The
  // expected level 3, 1 of 1 shows that the event's position is used.
  ActiveNoteChangedArgs shownNote(active, NewId(), AutoUuid(), nullptr,
                                  NotePositionInfo(2, 0, 1, 0));
  events.Dispatch(active, &ViewEventListener::OnActiveNoteChanged, shownNote);
  EXPECT_EQ(Position(), QStringLiteral("Level: 3  Siblings: 1 of 1  Children: 0"));
  events.RemoveSource(active);
}

TEST_F(StatusBarPresenterTest, ThePerspectivePanelNamesTheReadOnlyState) {
  struct Case {
    bool showPerspectives;
    bool editable;
    const char* text;
    int image;
  };
  // With perspectives shown elsewhere the title and picture go away, and only a read-only view
  // still gets a text.
  const Case cases[] = {
      {false, true, "Main", 6},
      {false, false, "Main (Read-Only)", 6},
      {true, false, "Read-Only Perspective", -1},
      {true, true, "", -1},
  };
  int id = 1;
  for (const Case& c : cases) {
    // Both the option and the editable state are read when the panel text is built, so they are
    // set before the activation.
    MainWindowOptions().SetShowPerspectives(c.showPerspectives);
    ListView* view = AddView(id++);
    view->editable = c.editable;
    view->list.position = NotePositionInfo(0, 0, 1, 0);
    window_->As<MainWindowRole>().GetWindow()->ActivateView(view);
    EXPECT_EQ(Bar().GetPanelText(kPerspectivePanel), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(Bar().GetPerspectiveImage(), c.image) << c.text;
  }
}

TEST_F(StatusBarPresenterTest, EditorModeAndTheOptionDecideVisibility) {
  WindowSession& session = *window_->As<MainWindowRole>().GetWindowSession();
  EXPECT_TRUE(Bar().IsVisible());
  session.SetEditorModeEnabled(true);
  EXPECT_FALSE(Bar().IsVisible());
  session.SetEditorModeEnabled(false);
  EXPECT_TRUE(Bar().IsVisible());
  MainWindowOptions().SetShowStatusBar(false);
  EXPECT_FALSE(Bar().IsVisible());
  // The option is on again for the last part, so that leaving editor mode would show the bar if
  // the exit did not hold it back.
  MainWindowOptions().SetShowStatusBar(true);

  // Once the program terminates the bar stays hidden whatever happens.
  window_->GetStatusBarPresenter().OnApplicationExiting(EventArgs());
  session.SetEditorModeEnabled(true);
  session.SetEditorModeEnabled(false);
  EXPECT_FALSE(Bar().IsVisible());
}

TEST_F(StatusBarPresenterTest, ClosingTheLastViewEmptiesTheBar) {
  ListView* view = AddView(1);
  view->list.position = NotePositionInfo(0, 0, 3, 0);
  window_->As<MainWindowRole>().GetWindow()->ActivateView(view);
  // Without this check the empty texts below would prove nothing.
  ASSERT_FALSE(Position().isEmpty());
  window_->As<WindowViewHost>().GetViewManager()->CloseView(view);
  EXPECT_EQ(Position(), QString());
  EXPECT_EQ(Bar().GetPanelText(kPerspectivePanel), QString());
  // A refresh after the last view is gone must not bring old text back.
  window_->GetStatusBarPresenter().Refresh();
  EXPECT_EQ(Position(), QString());
}

TEST_F(StatusBarPresenterTest, AClickOnTheLogPanelTogglesThatWindowsMessageLog) {
  WindowSession& session = *window_->As<MainWindowRole>().GetWindowSession();
  // The starting state is read and not assumed, so the test holds whether the pane begins open or
  // closed.
  const bool shown = session.IsPaneVisible(WindowPane::MessageLog);
  // Two new messages make the log panel appear, which gives the click its target.
  window_->GetStatusBarPresenter().OnNewLogMessages(ApplicationNewLogMessagesEventArgs(2));
  ASSERT_TRUE(Bar().IsPanelShown(kLogPanel));
  QWidget* panel = window_->findChild<QWidget*>(QStringLiteral("StatusBarPanel5"));
  ASSERT_NE(panel, nullptr);
  // The window's own toggle command runs on each click.
  for (bool expected : {!shown, shown}) {
    // The press goes straight to the panel's widget. Two presses switch the pane over and back,
    // leaving it as it was found.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &press);
    EXPECT_EQ(session.IsPaneVisible(WindowPane::MessageLog), expected);
  }
}

}  // namespace
}  // namespace Kestrin
