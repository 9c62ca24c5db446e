// A user of their own for each settings test: a temporary home with its XDG folders and a
// program folder that can be made portable.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/file_locations.h"
#include "platform/test_printers.h"
#include "settings/options.h"

namespace Kestrin {

class SettingsTest : public ::testing::Test {
 public:
  static QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toUtf8());
    programFolder_ = home_.path() + "/program/";
    QDir().mkpath(programFolder_);
    InitializeAppFolders(programFolder_);
  }

  void MakePortable() {
    QFile marker(programFolder_ + "portable");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    InitializeAppFolders(programFolder_);
  }

  static void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  QString SettingsFile() const { return GetSettingsJsonFile(); }

  QTemporaryDir home_;
  QString programFolder_;
};

// The one application object of the test binary, made as the program makes it: the browser
// engine needs its shared contexts asked for first. As root the engine runs without its sandbox.
inline QApplication& EnsureApplication() {
  static QApplication* application = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "KestrinAppSettingsTests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *application;
}

// Counts the options-changed events.
class CountingListener : public OptionsEventListener {
 public:
  void OnOptionsChanged(const EventArgs&) override { ++count; }
  int count = 0;
};

}  // namespace Kestrin
