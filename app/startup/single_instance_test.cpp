// The hand-over between two processes: this test is the running instance, the real program the
// later one.
#include "startup/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <optional>

#include "api/app_link.h"
#include "api/object_deleter.h"
#include "build_paths.h"
#include "handover/instance_test_support.h"
#include "interop/core_strings.h"
#include "platform/command_line.h"

namespace Kestrin {
namespace {

const QByteArray kCommandPrefix(
    "KestrinCommand\x01"
    "2\x01");

// Connections held open by a child process, so that they cost the running instance (this
// process) its own descriptors and memory only. The child connects them all on Open, each
// sending the given bytes; Close ends them and answers how many the instance had already
// closed from its end.
class HeldConnections {
 public:
  HeldConnections(int count, QByteArray bytes) : count_(count), bytes_(std::move(bytes)) {}
  ~HeldConnections() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
  }

  // Returns once every connection was made and its bytes written, while this thread's event
  // loop serves the instance.
  void Open() {
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const QByteArray path = QFile::encodeName(GetInstanceSocketPath());
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) RunChild(path, toChild[0], toParent[1]);
    ::close(toChild[0]);
    ::close(toParent[1]);
    command_ = toChild[1];
    answer_ = toParent[0];
    ::fcntl(answer_, F_SETFL, O_NONBLOCK);
    ASSERT_TRUE(WaitForAnswer().has_value()) << "the connections were not made";
  }

  int Close() {
    const char close = 'c';
    EXPECT_EQ(::write(command_, &close, 1), 1);
    const std::optional<int> closed = WaitForAnswer();
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    ::close(command_);
    ::close(answer_);
    return closed.value_or(-1);
  }

 private:
  [[noreturn]] void RunChild(const QByteArray& path, int command, int answer) {
    // Whatever limit the instance set itself, the child may open all it needs.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> sockets;
    for (int i = 0; i < count_; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          !bytes_.isEmpty()) {
        ::send(fd, bytes_.constData(), static_cast<size_t>(bytes_.size()), MSG_NOSIGNAL);
      }
      sockets.push_back(fd);
    }
    int done = 0;
    ::write(answer, &done, sizeof done);
    char byte = 0;
    ::read(command, &byte, 1);
    int closed = 0;
    for (int fd : sockets) {
      char peek = 0;
      if (::recv(fd, &peek, 1, MSG_PEEK | MSG_DONTWAIT) <= 0 && errno != EAGAIN) ++closed;
      ::close(fd);
    }
    ::write(answer, &closed, sizeof closed);
    ::_exit(0);
  }

  std::optional<int> WaitForAnswer() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      int value = 0;
      if (::read(answer_, &value, sizeof value) == sizeof value) return value;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return std::nullopt;
  }

  int count_;
  QByteArray bytes_;
  pid_t child_ = -1;
  int command_ = -1;
  int answer_ = -1;
};

// Lets this thread's event loop run for a while.
void Serve(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

qint64 ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
  }
  return -1;
}

class SingleInstanceTest : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    ASSERT_TRUE(home_.isValid());
    SetCommandLineArguments({});
    for (const char* name : kHomeVariables) saved_.emplace_back(name, qgetenv(name));
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toUtf8());
    qunsetenv("XDG_CACHE_HOME");
    // Not a first start: the welcome wizard would wait for an answer.
    ASSERT_TRUE(QDir().mkpath(home_.path() + "/.config/Kestrin 8"));
    QFile settings(home_.path() + "/.config/Kestrin 8/settings.json");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("{\"Options\": {\"ShowWelcome\": false}}");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value.isNull()) {
        qunsetenv(name);
      } else {
        qputenv(name, value);
      }
    }
    InstanceTest::TearDown();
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
    QString errors;
  };

  // Runs the program with the arguments while this process's event loop serves the channel.
  // The program sees this process's environment: its home, its runtime folder.
  Run RunLaterInstance(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // As root the engine of a program that does start runs only without its sandbox.
    if (::geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home_.path());
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(QString::fromUtf8(BuildPaths::Program()), arguments);
    EXPECT_TRUE(process.waitForStarted(5000));
    Run run;
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      run.errors += QString::fromUtf8(process.readAllStandardError());
    }
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
      ADD_FAILURE() << "the later instance did not end";
    }
    run.errors += QString::fromUtf8(process.readAllStandardError());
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

  static constexpr const char* kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                   "XDG_CACHE_HOME", "TMPDIR"};
  std::vector<std::pair<const char*, QByteArray>> saved_;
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
       {CopyDataMessage, 0, CommandTextData,
        kCommandPrefix + "kestrinapp:///home/me/Other.knb" + '\0'}},
  };
  for (const Case& c : cases) {
    receiver_.frames.clear();
    const Run run = RunLaterInstance(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(receiver_.frames, std::vector<ReceivedFrame>{c.frame})
        << c.arguments.join(' ').toStdString();
  }
  EXPECT_FALSE(TemporaryFolderMade());
}

// The notebook file that the one copy-data frame received names.
QString HandedOverFile(const std::vector<ReceivedFrame>& frames) {
  EXPECT_EQ(frames.size(), 1u);
  if (frames.size() != 1) return QString();
  const ReceivedFrame& frame = frames[0];
  EXPECT_EQ(frame.message, CopyDataMessage);
  EXPECT_EQ(frame.dataId, CommandTextData);
  EXPECT_TRUE(frame.data.startsWith(kCommandPrefix));
  EXPECT_TRUE(frame.data.endsWith('\0'));
  const QString link = QString::fromUtf8(frame.data.mid(kCommandPrefix.size()).chopped(1));
  const KestrinCore::DestroyingPtr<KestrinCore::AppLink> parsed(ParseAppLink(*ToCoreString(link)));
  EXPECT_TRUE(parsed->IsValid()) << link.toStdString();
  EXPECT_TRUE(IsNotebookOnlyLink(*parsed));
  const KestrinCore::DestroyingPtr<KestrinCore::String> path(CreateNativePathFromAppLink(*parsed));
  return ToUnicodeString(path.get());
}

TEST_F(SingleInstanceTest, ALaterStartHandsAFileOverAsALinkNamingItByItsAbsolutePath) {
  BecomeRunningInstance();
  struct Case {
    QString typed;
    QString handed;
  };
  // The later instance runs in the test's home; this process does not.
  const Case cases[] = {
      {"/home/me/My Notes/Book.knb", "/home/me/My Notes/Book.knb"},
      {"Book.knb", home_.path() + "/Book.knb"},
      {"Notes/../My Notes/Book.knb", home_.path() + "/My Notes/Book.knb"},
  };
  for (const Case& c : cases) {
    receiver_.frames.clear();
    const Run run = RunLaterInstance({c.typed});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(HandedOverFile(receiver_.frames), c.handed) << c.typed.toStdString();
  }
}

// A second start in the first one's first moments, before it listens, waits for it and hands the
// file over, rather than giving up at once.
TEST_F(SingleInstanceTest, ALaterStartWaitsForAFirstStartThatDoesNotListenYet) {
  lock_ = std::make_unique<ScopedInstanceLock>();
  ASSERT_TRUE(lock_->Acquire());
  server_ = std::make_unique<InstanceServer>(receiver_);
  constexpr int kListensAfterMs = 1500;
  bool listening = false;
  QTimer::singleShot(kListensAfterMs, [this, &listening] { listening = server_->Listen(); });
  const Run run = RunLaterInstance({"Book.knb"});
  EXPECT_TRUE(listening);
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_GE(run.elapsedMs, kListensAfterMs);
  EXPECT_EQ(HandedOverFile(receiver_.frames), home_.path() + "/Book.knb");
}

TEST_F(SingleInstanceTest, AHungInstanceIsReportedAndTheLaterStartFailsAfterTheLimit) {
  // It holds the lock and takes connections, but never answers.
  lock_ = std::make_unique<ScopedInstanceLock>();
  ASSERT_TRUE(lock_->Acquire());
  QLocalServer hung;
  hung.setSocketOptions(QLocalServer::UserAccessOption);
  ASSERT_TRUE(hung.listen(GetInstanceSocketPath()));
  const Run run = RunLaterInstance({"Book.knb"});
  EXPECT_EQ(run.exitCode, kLostHandOverExitCode);
  EXPECT_GE(run.elapsedMs, kGiveUpMs);
  EXPECT_TRUE(run.errors.contains("does not answer")) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains(home_.path() + "/Book.knb")) << run.errors.toStdString();
  EXPECT_FALSE(TemporaryFolderMade());
}

TEST_F(SingleInstanceTest, ARunOutOfDescriptorsDoesNotSilenceTheChannel) {
  BecomeRunningInstance();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Room for the pipes to the child and a few connections only: the next accept fails, and the
  // local server closes with it.
  const int open = static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()) - 2;
  HeldConnections idle(40, QByteArray());
  rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(open + 8);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  idle.Open();
  Serve(1500);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  idle.Close();
  Serve(1000);

  EXPECT_TRUE(server_->IsListening());
  const Run run = RunLaterInstance({"/home/me/Book.knb"});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(HandedOverFile(receiver_.frames), "/home/me/Book.knb");
}

TEST_F(SingleInstanceTest, UnfinishedFramesNeitherPileUpNorKeepAHandOverOut) {
  BecomeRunningInstance();
  // Each announces the largest copy data and sends a part of it, then nothing more.
  constexpr int kConnections = 64;
  constexpr int kSentBytes = 1024 * 1024;
  QByteArray unfinished = EncodeInstanceFrame({CopyDataMessage, 0, CommandTextData, "x"});
  unfinished.replace(12, 4, QByteArray("\x00\x00\x00\x01", 4));  // 16 MiB
  unfinished.append(QByteArray(kSentBytes - 1, 'x'));
  const qint64 before = ResidentBytes();
  HeldConnections held(kConnections, unfinished);
  held.Open();
  const qint64 grown = ResidentBytes() - before;
  // Held without a limit, the parts alone would take kConnections MiB.
  EXPECT_LT(grown, static_cast<qint64>(kConnections) * kSentBytes / 2) << grown;

  const Run run = RunLaterInstance({"/home/me/Book.knb"});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(HandedOverFile(receiver_.frames), "/home/me/Book.knb");
  // The rest are dropped once they have been quiet long enough.
  Serve(kIdleConnectionMs + 1000);
  EXPECT_EQ(held.Close(), kConnections);
}

// Another local user, made for the test and removed with it when the test made it.
class OtherUser {
 public:
  static constexpr char kName[] = "kestrin-squatter";
  OtherUser() {
    if (::getpwnam(kName) == nullptr) {
      made_ = QProcess::execute(
                  QStringLiteral("useradd"),
                  {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kName}) == 0;
    }
    if (const passwd* entry = ::getpwnam(kName)) uid_ = entry->pw_uid;
  }
  ~OtherUser() {
    if (made_) QProcess::execute(QStringLiteral("userdel"), {kName});
  }
  std::optional<uid_t> Uid() const { return uid_; }

 private:
  bool made_ = false;
  std::optional<uid_t> uid_;
};

// A folder open to everybody, as the system's temporary folder is.
void MakeSharedTemporaryFolder(const QTemporaryDir& folder) {
  ASSERT_TRUE(folder.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 01777), 0);
  qputenv("TMPDIR", folder.path().toUtf8());
  qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(SingleInstanceTest, ASharedFolderAnotherUserMadeFirstIsLeftAloneForOneOfTheUsersOwn) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only a test run as root can make another user to squat the folder";
  const OtherUser squatter;
  ASSERT_TRUE(squatter.Uid().has_value()) << "useradd could not make " << OtherUser::kName;
  QTemporaryDir tmp;
  MakeSharedTemporaryFolder(tmp);
  const QString shared = tmp.path() + QStringLiteral("/kestrin-%1").arg(::getuid());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(*squatter.Uid()) != 0 && ::setgid(65534) != 0) ::_exit(2);
    if (::setuid(*squatter.Uid()) != 0) ::_exit(2);
    ::_exit(::mkdir(QFile::encodeName(shared).constData(), 0700) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  BecomeRunningInstance();
  EXPECT_TRUE(GetInstanceFolder().startsWith(home_.path() + "/.cache/"))
      << GetInstanceFolder().toStdString();
  const Run run = RunLaterInstance({"/home/me/Book.knb"});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(HandedOverFile(receiver_.frames), "/home/me/Book.knb");
  struct stat squatted {};
  ASSERT_EQ(::lstat(QFile::encodeName(shared).constData(), &squatted), 0);
  EXPECT_EQ(squatted.st_uid, *squatter.Uid());
  EXPECT_EQ(squatted.st_mode & 07777, 0700u);
  EXPECT_TRUE(
      QDir(shared).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

TEST_F(SingleInstanceTest, WithoutAnyPrivateFolderAStartSaysSoAndFails) {
  QTemporaryDir tmp;
  MakeSharedTemporaryFolder(tmp);
  // Where the shared folder belongs lies a link, and the one below the cache folder is open.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(
      QFile::link(elsewhere.path(), tmp.path() + QStringLiteral("/kestrin-%1").arg(::getuid())));
  const QString own = home_.path() + "/.cache/kestrin-runtime";
  ASSERT_TRUE(QDir().mkpath(own));
  ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
  for (const QStringList& arguments : {QStringList{}, QStringList{"/home/me/Book.knb"}}) {
    const Run run = RunLaterInstance(arguments);
    EXPECT_EQ(run.exitCode, kLostHandOverExitCode);
    EXPECT_EQ(run.errors.count("Kestrin cannot start"), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(own)) << run.errors.toStdString();
  }
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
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
  // The program's own order: its channel goes first, then the exiting mark, then the lock.
  bool released = false;
  QTimer::singleShot(1500, [this, &released] {
    server_.reset();
    CloseExitingEvent();
    lock_.reset();
    released = true;
  });
  // Once it runs as the instance, it keeps running until asked to exit.
  QTimer askToExit;
  QObject::connect(&askToExit, &QTimer::timeout, [&askToExit, &released] {
    if (!released) return;
    const std::unique_ptr<InstanceConnection> connection = InstanceConnection::Open(100);
    if (connection && connection->Post(ExitRequestMessage)) askToExit.stop();
  });
  askToExit.start(200);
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
void RecordReport(const QString& message) { reported = message; }

TEST_F(SingleInstanceTest, AFileTheRunningInstanceDoesNotTakeIsReported) {
  BecomeRunningInstance();
  receiver_.copyDataAnswer = false;
  SetCommandLineArguments({"/home/me/Book.knb"});
  HandOver handed = HandOver::Nothing;
  RunBeside([&] {
    std::unique_ptr<InstanceConnection> connection = InstanceConnection::Open(1000);
    ASSERT_NE(connection, nullptr);
    handed = HandOverToRunningInstance(*connection, &RecordReport);
  });
  EXPECT_EQ(handed, HandOver::Lost);
  EXPECT_TRUE(reported.contains("did not take\n\n/home/me/Book.knb\n")) << reported.toStdString();
  ASSERT_EQ(receiver_.frames.size(), 1u);
  EXPECT_EQ(receiver_.frames[0].message, CopyDataMessage);
}

}  // namespace
}  // namespace Kestrin
