#include "base/command.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QSemaphore>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/command_bucket.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/held_input_wait.h"
#include "base/modal_level.h"
#include "base/recent_commands.h"
#include "base/test_commands.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

namespace Ids = CommandIds;

class CommandHistoryTest : public testing::Test {
 protected:
  void SetUp() override { ClearRecentCommands(); }
  void TearDown() override { ClearRecentCommands(); }

  // As a user would: nothing else runs.
  static void Run(const std::string& id) {
    TestCommand command;
    command.Execute(id, nullptr);
  }
};

TEST_F(CommandHistoryTest, FoldsRepeatsAndKeepsTheLastTen) {
  EXPECT_EQ(GetRecentCommandsText(), QString());

  Run(Ids::View::InsertNote);
  for (int i = 0; i < 3; ++i) Run(Ids::Common::Paste);
  EXPECT_EQ(GetRecentCommandsText(), QStringLiteral("View.InsertNote; Common.Paste x3"));

  ClearRecentCommands();
  for (const std::string* id : {&Ids::Common::Copy, &Ids::Common::Cut, &Ids::Common::Copy})
    Run(*id);
  EXPECT_EQ(GetRecentCommandsText(), QStringLiteral("Common.Copy; Common.Cut; Common.Copy"));

  ClearRecentCommands();
  const std::vector<std::string>& table = GetCommandIdentifiers();
  for (size_t i = 0; i < 11; ++i) Run(table[i]);
  QStringList expected;
  for (size_t i = 1; i < 11; ++i) expected << QString::fromStdString(table[i]);
  EXPECT_EQ(GetRecentCommandsText(), expected.join(QStringLiteral("; ")));
}

TEST_F(CommandHistoryTest, ADisabledCommandNeitherRunsNorIsRecorded) {
  TestCommand command;
  command.enabled = false;
  command.Execute(Ids::View::InsertNote, nullptr);
  EXPECT_EQ(command.runs, 0);
  EXPECT_EQ(GetRecentCommandsText(), QString());
}

TEST_F(CommandHistoryTest, RecordsOnlyWhatTheUserStarted) {
  // The body runs another command at the same level: only the outer one counts.
  TestCommand inner;
  TestCommand outer([&](CommandArgs* args) { inner.Execute(Ids::Common::Copy, args); });
  outer.Execute(Ids::View::Find, nullptr);
  EXPECT_EQ(inner.runs, 1);
  EXPECT_EQ(GetRecentCommandsText(), QStringLiteral("View.Find"));

  // After a body threw, the next command is the user's again.
  TestCommand failing([](CommandArgs*) { throw std::runtime_error("failed"); });
  EXPECT_THROW(failing.Execute(Ids::View::Print, nullptr), std::runtime_error);
  EXPECT_FALSE(IsCommandRunningAtModalLevel());
  Run(Ids::View::Sort);
  EXPECT_EQ(GetRecentCommandsText(), QStringLiteral("View.Find; View.Print; View.Sort"));
}

TEST_F(CommandHistoryTest, ACommandRunFromADialogTheBodyOpenedIsRecorded) {
  EnsureTestApplication();
  int levelInDialog = -1;
  TestCommand fromDialog;
  TestCommand opening([&](CommandArgs*) {
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
      levelInDialog = GetModalLevel();
      fromDialog.Execute(Ids::Common::Paste, nullptr);
      dialog.accept();
    });
    dialog.exec();
  });
  EXPECT_EQ(GetModalLevel(), 0);
  opening.Execute(Ids::View::NotebookProperties, nullptr);
  EXPECT_EQ(levelInDialog, 1);
  EXPECT_EQ(fromDialog.runs, 1);
  EXPECT_EQ(GetModalLevel(), 0);
  EXPECT_EQ(GetRecentCommandsText(), QStringLiteral("View.NotebookProperties; Common.Paste"));
}

TEST_F(CommandHistoryTest, ReadingWhileAnotherThreadHoldsTheLockGivesTheBusyText) {
  Run(Ids::View::InsertNote);
  std::atomic<bool> held = false;
  std::atomic<bool> release = false;
  std::thread holder([&] {
    RecentCommandsLock lock;
    held = true;
    while (!release) std::this_thread::yield();
  });
  while (!held) std::this_thread::yield();
  EXPECT_EQ(GetRecentCommandsText(), QStringLiteral("Unavailable (command history busy)"));
  release = true;
  holder.join();
  EXPECT_EQ(GetRecentCommandsText(), QStringLiteral("View.InsertNote"));
}

TEST(CommandStateTest, AFoundCommandIsKnownAndTheDefaultIsVisibleButDisabled) {
  const CommandState unknown = DefaultCommandState();
  EXPECT_FALSE(unknown.IsKnown());
  EXPECT_FALSE(unknown.GetEnabled());
  EXPECT_TRUE(unknown.IsVisible());
  EXPECT_FALSE(unknown.IsChecked());
  EXPECT_TRUE(unknown.GetCaption().isEmpty());
  EXPECT_TRUE(unknown.GetImage().isNull());
  EXPECT_EQ(unknown.GetImageIndex(), -1);

  auto command = std::make_unique<TestCommand>();
  command->enabled = false;
  command->visible = false;
  command->checked = true;
  command->caption = QStringLiteral("&Sort");
  command->hint = QStringLiteral("Sorts");
  command->image = QImage(4, 4, QImage::Format_ARGB32);
  command->image.fill(Qt::red);
  command->imageIndex = 7;
  const CommandState state = MakeCommandState(*command, nullptr);
  command.reset();  // the state outlives its command
  EXPECT_TRUE(state.IsKnown());
  EXPECT_FALSE(state.GetEnabled());
  EXPECT_FALSE(state.IsVisible());
  EXPECT_TRUE(state.IsChecked());
  EXPECT_EQ(state.GetCaption(), QStringLiteral("&Sort"));
  EXPECT_EQ(state.GetHint(), QStringLiteral("Sorts"));
  EXPECT_EQ(state.GetImage().pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(state.GetImageIndex(), 7);
}

// Long work turns the event loop: what starts then, from a timer here, neither runs nor offers
// itself; once the turn is over the same command runs.
TEST_F(CommandHistoryTest, NoCommandRunsOrIsEnabledDuringALongWorkTurn) {
  EnsureTestApplication();
  TestCommand command;
  bool offered = true;
  QTimer::singleShot(0, [&] {
    offered = MakeCommandState(command, nullptr).GetEnabled();
    command.Execute(Ids::View::InsertNote, nullptr);
  });
  EXPECT_FALSE(IsLongWorkTurnRunning());
  RunLongWorkTurn();
  EXPECT_FALSE(offered);
  EXPECT_EQ(command.runs, 0);
  EXPECT_EQ(GetRecentCommandsText(), QString());

  command.Execute(Ids::View::InsertNote, nullptr);
  EXPECT_EQ(command.runs, 1);
}

// A screen reader asks one question at a time and sends the next once answered: one turn answers
// a run of them, not just the first.
// The answers one turn gives to a run of calls, each sent once the one before is answered.
int AnswersInOneTurn() {
  constexpr int kCalls = 20;
  QObject receiver;
  QSemaphore answered;
  int answers = 0;
  std::thread asker([&] {
    for (int i = 0; i < kCalls; ++i) {
      QMetaObject::invokeMethod(
          &receiver,
          [&] {
            ++answers;
            answered.release();
          },
          Qt::QueuedConnection);
      answered.acquire();
    }
  });
  // The first question is waiting before the turn starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  RunLongWorkTurn();
  const int inOneTurn = answers;
  while (answers < kCalls) QCoreApplication::processEvents();
  asker.join();
  return inOneTurn;
}

TEST(LongWorkTurnTest, ARunOfCallsFromAnotherThreadIsAnsweredInOneTurn) {
  EnsureTestApplication();
  // A loaded machine may let the asker wait longer than a turn waits for it, so a few runs are
  // tried: a turn that does not wait answers one call in every run; more than one in any run is
  // what tells a turn from a single pass.
  constexpr int kRuns = 5;
  int most = 0;
  for (int run = 0; run < kRuns && most <= 1; ++run) most = std::max(most, AnswersInOneTurn());
  EXPECT_GT(most, 1);
}

TEST(CommandArgsTest, DownCastsAnswerOnlyTheirOwnKind) {
  CommandArgs plain;
  StringCommandArgs text(QStringLiteral("x"));
  StringsCommandArgs texts({QStringLiteral("a"), QStringLiteral("b")});
  IntegerCommandArgs number(3);
  ColorCommandArgs color(Color(0x0000FF));
  ColorCodeCommandArgs code(5);
  TagLineageChangeCommandArgs lineage(QStringLiteral("a/b"), QStringLiteral("c/b"));
  EXPECT_TRUE(plain.IsEmpty());
  for (CommandArgs* args :
       std::initializer_list<CommandArgs*>{&text, &texts, &number, &color, &code, &lineage})
    EXPECT_FALSE(args->IsEmpty());

  EXPECT_EQ(AsStringCommandArgs(&text)->GetValue(), QStringLiteral("x"));
  EXPECT_EQ(AsStringsCommandArgs(&texts)->GetValues().size(), 2);
  EXPECT_EQ(AsIntegerCommandArgs(&number)->GetValue(), 3);
  EXPECT_EQ(AsColorCommandArgs(&color)->GetValue(), Color(0x0000FF));
  EXPECT_EQ(AsColorCodeCommandArgs(&code)->GetValue(), 5);
  EXPECT_EQ(AsTagLineageChangeCommandArgs(&lineage)->GetNewLineage(), QStringLiteral("c/b"));

  for (CommandArgs* args : std::initializer_list<CommandArgs*>{&plain, &number, nullptr}) {
    EXPECT_EQ(AsStringCommandArgs(args), nullptr);
    EXPECT_EQ(AsTagLineageChangeCommandArgs(args), nullptr);
  }
  // An integer and a colour code are both ints, but different records.
  EXPECT_EQ(AsColorCodeCommandArgs(&number), nullptr);
  EXPECT_EQ(AsIntegerCommandArgs(&code), nullptr);
}

TEST(CommandBucketTest, HoldsEachIdentifierOnceAndFreesItsCommands) {
  struct Counted : TestCommand {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    int& alive_;
  };
  int alive = 0;
  {
    CommandBucket bucket;
    bucket.Add(CommandIds::Common::Copy, std::make_unique<Counted>(alive));
    EXPECT_THROW(bucket.Add(CommandIds::Common::Copy, std::make_unique<Counted>(alive)),
                 InvalidArgumentException);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(bucket.GetCount(), 1);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace Kestrin
