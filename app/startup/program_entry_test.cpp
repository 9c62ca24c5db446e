#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include "base/localization_hook.h"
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
  EXPECT_EQ(RunProgram(argc, argv), 0);
  EXPECT_EQ(GetLoadResStringFunc(), &LoadResStringHook);
  EXPECT_EQ(LoadResString(Reconst::UntitledNoteTitle), QStringLiteral("Note"));
  EXPECT_EQ(GetCommandLineArguments(),
            (QStringList{QStringLiteral("/m"), QStringLiteral("/home/user/Unfiled Notes.knb")}));
}

}  // namespace
}  // namespace Kestrin
