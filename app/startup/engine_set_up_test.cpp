/*
 * Checks the set-up of Qt WebEngine, from the environment variables that steer it to pages that
 * load from the program's package. The tests before the last one set a variable, call the function
 * and read the result back; variables belong to the whole process, so these tests unset them
 * again. The last test starts the real engine and therefore follows a fixed order: home folders,
 * schemes, application object, engine process path, package, engine. It takes things down from the
 * other end: pages, engine, resources.
 */
#include "startup/engine_set_up.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <functional>
#include <map>

#include "base/file_locations.h"
#include "base/program_resources.h"
#include "base/test_package.h"
#include "build_paths.h"
#include "platform/test_application.h"
#include "startup/browser_test_support.h"

namespace Kestrin {
namespace {

class EngineSetUpTest : public ::testing::Test {
 protected:
  // A known value stands in the variable before each test, so a test can tell "left as it was"
  // from "cleared" or "overwritten".
  void SetUp() override { qputenv("QTWEBENGINEPROCESS_PATH", "/usr/lib/engine-default"); }
  void TearDown() override { qunsetenv("QTWEBENGINEPROCESS_PATH"); }

  // An empty file is enough, since these tests never start the host. The permissions are set
  // explicitly after the file is made, so the result does not depend on the umask of the test run.
  QString MakeHost(QFile::Permissions permissions) {
    const QString path = QDir(folder_.path()).filePath(QStringLiteral("KestrinCefHost"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(file.setPermissions(permissions));
    return path;
  }

  // A new folder for each test, as the fixture is made anew each time, so a host made by one test
  // is not found by the next.
  QTemporaryDir folder_;
};

TEST_F(EngineSetUpTest, NamesTheHostBesideTheProgram) {
  const QString host = MakeHost(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(NameEngineSubProcess(folder_.path()));
  EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"), host);
}

TEST_F(EngineSetUpTest, KeepsTheEngineDefaultWithoutARunnableHost) {
  // Missing, then present but not executable.
  EXPECT_FALSE(NameEngineSubProcess(folder_.path()));
  EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"),
            QStringLiteral("/usr/lib/engine-default"));
  MakeHost(QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(NameEngineSubProcess(folder_.path()));
  EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"),
            QStringLiteral("/usr/lib/engine-default"));
}

// The environment's own switch has to stay in front, and the second call must recognise what the
// first one added: the expected text holds each switch once.
TEST(EngineSwitchesTest, AddsTheProgramsSwitchesOnceAfterTheEnvironments) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  SetEngineSwitches();
  SetEngineSwitches();
  EXPECT_EQ(
      qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
      "--no-sandbox --disable-features=NetworkService,WinUseBrowserSpellChecker --disable-pinch "
      "--process-per-site");
  qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

// The platform's GL integration is off only while the application object is made: programs
// started later get the environment as it was, and an integration the person named is kept.
TEST(SoftwareRenderingTest, TurnsTheGlIntegrationOffOnlyUntilTheApplicationIsMade) {
  // The graphics API is a setting of the whole process; it is noted here and put back at the end
  // so that the choice made below does not reach later tests.
  const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
  struct Case {
    const char* given;  // null: not set
    const char* whileMade;
  };
  // With the variable unset, it reads "none" while the application is made and is gone afterwards;
  // with "glx" it reads "glx" at both points.
  for (const Case& c : {Case{nullptr, "none"}, Case{"glx", "glx"}}) {
    if (c.given != nullptr) qputenv("QT_XCB_GL_INTEGRATION", c.given);
    ChooseSoftwareRendering();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), c.whileMade);
    RestoreRenderingEnvironment();
    // Asks whether the variable is set, because qgetenv returns an empty value both for an unset
    // variable and for one set to nothing.
    EXPECT_EQ(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"), c.given != nullptr);
    if (c.given != nullptr) {
      EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), c.given);
    }
    qunsetenv("QT_XCB_GL_INTEGRATION");
  }
  QQuickWindow::setGraphicsApi(api);
}

// The dark choice (true) is written as 0 and the other as 1. The second call has to exchange the
// value in place: a plain append would leave both settings in the text.
TEST(EngineSwitchesTest, ThePreferredColorSchemeReplacesTheOneSetBefore) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  SetEnginePreferredColorScheme(true);
  EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
            "--no-sandbox --blink-settings=preferredColorScheme=0");
  SetEnginePreferredColorScheme(false);
  EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
            "--no-sandbox --blink-settings=preferredColorScheme=1");
  qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // With no switches to begin with, the setting stands alone, without a leading space.
  SetEnginePreferredColorScheme(true);
  EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--blink-settings=preferredColorScheme=0");
  qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

TEST(AppUrlTest, MapsStoredAddressesAndKnowsTheProgramsOwnRequests) {
  struct MapCase {
    const char* stored;
    const char* served;
  };
  // Scheme and host match in any letter case, but only as a whole: "application" merely begins
  // with "app" and stays as it is, as do https addresses and bare file names.
  const MapCase maps[] = {
      {"http://app/Editor/editor.html?k=1", "kestrin://app/Editor/editor.html?k=1"},
      {"HTTP://APP/a.png", "kestrin://app/a.png"},
      {"http://application/a.png", "http://application/a.png"},
      {"https://app/a.png", "https://app/a.png"},
      {"0a1b2c3d-0000-4000-8000-00112233aabb.png", "0a1b2c3d-0000-4000-8000-00112233aabb.png"},
  };
  for (const MapCase& c : maps) EXPECT_EQ(MapStoredAppUrl(c.stored), QString(c.served)) << c.stored;

  struct InitiatorCase {
    const char* initiator;
    bool allowed;
  };
  const InitiatorCase initiators[] = {
      {"", true},
      {"kestrin://app", true},
      {"kestrin://other", false},
      {"kestrin://app:8080", false},
      {"https://app", false},
      {"http://app", false},
      {"null", false},
  };
  for (const InitiatorCase& c : initiators)
    EXPECT_EQ(IsAppRequestInitiator(QUrl(c.initiator)), c.allowed) << c.initiator;
}

// Renderers of the engine now running from the given executable: the engine forks each renderer
// from a zygote process of that executable, so a renderer is such a process whose parent runs the
// same executable.
int CountRenderersOf(const QString& executable) {
  // Both maps are keyed by the process id as text, the name of its folder in /proc.
  std::map<QString, QString> parentOf;
  std::map<QString, QString> executableOf;
  QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString folder = it.next();
    QFile stat(folder + QStringLiteral("/stat"));
    // Folders that are no processes, and processes that ended since the listing, have no stat file
    // that opens.
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself hold spaces or parentheses, so
    // splitting starts behind the last one: "41 (a b) S 7 41" leaves "S 7 41", where field 1 is
    // the parent, 7.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2) continue;
    parentOf[it.fileName()] = QString::fromLatin1(fields[1]);
    executableOf[it.fileName()] = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
  }
  int count = 0;
  for (const auto& [pid, parent] : parentOf) {
    // If the test is process 10, the zygote 20 and a renderer 30, only 30 counts: 20 has a parent
    // with another executable, and a child of 30 has a grandparent that runs the host too.
    if (executableOf[pid] == executable && executableOf[parent] == executable &&
        executableOf[parentOf[parent]] != executable)
      ++count;
  }
  return count;
}

TEST(AppSchemeTest, ServesThePackageToTheProgramsPagesOnly) {
  QTemporaryDir home;
  // Set before any folder is worked out, so that the profile and settings land in the temporary
  // folder and not in the home of whoever runs the test.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  // Chromium does not start as root with its sandbox on.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Qt WebEngine requires custom schemes to be registered before the application object is made.
  RegisterAppSchemes();
  EnsureTestApplication();
  ASSERT_TRUE(NameEngineSubProcess(QString::fromUtf8(BuildPaths::ProgramDir())));
  MakePackage(home, {{"Editor/page.css", "#p { color: rgb(1, 2, 3); }"},
                     {"Editor/page.js", "window.packaged = 42;"}});
  InitializeAppFolders(home.path());
  ASSERT_TRUE(OpenProgramResources());
  ASSERT_TRUE(SetUpBrowserEngine());
  QWebEngineProfile* profile = GetBrowserProfile();
  EXPECT_EQ(profile->cachePath(), GetBrowserCacheFolder());
  EXPECT_EQ(profile->persistentStoragePath(), GetBrowserUserDataFolder());

  {
    // The pages live in a block of their own because a page must be gone before its profile is,
    // and ReleaseBrowserEngine comes right after.
    QWebEnginePage page(profile);
    // A page of the program's origin; the package serves its static files.
    ASSERT_TRUE(LoadPage(page, [&] {
      page.setHtml(
          "<html><head><link rel='stylesheet' href='page.css'>"
          "<script src='page.js'></script></head><body><p id='p'>x</p></body></html>",
          QUrl(MapStoredAppUrl("http://app/Editor/")));
    }));
    EXPECT_EQ(RunScript(page, "window.packaged").toInt(), 42);
    EXPECT_EQ(RunScript(page, "getComputedStyle(document.getElementById('p')).color").toString(),
              QStringLiteral("rgb(1, 2, 3)"));
    // The types the page's own requests see, and a missing entry.
    RunScript(
        page,
        "window.types = ['page.css', 'page.js', 'none.js'].map(u => {"
        " const r = new XMLHttpRequest(); r.open('GET', u, false);"
        " try { r.send(); } catch (e) { return 'failed'; }"
        " return r.status == 200 ? r.getResponseHeader('content-type') : 'missing'; }).join(' ');");
    // The requests are synchronous, so the list is complete once the script returns. The absent
    // entry makes send() throw, hence "failed" and not "missing".
    EXPECT_EQ(RunScript(page, "window.types").toString(),
              QStringLiteral("text/css application/javascript failed"));
    // The renderer runs from the program's own host.
    const QString host =
        QString::fromUtf8(BuildPaths::ProgramDir()) + QStringLiteral("/KestrinCefHost");
    // The exe links in /proc name the resolved file, so the path is made canonical first;
    // otherwise a symbolic link in the program folder would prevent a match.
    EXPECT_GE(CountRenderersOf(QFileInfo(host).canonicalFilePath()), 1);

    // A page of another origin gets nothing of the package: no script, no fetch.
    QWebEnginePage foreign(profile);
    ASSERT_TRUE(LoadPage(foreign, [&] {
      foreign.setHtml(
          "<html><head><script src='kestrin://app/Editor/page.js'></script></head>"
          "<body></body></html>",
          QUrl("https://example.invalid/"));
    }));
    // The comparison is made in the page, so an undefined variable gives a plain false.
    EXPECT_FALSE(RunScript(foreign, "window.packaged === 42").toBool());
    RunScript(foreign,
              "window.stolen = (() => { const r = new XMLHttpRequest();"
              " r.open('GET', 'kestrin://app/Editor/page.js', false);"
              " try { r.send(); } catch (e) { return 'refused'; }"
              " return r.status == 200 ? r.responseText : 'refused'; })();");
    // An exception and a status other than 200 both end as "refused"; had the request succeeded,
    // the script's text would stand here.
    const QString stolen = RunScript(foreign, "window.stolen").toString();
    EXPECT_EQ(stolen, QStringLiteral("refused"));
  }
  ReleaseBrowserEngine();
  EXPECT_EQ(GetBrowserProfile(), nullptr);
  CloseProgramResources();
}

}  // namespace
}  // namespace Kestrin
