/*
 * Runs the life-cycle service against a real window, notebooks and session stores, and checks
 * which views exist and in what order listeners hear of them. One log listens both to the service
 * and to the window's view events, so its entries show how the service's closing notice and the
 * window's removal interleave. Tests choose whether a notebook opens before or after StartService,
 * which decides whether its views come from the constructor or from events. Messages to the user
 * end up in a recording application object.
 */
#include "views/view_lifecycle_service_impl.h"

#include <gtest/gtest.h>

#include <map>

#include "api/section_repository.h"
#include "base/exceptions.h"
#include "interop/core_strings.h"
#include "startup/app_impl.h"
#include "views/test_view_fixture.h"
#include "views/view_impl.h"

namespace Kestrin {
namespace {

// Keeps the messages instead of showing them.
class RecordingApp : public AppImpl {
 public:
  void ShowInformation(const QString& message) override { shown << message; }
  QStringList shown;
};

// What the service tells, and when the window removes a view.
class LifecycleLog : public ViewLifecycleServiceEventListener, public ViewEventListener {
 public:
  void OnViewCreated(View* view) override {
    // Stored now because a view whose section has been removed returns an empty title.
    names[view] = view->GetTitle().toStdString();
    entries.push_back("created " + Title(view));
    created.push_back(view);
  }
  void OnViewClosing(View* view) override {
    entries.push_back("closing " + Title(view));
    // Runs in the middle of the service's CloseView, which lets a test make nested calls at that
    // moment.
    if (onClosing) onClosing(view);
  }
  void OnViewRemoving(ViewEventArgs& args) override {
    entries.push_back("removing " + Title(args.GetView()));
  }
  // The title when the view was made: a removed section has none any more.
  std::string Title(View* view) {
    const auto found = names.find(view);
    // Views made by the service's constructor are not in the map, since the log is attached later;
    // for them the current title is used.
    return found != names.end() ? found->second : view->GetTitle().toStdString();
  }

  std::map<View*, std::string> names;

  std::vector<std::string> entries;
  std::vector<View*> created;
  std::function<void(View*)> onClosing;
};

class ViewLifecycleServiceTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // The service reports a deleted active section through this global, so it has to point to the
    // recorder.
    theApp = &app;
    mainCore.ViewEvents().AddListener(&log);
  }
  void TearDown() override {
    // The service goes first, so that it can unsubscribe while the open-notebook list and the
    // window still exist.
    service.reset();
    mainCore.ViewEvents().RemoveListener(&log);
    theApp = nullptr;
    ViewsTest::TearDown();
  }

  void StartService() {
    service = std::make_unique<ViewLifecycleServiceImpl>(
        &openSessions, &stores.GetOutlineSessions(), &stores.GetGroupSessionStores(),
        &stores.GetViewSessions(), mainCore.Core(), &viewIds, frames);
    // Attached after construction: views of notebooks that were already open leave no "created"
    // entry.
    service->AddListener(&log);
  }

  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (View* view : window->GetViews()) titles.push_back(view->GetTitle().toStdString());
    return titles;
  }

  // The sections are added after the notebook is opened. With a service running, their views come
  // from section-added events; otherwise the service's constructor finds the sections later.
  CoreSession* OpenThreeSections() {
    CoreSession* session = OpenNotebook(QStringLiteral("Three.knb"));
    for (const char* title : {"One", "Two", "Three"})
      AddSection(*session, QString::fromLatin1(title));
    return session;
  }

  RecordingApp app;
  LifecycleLog log;
  int viewIds = 0;
  std::unique_ptr<ViewLifecycleServiceImpl> service;
};

TEST_F(ViewLifecycleServiceTest, ANotebookGetsOneViewPerSectionInPositionOrder) {
  StartService();
  CoreSession* session = OpenThreeSections();
  ASSERT_NE(session, nullptr);
  // Opened after the service started: the list tells it.
  const std::vector<std::string> titles = Titles();
  ASSERT_EQ(titles.size(), 5u);  // the two system sections and the three
  EXPECT_EQ(std::vector<std::string>(titles.end() - 3, titles.end()),
            (std::vector<std::string>{"One", "Two", "Three"}));
  // The notebook was opened after the log was attached, so no creation went unheard.
  EXPECT_EQ(log.created.size(), window->GetViews().size());
  int systemViews = 0;
  for (View* view : window->GetViews()) systemViews += view->IsSystemSection() ? 1 : 0;
  EXPECT_EQ(systemViews, 2);
  // Ids follow the counter from 1.
  EXPECT_EQ(window->GetViews().front()->GetId(), 1);
  // Five sections and a counter starting at 0 give the ids 1 to 5.
  EXPECT_EQ(window->GetViews().back()->GetId(), 5);
}

TEST_F(ViewLifecycleServiceTest, SectionsAddedAndRemovedFollowSilently) {
  CoreSession* session = OpenNotebook(QStringLiteral("Follow.knb"));
  StartService();
  // Counted once the service has made the views of the open notebook, so the changes below are due
  // to the new section alone.
  const size_t before = window->GetViews().size();
  log.entries.clear();

  KestrinCore::Section* added = AddSection(*session, QStringLiteral("Added"));
  ASSERT_EQ(window->GetViews().size(), before + 1);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"created Added"}));

  log.entries.clear();
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  const AutoUuid addedId(added->GetId());
  manager.GetSectionRepository()->Remove(added);
  ASSERT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
  EXPECT_EQ(window->GetViews().size(), before);
  // Closed without a message; OnViewClosing comes before the window removes it.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"closing Added", "removing Added"}));
  EXPECT_TRUE(app.shown.isEmpty());

  // Empty args are enough, because the service rejects the kind before it reads them.
  const std::unique_ptr<KestrinCore::DomainEventArgs> other(CreateEmptyDomainEventArgs());
  EXPECT_THROW(service->OnDomainEvent(KestrinCore::DomainEventKind::NoteAdded, *other),
               InvalidArgumentException);
}

TEST_F(ViewLifecycleServiceTest, ARefreshAfterTheActiveSectionWentElsewhereTellsOnceAndSwitches) {
  CoreSession* session = OpenThreeSections();
  StartService();
  View* two = window->FindSectionView(session, AutoUuid().Get());
  for (View* view : window->GetViews())
    if (view->GetTitle() == QStringLiteral("Two")) two = view;
  // Kept apart from the view, which is closed by the time the id is compared at the end.
  const AutoUuid twoSection(two->GetSectionId());
  window->ActivateView(two);
  ASSERT_EQ(window->GetActiveView(), two);

  // A second connection to the same file deletes the section.
  {
    // The inner block ends this second connection before the session looks for changes.
    FallibleEntityManagerPtr other = OpenEntityManager(session->GetFileName());
    ASSERT_TRUE(other && other->IsValid());
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(other->GetValue());
    manager->GetSectionRepository()->Remove(
        manager->GetSectionRepository()->Find(twoSection.Get()));
    ASSERT_EQ(manager->Flush(), KestrinCore::ErrorCode::Success);
  }
  // The entity manager takes in the outside change first; NotifySession then leads the service to
  // compare its views with the sections that are left.
  session->GetEntityManager()->RefreshIfChangedElsewhere();
  const size_t before = window->GetViews().size();
  openSessions.NotifySession(session->GetId());

  // Comparing the whole list also proves that the message came once.
  EXPECT_EQ(app.shown,
            QStringList{QStringLiteral("Current section was deleted. Switched to another one.")});
  EXPECT_EQ(window->GetViews().size(), before - 1);
  ASSERT_NE(window->GetActiveView(), nullptr);
  EXPECT_FALSE(UuidEquals(window->GetActiveView()->GetSectionId(), twoSection.Get()));
}

TEST_F(ViewLifecycleServiceTest, ClosingANotebookClosesItsActiveViewLastAndEachViewOnce) {
  CoreSession* session = OpenThreeSections();
  StartService();
  View* one = nullptr;
  for (View* view : window->GetViews())
    if (view->GetTitle() == QStringLiteral("One")) one = view;
  window->ActivateView(one);
  // A listener that closes the view again while it closes: the second call answers false.
  std::vector<bool> again;
  // The view is already marked as closing when this runs, so the nested call has to return false
  // and must not start a second round.
  log.onClosing = [&](View* view) { again.push_back(service->CloseView(view)); };
  log.entries.clear();

  openSessions.Close(session->GetId());
  EXPECT_TRUE(window->GetViews().empty());
  ASSERT_GE(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[log.entries.size() - 2], "closing One");
  EXPECT_EQ(log.entries.back(), "removing One");
  // Entries come in pairs: each view is announced and then removed before the next one starts, so
  // even positions hold "closing" and odd ones "removing".
  for (size_t i = 0; i + 1 < log.entries.size(); i += 2) {
    EXPECT_EQ(log.entries[i].rfind("closing ", 0), 0u) << i;
    EXPECT_EQ(log.entries[i + 1].rfind("removing ", 0), 0u) << i;
  }
  EXPECT_EQ(again, std::vector<bool>(again.size(), false));
  // The comparison above would also hold for an empty vector; this shows that the nested calls did
  // take place.
  EXPECT_FALSE(again.empty());
}

TEST_F(ViewLifecycleServiceTest, IdsGrowAcrossWindowsAndADisabledServiceHearsNothing) {
  CoreSession* session = OpenNotebook(QStringLiteral("Ids.knb"));
  StartService();
  const int last = window->GetViews().back()->GetId();

  // A second window over the same counter.
  TestMainWindow secondCore;
  WindowImpl secondWindow(2, secondCore.Core(), secondCore.Form(), &windowEvents);
  secondCore.SetWindow(&secondWindow);
  {
    // The inner block destroys the second service before the window it works on.
    ViewLifecycleServiceImpl second(&openSessions, &stores.GetOutlineSessions(),
                                    &stores.GetGroupSessionStores(), &stores.GetViewSessions(),
                                    secondCore.Core(), &viewIds, frames);
    ASSERT_FALSE(secondWindow.GetViews().empty());
    // Both services raise the same counter, so the second window continues where the first
    // stopped: if the last id was 3, its first view gets 4.
    EXPECT_EQ(secondWindow.GetViews().front()->GetId(), last + 1);
    second.Disable();
    EXPECT_TRUE(secondWindow.GetViews().empty());
  }

  // Disabling the second service closed the views of its own window; this one still has its views
  // to close.
  service->Disable();
  EXPECT_FALSE(service->IsEnabled());
  EXPECT_TRUE(window->GetViews().empty());
  // The notebook is still open, but the service has unsubscribed, so the new section gets no view.
  AddSection(*session, QStringLiteral("Unheard"));
  EXPECT_TRUE(window->GetViews().empty());
  EXPECT_THROW(service->Enable(), NotImplementedException);
  EXPECT_TRUE(service->IsEnabled());
}

}  // namespace
}  // namespace Kestrin
