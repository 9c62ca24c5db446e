/*
 * Checks which of two command holders, the application bucket or a window container, receives an
 * identifier, and which calls leave a usage event. The fixture wires both holders and a recording
 * client into a test application object; tests then flip windowActive or clear core.analytics to
 * take a part away. Run counters on the commands show who was called, and the client's event list
 * shows what was sent. The last test stands outside the fixture because it requires that no
 * application object exists.
 */
#include "commands/command_routing.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/command_ids.h"
#include "base/test_commands.h"
#include "commands/shared_main_core_test_support.h"

namespace Kestrin {
namespace {

namespace Ids = CommandIds;

// Keeps a copy of each event in order of arrival, so tests can count them and read their contents.
class RoutedUsageClient : public NullAnalyticsClient {
 public:
  void Track(const AppAnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AppAnalyticsEvent> events;
};

class CommandRoutingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The application object gets pointers to fixture members. The container source reads
    // windowActive on each call, so a test can change the active window midway without wiring it
    // again.
    core.bucket = &application;
    core.activeContainer = [this]() -> CommandContainer* {
      return windowActive ? &window : nullptr;
    };
    core.analytics = &client;
  }

  // Returns a raw pointer for later checks while the bucket takes ownership; it is usable as long
  // as the bucket keeps the command.
  TestCommand* AddTo(CommandBucket& bucket, const std::string& id) {
    auto command = std::make_unique<TestCommand>();
    TestCommand* added = command.get();
    bucket.Add(id, std::move(command));
    return added;
  }

  TestSharedMainCore core;
  CommandBucket application;
  GenericCommandContainer window;
  bool windowActive = true;
  RoutedUsageClient client;
};

TEST_F(CommandRoutingTest, TheApplicationBucketAnswersFirstThenTheActiveWindow) {
  bool plainArgs = false;
  auto exitCommand =
      std::make_unique<TestCommand>([&](CommandArgs* args) { plainArgs = args->IsEmpty(); });
  TestCommand* exit = exitCommand.get();
  application.Add(Ids::Application::Exit, std::move(exitCommand));
  // Held in both places on purpose: windowExit staying at 0 runs proves that the application's
  // command hides the window's.
  TestCommand* windowExit = AddTo(*window.GetBucket(), Ids::Application::Exit);
  TestCommand* close = AddTo(*window.GetBucket(), Ids::Window::CloseWindow);
  close->caption = QStringLiteral("Close");

  windowActive = false;
  ExecuteCommand(Ids::Application::Exit, nullptr);
  EXPECT_EQ(exit->runs, 1);
  EXPECT_TRUE(plainArgs);  // a plain record in place of none
  // Without an active window the rest is unknown.
  ExecuteCommand(Ids::Window::CloseWindow, nullptr);
  EXPECT_EQ(close->runs, 0);
  EXPECT_FALSE(GetCommandState(Ids::Window::CloseWindow, nullptr).IsKnown());

  windowActive = true;
  IntegerCommandArgs args(4);
  ExecuteCommand(Ids::Window::CloseWindow, &args);
  EXPECT_EQ(close->runs, 1);
  // Compares addresses, so the caller's own record must arrive, not a copy.
  EXPECT_EQ(close->lastArgs, &args);
  ExecuteCommand(Ids::Application::Exit, nullptr);
  EXPECT_EQ(exit->runs, 2);
  EXPECT_EQ(windowExit->runs, 0);
  EXPECT_EQ(GetCommandState(Ids::Window::CloseWindow, nullptr).GetCaption(),
            QStringLiteral("Close"));
}

TEST_F(CommandRoutingTest, AGivenContainerAnswersInPlaceOfTheActiveWindow) {
  GenericCommandContainer inactive;
  TestCommand* own = AddTo(*inactive.GetBucket(), Ids::Window::ToggleOnTop);
  // Both containers hold the identifier; only this one is checked, so the answer tells which
  // container was asked.
  own->checked = true;
  AddTo(*window.GetBucket(), Ids::Window::ToggleOnTop);
  EXPECT_TRUE(GetCommandState(Ids::Window::ToggleOnTop, nullptr, &inactive).IsChecked());
  EXPECT_FALSE(GetCommandState(Ids::Window::ToggleOnTop, nullptr).IsChecked());
}

TEST_F(CommandRoutingTest, UnknownPseudoAndMiscasedIdentifiersRunNothing) {
  // Registered under the properly cased identifier, so its zero run count shows that the miscased
  // one did not reach it.
  TestCommand* insert = AddTo(*window.GetBucket(), Ids::View::InsertNote);
  EXPECT_EQ(application.Find("view.insertnote"), nullptr);
  for (const std::string& id :
       {std::string("view.insertnote"), Ids::Pseudo::DragNotes, std::string("View.Nothing")}) {
    EXPECT_FALSE(window.Execute(id, nullptr)) << id;
    ExecuteCommand(id, nullptr);
    const CommandState state = GetCommandState(id, nullptr);
    EXPECT_FALSE(state.IsKnown()) << id;
    EXPECT_TRUE(state.IsVisible()) << id;
    EXPECT_FALSE(state.GetEnabled()) << id;
  }
  EXPECT_EQ(insert->runs, 0);
  // A disabled command is still found and handed the call.
  insert->enabled = false;
  // Execute returns true for found, not for run: the result is true while the count stays 0.
  EXPECT_TRUE(window.Execute(Ids::View::InsertNote, nullptr));
  EXPECT_EQ(insert->runs, 0);
}

TEST_F(CommandRoutingTest, TrackingSendsOneEventPerCallButNotForImportAndExport) {
  AddTo(application, Ids::Application::Import);
  TestCommand* disabled = AddTo(*window.GetBucket(), Ids::View::Sort);
  disabled->enabled = false;
  struct Case {
    std::string id;
    size_t events;
  };
  // Sort is held but disabled, GoBack and Nobody.Holds are held by nothing, and all three still
  // count one event. Import and Export count none, whether held (Import) or not (Export).
  const std::vector<Case> cases = {{Ids::Application::Import, 0},
                                   {Ids::View::Export, 0},
                                   {Ids::View::Sort, 1},
                                   {Ids::Window::GoBack, 1},
                                   {"Nobody.Holds", 1}};
  for (const Case& c : cases) {
    client.events.clear();
    ExecuteAndTrackCommand(c.id, nullptr);
    // Stops the test on a wrong count, since events[0] below needs an element.
    ASSERT_EQ(client.events.size(), c.events) << c.id;
    if (c.events == 0) continue;
    EXPECT_EQ(client.events[0].GetName(), QStringLiteral("command"));
    EXPECT_EQ(client.events[0].GetAttributes(),
              (std::map<QString, QString>{{QStringLiteral("id"), QString::fromStdString(c.id)}}));
  }
  core.analytics = nullptr;
  ExecuteAndTrackCommand(Ids::View::Sort, nullptr);  // no client: dropped
}

TEST_F(CommandRoutingTest, AnActionSendsTheCommandEventWithItsIdAndNothingWithoutAClient) {
  TrackCommandUsage("Note.Drag");
  ASSERT_EQ(client.events.size(), 1u);
  EXPECT_EQ(client.events[0].GetName(), QStringLiteral("command"));
  EXPECT_EQ(client.events[0].GetAttributes(),
            (std::map<QString, QString>{{QStringLiteral("id"), QStringLiteral("Note.Drag")}}));
  core.analytics = nullptr;
  TrackCommandUsage("Note.Drag");  // no client: dropped
  EXPECT_EQ(client.events.size(), 1u);
}

TEST(CommandRoutingWithoutApplicationTest, OnlyTheDefaultStateAnswers) {
  // Precondition of the whole test: an application object still set would answer in place of the
  // defaults.
  ASSERT_EQ(GetSharedMainCore(), nullptr);
  EXPECT_EQ(ActiveWindowCommandContainer(), nullptr);
  ExecuteCommand(Ids::Application::Exit, nullptr);
  ExecuteAndTrackCommand(Ids::View::Sort, nullptr);  // no application object: no usage client
  EXPECT_FALSE(GetCommandState(Ids::Application::Exit, nullptr).IsKnown());
  // A container given still answers for its own actions.
  GenericCommandContainer own;
  auto command = std::make_unique<TestCommand>();
  command->caption = QStringLiteral("Close");
  own.GetBucket()->Add(Ids::Window::CloseWindow, std::move(command));
  EXPECT_EQ(GetCommandState(Ids::Window::CloseWindow, nullptr, &own).GetCaption(),
            QStringLiteral("Close"));
}

}  // namespace
}  // namespace Kestrin
