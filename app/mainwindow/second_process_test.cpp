/*
 * Runs the built program as a second process while this one holds the instance lock and listens,
 * and checks that the notebook path given to it arrives as an event at a window here. Both sides
 * have to use the same runtime folder to meet, so the test gives them a temporary one. The later
 * process must also end normally with exit code 0.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "build_paths.h"
#include "commands/main_core.h"
#include "commands/main_form_collection.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/global_hot_keys.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "platform/command_line.h"
#include "platform/test_application.h"
#include "startup/single_instance.h"

namespace Kestrin {
namespace {

// Refuses each key, so the test claims no system-wide hot keys.
class NoHotKeys : public HotKeyRegistrar {
 public:
  bool Register(int, ShortCut, bool) override { return false; }
  void Unregister(int) override {}
};

// A main window that keeps the command texts it receives.
class ReceivingWindow : public QWidget, public MainCore {
 public:
  QWidget* GetForm() override { return this; }
  std::vector<QByteArray> texts;

 protected:
  // The cast to CopyDataEvent is valid only after the type check; other events go on to QWidget.
  bool event(QEvent* event) override {
    if (event->type() == PrivateEventType(CommandTextEvent)) {
      texts.push_back(static_cast<CopyDataEvent*>(event)->bytes);
      return true;
    }
    return QWidget::event(event);
  }
};

// The installed program, started as a later start while this test is the running instance.
TEST(SecondProcessTest, ANotebookPathOfALaterStartArrivesAtTheActiveWindowAsItsCommandText) {
  EnsureTestApplication();
  ResetApplicationTerminatingForTest();
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString runtime = home.filePath("runtime");
  ASSERT_TRUE(QDir().mkpath(runtime));
  QFile::setPermissions(runtime,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  // Set before the lock is taken; the inner block makes the lock, the listener and the window go
  // before the old value returns.
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  {
    ScopedInstanceLock lock;
    ASSERT_TRUE(lock.Acquire());
    NoHotKeys hotKeys;
    TSharedMain shared(TSharedMain::Parts{{}, {}, &hotKeys, {}});
    ASSERT_TRUE(shared.Listen());
    ReceivingWindow window;
    shared.GetMainForms().Add(&window);

    const QString notebook = home.filePath("Notes.knb");
    SetCommandLineArguments({notebook});
    // The expected text comes from the same function, run here with the notebook as the only
    // argument; the arguments are then cleared.
    const QByteArray expected = BuildHandOverCommandText();
    SetCommandLineArguments({});
    ASSERT_FALSE(expected.isEmpty());

    QProcess later;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    environment.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    later.setProcessEnvironment(environment);
    later.setWorkingDirectory(QDir::currentPath());
    later.start(QString::fromUtf8(BuildPaths::Program()), {notebook});
    ASSERT_TRUE(later.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    // Goes on until the text has arrived and the process has ended, for about 20 seconds at most.
    // Events are processed here because this process has to receive the text itself.
    while ((window.texts.empty() || later.state() != QProcess::NotRunning) &&
           waited.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      later.waitForFinished(10);
    }
    ASSERT_EQ(later.state(), QProcess::NotRunning) << "the later start did not end";
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_EQ(window.texts[0], expected);
    // The window is destroyed before shared, so the collection must not keep it.
    shared.GetMainForms().Remove(&window);
  }
  qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

}  // namespace
}  // namespace Kestrin
