// The View commands over a real notebook and the views' small frame: the framework's
// transaction rules, the zoom bounds through the program's routing, the pane states and the
// section settings, and the rule that turns an outside text into a title.
#include <gtest/gtest.h>

#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core_test_support.h"
#include "settings/options.h"
#include "views/internal_view_command.h"
#include "views/layout_commands.h"
#include "views/test_view_fixture.h"
#include "views/view_command_registration.h"
#include "views/view_command_services.h"
#include "views/view_impl.h"

namespace Kestrin {
namespace {

// The views' small frame with the pane state a real frame keeps.
class PaneFrame final : public TestFrame {
 public:
  using TestFrame::TestFrame;
  int GetPaneState() override { return paneState; }
  void SetPaneState(int state) override { paneState = state; }
  int paneState = kPaneBothShown;
};

// The active window of the routing: the view answers what the program does not.
class ViewRouter final : public CommandContainer {
 public:
  explicit ViewRouter(View*& view) : view_(view) {}
  bool Execute(const std::string& id, CommandArgs* args) override {
    return view_ != nullptr && view_->Execute(id, args);
  }
  CommandState GetState(const std::string& id, CommandArgs* args) override {
    return view_ != nullptr ? view_->GetState(id, args) : DefaultCommandState();
  }

 private:
  View*& view_;
};

class OptionsCounter final : public OptionsEventListener {
 public:
  void OnOptionsChanged(const EventArgs&) override { ++changes; }
  int changes = 0;
};

class ViewCommandsFixture : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    CreateOptions();
    frames.make = [this](View& v, MainCore*) -> std::unique_ptr<ViewFrameCore> {
      auto frame = std::make_unique<PaneFrame>(v, &frameLog);
      frame->services = &services;
      paneFrame = frame.get();
      return frame;
    };
    frames.commands = &RegisterViewCommands;
    application_.activeContainer = [this]() -> CommandContainer* { return &router; };
    session = OpenNotebook(QStringLiteral("Commands.knb"));
    ASSERT_NE(session, nullptr);
    KestrinCore::Section* added = AddSection(*session, QStringLiteral("Projects"));
    ASSERT_NE(added, nullptr);
    sectionId = AutoUuid(added->GetId());
    OpenedSectionSessions opened =
        stores.OpenSection(*session->GetEntityManager()->GetNotebookId(), sectionId.Get());
    view = std::make_unique<ViewImpl>(7, window.get(), mainCore.Core(), &mainCore.ViewEvents(),
                                      session->GetId(), sectionId.Get(), opened.outline,
                                      opened.groups, opened.view, &openSessions, frames);
    routed = view.get();
    ASSERT_NE(view->GetFrame(), nullptr);
    GetOptions()->AddListener(&options);
  }
  void TearDown() override {
    GetOptions()->RemoveListener(&options);
    routed = nullptr;
    view.reset();
    DestroyOptions();
    ViewsTest::TearDown();
  }

  KestrinCore::RevisionService& Revisions() {
    return *session->GetEntityManager()->GetRevisionService();
  }
  QString UndoInfo() { return ToQString(Revisions().GetUndoActionInfo()); }
  static QString ToQString(const KestrinCore::String& text) {
    return QString::fromUtf8(text.c_str());
  }

  void Run(const char* id, CommandArgs* args = nullptr) {
    CommandArgs none;
    ASSERT_TRUE(view->Execute(id, args != nullptr ? args : &none)) << id;
  }
  bool Enabled(const char* id, CommandArgs* args = nullptr) {
    return view->GetState(id, args).GetEnabled();
  }
  bool Checked(const char* id) { return view->GetState(id, nullptr).IsChecked(); }

  // Looked up afresh: a command's commit lets go of the entities loaded before it.
  KestrinCore::Section* Section() {
    return session->GetEntityManager()->GetSectionRepository()->Find(sectionId.Get());
  }

  CoreSession* session = nullptr;
  AutoUuid sectionId;
  std::unique_ptr<ViewImpl> view;
  View* routed = nullptr;
  ViewRouter router{routed};
  TestSharedMainCore application_;
  PaneFrame* paneFrame = nullptr;
  OptionsCounter options;
};

class ViewCommandFrameworkTest : public ViewCommandsFixture {};
class ZoomCommandTest : public ViewCommandsFixture {};
class LayoutCommandTest : public ViewCommandsFixture {};

TEST_F(ViewCommandFrameworkTest, RunsInATransactionOnlyWhenEnabledAndAskedTo) {
  const uint32_t before = Revisions().GetRevisionCount();

  // Disabled: nothing opens, nothing is recorded.
  IntegerCommandArgs tooSmall(9);
  Run("View.SetZoom", &tooSmall);
  EXPECT_EQ(Revisions().GetRevisionCount(), before);
  EXPECT_EQ(GetOptions()->GetEditorZoomPercent(), kDefaultEditorZoom);

  // Outside the transaction: the option flips and no step bears the command's name.
  const bool optimized = GetOptions()->GetOptimizeEditorWidth();
  Run("View.ToggleOptimizeEditorWidth");
  EXPECT_NE(GetOptions()->GetOptimizeEditorWidth(), optimized);
  EXPECT_EQ(Revisions().GetRevisionCount(), before);
  EXPECT_NE(UndoInfo(), QStringLiteral("View.ToggleOptimizeEditorWidth"));

  // Inside it: one step named after the command.
  const bool wrapped = Section()->GetMultilineNoteTitles();
  Run("View.ToggleTreeWordWrap");
  EXPECT_NE(Section()->GetMultilineNoteTitles(), wrapped);
  EXPECT_EQ(Checked("View.ToggleTreeWordWrap"), !wrapped);
  EXPECT_EQ(Revisions().GetRevisionCount(), before + 1);
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.ToggleTreeWordWrap"));
}

TEST_F(ViewCommandFrameworkTest, RegistersItsFamiliesOnceInTheViewsBucket) {
  const std::vector<std::string> ids = GetViewCommandIds();
  EXPECT_GE(ids.size(), 60u);
  for (const std::string& id : ids) EXPECT_TRUE(view->GetState(id, nullptr).IsKnown()) << id;
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(ZoomCommandTest, StepsStayWithinTheBounds) {
  struct Case {
    int start;
    const char* command;
    bool enabled;
    int expected;
  };
  const Case cases[] = {
      {300, "View.ZoomIn", false, 300},   {10, "View.ZoomOut", false, 10},
      {295, "View.ZoomIn", true, 295},    {15, "View.ZoomOut", true, 15},
      {100, "View.ZoomIn", true, 110},    {100, "View.ZoomOut", true, 90},
      {250, "View.ResetZoom", true, 100},
  };
  for (const Case& c : cases) {
    IntegerCommandArgs start(c.start);
    ExecuteCommand("View.SetZoom", &start);
    ASSERT_EQ(GetOptions()->GetEditorZoomPercent(), c.start);
    EXPECT_EQ(Enabled(c.command), c.enabled) << c.command << " at " << c.start;
    ExecuteCommand(c.command, nullptr);
    EXPECT_EQ(GetOptions()->GetEditorZoomPercent(), c.expected) << c.command << " at " << c.start;
  }
}

TEST_F(ZoomCommandTest, SetZoomTakesTenToThreeHundredAndTellsOnlyOfChanges) {
  struct Case {
    CommandArgs* args;
    bool enabled;
  };
  IntegerCommandArgs ten(10), most(300), nine(9), tooMany(301);
  CommandArgs empty;
  StringCommandArgs text(QStringLiteral("120"));
  for (const Case& c : {Case{&ten, true}, Case{&most, true}, Case{&nine, false},
                        Case{&tooMany, false}, Case{&empty, false}, Case{&text, false}})
    EXPECT_EQ(Enabled("View.SetZoom", c.args), c.enabled);

  IntegerCommandArgs hundred(kDefaultEditorZoom);
  ExecuteCommand("View.SetZoom", &hundred);
  const int heard = options.changes;
  ExecuteCommand("View.ResetZoom", nullptr);
  EXPECT_EQ(options.changes, heard);
  ExecuteCommand("View.ZoomIn", nullptr);
  EXPECT_EQ(options.changes, heard + 1);
  Run("View.SetZoom", &nine);
  EXPECT_EQ(GetOptions()->GetEditorZoomPercent(), 110);
}

TEST_F(LayoutCommandTest, PaneStatesLeaveNoStepAndWaitForTheEditorMode) {
  const uint32_t before = Revisions().GetRevisionCount();
  struct Case {
    const char* command;
    int state;
  };
  for (const Case& c : {Case{"View.MaximizeNoteEditor", kPaneNoteEditorMaximized},
                        Case{"View.MaximizeNoteList", kPaneNoteListMaximized},
                        Case{"View.RestoreNotePanes", kPaneBothShown}}) {
    Run(c.command);
    EXPECT_EQ(paneFrame->paneState, c.state) << c.command;
    EXPECT_TRUE(Checked(c.command)) << c.command;
  }
  EXPECT_EQ(Revisions().GetRevisionCount(), before);

  window->GetWindowSession()->SetEditorModeEnabled(true);
  for (const char* command :
       {"View.MaximizeNoteEditor", "View.MaximizeNoteList", "View.RestoreNotePanes"})
    EXPECT_FALSE(Enabled(command)) << command;
  Run("View.MaximizeNoteEditor");
  EXPECT_EQ(paneFrame->paneState, kPaneBothShown);

  // Activating the list leaves the editor mode.
  Run("View.ActivateNoteList");
  EXPECT_FALSE(window->GetWindowSession()->IsEditorModeEnabled());
}

TEST_F(LayoutCommandTest, OrientationMakesAStrayPlacementTop) {
  struct Case {
    int stored;
    int expected;
  };
  for (const Case& c : {Case{7, 1}, Case{0, 1}, Case{1, 0}}) {
    Section()->SetNoteListOrientation(c.stored);
    ASSERT_EQ(session->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
    Run("View.ToggleTreeOrientation");
    EXPECT_EQ(Section()->GetNoteListOrientation(), c.expected) << c.stored;
    EXPECT_EQ(UndoInfo(), QStringLiteral("View.ToggleTreeOrientation"));
  }
}

// Turns every filter off and answers with a link nothing can open.
class FlippingGoToHost final : public GoToAnythingDialogHost {
 public:
  QString Run(QWidget*, CoreSession&, const KestrinCore::Uuid&, GoToFilters& filters) override {
    given = filters;
    for (bool& filter : filters) filter = !filter;
    return QStringLiteral("kestrin:///nowhere.knb");
  }
  GoToFilters given{};
};

class NavigationCommandGoAnythingTest : public ViewCommandsFixture {};

TEST_F(NavigationCommandGoAnythingTest, StoresTheFiltersAndKeepsLinksThatDidNotOpen) {
  EXPECT_FALSE(Enabled("View.GoAnything"));
  auto host = std::make_shared<FlippingGoToHost>();
  FlippingGoToHost* dialog = host.get();
  services.goToAnything = host;
  Options& settings = *GetOptions();
  settings.goToSearchTags = false;
  const int recent = settings.recentGoToLinks.GetCount();
  Run("View.GoAnything");
  EXPECT_EQ(dialog->given, (GoToFilters{true, true, true, false, true}));
  EXPECT_FALSE(settings.goToSearchNotebooks);
  EXPECT_FALSE(settings.goToSearchSections);
  EXPECT_FALSE(settings.goToSearchNotes);
  EXPECT_TRUE(settings.goToSearchTags);
  EXPECT_FALSE(settings.goToSearchPerspectives);
  EXPECT_EQ(settings.recentGoToLinks.GetCount(), recent);
}

TEST(NoteLevelCommandTitleTest, TakesTheFirstNonBlankLineOfAnOutsideText) {
  struct Case {
    QString text;
    QString expected;
  };
  const QString longLine(200, u'x');
  const Case cases[] = {
      {QStringLiteral("\n  \n\t\nSecond line\nThird"), QStringLiteral("Second line")},
      {QStringLiteral("a\tb"), QStringLiteral("a b")},
      {QStringLiteral(" \r\n \r\n"), QString()},
      {QString(), QString()},
      {longLine, QString(kRenameTitleLength, u'x')},
      {QStringLiteral("Bell\x07 and\x1b escape\nnext"), QStringLiteral("Bell and escape")},
      {QStringLiteral("\x01\x02\nReal"), QStringLiteral("Real")},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleFromText(c.text), c.expected) << c.text.toStdString();
}

}  // namespace
}  // namespace Kestrin
