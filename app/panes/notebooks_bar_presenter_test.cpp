/*
 * Runs both notebook presenters against a real window, real sessions and real tab strips, and
 * checks what ends up on screen. The bar is read back from its strip; the button is replaced by a
 * recorder that keeps the last values it was given. Single-section mode is on from SetUp, so tests
 * of the other mode turn it off before they make a presenter. Some presenter events are called
 * directly, others arrive through the sessions, the window and the window session.
 */
#include "panes/notebooks_bar_presenter.h"

#include <gtest/gtest.h>

#include <memory>

#include "api/core_values.h"
#include "api/notebook.h"
#include "base/exceptions.h"
#include "views/test_view_fixture.h"
#include "views/view_lifecycle_service_impl.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// The image starts at -1, a value the presenter does not use for an empty button, so a later
// kNoNotebookImage proves that SetImageIndex was called.
class RecordingButton : public ActiveNotebookView {
 public:
  void SetListener(ActiveNotebookViewEventListener* l) override { listener = l; }
  bool IsVisible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  void SetImageIndex(int index) override { image = index; }
  void SetCaption(const QString& text) override { caption = text; }
  void SetHint(const QString& text) override { hint = text; }
  ActiveNotebookViewEventListener* listener = nullptr;
  bool visible = true;
  int image = -1;
  QString caption;
  QString hint;
};

class NotebooksBarTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    service = std::make_unique<ViewLifecycleServiceImpl>(
        &openSessions, &stores.GetOutlineSessions(), &stores.GetGroupSessionStores(),
        &stores.GetViewSessions(), mainCore.Core(), &viewIds, frames);
    options.SetDisableMultiSections(true);
  }
  void TearDown() override {
    // The service borrows the fixture's sessions and stores, so it has to go before the base class
    // takes those down.
    service.reset();
    ViewsTest::TearDown();
  }
  // Gives null for a notebook that has views of system sections only, such as C in the first test.
  View* FirstUserView(CoreSession* session) {
    for (View* v : window->GetViews())
      if (v->GetCoreSessionId() == session->GetId() && !v->IsInSystemSectionGroup()) return v;
    return nullptr;
  }
  static QStringList Tabs(ViewsTabStrip& strip) {
    QStringList tabs;
    for (int i = 0; i < strip.GetTabCount(); ++i) tabs << strip.tabText(i);
    return tabs;
  }

  int viewIds = 0;
  std::unique_ptr<ViewLifecycleServiceImpl> service;
  Options options;
  WindowSession windowSession;
};

// Two bars share one list of sessions and one window, so a move made through either presenter must
// show in both.
TEST_F(NotebooksBarTest, OneTabPerNotebookFollowsMovesInEveryBarAndSteppingWraps) {
  CoreSession* a = OpenNotebook(QStringLiteral("A.knb"));
  AddSection(*a, QStringLiteral("One"));
  AddSection(*a, QStringLiteral("Two"));
  CoreSession* b = OpenNotebook(QStringLiteral("B.knb"));
  AddSection(*b, QStringLiteral("Three"));
  CoreSession* c = OpenNotebook(QStringLiteral("C.knb"));
  // Strips, bars and presenters are declared in this order because destruction runs backwards: a
  // presenter's destructor still uses its bar.
  ViewsTabStrip firstStrip, secondStrip;
  ViewsBarViewImpl firstBar(&firstStrip), secondBar(&secondStrip);
  NotebooksBarPresenterImpl first(&firstBar, &openSessions, window.get(), &options, nullptr);
  NotebooksBarPresenterImpl second(&secondBar, &openSessions, window.get(), &options, nullptr);
  EXPECT_EQ(firstBar.GetEventListener(), &first);
  window->ActivateView(FirstUserView(a));
  // The constructors add no tabs, so both bars are filled by hand.
  first.Rebuild();
  second.Rebuild();
  EXPECT_EQ(Tabs(firstStrip), QStringList({"A*", "B", "C"}));
  // The bold tab carries the bar's marker.
  EXPECT_FALSE(firstStrip.IsPlusTabShown());
  // Bold for the notebook with two sections only.
  EXPECT_TRUE(firstStrip.IsTabBold(0));
  // B has 1 section and C none in the user root group; bold needs more than 1.
  EXPECT_FALSE(firstStrip.IsTabBold(1));
  EXPECT_FALSE(firstStrip.IsTabBold(2));
  EXPECT_EQ(firstBar.GetActiveTabId(), static_cast<int>(a->GetId()));

  // A is at 0 and C at 2, so the call becomes Move(0, 2). Neither bar is touched directly: the
  // sessions' move event makes both rebuild.
  first.OnTabMovedAfter(static_cast<int>(a->GetId()), static_cast<int>(c->GetId()));
  EXPECT_EQ(Tabs(firstStrip), QStringList({"B", "C", "A*"}));
  EXPECT_EQ(Tabs(secondStrip), QStringList({"B", "C", "A*"}));
  // Now A is at 2 and B at 0, so Move(2, 0) restores the order, this time through the other
  // presenter.
  second.OnTabMovedBefore(static_cast<int>(a->GetId()), static_cast<int>(b->GetId()));
  EXPECT_EQ(Tabs(firstStrip), QStringList({"A*", "B", "C"}));
  EXPECT_EQ(Tabs(secondStrip), QStringList({"A*", "B", "C"}));

  // C has views of its system sections only; the first of them opens.
  first.SelectPreviousNotebook();
  // A is the first tab, so the step back wraps to the last.
  EXPECT_EQ(window->GetActiveView()->GetCoreSessionId(), c->GetId());
  first.SelectNextNotebook();
  // C is the last tab, so the step forward wraps to the first.
  EXPECT_EQ(window->GetActiveView()->GetCoreSessionId(), a->GetId());
  first.SelectNextNotebook();
  EXPECT_EQ(window->GetActiveView()->GetCoreSessionId(), b->GetId());

  // The current notebook's colour reaches its tab, which keeps its style until the next rebuild.
  window->ActivateView(FirstUserView(a));
  RecordingButton button;
  ActiveNotebookPresenter active(&button, &openSessions, window.get(), &windowSession, {},
                                 &options);
  // The button's presenter subscribes when an activation brings a new notebook id. A was active
  // before it was made, so the detour over B gives it A's events.
  window->ActivateView(FirstUserView(b));
  window->ActivateView(FirstUserView(a));
  a->GetEntityManager()->GetNotebook()->SetColorCode(4);
  ASSERT_EQ(a->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
  // Single-section mode keeps the button hidden, but Refresh hands it the new picture all the
  // same.
  EXPECT_EQ(button.image, 4);
  EXPECT_TRUE(firstStrip.IsTabBold(0));
  EXPECT_EQ(firstStrip.GetTabActiveColor(0), GetViewTabActiveColor(4).ToQColor());

  // Closing the current notebook takes its tab away.
  openSessions.Close(c->GetId());
  // A is active here, so closing C leaves the current notebook and its subscription alone and just
  // deletes the tab.
  EXPECT_EQ(Tabs(firstStrip), QStringList({"A*", "B"}));
}

TEST_F(NotebooksBarTest, TheBarIsLeftAloneOutsideSingleSectionMode) {
  options.SetDisableMultiSections(false);
  OpenNotebook(QStringLiteral("A.knb"));
  ViewsTabStrip strip;
  ViewsBarViewImpl bar(&strip);
  NotebooksBarPresenterImpl presenter(&bar, &openSessions, window.get(), &options, nullptr);
  EXPECT_EQ(bar.GetEventListener(), nullptr);
  OpenNotebook(QStringLiteral("B.knb"));
  // B's opening reached the presenter, which did nothing with it outside its mode.
  EXPECT_EQ(strip.GetTabCount(), 0);
  // Another kind than 20 is not for this presenter, but only matters in its mode.
  const std::unique_ptr<KestrinCore::DomainEventArgs> args(CreateEmptyDomainEventArgs());
  presenter.OnDomainEvent(KestrinCore::DomainEventKind::SectionMoved, *args);
  options.SetDisableMultiSections(true);
  // Called directly, so the test does not rest on the options announcing the change themselves.
  presenter.OnOptionsChanged(EventArgs());
  EXPECT_EQ(bar.GetEventListener(), &presenter);
  // Both notebooks appear, although they were opened while the mode was off.
  EXPECT_EQ(strip.GetTabCount(), 2);
  EXPECT_THROW(presenter.OnDomainEvent(KestrinCore::DomainEventKind::SectionMoved, *args),
               NotImplementedException);
}

using ActiveNotebookPresenterTest = NotebooksBarTest;

TEST_F(ActiveNotebookPresenterTest, TheButtonShowsTheActiveNotebookWhileThePaneIsHidden) {
  options.SetDisableMultiSections(false);
  RecordingButton button;
  std::vector<std::string> ran;
  // Set before the presenter exists, because its constructor already decides the visibility from
  // it.
  windowSession.SetPaneVisible(WindowPane::NotebookList, false);
  ActiveNotebookPresenter presenter(
      &button, &openSessions, window.get(), &windowSession,
      [&](const std::string& id, CommandArgs*) { ran.push_back(id); }, &options);
  EXPECT_EQ(button.listener, &presenter);
  EXPECT_TRUE(button.visible);
  // No view is active yet, so Refresh falls back to the empty picture, the general caption and no
  // hint.
  EXPECT_EQ(button.image, kNoNotebookImage);
  EXPECT_EQ(button.caption, QStringLiteral("Notebooks"));
  EXPECT_TRUE(button.hint.isEmpty());

  CoreSession* session = OpenNotebook(QStringLiteral("Work.knb"));
  AddSection(*session, QStringLiteral("Inbox"));
  window->ActivateView(FirstUserView(session));
  EXPECT_EQ(button.caption, QStringLiteral("Work"));
  EXPECT_EQ(button.hint, QStringLiteral("Click to switch to another notebook\n\nWork\n") +
                             session->GetFileName());

  button.listener->OnClick();
  EXPECT_EQ(ran, std::vector<std::string>{"Window.SelectNotebook"});
  button.listener->OnDoubleClick();
  // The double click only shows the pane; the window session's event then hides the button.
  EXPECT_TRUE(windowSession.IsPaneVisible(WindowPane::NotebookList));
  EXPECT_FALSE(button.visible);
  windowSession.SetPaneVisible(WindowPane::NotebookList, false);
  EXPECT_TRUE(button.visible);
  options.SetDisableMultiSections(true);
  presenter.OnOptionsChanged(EventArgs());
  // The pane is still hidden, so the mode alone is the cause.
  EXPECT_FALSE(button.visible);
}

}  // namespace
}  // namespace Kestrin
