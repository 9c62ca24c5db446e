// Test support: a private home whose plug-in folder the tests fill with copies of the test
// plug-in (built by the tests from test_plugin/test_plugin.c), the scenario it plays and the
// log of the calls it received.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "base/file_locations.h"
#include "startup/app_impl.h"

namespace Kestrin {

// The application object of the tests: its messages recorded, its yes/no questions answered Yes.
class RecordingPluginApp : public AppImpl {
 public:
  void ShowInformation(const QString& message) override { shown << message; }
  void ShowError(const QString& message) override { shown << message; }
  DialogAnswer AskYesNo(const QString& question, DialogAnswer defaultAnswer) override {
    asked << question;
    askedDefault = defaultAnswer;
    return DialogAnswer::Yes;
  }
  QStringList shown;
  QStringList asked;
  DialogAnswer askedDefault = DialogAnswer::No;
};

class TestPluginHome {
 public:
  TestPluginHome() {
    EXPECT_TRUE(home_.isValid());
    QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home_.path().toUtf8());
    qputenv("KESTRIN_TEST_PLUGIN_LOG", LogFile().toUtf8());
    qunsetenv("KESTRIN_TEST_PLUGIN_SCENARIO");
    QDir().mkpath(home_.path() + "/program");
    InitializeAppFolders(home_.path() + "/program/");
    EXPECT_TRUE(PrepareTempFolder());
  }
  ~TestPluginHome() {
    qunsetenv("KESTRIN_TEST_PLUGIN_LOG");
    qunsetenv("KESTRIN_TEST_PLUGIN_SCENARIO");
  }

  QString Path(const QString& name) const { return home_.path() + u'/' + name; }
  QString PluginsFolder() const {
    const QString folder = GetPluginsFolder();
    return folder.endsWith(u'/') ? folder : folder + u'/';
  }
  // A copy of the test plug-in at that path (relative to the plug-in folder unless absolute),
  // private to the user; the path.
  QString AddPlugin(const QString& name) const {
    const QString target = QDir::isAbsolutePath(name) ? name : PluginsFolder() + name;
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(KESTRIN_TEST_PLUGIN), target)) << target.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
  }
  static void SetScenario(const char* scenario) {
    qputenv("KESTRIN_TEST_PLUGIN_SCENARIO", scenario);
  }
  QString LogFile() const { return home_.path() + QStringLiteral("/plugin.log"); }
  // The calls received so far, one a line, and forgets them.
  QStringList TakeCalls() const {
    QFile file(LogFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    file.remove();
    return lines;
  }
  // The calls whose line starts with the name.
  QStringList TakeCalls(const QString& name) const {
    return TakeCalls().filter(QRegularExpression(QStringLiteral("^") + name));
  }

 private:
  QTemporaryDir home_;
};

}  // namespace Kestrin
