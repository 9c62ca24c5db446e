#include "platform/process_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace Kestrin {
namespace {

bool IsAlive(const QString& pidFile) {
  QFile file(pidFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const int pid = file.readAll().trimmed().toInt();
  if (pid <= 0) return false;
  // A killed process whose new parent does not reap it stays behind as a zombie: not alive.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray fields = stat.readAll();
  const qsizetype close = fields.lastIndexOf(')');
  return close > 0 && fields.size() > close + 2 && fields[close + 2] != 'Z';
}

TEST(ProcessRunnerTest, ATimeOutKillsTheWholeTree) {
  QTemporaryDir dir;
  const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
  ASSERT_FALSE(shell.isEmpty());
  // The program starts a long sleep of its own, then waits for it.
  const QString script = QStringLiteral("sleep 30 & echo $! > '%1'; wait").arg(pidFile);
  EXPECT_FALSE(RunProgramHidden(shell, {QStringLiteral("-c"), script}, 300));
  QThread::msleep(100);
  EXPECT_FALSE(IsAlive(pidFile));
}

TEST(ProcessRunnerTest, ArgumentsAreNeverInterpreted) {
  QTemporaryDir dir;
  const QString marker = dir.filePath(QStringLiteral("marker"));
  const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
  // A name with shell syntax is one argument: one file of that name, nothing run.
  const QString name =
      dir.filePath(QStringLiteral("a; touch marker && `touch marker` $(touch marker)"));
  EXPECT_TRUE(RunProgramHidden(touch, {name}, 5000));
  EXPECT_TRUE(QFile::exists(name));
  EXPECT_FALSE(QFile::exists(marker));
  EXPECT_FALSE(QFile::exists(QStringLiteral("/usr/bin/marker")));
  EXPECT_FALSE(RunProgramHidden(dir.filePath(QStringLiteral("no-such-program")), {}, 1000));
  RunProgramAndWait(touch, {marker});
  EXPECT_TRUE(QFile::exists(marker));
}

}  // namespace
}  // namespace Kestrin
