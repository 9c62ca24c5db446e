#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

#include "base/exceptions.h"
#include "commands/main_core.h"
#include "commands/main_form_collection.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/crash_report.h"
#include "mainwindow/mainwindow_registration.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/tray.h"
#include "platform/test_application.h"
#include "settings/options.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"
#include "startup/guarded_application.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// The test program's application object is the program's own kind, so exceptions that escape
// an event handler take the program's path.
class GuardedApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "KestrinAppMainwindowTests";
    static char* argv[] = {name, nullptr};
    // With the handler the main window's folder adds to the program's registry.
    ProgramRegistry registry;
    RegisterMainWindow(registry);
    if (QApplication::instance() == nullptr)
      new GuardedApplication(argc, argv, EventExceptionHandlerOf(registry));
  }
};
const auto* const guardedEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuardedApplicationEnvironment);

class FakeTray : public TraybarView {
 public:
  bool IsVisible() const override { return visible; }
  void SetVisible(bool value) override { visible = value; }
  void SetHint(const QString&) override {}
  void SetIconIndex(int index) override { icon = index; }
  void StartAnimation() override { animating = true; }
  void StopAnimation() override { animating = false; }
  bool visible = false;
  int icon = 0;
  bool animating = false;
};

TEST(TraybarPresenterTest, TheIconFollowsTheOptionTheAutoPasteStateAndBlinksAfterAClip) {
  Options options;
  ApplicationSession session;
  FakeTray tray;
  {
    TraybarPresenter presenter(tray, session, &options);
    EXPECT_EQ(tray.visible, options.GetMinimizeOnClose());
    options.SetMinimizeOnClose(!options.GetMinimizeOnClose());
    presenter.OnOptionsChanged(EventArgs());
    EXPECT_EQ(tray.visible, options.GetMinimizeOnClose());

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    session.SetAutoPasteEnabled(true);
    EXPECT_EQ(tray.icon, 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    presenter.StartNotification();
    EXPECT_EQ(tray.icon, -1);
    EXPECT_TRUE(tray.animating);
    EXPECT_TRUE(presenter.IsNotifying());
    presenter.EndNotificationForTest();
    EXPECT_FALSE(tray.animating);
    EXPECT_EQ(tray.icon, 1);
    session.SetAutoPasteEnabled(false);
    EXPECT_EQ(tray.icon, 0);
  }
}

class TrayWindow : public QWidget, public MainCore {
 public:
  QWidget* GetForm() override { return this; }
};

// Throws from its event handler.
class Thrower : public QObject {
 public:
  bool clipboard = false;
  // Thrown in place of the others when set.
  std::exception_ptr failure;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    if (failure) std::rethrow_exception(failure);
    if (clipboard) throw ClipboardException(QStringLiteral("busy"));
    throw std::runtime_error("broken");
  }
};

// Sees a modal dialog show.
class ModalWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (const auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal())
        shown = true;
    return QObject::eventFilter(watched, event);
  }
  bool shown = false;
};

class CrashReportTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ResetApplicationTerminatingForTest();
  }
  void Start() {
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    shared_ = std::make_unique<TSharedMain>();
    shared_->GetMainForms().Add(&window_);
  }
  void TearDown() override {
    shared_->GetMainForms().Remove(&window_);
    shared_.reset();
    theApp = nullptr;
    app_.reset();
  }
  // The modal error box the program shows is closed once it is up; whether one showed (seen as
  // it shows: another test's closer may be the one that closes it).
  static bool ThrowThrough(Thrower& thrower) {
    ModalWatch watch;
    qApp->installEventFilter(&watch);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    closer.start(10);
    QEvent event(QEvent::User);
    QApplication::sendEvent(&thrower, &event);
    qApp->removeEventFilter(&watch);
    return watch.shown;
  }
  // The texts of the boxes shown beside the work.
  static QStringList MessagesAside() {
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QDialog*>(widget); box && box->isVisible() && !box->isModal()) {
        QStringList labels;
        for (const QLabel* label : box->findChildren<QLabel*>()) labels << label->text();
        texts << labels.join(u' ');
      }
    return texts;
  }
  QStringList Reports() const {
    return QDir(GetCrashReportFolder()).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
  }

  std::unique_ptr<AppImpl> app_;
  TrayWindow window_;
  std::unique_ptr<TSharedMain> shared_;
};

TEST_F(CrashReportTest, AnExceptionInAnEventHandlerWritesTheLinesInOrderAndTheProgramGoesOn) {
  MakePortable();
  Start();
  Thrower thrower;
  ThrowThrough(thrower);
  const QStringList reports = Reports();
  ASSERT_EQ(reports.size(), 1);
  QFile file(QDir(GetCrashReportFolder()).filePath(reports.front()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  const QStringList keys = {"Exception=",
                            "Last Windows Error=",
                            "Last Commit Error=",
                            "Last Caught Error=",
                            "Recent Commands=",
                            "Edition=",
                            "Build=",
                            "Updating=",
                            "Open Windows=",
                            "AppName=",
                            "AppNameWithEdition=",
                            "AppVersion=",
                            "AppBuild=",
                            "AppChannel="};
  ASSERT_EQ(lines.size(), keys.size());
  for (int i = 0; i < keys.size(); ++i)
    EXPECT_TRUE(lines[i].startsWith(keys[i])) << lines[i].toStdString();
  EXPECT_TRUE(lines[0].contains("broken"));
  EXPECT_EQ(lines[2], "Last Commit Error=");
  EXPECT_TRUE(lines[5].endsWith(" Portable")) << lines[5].toStdString();
  EXPECT_EQ(lines[7], "Updating=0");
  EXPECT_EQ(lines[8], "Open Windows=1");

  // The event loop goes on; the clipboard's failure makes no report.
  thrower.clipboard = true;
  ThrowThrough(thrower);
  EXPECT_EQ(Reports().size(), 1);
}

// A write a notebook refused is told beside the work, where it takes none of the keys typed
// next; any other failure is answered in a modal box.
TEST_F(CrashReportTest, ARefusedWriteIsToldAsideAndAnyOtherFailureModally) {
  struct Case {
    std::exception_ptr failure;
    QString aside;
  };
  const Case cases[] = {
      {std::make_exception_ptr(CommitException(QStringLiteral("The disk is full."), 13)),
       QStringLiteral("The disk is full.")},
      {std::make_exception_ptr(std::runtime_error("database or disk is full")),
       QStringLiteral("database or disk is full")},
      {std::make_exception_ptr(std::runtime_error("broken")), QString()},
  };
  Start();
  for (const Case& c : cases) {
    Thrower thrower;
    thrower.failure = c.failure;
    EXPECT_EQ(ThrowThrough(thrower), c.aside.isEmpty()) << c.aside.toStdString();
    const QStringList aside = MessagesAside();
    ASSERT_EQ(aside.size(), c.aside.isEmpty() ? 0 : 1) << aside.join(u'|').toStdString();
    if (!c.aside.isEmpty()) {
      EXPECT_TRUE(aside[0].contains(c.aside)) << aside[0].toStdString();
    }
    CloseFormsAside();
  }
}

TEST_F(CrashReportTest, AnInstalledEditionSaysNoPortable) {
  Start();
  const QStringList lines = GetCrashReportLines();
  ASSERT_EQ(lines.size(), 8);
  EXPECT_TRUE(lines[4].startsWith("Edition="));
  EXPECT_FALSE(lines[4].endsWith(" Portable"));
  EXPECT_TRUE(Reports().isEmpty());
}

}  // namespace
}  // namespace Kestrin
