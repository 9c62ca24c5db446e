// What the tests of the services share: one Qt application for timers and screens, a home of
// the test's own, and a run of a command-line tool.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "api/core_values.h"
#include "api/database.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "base/file_locations.h"
#include "interop/core_strings.h"
#include "sessions/test_notebook.h"

namespace Kestrin {

// Points HOME, the XDG folders and, when asked, the temporary folder at folders under one of the
// test's own, and the program's folders at its "program" folder; puts them back when it goes.
class ScopedPrivateHome {
 public:
  explicit ScopedPrivateHome(const QString& folder, bool ownTemp = false) {
    for (const char* name : kNames) saved_.push_back(qgetenv(name));
    qputenv("HOME", folder.toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/.local/share")).toUtf8());
    if (ownTemp) {
      // Other runs as this user share the system's temporary folder.
      QDir().mkpath(folder + QStringLiteral("/tmp"));
      qputenv("TMPDIR", (folder + QStringLiteral("/tmp")).toUtf8());
    }
    QDir().mkpath(folder + QStringLiteral("/program"));
    InitializeAppFolders(folder + QStringLiteral("/program/"));
  }
  ~ScopedPrivateHome() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i].isNull()) {
        qunsetenv(kNames[i]);
      } else {
        qputenv(kNames[i], saved_[i]);
      }
    }
  }
  ScopedPrivateHome(const ScopedPrivateHome&) = delete;
  ScopedPrivateHome& operator=(const ScopedPrivateHome&) = delete;

  // What HOME was before.
  const QByteArray& SavedHome() const { return saved_[0]; }

 private:
  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"};
  std::vector<QByteArray> saved_;
};

inline void EnsureServicesApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "KestrinAppServicesTests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Runs the event loop until the condition holds or the time is up; whether it holds.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  if (!condition()) loop.exec();
  return condition();
}

// The standard output of a finished tool; empty when it could not run.
inline QByteArray RunTool(const QString& program, const QStringList& arguments,
                          const QByteArray& input = QByteArray()) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted()) return QByteArray();
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished();
  return process.readAllStandardOutput();
}

}  // namespace Kestrin
