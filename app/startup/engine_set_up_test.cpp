#include "startup/engine_set_up.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Kestrin {
namespace {

class EngineSetUpTest : public ::testing::Test {
 protected:
  void SetUp() override { qputenv("QTWEBENGINEPROCESS_PATH", "/usr/lib/engine-default"); }
  void TearDown() override { qunsetenv("QTWEBENGINEPROCESS_PATH"); }

  QString MakeHost(QFile::Permissions permissions) {
    const QString path = QDir(folder_.path()).filePath(QStringLiteral("KestrinCefHost"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(file.setPermissions(permissions));
    return path;
  }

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
  EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"), QStringLiteral("/usr/lib/engine-default"));
  MakeHost(QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(NameEngineSubProcess(folder_.path()));
  EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"), QStringLiteral("/usr/lib/engine-default"));
}

}  // namespace
}  // namespace Kestrin
