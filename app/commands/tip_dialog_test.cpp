/*
 * Drives ShowTip with an answer queued beforehand, then checks both whether the form appeared and
 * what the settings say about the tip. The fixture keeps an active window open, since most tips
 * wait for an active program, and the background case swaps in its own state source instead. The
 * picture size and the key table need no settings, so their tests stand outside the fixture.
 */
#include "commands/tip_dialog.h"

#include <QTest>
#include <QWindow>

#include "commands/dialog_test_support.h"
#include "platform/test_application.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

class TipTest : public SettingsTest {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    SettingsTest::SetUp();
    CreateOptions();
    // The offscreen platform reports the program active only while one of its windows is.
    owner_ = std::make_unique<QWidget>();
    owner_->show();
    owner_->activateWindow();
    QGuiApplication::processEvents();
  }
  void TearDown() override { DestroyOptions(); }

  // Answers the next tip and counts it.
  void AnswerTip(bool dontShowAgain) {
    // The callback runs later, inside ShowTip, so dontShowAgain is captured by value: the
    // parameter is gone by then.
    AnswerNextDialog<TTipDialog>([this, dontShowAgain](TTipDialog& dialog) {
      ++shown_;
      text_ = dialog.TipText->text();
      EXPECT_TRUE(dialog.DontShowAgainEdit->isChecked());
      dialog.DontShowAgainEdit->setChecked(dontShowAgain);
      dialog.OkButton->click();
    });
  }

  std::unique_ptr<QWidget> owner_;
  // Adds up over a whole test and is not reset between tips, so a second tip is expected to bring
  // it to 2.
  int shown_ = 0;
  QString text_;
};

TEST_F(TipTest, AConfirmedTipStaysAwayAndAnUncheckedOneComesBack) {
  ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
  AnswerTip(false);
  ShowTip(kEditorModeTip);
  EXPECT_EQ(shown_, 1);
  EXPECT_TRUE(text_.startsWith("You are expanding note editor."));
  EXPECT_FALSE(text_.contains(u'\r'));
  EXPECT_TRUE(GetOptions()->IsTipEnabled("EditorMode"));

  AnswerTip(true);
  ShowTip(kEditorModeTip);
  EXPECT_EQ(shown_, 2);
  EXPECT_FALSE(GetOptions()->IsTipEnabled("EditorMode"));
  ShowTip(kEditorModeTip);  // would fail on a tip with no answer waiting
  EXPECT_EQ(shown_, 2);
  // Declining one tip must leave the others enabled.
  EXPECT_TRUE(GetOptions()->IsTipEnabled("AutoPaste"));
}

TEST_F(TipTest, OnlyTheMinimizeTipShowsWhileTheProgramIsInTheBackground) {
  // A lambda without captures converts to the plain function pointer that ShowTip takes.
  const ApplicationStateSource background = [] { return Qt::ApplicationInactive; };
  ShowTip(kAutoPasteTip, background);
  EXPECT_EQ(shown_, 0);
  // A tip held back by the background state does not count as declined, so it can still show
  // below.
  EXPECT_TRUE(GetOptions()->IsTipEnabled("AutoPaste"));

  AnswerTip(true);
  ShowTip(kMinimizeTip, background);
  EXPECT_EQ(shown_, 1);
  EXPECT_FALSE(GetOptions()->IsTipEnabled("Minimize2"));

  AnswerTip(true);
  ShowTip(kAutoPasteTip);
  EXPECT_EQ(shown_, 2);
}

TEST(TipDialogTest, ADoubleDensityPictureShowsAtHalfSizeAtOneHundredPercent) {
  EnsureTestApplication();
  QPixmap picture(160, 96);
  picture.fill(Qt::blue);
  TTipDialog dialog;
  dialog.SetPicture(picture);
  // Guards the sizes below: half size, 160 x 96 shown as 80 x 48, holds only up to 100 %.
  ASSERT_LE(dialog.GetScaleFactor().Ratio() * dialog.devicePixelRatioF(), 1.0);
  EXPECT_EQ(dialog.TipPicture->height(), 48);
  EXPECT_EQ(dialog.TipPicture->width(), 80);
}

TEST(TipDialogTest, KeysFollowTheTipNumbers) {
  const std::pair<int, const char*> cases[] = {{1, "Minimize2"},
                                               {4, "AutoPaste"},
                                               {10, "RestoreNewSectionDialog"},
                                               {12, "EditorMode"},
                                               {2, ""}};
  for (const auto& [number, key] : cases) EXPECT_EQ(GetTipKey(number), QString(key)) << number;
}

}  // namespace
}  // namespace Kestrin
