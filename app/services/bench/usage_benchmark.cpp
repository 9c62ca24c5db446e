// kestrin-bench-usage N FOLDER: tracks N "command" events through the program's usage client
// into a store in FOLDER and prints how fast; the store is left for inspection.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

#include "base/file_locations.h"
#include "services/analytics_clients.h"
#include "startup/app_impl.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrin-bench-usage N FOLDER\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  // The application object's folders stay inside FOLDER.
  qputenv("HOME", folder.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (folder + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (folder + "/.local/share").toLocal8Bit());
  QCoreApplication application(argc, argv);
  Kestrin::InitializeAppFolders(QCoreApplication::applicationDirPath() + u'/');
  auto app = std::make_unique<Kestrin::AppImpl>();
  Kestrin::theApp = app.get();
  QElapsedTimer timer;
  timer.start();
  {
    Kestrin::AppAnalyticsParts parts = Kestrin::MakeAppAnalytics(
        folder + u'/' + QString::fromLatin1(Kestrin::kAnalyticsStoreFileName), QString());
    for (long i = 0; i < count; ++i)
      parts.client->Track(Kestrin::MakeCommandAnalyticsEvent("Note.New"));
    parts.client.reset();
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  Kestrin::theApp = nullptr;
  app.reset();
  std::printf("events: %ld\nseconds: %.3f\nevents per second: %.0f\n", count, seconds,
              seconds > 0 ? count / seconds : 0.0);
  return 0;
}
