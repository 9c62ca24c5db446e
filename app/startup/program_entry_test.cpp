#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
  EXPECT_EQ(RunProgram(argc, argv), 0);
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
