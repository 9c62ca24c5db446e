#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/localization_hook.h"
#include "base/logger.h"
#include "base/ui_texts.h"
#include "platform/command_line.h"

namespace Kestrin {
namespace {

TEST(ProgramEntryTest, HooksTheTextsAndRecordsTheArguments) {
  char program[] = "kestrin";
  char minimized[] = "/m";
  char file[] = "/home/user/Unfiled Notes.knb";
  char* argv[] = {program, minimized, file, nullptr};
  int argc = 3;
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
  EXPECT_EQ(RunProgram(argc, argv), 0);
  qputenv("XDG_RUNTIME_DIR", runtime);
  // The run made its private temporary folder and left it empty.
  const QFileInfo temporary(folder.filePath(QStringLiteral("Kestrin 8")));
  EXPECT_TRUE(temporary.isDir());
  EXPECT_EQ(temporary.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  // A normal run logs at level None: no log file, and the logger is gone afterwards.
  EXPECT_FALSE(QFile::exists(QStringLiteral("Kestrin.log")));
  EXPECT_EQ(GetLogger(), nullptr);
  QDir::setCurrent(previous);
  EXPECT_EQ(GetLoadResStringFunc(), &LoadResStringHook);
  EXPECT_EQ(LoadResString(Reconst::UntitledNoteTitle), QStringLiteral("Note"));
  EXPECT_EQ(GetCommandLineArguments(),
            (QStringList{QStringLiteral("/m"), QStringLiteral("/home/user/Unfiled Notes.knb")}));
}

}  // namespace
}  // namespace Kestrin
