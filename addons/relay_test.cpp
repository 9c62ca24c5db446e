// The relays as a browser runs them: frames from the npm package that extensions' hosts use, a
// receiver on the instance socket of the test's own runtime folder, manifests in a home of the
// test's own, and a stand-in for the program that a relay starts from its own folder.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <optional>

#include "build_paths.h"
#include "handover/instance_test_support.h"
#include "relay.h"

namespace Kestrin {
namespace {

// The relay compares origins as whole strings, so the scheme and the closing slash are part of
// what a manifest must list.
constexpr char kOrigin[] = "chrome-extension://abcdefghijklmnopabcdefghijklmnop/";
constexpr char kAddOn[] = "clipper@kestrin.test";
// Has to outlast the slowest run tested here: a relay that gives up on its program makes 30 tries
// with a pause of 1000 ms between them, which is 29 seconds of pauses alone.
constexpr int kRunTimeoutMs = 60000;

// Spells out the expected command text without using the relay's own builder. The separator also
// follows the last field: "3" and "t" give "3\x01t\x01", and an empty field leaves two separators
// side by side.
QByteArray Fields(std::initializer_list<QByteArray> fields) {
  QByteArray text;
  for (const QByteArray& field : fields) text += field + '\x01';
  return text;
}

// Frames the bytes exactly as given, which white space, broken JSON and oversized messages need.
// The length goes out lowest byte first whatever the machine's own order: 300 (0x12c) becomes 2c
// 01 00 00.
QByteArray RawFrame(const QByteArray& message) {
  const auto size = static_cast<uint32_t>(message.size());
  QByteArray frame;
  for (int shift = 0; shift < 32; shift += 8) frame.append(static_cast<char>(size >> shift & 0xff));
  return frame + message;
}

// An unset and an empty variable both select the default folder. The HOME placed in environment_
// has no effect here, because it is handed to the relay's process only.
QString PeersFolder() {
  const QString configured = qEnvironmentVariable("KESTRIN_PEERS_DIR");
  return configured.isEmpty() ? QDir::homePath() + "/.cache/kestrin-peers" : configured;
}

// The exit code stays -1 for a relay that crashed or had to be killed, so a test expecting 0 fails
// on those too.
struct RelayRun {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

class RelayTest : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    // An invalid temporary folder has an empty path, and every path built from it would then start
    // at the root of the file system.
    ASSERT_TRUE(home_.isValid());
    // A run that should start nothing keeps its stand-in ready to deliver, so a wrong start shows.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("HOME", home_.path());
    environment_.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    // Without a display the relay only writes to standard error. With one, its message box would
    // wait for a click and the run would end at the timeout.
    environment_.remove("DISPLAY");
    environment_.remove("WAYLAND_DISPLAY");
    environment_.insert("KESTRIN_TEST_INSTANCE_DIR", home_.path());
    environment_.insert("KESTRIN_TEST_LISTEN_AFTER_MS", "0");
  }

  void TearDown() override {
    // A stand-in that never listened is still waiting.
    QFile started(home_.path() + "/started");
    if (started.open(QIODevice::ReadOnly)) ::kill(started.readLine().trimmed().toInt(), SIGTERM);
    InstanceTest::TearDown();
  }

  // The frames the npm package writes for these JSON texts.
  QByteArray Frames(const QStringList& messages) {
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets node find the package although it is installed away from the script that loads it.
    environment.insert("NODE_PATH", PeersFolder() + "/node_modules");
    writer.setProcessEnvironment(environment);
    writer.start("node", QStringList{BuildPaths::FrameWriter()} + messages);
    writer.waitForFinished(kRunTimeoutMs);
    // An ASSERT would not compile here, as it returns without a value from a function that must
    // return the frames.
    EXPECT_EQ(writer.exitCode(), 0)
        << "the frame writer is not installed (run scripts/install-peers): "
        << writer.readAllStandardError().toStdString();
    return writer.readAllStandardOutput();
  }

  // A copy of the relay in a folder of its own, with the stand-in beside it as the program when
  // `program` says so.
  QString RelayBesideProgram(const QString& relay, bool withProgram, bool executable = true) {
    // The relay looks for the program in the folder of its own executable, so only a copy in a
    // separate folder lets a test decide what lies beside it. A manifest must then name the
    // returned path, not the one in the build folder.
    const QString bin = home_.path() + "/bin/";
    QDir().mkpath(bin);
    const QString copy = bin + QFileInfo(relay).fileName();
    // QFile::copy does not overwrite, so a test calling this more than once has to remove the bin
    // folder in between.
    EXPECT_TRUE(QFile::copy(relay, copy));
    if (withProgram) {
      EXPECT_TRUE(QFile::copy(BuildPaths::TestInstance(), bin + "kestrin"));
      // The file is still there, so the relay finds it, but starting it fails for want of the
      // execute permission.
      if (!executable) QFile::setPermissions(bin + "kestrin", QFile::ReadOwner | QFile::WriteOwner);
    }
    return copy;
  }

  // The folder is relative to the test's home. A failed ASSERT leaves only this function, not the
  // test that called it.
  void WriteManifest(const QString& folder, const QString& name, const QByteArray& text) {
    const QString path = home_.path() + "/" + folder;
    ASSERT_TRUE(QDir().mkpath(path));
    QFile file(path + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  // A manifest of the Chromium kind naming the relay and letting kOrigin use it.
  void AllowOrigin(const QString& relay) {
    // The relay reads every readable *.json file in the folder, and only "path" and the list of
    // callers decide; the file's name, "name" and "type" play no part in its check.
    WriteManifest(".config/chromium/NativeMessagingHosts", "com.ostrane.kestrin.json",
                  "{\"name\": \"com.ostrane.kestrin\", \"path\": \"" + relay.toUtf8() +
                      "\", \"type\": \"stdio\", \"allowed_origins\": [\"" + kOrigin + "\"]}");
  }

  // Runs the relay with the input on its standard input while this thread's event loop serves
  // whoever listens on the instance socket.
  RelayRun Run(const QString& relay, const QByteArray& input,
               const QStringList& arguments = {kOrigin}) {
    // Input from a file ends by itself, so a relay given a frame that is too short meets the end
    // of input instead of waiting for more bytes.
    const QString inputFile = home_.path() + "/input";
    QFile file(inputFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(input);
    // Closing writes out what is still buffered; the relay could otherwise read a shortened frame.
    file.close();
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.setStandardInputFile(inputFile);
    // Blocking in waitForFinished would keep a receiver on this thread from answering, and the
    // relay would wait for that answer until its own timeout.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A process that fails to start never emits finished, so this signal has to end the loop as
    // well.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kRunTimeoutMs, &loop, &QEventLoop::quit);
    process.start(relay, arguments);
    // A start that failed at once has already emitted its signal, and a quit before exec is lost;
    // entering the loop would then last until the timer.
    if (process.state() != QProcess::NotRunning) loop.exec();
    EXPECT_EQ(process.state(), QProcess::NotRunning) << relay.toStdString() << " did not end";
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
    RelayRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
  }

  // A missing file reads as empty, so tests that care about the difference ask QFile::exists.
  QByteArray ReadHomeFile(const QString& name) {
    QFile file(home_.path() + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir home_;
  QProcessEnvironment environment_;
};

// The byte is built with an explicit length because appending "\0" as a C string would add
// nothing.
QByteArray Terminated(const QByteArray& bytes) { return bytes + QByteArray(1, '\0'); }

TEST_F(RelayTest, ChromeRelayHandsThePageOverAsACommandText) {
  AllowOrigin(BuildPaths::ChromeRelay());
  InstanceServer server(receiver_);
  // The server must listen before the relay runs, or the relay would try to start a program from
  // the build folder.
  ASSERT_TRUE(server.Listen());
  struct Case {
    const char* message;
    // None means that the relay must refuse the page: no frame arrives and standard error says
    // why.
    std::optional<QByteArray> text;
  };
  // Content decides the layout. With content the fields are "5", content, title, address,
  // attachment. Without it they are "3", address, title, a fixed "0", attachment, so the two zeros
  // of the second case have different sources: the first is the relay's own, the second is the
  // page's.
  const Case cases[] = {
      {R"({"content":"<p>Hello</p>","title":"Page","url":"https://example.org/a","attachment":"1"})",
       Fields({"KestrinCommand", "5", "<p>Hello</p>", "Page", "https://example.org/a", "1"})},
      {R"({"content":"","title":"Page","url":"https://example.org/","attachment":"0"})",
       Fields({"KestrinCommand", "3", "https://example.org/", "Page", "0", "0"})},
      // "0" is content; a number travels as its text, null and a missing member as empty.
      {R"({"content":"0","title":42,"url":null})",
       Fields({"KestrinCommand", "5", "0", "42", "", ""})},
      {R"({})", Fields({"KestrinCommand", "3", "", "", "0", ""})},
      // A separator or NUL inside a field would shift the fields the program reads.
      {R"({"content":"x","title":"a\u0001b\u0000c","url":"https://e.org/\u00e9","attachment":true})",
       Fields({"KestrinCommand", "5", "x", "abc", "https://e.org/\xc3\xa9", "true"})},
      {R"({"content":["x"],"title":"t"})", std::nullopt},
      {R"(["content"])", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // All cases share one receiver, and a frame left from the case before would be counted again.
    receiver_.frames.clear();
    const RelayRun run = Run(BuildPaths::ChromeRelay(), Frames({c.message}));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    if (c.text) {
      ASSERT_EQ(receiver_.frames.size(), 1u) << run.err.toStdString();
      EXPECT_EQ(receiver_.frames[0],
                (ReceivedFrame{CopyDataMessage, 0, CommandTextData, Terminated(*c.text)}));
      EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    } else {
      EXPECT_TRUE(receiver_.frames.empty());
      EXPECT_FALSE(run.err.isEmpty());
    }
  }
}

TEST_F(RelayTest, ClipperRelayHandsTheFirstClipOverByteForByte) {
  AllowOrigin(BuildPaths::ClipperRelay());
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  // The unknown member and the number 1.50 would show a relay that parses and rewrites the clip,
  // for instance as 1.5.
  const QByteArray clip = R"({"type":"clip","html":"<p>x</p>","title":"t","url":"u",)"
                          R"("template":"","comment":"","tags":["a"],"extra":{"n":1.50}})";
  const QByteArray spaced =
      " { \"extra\" : [1, 2],\n\t\"type\": \"clip\", \"html\": \"\\u00e9\", "
      "\"title\": \"\", \"url\": \"\", \"template\": \"t\", "
      "\"comment\": \"c\", \"tags\": [] } ";
  const QByteArray npm = Frames({QString::fromUtf8(clip)});
  struct Case {
    const char* name;
    QByteArray input;
    QByteArray delivered;
  };
  // For the package's frame the expected bytes are those after its four bytes of length, whatever
  // the package made of the text. In the last case the relay takes only as many bytes as the first
  // length says and leaves the second frame unread.
  const Case cases[] = {
      {"written by the npm package", npm, npm.mid(4)},
      {"members, order and white space as sent", RawFrame(spaced), spaced},
      {"only the first of two frames", RawFrame(spaced) + npm, spaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receiver_.frames.clear();
    const RelayRun run = Run(BuildPaths::ClipperRelay(), c.input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    ASSERT_EQ(receiver_.frames.size(), 1u);
    EXPECT_EQ(receiver_.frames[0],
              (ReceivedFrame{CopyDataMessage, 0, JsonClipData, Terminated(c.delivered)}));
  }
}

TEST_F(RelayTest, ClipperRelayDropsWhatIsNoClipWithoutStartingTheProgram) {
  const QString relay = RelayBesideProgram(BuildPaths::ClipperRelay(), true);
  AllowOrigin(relay);
  struct Case {
    const char* message;
    // A message of the wrong shape is dropped without a word, while text that does not parse is
    // reported by the JSON reader's wrapper before the shape is looked at.
    bool silent;
  };
  const Case cases[] = {
      {R"({"type":"Clip","html":"","title":"","url":"","template":"","comment":"","tags":[]})",
       true},
      {R"({"type":"clip","html":"","title":"","url":"","template":"","comment":"","tags":"a"})",
       true},
      {R"({"type":"clip","html":1,"title":"","url":"","template":"","comment":"","tags":[]})",
       true},
      {R"({"type":"clip","html":"","title":"","url":"","template":"","tags":[]})", true},
      {R"(["clip"])", true},
      {"{\"type\":\"clip\",", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const RelayRun run = Run(relay, RawFrame(c.message));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.isEmpty(), c.silent) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(home_.path() + "/started"));
  }
}

TEST_F(RelayTest, DeliversOnlyToCallersThatAManifestAllows) {
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  const QByteArray relay = BuildPaths::ClipperRelay();
  const QByteArray firefoxFolder = ".mozilla/native-messaging-hosts";
  struct Case {
    const char* name;
    QByteArray folder;
    QByteArray manifest;
    QStringList arguments;
    bool delivered;
  };
  // Chrome's folders are matched against the first argument and Firefox's against the second. An
  // origin listed only for Firefox therefore fails, as there is no second argument to compare. The
  // last case lists an empty origin, which would equal the absent argument if the relay did not
  // skip empty callers first.
  const Case cases[] = {
      {"an origin that Chrome's manifest lists",
       ".config/google-chrome/NativeMessagingHosts",
       "{\"path\": \"" + relay + "\", \"allowed_origins\": [\"" + kOrigin + "\"]}",
       {kOrigin},
       true},
      {"an add-on that Firefox's manifest lists",
       firefoxFolder,
       "{\"path\": \"" + relay + "\", \"allowed_extensions\": [\"" + kAddOn + "\"]}",
       {home_.path() + "/" + firefoxFolder + "/m.json", kAddOn},
       true},
      {"an origin that no manifest lists",
       ".config/microsoft-edge/NativeMessagingHosts",
       "{\"path\": \"" + relay + "\", \"allowed_origins\": [\"chrome-extension://other/\"]}",
       {kOrigin},
       false},
      {"a manifest of another program",
       ".config/chromium/NativeMessagingHosts",
       QByteArray("{\"path\": \"/usr/bin/true\", \"allowed_origins\": [\"") + kOrigin + "\"]}",
       {kOrigin},
       false},
      {"an origin that only Firefox's manifest lists",
       firefoxFolder,
       "{\"path\": \"" + relay + "\", \"allowed_extensions\": [\"" + kOrigin + "\"]}",
       {kOrigin},
       false},
      {"no caller at all",
       ".config/chromium/NativeMessagingHosts",
       "{\"path\": \"" + relay + "\", \"allowed_origins\": [\"\"]}",
       {},
       false},
  };
  const QByteArray clip =
      R"({"type":"clip","html":"","title":"","url":"","template":"","comment":"","tags":[]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receiver_.frames.clear();
    // Both trees go before each case, because a manifest left from an earlier one could still
    // allow the caller.
    QDir(home_.path() + "/.config").removeRecursively();
    QDir(home_.path() + "/.mozilla").removeRecursively();
    WriteManifest(c.folder, "m.json", c.manifest);
    const RelayRun run = Run(relay, RawFrame(clip), c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(receiver_.frames.size(), c.delivered ? 1u : 0u);
    if (!c.delivered) {
      // A refused caller is reported in exactly one line, and the handler is not called after it.
      EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
  }
}

TEST_F(RelayTest, DropsFramesTheChannelCannotCarry) {
  AllowOrigin(BuildPaths::ClipperRelay());
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  // A clip of exactly `size` bytes.
  auto clipOfSize = [](qsizetype size) {
    QByteArray clip =
        R"({"type":"clip","title":"","url":"","template":"","comment":"","tags":[],"html":")";
    // The 2 leaves room for the closing quote and brace, so the letters fill exactly what the
    // fixed text leaves over.
    clip += QByteArray(size - clip.size() - 2, 'x') + "\"}";
    return clip;
  };
  // The relay adds one byte for the NUL, so this clip just reaches the limit.
  const QByteArray largest = clipOfSize(kMaxCopyDataSize - 1);
  QByteArray oversized = RawFrame("{}").left(4);
  // The length bytes 02 00 00 00 become 01 00 00 01.
  oversized[0] = 1, oversized[3] = 1;  // 16 MiB + 1, and no bytes follow
  struct Case {
    const char* name;
    QByteArray input;
    bool delivered;
  };
  // The refusals come from different steps. A clip one byte longer passes the check of the frame's
  // length, which is exactly the limit, and is stopped before delivery once its NUL is counted.
  // The length beyond the limit is refused before any message byte is read. The cut message has
  // 996 bytes behind its length. No input at all counts as an empty message, which the JSON reader
  // refuses.
  const Case cases[] = {
      {"the largest clip, with its NUL just at the limit", RawFrame(largest), true},
      {"one byte more", RawFrame(clipOfSize(kMaxCopyDataSize)), false},
      {"a length beyond the limit", oversized + "{}", false},
      {"a message that ends early", RawFrame(largest).left(1000), false},
      {"a length that ends early", QByteArray("\x10\x00", 2), false},
      {"nothing", QByteArray(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receiver_.frames.clear();
    const RelayRun run = Run(BuildPaths::ClipperRelay(), c.input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    if (c.delivered) {
      ASSERT_EQ(receiver_.frames.size(), 1u) << run.err.toStdString();
      EXPECT_EQ(receiver_.frames[0].data, Terminated(largest));
    } else {
      EXPECT_TRUE(receiver_.frames.empty());
      EXPECT_FALSE(run.err.isEmpty());
    }
  }
}

TEST_F(RelayTest, StartsTheProgramBesideItWhenNoneRuns) {
  const QString relay = RelayBesideProgram(BuildPaths::ChromeRelay(), true);
  AllowOrigin(relay);
  environment_.insert("KESTRIN_TEST_LISTEN_AFTER_MS", "3000");
  const RelayRun run = Run(relay, Frames({R"({"content":"c","title":"t","url":"u"})"}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  // In a session of its own, so the browser ending its host leaves it running, and holding none
  // of the browser's pipes.
  const QList<QByteArray> started = ReadHomeFile("started").split('\n');
  // Two line breaks make three parts: the process id, then one flag for each of the two
  // properties.
  ASSERT_EQ(started.size(), 3);
  EXPECT_EQ(started[1], "1");
  EXPECT_EQ(started[2], "1");
  EXPECT_EQ(ReadHomeFile("received"),
            "0\n" + Terminated(Fields({"KestrinCommand", "5", "c", "t", "u", ""})));
}

TEST_F(RelayTest, TellsTheUserWhenThereIsNoProgramToStart) {
  const QByteArray clip =
      R"({"type":"clip","html":"","title":"","url":"","template":"","comment":"","tags":[]})";
  struct Case {
    const char* name;
    bool withProgram;
    bool executable;
    const char* said;
  };
  // The first case fails the relay's look for the file, the second its attempt to start it; each
  // has its own text for the user.
  const Case cases[] = {
      {"none beside the relay", false, false, kProgramNotFoundText},
      {"one that cannot run", true, false, kProgramNotStartedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(home_.path() + "/bin").removeRecursively();
    const QString relay =
        RelayBesideProgram(BuildPaths::ClipperRelay(), c.withProgram, c.executable);
    AllowOrigin(relay);
    const RelayRun run = Run(relay, RawFrame(clip));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(home_.path() + "/started"));
  }
}

TEST_F(RelayTest, GivesUpOnAProgramThatNeverListens) {
  const QString relay = RelayBesideProgram(BuildPaths::ClipperRelay(), true);
  AllowOrigin(relay);
  environment_.insert("KESTRIN_TEST_LISTEN_AFTER_MS", "-1");
  const RelayRun run = Run(relay, RawFrame(R"({"type":"clip","html":"","title":"","url":"",)"
                                           R"("template":"","comment":"","tags":[]})"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.contains(kProgramTooSlowText)) << run.err.toStdString();
  // Shows that the relay gave up on a program it had really started, and not for want of one.
  EXPECT_TRUE(QFile::exists(home_.path() + "/started"));
  EXPECT_FALSE(QFile::exists(home_.path() + "/received"));
}

}  // namespace
}  // namespace Kestrin
