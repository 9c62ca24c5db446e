/*
 * Exercises a single view against a real notebook and a recording frame: how commands are routed,
 * when the frame is made and dropped, how perspectives switch and what remains once the section is
 * deleted. SetUp opens a notebook with one section and installs a logger and a frame maker that
 * adds one counted command. MakeView then builds the view over the session objects of the window's
 * stores, so tests can change those objects and watch the view follow. The recorders write into a
 * shared log, which lets a test compare the order of events across listeners.
 */
#include "views/view_impl.h"

#include <gtest/gtest.h>

#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/command_args.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "logging/recording_logger.h"
#include "sessions/perspective_rules.h"
#include "sessions/view_session.h"
#include "views/test_view_fixture.h"

namespace Kestrin {
namespace {

// Holds a single command that counts its runs, so a test can tell which preview pane received a
// request. The command is given the address of runs, so the container has to outlive any request
// sent to it.
class ContainerOf : public GenericCommandContainer {
 public:
  explicit ContainerOf(const std::string& id) {
    GetBucket()->Add(id, std::make_unique<CountingCommand>(&runs));
  }
  int runs = 0;
};

// Several recorders can write to one log, each under its own name, so the log shows the order
// between them. The args pointers are kept for comparing identity; nothing reads through them
// after the event.
class EventRecorder : public ViewEventListener {
 public:
  EventRecorder(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  void OnActivePerspectiveChanging(ActivePerspectiveChangeArgs& args) override {
    log_->push_back(name_ + " changing");
    changing = &args;
    // Read while the event runs, because the args are not relied on afterwards.
    previousWasNull = args.GetPreviousPerspectiveId().IsNull();
  }
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override {
    log_->push_back(name_ + " changed");
    changed = &args;
  }
  void OnViewRefreshed(ViewEventArgs&) override { log_->push_back(name_ + " refreshed"); }
  void OnTagFilterChanged(ViewEventArgs&) override { log_->push_back(name_ + " tag filter"); }

  ActivePerspectiveChangeArgs* changing = nullptr;
  ActivePerspectiveChangeArgs* changed = nullptr;
  bool previousWasNull = false;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class ViewImplTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    session = OpenNotebook(QStringLiteral("View.knb"));
    ASSERT_NE(session, nullptr);
    section = AddSection(*session, QStringLiteral("Projects"));
    ASSERT_NE(section, nullptr);
    sectionId = AutoUuid(section->GetId());
    // Kept so that TearDown can put it back before the fixture's own logger member is destroyed.
    previousLogger = GetLogger();
    SetLogger(&logger);
    // Runs again for each new frame, yet the commands it adds all count into the same ownRuns, so
    // the count carries over from one frame to the next.
    frames.commands = [this](CommandBucket& bucket, ViewExt&, ViewFrameCore&) {
      bucket.Add("View.Counted", std::make_unique<CountingCommand>(&ownRuns));
    };
  }
  void TearDown() override {
    // The view goes first, while the logger, the window and the dispatcher it refers to still
    // exist.
    view.reset();
    SetLogger(previousLogger);
    ViewsTest::TearDown();
  }

  // The returned reference is good until view is reset, which TearDown does. The id shows up in
  // the frame trace, so tests that check the trace pass their own.
  ViewImpl& MakeView(int id = 7) {
    OpenedSectionSessions sessions =
        stores.OpenSection(*session->GetEntityManager()->GetNotebookId(), sectionId.Get());
    view = std::make_unique<ViewImpl>(id, window.get(), mainCore.Core(), &mainCore.ViewEvents(),
                                      session->GetId(), sectionId.Get(), sessions.outline,
                                      sessions.groups, sessions.view, &openSessions, frames);
    return *view;
  }

  KestrinCore::Perspective* AddListPerspective() {
    KestrinCore::EntityManager& manager = *session->GetEntityManager();
    KestrinCore::Perspective* list = AddNewSectionPerspective(
        *manager.GetPerspectiveRepository(), KestrinCore::PerspectiveType::List, sectionId.Get());
    // An ASSERT needs a function returning void, so this helper can only record a failure; callers
    // check the pointer themselves.
    EXPECT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
    return list;
  }

  CoreSession* session = nullptr;
  KestrinCore::Section* section = nullptr;
  AutoUuid sectionId;
  RecordingLogger logger;
  Logger* previousLogger = nullptr;
  int ownRuns = 0;
  std::unique_ptr<ViewImpl> view;
};

TEST_F(ViewImplTest, RoutesOwnCommandsThenTheFocusedPreviewsElseNothing) {
  ViewImpl& v = MakeView();
  ContainerOf web("Misc.Web");
  ContainerOf text("Misc.Text");

  // A lost connection that the user answers by closing: handled, and nothing ran.
  v.GetFrame();
  lastFrame->connectionLost = true;
  EXPECT_TRUE(v.Execute("View.Counted", nullptr));
  EXPECT_EQ(ownRuns, 0);
  lastFrame->connectionLost = false;
  EXPECT_TRUE(v.Execute("View.Counted", nullptr));
  EXPECT_EQ(ownRuns, 1);
  EXPECT_TRUE(v.GetState("View.Counted", nullptr).IsKnown());

  struct Case {
    CommandContainer* webPreview;
    CommandContainer* textPreviewer;
    std::string id;
    bool handled;
    int webRuns;
    int textRuns;
  };
  const Case cases[] = {
      {&web, nullptr, "Misc.Web", true, 1, 0},
      {nullptr, &text, "Misc.Text", true, 0, 1},
      // The web preview comes first when both have the focus.
      {&web, &text, "Misc.Text", false, 0, 0},
      {nullptr, nullptr, "Misc.Web", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the expected counts are the runs of that row and not totals. In the
    // third row the web preview holds only Misc.Web and is asked for Misc.Text: the search ends
    // there with false, and text.runs stays 0 although the text previewer holds the command.
    web.runs = text.runs = 0;
    lastFrame->webPreview = c.webPreview;
    lastFrame->textPreviewer = c.textPreviewer;
    EXPECT_EQ(v.Execute(c.id, nullptr), c.handled) << c.id;
    EXPECT_EQ(web.runs, c.webRuns) << c.id;
    EXPECT_EQ(text.runs, c.textRuns) << c.id;
  }

  // An identifier nobody holds gives the default state: unknown and disabled, but still visible
  // and without an image.
  const CommandState unknown = v.GetState("View.NoSuchCommand", nullptr);
  EXPECT_FALSE(unknown.IsKnown());
  EXPECT_FALSE(unknown.GetEnabled());
  EXPECT_TRUE(unknown.IsVisible());
  EXPECT_EQ(unknown.GetImageIndex(), -1);
}

TEST_F(ViewImplTest, AHiddenRefreshDropsFrameAndCommandsAndTheNextRequestRebuildsThem) {
  ViewImpl& v = MakeView(11);
  EXPECT_FALSE(v.HasFrame());
  v.GetFrame();
  ASSERT_TRUE(v.HasFrame());
  // The trace text takes the view id first and the window id second, hence 11 and then 1.
  EXPECT_EQ(logger.debug,
            QStringList{QStringLiteral("Initializing viewFrame id 11 (window id 1)")});

  v.Refresh();  // hidden
  EXPECT_FALSE(v.HasFrame());
  // With no frame there are no own commands: the request falls through to the panes, which
  // makes the frame again.
  EXPECT_FALSE(v.GetState("View.Counted", nullptr).IsKnown());
  EXPECT_TRUE(v.HasFrame());
  // One frame came from GetFrame and the second from the GetState call after the hidden refresh.
  EXPECT_EQ(framesMade, 2);
  EXPECT_EQ(logger.debug.size(), 2);
  EXPECT_TRUE(v.Execute("View.Counted", nullptr));
  EXPECT_EQ(ownRuns, 1);

  // A visible frame stays: it forgets its note, tells the listeners and keeps its commands.
  std::vector<std::string> events;
  EventRecorder listener("own", &events);
  v.AddListener(&listener);
  lastFrame->visible = true;
  // Drops the entries of the earlier frames, so that what follows comes from the visible refresh
  // alone.
  frameLog.clear();
  v.Refresh();
  EXPECT_TRUE(v.HasFrame());
  EXPECT_EQ(frameLog, (std::vector<std::string>{"forget note"}));
  EXPECT_EQ(events, (std::vector<std::string>{"own refreshed"}));
  // The recorder is a local and dies before TearDown resets the view, so it has to leave the
  // view's list here.
  v.RemoveListener(&listener);
}

TEST_F(ViewImplTest, TheTagFilterRoundTripReturnsToTheLastRepositoryPerspective) {
  ViewImpl& v = MakeView();
  KestrinCore::Perspective* list = AddListPerspective();
  ASSERT_NE(list, nullptr);

  std::vector<std::string> events;
  EventRecorder general("all", &events), own("own", &events);
  // own is registered both with the dispatcher and with the view, which is why it appears twice
  // per phase below.
  mainCore.ViewEvents().AddListener(&general);
  mainCore.ViewEvents().AddListener(&own);
  v.AddListener(&own);

  v.SetActivePerspective(list);
  // The general pass comes first; a listener in both lists hears the switch twice.
  EXPECT_EQ(events, (std::vector<std::string>{"all changing", "own changing", "own changing",
                                              "all changed", "own changed", "own changed"}));
  EXPECT_TRUE(general.previousWasNull);
  // One args object travels through both phases, so a listener can match the end of a switch with
  // its start.
  EXPECT_EQ(general.changing, general.changed);
  EXPECT_TRUE(UuidEquals(v.GetActivePerspectiveId().Get(), list->GetId()));
  EXPECT_EQ(lastFrame->listKind, NoteListKind::kFlatList);

  // The name goes into the view session only; no such tag is added to the notebook, and the later
  // Refresh depends on that.
  v.GetViewSession()->GetNoteListTags().insert(QStringLiteral("Work"));
  v.ActivateTagFilterPerspective();
  EXPECT_TRUE(v.IsTagFilterPerspectiveActive());
  EXPECT_EQ(v.GetActivePerspective(), v.GetTagFilterPerspective());
  // While the filter is active the two ids differ: the active id still names the last repository
  // perspective, and the stored id names the filter.
  EXPECT_TRUE(UuidEquals(v.GetActivePerspectiveId().Get(), list->GetId()));
  EXPECT_TRUE(
      UuidEquals(v.GetStoredActivePerspectiveId().Get(), v.GetTagFilterPerspective()->GetId()));

  v.ReloadActivePerspective();
  EXPECT_FALSE(v.IsTagFilterPerspectiveActive());
  EXPECT_EQ(v.GetActivePerspective(), list);

  // The tag is gone from the notebook while the filter is active: the hidden view falls back
  // to the last repository perspective.
  v.ActivateTagFilterPerspective();
  v.Refresh();
  EXPECT_TRUE(v.GetViewSession()->GetNoteListTags().empty());
  EXPECT_FALSE(v.IsTagFilterPerspectiveActive());
  EXPECT_TRUE(UuidEquals(v.GetStoredActivePerspectiveId().Get(), list->GetId()));

  mainCore.ViewEvents().RemoveListener(&general);
  mainCore.ViewEvents().RemoveListener(&own);
}

TEST_F(ViewImplTest, WithoutARepositoryPerspectiveTheFilterFallsBackToTheSectionDefault) {
  ViewImpl& v = MakeView();
  v.GetViewSession()->GetNoteListTags().insert(QStringLiteral("Gone"));
  v.ActivateTagFilterPerspective();
  v.Refresh();
  EXPECT_FALSE(v.IsTagFilterPerspectiveActive());
  // Without this check two null ids would compare equal below and the test would prove nothing.
  ASSERT_FALSE(v.GetDefaultPerspectiveId().Get().IsNull());
  EXPECT_TRUE(
      UuidEquals(v.GetStoredActivePerspectiveId().Get(), v.GetDefaultPerspectiveId().Get()));
  EXPECT_TRUE(v.IsDefaultPerspectiveOutline());
}

TEST_F(ViewImplTest, ColumnSessionsAreSeededOnTheFirstActivationOnly) {
  ViewImpl& v = MakeView();
  KestrinCore::Perspective* list = AddListPerspective();
  ASSERT_NE(list, nullptr);
  // Guards the calls to front() below, which need at least one column.
  ASSERT_GT(list->GetVisibleAttributes().GetCount(), 0);
  v.SetActivePerspective(list);
  ColumnSessions& columns = notebookSession.GetSectionSession(sectionId.Get())
                                .GetPerspectiveSession(list->GetId())
                                .GetColumns();
  ASSERT_EQ(static_cast<int>(columns.size()), list->GetVisibleAttributes().GetCount());
  EXPECT_TRUE(columns.front().IsVisible());

  // Changes a seeded value so that a second seeding would show. With three attributes, for
  // example, the count must remain 3 and the first column must stay hidden.
  columns.front().SetVisible(false);
  v.SetActivePerspective(list);
  ASSERT_EQ(static_cast<int>(columns.size()), list->GetVisibleAttributes().GetCount());
  EXPECT_FALSE(columns.front().IsVisible());
}

TEST_F(ViewImplTest, ADeletedSectionGivesTheDefaults) {
  ViewImpl& v = MakeView();
  EXPECT_EQ(v.GetTitle(), QStringLiteral("Projects"));
  EXPECT_TRUE(v.CanModify());
  EXPECT_FALSE(v.IsInSystemSectionGroup());

  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  // No life-cycle service runs in this test, so the view outlives its section and has to answer
  // without it.
  manager.GetSectionRepository()->Remove(section);
  ASSERT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
  EXPECT_EQ(v.GetTitle(), QString());
  EXPECT_EQ(v.GetColorCode(), 16);
  // With no section to ask, both group questions answer true, while CanModify answers false.
  EXPECT_TRUE(v.IsInTemplatesSectionGroup());
  EXPECT_TRUE(v.IsInDeletedItemsSectionGroup());
  EXPECT_FALSE(v.CanModify());
  EXPECT_TRUE(v.GetDefaultPerspectiveId().Get().IsNull());
  EXPECT_EQ(v.GetDefaultPerspective(), nullptr);
}

TEST_F(ViewImplTest, DestroyingTheViewDropsItsListenersAndFrame) {
  std::vector<std::string> events;
  EventRecorder own("own", &events);
  // Keeps the address, so that the dispatcher can be asked for this view's listeners after the
  // view is gone.
  View* raw = &MakeView();
  raw->AddListener(&own);
  view->GetFrame();
  view.reset();
  EXPECT_EQ(frameLog.back(), "frame destroyed");
  ViewEventArgs args(raw);
  mainCore.ViewEvents().Dispatch(raw, &ViewEventListener::OnViewRefreshed, args);
  // own was not removed by hand, so an empty log shows that the destructor cleared the view's
  // list.
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace Kestrin
