/*
 * Drives a real WindowImpl against test doubles and checks activation, closing, lookup, command
 * routing and bringing a modal dialog forward, plus the taking of popup ids. The fixture's
 * recorder turns window events into short strings while a shared log collects what the views and
 * their frames do, so a test compares whole sequences, and an extra or missing event fails it.
 * Views go in through the window's view manager, which owns them; tests keep raw pointers. Editor
 * mode, input suspension and the attributes pane are switched on the test main core, which the
 * window consults while it works.
 */
#include "commands/window_impl.h"

#include <QDialog>
#include <QTest>

#include "base/exceptions.h"
#include "base/test_commands.h"
#include "commands/dialog_test_support.h"
#include "commands/test_main_core.h"
#include "commands/test_views.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/unique_names.h"
#include "platform/test_application.h"
#include "sessions/notebook_session.h"

namespace Kestrin {
namespace {

// Listens to two kinds of events but hears view events only where a test also adds it to the main
// core's view dispatcher; SetUp registers it with the window alone. Both kinds land in one list,
// so their relative order can be checked.
class Recorder : public WindowEventListener, public ViewEventListener {
 public:
  void OnActiveViewWillChange(ActiveViewWillChangeArgs& args) override {
    entries.push_back("will " + Id(args.GetActiveView()) + ">" + Id(args.GetNewView()));
    // Runs after the entry is recorded and while the change is still under way, which lets a test
    // call back into the window in the middle of an activation.
    if (onWillChange) onWillChange(args);
  }
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override {
    entries.push_back("changed " + Id(args.GetPreviousView()) + ">" + Id(args.GetActiveView()));
  }
  void OnLastViewClosed(WindowEventArgs&) override { entries.push_back("last closed"); }
  void OnViewRemoving(ViewEventArgs& args) override {
    entries.push_back("closing " + Id(args.GetView()));
  }

  // A missing view becomes "none", so the first activation of view 1 reads "will none>1".
  static std::string Id(View* view) {
    return view == nullptr ? "none" : std::to_string(view->GetId());
  }

  std::vector<std::string> entries;
  std::function<void(ActiveViewWillChangeArgs&)> onWillChange;
};

class WindowImplTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  void SetUp() override {
    // The active-window source is a lambda over a fixture field, so a test decides what counts as
    // active without depending on real window focus.
    window = std::make_unique<WindowImpl>(1, &mainCore, mainCore.form.get(), &dispatcher,
                                          [this] { return activeWindow; });
    window->AddListener(&recorder);
  }

  // The default section is a new id on each call, so views share a section only when a test passes
  // the same one. The returned pointer is valid until the view is closed or the window is
  // destroyed.
  TestView* AddView(int id, TestCoreSession* session, AutoUuid section = NewId()) {
    auto view = std::make_unique<TestView>(window.get(), id, session, std::move(section), &log);
    TestView* added = view.get();
    window->GetViewManager()->AddView(std::move(view));
    return added;
  }

  // What the views use outlives the window that destroys them.
  ViewLog log;
  TestCoreSession notebookA{1}, notebookB{2};
  Recorder recorder;
  TestMainCore mainCore;
  WindowEventDispatcher dispatcher;
  CommandContainer* activeWindow = nullptr;
  std::unique_ptr<WindowImpl> window;
};

TEST_F(WindowImplTest, ActivationSwitchesFramesAndRaisesItsEventsOnce) {
  TestView* a = AddView(1, &notebookA);
  TestView* b = AddView(2, &notebookA);
  EXPECT_TRUE(recorder.entries.empty());  // adding activates nothing

  window->ActivateView(a);
  window->ActivateView(b);
  // The old view is still active during "will"; "changed" follows with the same pair.
  EXPECT_EQ(recorder.entries,
            (std::vector<std::string>{"will none>1", "changed none>1", "will 1>2", "changed 1>2"}));
  // The old frame is hidden before the new one is shown, and the list follows its own frame. The
  // first activation has nothing to hide, so it starts with "show 1".
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"show 1", "list 1", "hide 1", "show 2", "list 2"}));
  EXPECT_TRUE(UuidEquals(notebookA.GetNotebookSession()->GetActiveSectionId(), b->GetSectionId()));

  // The active view again, and a listener activating the view being activated: nothing more.
  recorder.entries.clear();
  window->ActivateView(b);
  EXPECT_TRUE(recorder.entries.empty());
  // Activates the incoming view again from inside its own "will" event. Without the check for a
  // view being activated this would recurse; the single will/changed pair below shows that the
  // nested call is dropped.
  recorder.onWillChange = [&](ActiveViewWillChangeArgs& args) {
    window->ActivateView(args.GetNewView());
  };
  window->ActivateView(a);
  EXPECT_EQ(recorder.entries, (std::vector<std::string>{"will 2>1", "changed 2>1"}));
}

TEST_F(WindowImplTest, ViewsThatMustNotBecomeActiveOrShownLastAreLeftAlone) {
  TestView* shown = AddView(1, &notebookA);
  window->ActivateView(shown);
  TestView* trash = AddView(2, &notebookA);
  trash->inTrash = true;
  // A view in the trash does become the window's active view, but the notebook goes on remembering
  // the section shown before it.
  window->ActivateView(trash);
  EXPECT_EQ(window->GetActiveView(), trash);
  EXPECT_TRUE(
      UuidEquals(notebookA.GetNotebookSession()->GetActiveSectionId(), shown->GetSectionId()));

  TestView* building = AddView(3, &notebookA);
  building->initializing = true;
  // An initialising view is refused, so the trash view from the step above stays active.
  window->ActivateView(building);
  EXPECT_EQ(window->GetActiveView(), trash);

  // In editor mode the frame keeps its list as it is.
  mainCore.session.SetEditorModeEnabled(true);
  log.entries.clear();
  window->ActivateView(shown);
  // Compared with a normal switch, only "list 1" is absent.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"hide 2", "show 1"}));
}

TEST_F(WindowImplTest, ClosingTheLastViewEndsEditorModeOnce) {
  // Closing events come through the main core's view dispatcher, not the window's, so the recorder
  // has to be added here as well.
  mainCore.viewEvents.AddListener(&recorder);
  TestView* a = AddView(1, &notebookA);
  TestView* b = AddView(2, &notebookB);
  window->ActivateView(a);
  mainCore.session.SetEditorModeEnabled(true);
  recorder.entries.clear();

  // Closing the active view leaves none active even though b is still open, and editor mode holds
  // because a view remains.
  window->GetViewManager()->CloseView(a);
  EXPECT_EQ(window->GetActiveView(), nullptr);
  EXPECT_TRUE(mainCore.session.IsEditorModeEnabled());
  window->GetViewManager()->CloseView(a);  // gone already: nothing
  window->GetViewManager()->CloseView(b);
  EXPECT_FALSE(mainCore.session.IsEditorModeEnabled());
  // Exact equality also shows that closing the active view raises no will/changed pair, and that
  // "last closed" comes once, after the closing event of the final view.
  EXPECT_EQ(recorder.entries, (std::vector<std::string>{"closing 1", "closing 2", "last closed"}));
  EXPECT_EQ(log.entries.back(), "destroyed 2");
  EXPECT_TRUE(window->GetViews().empty());
}

TEST_F(WindowImplTest, FindsViewsByNotebookSectionAndId) {
  // One section id is used in both notebooks, so a lookup that ignored the notebook would return
  // the wrong view.
  const AutoUuid section = NewId();
  TestView* a1 = AddView(1, &notebookA);
  TestView* b1 = AddView(2, &notebookB, section);
  TestView* a2 = AddView(3, &notebookA, section);
  // A default-constructed id names no particular section and yields the notebook's first view in
  // the order added.
  EXPECT_EQ(window->FindSectionView(&notebookA, AutoUuid().Get()), a1);
  EXPECT_EQ(window->FindSectionView(&notebookA, section.Get()), a2);
  EXPECT_EQ(window->FindSectionView(&notebookB, section.Get()), b1);
  EXPECT_EQ(window->FindSectionView(&notebookB, NewId().Get()), nullptr);
  EXPECT_EQ(window->FindView(3), a2);
  EXPECT_EQ(window->FindView(9), nullptr);
  // With no active view there is no active notebook, and the call throws instead of returning an
  // empty list.
  EXPECT_THROW(window->GetViewsOfActiveNotebook(), InvalidOperationException);
  window->ActivateView(a2);
  // Both views of notebook A come back in the order added, not with the active one first; b1 is
  // left out.
  EXPECT_EQ(window->GetViewsOfActiveNotebook(), (std::vector<View*>{a1, a2}));
}

TEST_F(WindowImplTest, RoutesFromTheWindowToPanesEditorAndView) {
  TestView* view = AddView(1, &notebookA);
  window->ActivateView(view);
  // The buckets own the commands; the raw pointers are kept to read the run counts afterwards.
  auto* own = new TestCommand;
  window->GetBucket()->Add("Window.NewWindow", std::unique_ptr<Command>(own));
  auto* print = new TestCommand;
  print->caption = "Print";
  view->container.GetBucket()->Add("View.Print", std::unique_ptr<Command>(print));
  GenericCommandContainer attributes;
  auto* rename = new TestCommand;
  // Uses the same command id as the view's own command, so the run counts tell which container was
  // reached.
  attributes.GetBucket()->Add("View.Print", std::unique_ptr<Command>(rename));

  EXPECT_TRUE(window->Execute("Window.NewWindow", nullptr));
  EXPECT_EQ(own->runs, 1);
  EXPECT_TRUE(window->Execute("View.Print", nullptr));
  EXPECT_EQ(print->runs, 1);
  // False means that no container on the route handled the id.
  EXPECT_FALSE(window->Execute("View.Unknown", nullptr));

  // While the reminder window is active the view's command does not run; its state is still
  // the view's.
  mainCore.viewInputSuspended = true;
  EXPECT_FALSE(window->Execute("View.Print", nullptr));
  EXPECT_EQ(print->runs, 1);
  EXPECT_EQ(window->GetState("View.Print", nullptr).GetCaption(), "Print");
  mainCore.viewInputSuspended = false;

  // The attributes pane while its list is active comes before the view.
  mainCore.attributes = &attributes;
  EXPECT_TRUE(window->Execute("View.Print", nullptr));
  EXPECT_EQ(rename->runs, 1);
  // The count stays at 1: once the pane has handled the command, the view is not asked as well.
  EXPECT_EQ(print->runs, 1);

  activeWindow = window.get();
  EXPECT_TRUE(window->IsActive());
  window->GetViewManager()->CloseView(view);
}

TEST_F(WindowImplTest, BringToFrontRaisesTheOpenModalDialog) {
  window->Activate();
  EXPECT_EQ(mainCore.shows, 1);
  QDialog dialog(mainCore.form.get());
  QWidget* activated = nullptr;
  QWidget* before = nullptr;
  // exec() blocks in its own event loop, so the steps are queued beforehand and run inside that
  // loop while the dialog is modal.
  QTimer::singleShot(0, [&] {
    mainCore.form->activateWindow();
    // Activation takes effect through events; the wait lets them be processed before the active
    // window is read.
    QTest::qWait(10);
    before = QApplication::activeWindow();
    window->BringToFront();
    QTest::qWait(10);
    activated = QApplication::activeWindow();
    // Ends the dialog's loop; otherwise exec() would not return and the checks below would not be
    // reached.
    dialog.reject();
  });
  dialog.exec();
  // Confirms that the main form was active first, so the dialog's activation afterwards comes from
  // BringToFront.
  EXPECT_EQ(before, mainCore.form.get());
  EXPECT_EQ(activated, &dialog);
}

TEST(WindowPopupVarsTest, TakenIdsAreHandedOutOnce) {
  WindowPopupVars vars;
  const AutoUuid perspective = NewId();
  vars.SetPerspectiveId(perspective.Get());
  EXPECT_EQ(vars.TakePerspectiveId(), perspective);
  // The first take resets the field, so the second yields a null id.
  EXPECT_TRUE(vars.TakePerspectiveId().Get().IsNull());
  vars.SetAttributeId(perspective.Get());
  EXPECT_EQ(vars.TakeAttributeId(), perspective);
  EXPECT_TRUE(vars.TakeAttributeId().Get().IsNull());
  vars.SetTagIds({NewId(), NewId()});
  // Setting a single tag replaces the earlier two instead of adding a third.
  vars.SetTagId(perspective.Get());
  EXPECT_EQ(vars.tagIds, std::vector<AutoUuid>{perspective});
}

}  // namespace
}  // namespace Kestrin
