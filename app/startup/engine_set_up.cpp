#include "startup/engine_set_up.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QStyleHints>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <cstdio>
#include <memory>
#include <optional>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "logging/logger.h"
#include "startup/app_scheme_handler.h"

namespace Kestrin {
namespace {

// Pages of one site share a render process: an editor page made ahead then loads in the
// process the editor pages already warmed, in a fraction of the time a fresh process needs.
constexpr const char* kEngineSwitches[] = {
    "--disable-features=NetworkService,WinUseBrowserSpellChecker", "--disable-pinch",
    "--process-per-site"};
constexpr char kEngineSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kColorSchemeSwitch[] = "--blink-settings=preferredColorScheme=";

constexpr char kDataHomeVariable[] = "XDG_DATA_HOME";
constexpr char kScratchDataFolderName[] = "Engine profile";

// Sets an environment variable for as long as it lives, then puts back what was there.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(const char* name, const QString& value)
      : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    qputenv(name_, QFile::encodeName(value));
  }
  ~ScopedEnvironmentVariable() {
    if (wasSet_) {
      qputenv(name_, saved_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  const char* name_;
  QByteArray saved_;
  bool wasSet_;
};

// Read as the application object connects to the display; programs started later get the
// environment as it was.
constexpr char kGlIntegrationVariable[] = "QT_XCB_GL_INTEGRATION";
constexpr char kNoGlIntegration[] = "none";
std::optional<ScopedEnvironmentVariable> glIntegrationOff;

QWebEngineProfile* browserProfile = nullptr;
AppSchemeHandler* appSchemeHandler = nullptr;
QString engineFolderNotice;

constexpr char kEngineFolderNoticeText[] =
    "The note editor cannot keep its files in the folder\n\n%1\n\n%2\n\n"
    "Kestrin goes on: your notes are edited and saved in their notebooks as usual, but for now "
    "the editor keeps nothing of its own, so spelling dictionaries and the web panel's sign-ins "
    "may be missing. Free the folder and start Kestrin again.";

void LogSetUpError(const QString& text, int line) {
  Logger* logger = GetLogger();
  if (logger && logger->IsErrorEnabled()) logger->Error(text, __FILE__, line);
}

// Why the engine could not keep its files in `folder`, in a person's words, or empty when it
// can. Made here, before the engine starts on it: the engine itself would only log a refusal
// and go on with a profile that cannot keep anything.
QString EngineFolderProblem(const QString& folder) {
  QDir().mkpath(folder);
  const QString problem = DescribeFolderWriteProblem(folder);
  if (!problem.isEmpty())
    LogSetUpError(
        QStringLiteral("The browser engine's folder %1 is unusable: %2").arg(folder, problem),
        __LINE__);
  return problem;
}

}  // namespace

QString EngineFolderNotice() { return engineFolderNotice; }

bool NameEngineSubProcess(const QString& programFolder) {
  const QFileInfo host(QDir(programFolder).filePath(EngineSubProcessFileName.toString()));
  if (!host.isFile() || !host.isExecutable()) {
    LogSetUpError(QStringLiteral("The browser engine's host is missing: ") + host.filePath(),
                  __LINE__);
    return false;
  }
  qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(host.absoluteFilePath()));
  return true;
}

void SetEngineSwitches() {
  QByteArray switches = qgetenv(kEngineSwitchesVariable).trimmed();
  const QList<QByteArray> present = switches.split(' ');
  for (const char* engineSwitch : kEngineSwitches) {
    if (present.contains(QByteArray(engineSwitch))) continue;
    if (!switches.isEmpty()) switches += ' ';
    switches += engineSwitch;
  }
  qputenv(kEngineSwitchesVariable, switches);
}

void SetEnginePreferredColorScheme(bool dark) {
  QList<QByteArray> switches = qgetenv(kEngineSwitchesVariable).trimmed().split(' ');
  switches.removeIf(
      [](const QByteArray& s) { return s.isEmpty() || s.startsWith(kColorSchemeSwitch); });
  // Blink numbers dark 0 and light 1.
  switches.append(QByteArray(kColorSchemeSwitch) + (dark ? '0' : '1'));
  qputenv(kEngineSwitchesVariable, switches.join(' '));
}

void RegisterAppSchemes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  QWebEngineUrlScheme app(AppPageScheme.toLatin1());
  app.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  app.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
               QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(app);
  QWebEngineUrlScheme preview(PreviewUrlScheme.toLatin1());
  preview.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  preview.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(preview);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void ChooseSoftwareRendering() {
  // A note's page needs no GPU. With OpenGL the GL driver stays resident (some 60 MB in the
  // program alone), and the first browser view makes its shown window anew, black meanwhile.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // Without the platform's GL integration the engine's shared context loads no driver either.
  if (!qEnvironmentVariableIsSet(kGlIntegrationVariable))
    glIntegrationOff.emplace(kGlIntegrationVariable, QString::fromLatin1(kNoGlIntegration));
}

void RestoreRenderingEnvironment() { glIntegrationOff.reset(); }

QString MapStoredAppUrl(const QString& url) {
  if (!url.startsWith(AppUrlBase, Qt::CaseInsensitive)) return url;
  return AppPageUrlBase.toString() + url.mid(AppUrlBase.size());
}

bool IsAppRequestInitiator(const QUrl& initiator) {
  if (initiator.isEmpty()) return true;
  return initiator.scheme() == AppPageScheme && initiator.host() == AppUrlHost &&
         initiator.port() == -1 && initiator.userInfo().isEmpty();
}

bool SetUpBrowserEngine(std::function<AppRequestRules*()> rules) {
  if (browserProfile) return true;
  // The engine takes the caret's blink from the style hints once, as it makes a page, and keeps
  // drawing a frame for it twice a second as long as the page shows, also while the person
  // rests. The program's carets stand still, as a desktop's "no blinking" setting has them.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  // Named before the standard data folder moves, since the cache lies below it.
  const QString cache = GetBrowserCacheFolder();
  const QString storage = GetBrowserUserDataFolder();
  // The engine writes a named profile's files into its default data path, below the standard
  // data folder, the moment the profile exists: before any path of ours can be set, and again a
  // moment after. While it is made, the standard data folder is a scratch folder in which that
  // default path is a link to the profile's own folder; the scratch folder goes as soon as the
  // paths are set, and a late write through the removed link goes nowhere.
  const QString scratch = GetAppFolder(AppFolderKind::Temporary) + kScratchDataFolderName;
  // Said once: the first folder that cannot be used, and what that means for the person.
  QString unusable = storage;
  QString problem = EngineFolderProblem(storage);
  if (problem.isEmpty()) {
    unusable = cache;
    problem = EngineFolderProblem(cache);
  }
  const bool inMemory = !problem.isEmpty();
  if (inMemory) {
    engineFolderNotice = QString::fromUtf8(kEngineFolderNoticeText).arg(unusable, problem);
    std::fprintf(stderr, "%s\n", qPrintable(engineFolderNotice));
  }
  const bool redirected = !inMemory && PrepareTempFolder();
  std::unique_ptr<QWebEngineProfile> profile;
  if (inMemory) {
    // A profile without a name keeps nothing on disk, so the engine never works on the folder.
    profile = std::make_unique<QWebEngineProfile>();
  } else {
    std::optional<ScopedEnvironmentVariable> dataHome;
    if (redirected) {
      dataHome.emplace(kDataHomeVariable, scratch);
      const QString defaultPath =
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
          QStringLiteral("/QtWebEngine/") + BrowserProfileName.toString();
      QDir().mkpath(QFileInfo(defaultPath).path());
      QFile::link(storage, defaultPath);
    }
    profile = std::make_unique<QWebEngineProfile>(BrowserProfileName.toString());
    profile->setCachePath(cache);
    profile->setPersistentStoragePath(storage);
  }
  if (redirected) QDir(scratch).removeRecursively();
  appSchemeHandler = new AppSchemeHandler(std::move(rules));
  profile->installUrlSchemeHandler(AppPageScheme.toLatin1(), appSchemeHandler);
  browserProfile = profile.release();
  return true;
}

void ReleaseBrowserEngine() {
  if (browserProfile) browserProfile->removeAllUrlSchemeHandlers();
  delete browserProfile;
  browserProfile = nullptr;
  delete appSchemeHandler;
  appSchemeHandler = nullptr;
}

QWebEngineProfile* GetBrowserProfile() { return browserProfile; }

}  // namespace Kestrin
