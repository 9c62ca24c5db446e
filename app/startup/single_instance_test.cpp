// The hand-over between two processes: this test is the running instance, the real program the
// later one.
#include "startup/single_instance.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

#include "api/app_link.h"
#include "api/object_deleter.h"
#include "bridge/core_strings.h"
#include "platform/command_line.h"
#include "startup/instance_test_support.h"

namespace Kestrin {
namespace {

const QByteArray kCommandPrefix("KestrinCommand\x01" "2\x01");

class SingleInstanceTest : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    ASSERT_TRUE(home_.isValid());
    SetCommandLineArguments({});
  }

  // Holds the instance lock as the running instance does and listens for later starts.
  void BecomeRunningInstance() {
    lock_ = std::make_unique<ScopedInstanceLock>();
    ASSERT_TRUE(lock_->Acquire());
    server_ = std::make_unique<InstanceServer>(receiver_);
    ASSERT_TRUE(server_->Listen());
  }

  struct Run {
    int exitCode = -1;
    qint64 elapsedMs = 0;
  };

  // Runs the program with the arguments while this process's event loop serves the channel.
  Run RunLaterInstance(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("HOME", home_.path());
    environment.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // As root the engine of a program that does start runs only without its sandbox.
    if (::geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home_.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(KESTRIN_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForStarted(5000));
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
      ADD_FAILURE() << "the later instance did not end";
    }
    Run run;
    run.elapsedMs = clock.elapsed();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Posted messages are delivered after the read that brought them.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return run;
  }

  // Processes still running with this test's runtime folder in their environment: what a run of
  // the program left behind.
  int CountProcessesOfThisTest() const {
    int count = 0;
    const QByteArray marker = "XDG_RUNTIME_DIR=" + runtime_.path().toUtf8() + '\0';
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
      const QString folder = it.next();
      QFile environment(folder + QStringLiteral("/environ"));
      QFile stat(folder + QStringLiteral("/stat"));
      if (!environment.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray line = stat.readAll();
      const bool zombie = line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
      if (!zombie && environment.readAll().contains(marker)) ++count;
    }
    return count;
  }

  bool TemporaryFolderMade() const { return QFileInfo::exists(runtime_.path() + "/Kestrin 8"); }

  QTemporaryDir home_;
  std::unique_ptr<ScopedInstanceLock> lock_;
  std::unique_ptr<InstanceServer> server_;
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsSwitchToTheRunningInstanceAndEnds) {
  BecomeRunningInstance();
  struct Case {
    QStringList arguments;
    ReceivedFrame frame;
  };
  const Case cases[] = {
      {{"/jq"}, {QuickPasteMessage, 0, 0, {}}},
      {{"/ja", "/jq"}, {ToggleAutoPasteMessage, 0, 0, {}}},
      {{"/jw", "/je"}, {NewWindowMessage, 0, 0, {}}},
      {{"/je"}, {ExitRequestMessage, 0, 0, {}}},
      // Nothing to hand over: the running instance is asked to come to the front.
      {{"/m"}, {ActivateInstanceMessage, 0, 0, {}}},
      {{"kestrinapp:///home/me/Other.knb", "/home/me/Book.knb"},
       {CopyDataMessage, 0, CommandTextData, kCommandPrefix + "kestrinapp:///home/me/Other.knb" + '\0'}},
  };
  for (const Case& c : cases) {
    receiver_.frames.clear();
    const Run run = RunLaterInstance(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(receiver_.frames, std::vector<ReceivedFrame>{c.frame}) << c.arguments.join(' ').toStdString();
  }
  EXPECT_FALSE(TemporaryFolderMade());
}

TEST_F(SingleInstanceTest, ALaterStartHandsAFileOverAsALinkNamingIt) {
  BecomeRunningInstance();
  const QString file = QStringLiteral("/home/me/My Notes/Book.knb");
  const Run run = RunLaterInstance({file});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(receiver_.frames.size(), 1u);
  const ReceivedFrame& frame = receiver_.frames[0];
  EXPECT_EQ(frame.message, CopyDataMessage);
  EXPECT_EQ(frame.dataId, CommandTextData);
  ASSERT_TRUE(frame.data.startsWith(kCommandPrefix));
  ASSERT_TRUE(frame.data.endsWith('\0'));
  const QString link = QString::fromUtf8(frame.data.mid(kCommandPrefix.size()).chopped(1));
  const KestrinCore::DestroyingPtr<KestrinCore::AppLink> parsed(ParseAppLink(*ToCoreString(link)));
  ASSERT_TRUE(parsed->IsValid()) << link.toStdString();
  EXPECT_TRUE(IsNotebookOnlyLink(*parsed));
  const KestrinCore::DestroyingPtr<KestrinCore::String> path(CreateNativePathFromAppLink(*parsed));
  EXPECT_EQ(ToUnicodeString(path.get()), file);
}

TEST_F(SingleInstanceTest, AnExitSwitchWithNothingRunningStartsNothing) {
  const Run run = RunLaterInstance({"/je"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(TemporaryFolderMade());
  // The lock went with the process.
  ScopedInstanceLock lock;
  EXPECT_TRUE(lock.Acquire());
}

TEST_F(SingleInstanceTest, ALaterStartWaitsForAnExitingInstanceAndThenStarts) {
  BecomeRunningInstance();
  SignalExiting();
  EXPECT_TRUE(IsExitingEventSet());
  QTimer::singleShot(1500, [this] {
    CloseExitingEvent();
    server_.reset();
    lock_.reset();
  });
  const Run run = RunLaterInstance({"/m"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GE(run.elapsedMs, 1500);
  EXPECT_TRUE(receiver_.frames.empty());
  // It ran as the instance: it made its temporary folder and emptied it again.
  EXPECT_TRUE(TemporaryFolderMade());
  EXPECT_TRUE(QDir(runtime_.path() + "/Kestrin 8").isEmpty());
  // The engine's helpers ended with it.
  QElapsedTimer clock;
  clock.start();
  while (CountProcessesOfThisTest() > 0 && clock.elapsed() < 10000) QThread::msleep(50);
  EXPECT_EQ(CountProcessesOfThisTest(), 0);
}

TEST_F(SingleInstanceTest, AnExitingMarkerOfAnEndedProcessDoesNotCount) {
  ASSERT_TRUE(PrepareInstanceFolder());
  QFile marker(GetInstanceFolder() + "Kestrin7_Exiting");
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  // Process ids this large are never handed out.
  marker.write("2147483646 1\n");
  marker.close();
  EXPECT_FALSE(IsExitingEventSet());
  CreateExitingEvent();
  EXPECT_FALSE(IsExitingEventSet());  // pending, not exiting
  SignalExiting();
  EXPECT_TRUE(IsExitingEventSet());
  EXPECT_TRUE(CloseExitingEvent());
  EXPECT_FALSE(CloseExitingEvent());
  EXPECT_FALSE(IsExitingEventSet());
}

QString reported;
void RecordReport(const QString& what) { reported = what; }

TEST_F(SingleInstanceTest, AFileTheRunningInstanceDoesNotTakeIsReported) {
  BecomeRunningInstance();
  receiver_.copyDataAnswer = false;
  SetHandOverFailureReporter(&RecordReport);
  SetCommandLineArguments({"/home/me/Book.knb"});
  bool handed = false;
  RunBeside([&] {
    std::unique_ptr<InstanceConnection> connection = InstanceConnection::Open(1000);
    ASSERT_NE(connection, nullptr);
    handed = HandOverToRunningInstance(*connection);
  });
  SetHandOverFailureReporter(nullptr);
  EXPECT_TRUE(handed);
  EXPECT_EQ(reported, QStringLiteral("/home/me/Book.knb"));
  ASSERT_EQ(receiver_.frames.size(), 1u);
  EXPECT_EQ(receiver_.frames[0].message, CopyDataMessage);
}

}  // namespace
}  // namespace Kestrin
