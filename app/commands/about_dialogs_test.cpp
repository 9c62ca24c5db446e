/*
 * Drives the About window, the welcome pages and the dummy widget from code, triggering actions
 * and buttons and then reading back the clipboard, the page index or the dialog result. Tests that
 * make widgets call EnsureTestApplication first, because Qt needs an application object before any
 * widget exists.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "commands/about_dialog.h"
#include "commands/dummy_dialog.h"
#include "commands/welcome_dialog.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(AboutDialogTest, TheVersionLineNamesBuildAndLibrary) {
  struct Case {
    AboutFacts facts;
    QString line;
  };
  const Case cases[] = {
      {{"Kestrin", "7.1.2", 345, "3.0.1", false}, "7.1.2 [345], KestrinCore 3.0.1"},
      {{"Kestrin", "7.1.2", 345, "3.0.1", true}, "7.1.2 [345], KestrinCore 3.0.1 (debug)"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeVersionLine(c.facts), c.line);
}

TEST(AboutDialogTest, CopyPutsExactlyTheVersionLineOnTheClipboard) {
  EnsureTestApplication();
  const AboutFacts facts{"Kestrin Professional", "7.1.2", 345, "3.0.1", false};
  TAboutDialog dialog(nullptr, SystemDesktopLauncher(), facts);
  EXPECT_EQ(dialog.ApplicationNameLabel->text(), "Kestrin Professional");
  // A known text goes in first, so that a line left by an earlier copy cannot make the check pass.
  QGuiApplication::clipboard()->setText("before");
  dialog.Copy1->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "7.1.2 [345], KestrinCore 3.0.1");
  EXPECT_TRUE(GetCreditsAddress().startsWith("file:///"));
  EXPECT_TRUE(GetCreditsAddress().endsWith("/Credits.html"));
}

TEST(AboutDialogTest, TheRunningLibraryGivesItsVersion) {
  const AboutFacts facts = GetAboutFacts();
  EXPECT_FALSE(facts.coreVersionText.isEmpty());
}

TEST(WelcomeDialogTest, WalksThePagesAndEndsWithTheChosenAction) {
  EnsureTestApplication();
  TWelcomeDialog dialog;
  dialog.show();
  EXPECT_EQ(dialog.Pages->count(), 7);
  EXPECT_FALSE(dialog.BackButton->isEnabled());
  EXPECT_EQ(dialog.NextButton->text(), "&Next >");
  // The seven pages have the indexes 0 to 6, so six clicks reach the last one, where the next
  // click means Finish.
  for (int i = 0; i < 6; ++i) dialog.NextButton->click();
  EXPECT_EQ(dialog.Pages->currentIndex(), 6);
  EXPECT_EQ(dialog.NextButton->text(), "&Finish");
  EXPECT_TRUE(dialog.BackButton->isEnabled());
  dialog.NextButton->click();  // nothing chosen: stays open
  EXPECT_TRUE(dialog.isVisible());
  dialog.BlankRadio->setChecked(true);
  dialog.NextButton->click();
  EXPECT_EQ(dialog.result(), kWelcomeNewNotebook);
}

TEST(WelcomeDialogTest, SkipAndCloseBoxHaveTheirOwnResults) {
  EnsureTestApplication();
  {
    TWelcomeDialog dialog;
    // Checked beforehand so that the test sees Skip clear it.
    dialog.ShowNextTimeEdit->setChecked(true);
    dialog.show();
    // Emitting the signal runs the same handlers as following the link, without finding its place
    // on the screen.
    Q_EMIT dialog.SkipLabel->linkActivated("#");
    EXPECT_EQ(dialog.result(), kWelcomeContinue);
    EXPECT_FALSE(dialog.ShowNextTimeEdit->isChecked());
  }
  TWelcomeDialog dialog;
  dialog.show();
  // Closing must give a result other than Skip's kWelcomeContinue, so a caller can tell the two
  // apart.
  dialog.close();
  EXPECT_EQ(dialog.result(), kModalCancel);
}

TEST(DummyDialogTest, OneHiddenWidgetUntilShutDown) {
  EnsureTestApplication();
  QWidget* first = GetDummyDialog();
  EXPECT_EQ(GetDummyDialog(), first);
  EXPECT_FALSE(first->isVisible());
  DestroyDummyDialog();
}

}  // namespace
}  // namespace Kestrin
