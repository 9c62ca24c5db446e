/*
 * Checks the message box at two levels. The layout tests give a TTaskDialogForm a configuration
 * and compare its geometry without showing it, while the others go through TaskDialog and act on
 * the form that Execute or ShowAside puts on the screen. Expected lengths are written at 96 dots
 * per inch and scaled by S, so the same tests hold at another density. Execute blocks, so Run
 * queues the test's action before calling it. Forms left aside outlive the TaskDialog that showed
 * them, and each test that leaves some ends with CloseFormsAside.
 */
#include "widgets/task_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/test_application.h"
#include "widgets/shared_resources.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// The density run sets the scale it expects (see CMakeLists.txt); the plain run has none.
double ExpectedScale() {
  const QByteArray scale = qgetenv("KESTRIN_EXPECTED_SCALE");
  // Text that is no number reads as 0, which then fails the comparison in SetUp.
  return scale.isEmpty() ? 1.0 : scale.toDouble();
}

// Counts the times the window it watches is blocked by a modal one.
class BlockWatch : public QObject {
 public:
  // Keeps a reference, so the counter has to outlive the watch.
  explicit BlockWatch(int& count) : count_(count) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) ++count_;
    // Passes the event on, so that watching does not change how the window behaves.
    return QObject::eventFilter(watched, event);
  }

 private:
  int& count_;
};

class TaskDialogTest : public testing::Test {
 protected:
  // Runs before the fixture object is built, whose form member already needs the application: Qt
  // allows no widget without one.
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    // The form member already exists here. That does no harm to its icons, as the pictures are
    // looked up only when ApplyConfig runs.
    CreateSharedResources();
    // Stops the test at once when the form has another scale than this run is meant to check.
    ASSERT_DOUBLE_EQ(form.GetScaleFactor().Ratio(), ExpectedScale());
  }
  void TearDown() override { DestroySharedResources(); }

  int S(int length) const { return form.GetScaleFactor().Apply(length); }
  // One past the last column, unlike QRect::right(), so gaps come out by plain subtraction; Bottom
  // does the same for rows.
  static int Right(const QWidget* widget) { return widget->x() + widget->width(); }
  static int Bottom(const QWidget* widget) { return widget->y() + widget->height(); }
  int LineHeight() const { return QFontMetrics(form.MessageLabel->font()).height(); }

  // Runs the dialog; act gets its form once it shows and must close it.
  static bool Run(TaskDialog& dialog, const std::function<void(TTaskDialogForm&)>& act) {
    bool acted = false;
    // Fires only once Execute runs its event loop, when the form is up. Capturing the locals by
    // reference works because Execute does not return before the form closes.
    QTimer::singleShot(0, [&] {
      auto* shown = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
      if (shown == nullptr) return;  // the test fails below; the box stays until its close
      acted = true;
      act(*shown);
    });
    const bool result = dialog.Execute();
    // Without this a box that never showed its form could pass unnoticed, with none of the checks
    // in act having run.
    EXPECT_TRUE(acted);
    return result;
  }

  static void PressEnter(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Delivered straight to the widget and handled before the call returns, so the test does not
    // depend on the window system giving the box the keyboard.
    QApplication::sendEvent(target, &press);
  }

  TTaskDialogForm form;
};

TEST_F(TaskDialogTest, AShortMessageKeepsTheDesignWidthAndALongOneWidensThenWraps) {
  TaskDialogFormConfig config;
  config.message = QStringLiteral("Delete?");
  config.okCaption = QStringLiteral("OK");
  config.cancelCaption = QStringLiteral("Cancel");
  form.ApplyConfig(config);
  EXPECT_EQ(form.width(), S(330));
  // isVisibleTo asks whether the control would show along with the form; isVisible would be false
  // for all of them here, as the form is never shown.
  EXPECT_FALSE(form.MainIconImage->isVisibleTo(&form));
  // At scale 1 the label is 330 - 16 = 314 wide and one line high.
  EXPECT_EQ(form.MessageLabel->geometry(), QRect(S(8), S(12), S(330) - 2 * S(8), LineHeight()));
  EXPECT_EQ(form.ButtonPanel->height(), S(10) + S(22) + S(10));
  EXPECT_EQ(form.height(), S(16) + Bottom(form.MessageLabel) + form.ButtonPanel->height());
  // Two buttons of the least width at the right, OK first.
  EXPECT_EQ(form.CancelButton->geometry(), QRect(S(330) - S(8) - S(80), S(10), S(80), S(22)));
  EXPECT_EQ(Right(form.OkButton), form.CancelButton->x() - S(6));
  EXPECT_EQ(form.OkButton->width(), S(80));

  // A new form, so that the growth starts from the design width and not from what an earlier
  // configuration left.
  TTaskDialogForm wide;
  config.message =
      QString(QStringLiteral("A message far longer than the dialog is wide. ")).repeated(4);
  wide.ApplyConfig(config);
  EXPECT_EQ(wide.width(), S(450));
  // The limit holds for the form, so the label gets 450 - 16 = 434 at scale 1.
  EXPECT_EQ(wide.MessageLabel->width(), S(450) - 2 * S(8));
  EXPECT_GE(wide.MessageLabel->height(), 2 * LineHeight());
  EXPECT_EQ(wide.height(), S(16) + Bottom(wide.MessageLabel) + wide.ButtonPanel->height());
}

TEST_F(TaskDialogTest, AnIconMovesTheMessageAndCentresAShortOneOnIt) {
  TaskDialogFormConfig config;
  config.message = QStringLiteral("Saved.");
  config.mainIconIndex = GetTaskDialogImageIndex(TaskDialog::Information);
  config.okCaption = QStringLiteral("OK");
  form.ApplyConfig(config);
  ASSERT_TRUE(form.MainIconImage->isVisibleTo(&form));
  EXPECT_EQ(form.MainIconImage->geometry(), QRect(S(8), S(12), S(48), S(48)));
  EXPECT_EQ(form.MessageLabel->x(), S(62));
  EXPECT_EQ(form.MessageLabel->y(), S(12) + (S(48) - LineHeight()) / 2);
  // The icon ends at 12 + 48 = 60, below the centred line, so the icon sets the height.
  EXPECT_EQ(form.height(), S(16) + S(12) + S(48) + form.ButtonPanel->height());

  // With a check box the message stays at the top, the box under it.
  TTaskDialogForm checked;
  config.verificationText = QStringLiteral("Do not ask again");
  checked.ApplyConfig(config);
  // Not centred this time: the check box is placed from the message's lower edge.
  EXPECT_EQ(checked.MessageLabel->y(), S(12));
  EXPECT_TRUE(checked.VerificationCheckBox->isVisibleTo(&checked));
  EXPECT_EQ(
      checked.VerificationCheckBox->geometry(),
      QRect(S(62), Bottom(checked.MessageLabel) + S(10), checked.MessageLabel->width(), S(17)));
}

TEST_F(TaskDialogTest, LongButtonCaptionsWidenTheButtonsAndTheDialog) {
  TaskDialogFormConfig config;
  config.message = QStringLiteral("Close?");
  config.okCaption = QStringLiteral("&Close Notebooks");
  config.cancelCaption = QStringLiteral("Cancel");
  form.ApplyConfig(config);
  const QFontMetrics metrics(form.OkButton->font());
  // The expected text leaves out the ampersand, which only marks the shortcut.
  EXPECT_EQ(form.OkButton->width(),
            std::max(metrics.horizontalAdvance(QStringLiteral("Close Notebooks")) + S(20), S(80)));
  EXPECT_GT(form.OkButton->width(), S(80));

  TTaskDialogForm wider;
  config.okCaption = QStringLiteral("&Close every notebook that is open in this window");
  config.cancelCaption = QStringLiteral("&Keep every one of them open");
  wider.ApplyConfig(config);
  // The message is short, so only the buttons widen the form, and by just what they need; OK
  // therefore starts exactly at the left margin.
  EXPECT_EQ(wider.width(), wider.OkButton->width() + S(6) + wider.CancelButton->width() + 2 * S(8));
  EXPECT_EQ(wider.OkButton->x(), S(8));
  // The message takes the new width; its height stays as measured.
  EXPECT_EQ(wider.MessageLabel->width(), wider.width() - 2 * S(8));
}

TEST_F(TaskDialogTest, TheFooterStartsBesideItsIcon) {
  struct Case {
    int footerIcon;
    int left;
  };
  // Without an icon the text starts at the margin, 8; with one at 8 + 20 + 6 = 34, both before
  // scaling.
  for (const Case& c :
       {Case{-1, S(8)}, Case{GetTaskDialogImageIndex(TaskDialog::Warning), S(8) + S(20) + S(6)}}) {
    TTaskDialogForm footed;
    TaskDialogFormConfig config;
    config.message = QStringLiteral("Empty the trash?");
    config.okCaption = QStringLiteral("OK");
    config.footerIconIndex = c.footerIcon;
    config.footerText = QStringLiteral("This cannot be undone.");
    footed.ApplyConfig(config);
    const int base = S(10) + S(22) + S(10);
    EXPECT_TRUE(footed.FooterLabel->isVisibleTo(&footed));
    EXPECT_TRUE(footed.FooterSeparator->isVisibleTo(&footed));
    EXPECT_EQ(footed.FooterSeparator->y(), base);
    EXPECT_EQ(footed.FooterLabel->x(), c.left) << c.footerIcon;
    // The text keeps its right margin in both cases, so the icon narrows the label instead of
    // pushing it out.
    EXPECT_EQ(Right(footed.FooterLabel), footed.width() - S(8));
    EXPECT_EQ(footed.FooterIconImage->isVisibleTo(&footed), c.footerIcon >= 0);
    if (c.footerIcon >= 0) {
      EXPECT_EQ(footed.FooterIconImage->geometry(), QRect(S(8), base + S(8), S(20), S(20)));
      // The icon may reach lower than a single line of text, so the lower of the two edges sets
      // the panel's height.
      EXPECT_EQ(footed.ButtonPanel->height(),
                S(8) + std::max(Bottom(footed.FooterLabel), base + S(8) + S(20)));
    } else {
      EXPECT_EQ(footed.FooterLabel->y(), base + S(8));
      EXPECT_EQ(footed.ButtonPanel->height(), S(8) + Bottom(footed.FooterLabel));
    }
  }
}

TEST_F(TaskDialogTest, AmpersandsInTheMessageShowAsTheyAre) {
  TaskDialogFormConfig config;
  // Two carriage returns in a row leave an empty line between the paragraphs, which the height
  // below counts as well.
  config.message = QStringLiteral("Tom & Jerry\r\rSecond paragraph");
  config.okCaption = QStringLiteral("OK");
  form.ApplyConfig(config);
  EXPECT_EQ(form.MessageLabel->textFormat(), Qt::PlainText);
  EXPECT_TRUE(form.MessageLabel->text().contains(QStringLiteral("Tom & Jerry")));
  // The carriage returns separate lines: three of them.
  EXPECT_EQ(form.MessageLabel->height(), 3 * LineHeight());
}

TEST_F(TaskDialogTest, WithoutCancelOneRightAlignedOkIsDefaultAndTheCloseBoxAnswersFalse) {
  TaskDialog dialog;
  // Cancel is asked to be the default after it was taken away, to show that the order of the
  // setters does not bring it back.
  dialog.SetMessage(QStringLiteral("Done.")).NoCancelButton().SetCancelDefault(1);
  const bool result = Run(dialog, [&](TTaskDialogForm& shown) {
    EXPECT_FALSE(shown.CancelButton->isVisible());
    EXPECT_TRUE(shown.OkButton->isDefault());
    EXPECT_EQ(shown.focusWidget(), shown.OkButton);
    EXPECT_EQ(Right(shown.OkButton), shown.width() - S(8));
    // Closing the window without a button counts as a rejection in QDialog, hence the false
    // expected below.
    shown.close();
  });
  EXPECT_FALSE(result);
}

TEST_F(TaskDialogTest, EnterPressesTheDefaultButton) {
  struct Case {
    int cancelDefault;
    bool result;
  };
  // Enter gives true when OK is the default and false when Cancel is, so the result tells which
  // button was pressed.
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    TaskDialog dialog;
    dialog.SetMessage(QStringLiteral("Go on?")).SetCancelDefault(c.cancelDefault);
    const bool result = Run(dialog, [&](TTaskDialogForm& shown) {
      QPushButton* expected = c.cancelDefault ? shown.CancelButton : shown.OkButton;
      EXPECT_TRUE(expected->isDefault());
      EXPECT_EQ(shown.focusWidget(), expected);
      PressEnter(shown.focusWidget());
    });
    EXPECT_EQ(result, c.result) << c.cancelDefault;
  }
}

TEST_F(TaskDialogTest, TheCheckBoxIsWrittenBackAndReadsFalseWhenNoneShowed) {
  TaskDialog asked;
  asked.SetMessage(QStringLiteral("Remove?"))
      .SetVerification(QStringLiteral("Do not ask again"), false);
  EXPECT_TRUE(Run(asked, [](TTaskDialogForm& shown) {
    EXPECT_TRUE(shown.VerificationCheckBox->isVisible());
    // Starts unticked and is ticked only in the form, so the true read after Execute can only have
    // come back from there.
    shown.VerificationCheckBox->setChecked(true);
    shown.OkButton->click();
  }));
  EXPECT_TRUE(asked.IsVerificationChecked());

  TaskDialog silent;
  // Asks for a ticked box but gives no text for it; the false below shows that the state was
  // overwritten and not simply kept.
  silent.SetMessage(QStringLiteral("Remove?")).SetVerification(QString(), true);
  Run(silent, [](TTaskDialogForm& shown) {
    EXPECT_FALSE(shown.VerificationCheckBox->isVisible());
    shown.CancelButton->click();
  });
  EXPECT_FALSE(silent.IsVerificationChecked());
}

TEST_F(TaskDialogTest, TheCaptionIsEmptyUnlessSet) {
  for (const QString& caption : {QString(), QStringLiteral("Kestrin")}) {
    TaskDialog dialog;
    if (!caption.isEmpty()) dialog.SetCaption(caption);
    EXPECT_TRUE(dialog.GetState().okCaption == QStringLiteral("OK"));
    EXPECT_TRUE(dialog.GetState().cancelCaption == QStringLiteral("Cancel"));
    Run(dialog, [&](TTaskDialogForm& shown) {
      // For the empty caption this also shows that the title the form's constructor sets does not
      // remain.
      EXPECT_EQ(shown.windowTitle(), caption);
      shown.reject();
    });
  }
}

TEST_F(TaskDialogTest, AMessageAsideStaysUntilClosedAndShowsOnceWhileItShows) {
  // Looks through the windows anew at each call and takes visible ones only: the fixture's own
  // form is a top-level window too but never shown, and a closed form no longer counts.
  const auto shownAside = [] {
    std::vector<TTaskDialogForm*> forms;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TTaskDialogForm*>(widget); form != nullptr && form->isVisible())
        forms.push_back(form);
    return forms;
  };
  TaskDialog full;
  full.SetMessage(QStringLiteral("The disk is full.")).NoCancelButton();
  EXPECT_TRUE(full.ShowAside());
  EXPECT_FALSE(full.ShowAside());
  TaskDialog gone;
  gone.SetMessage(QStringLiteral("The file is gone.")).NoCancelButton();
  EXPECT_TRUE(gone.ShowAside());
  ASSERT_EQ(shownAside().size(), 2U);
  for (TTaskDialogForm* form : shownAside()) {
    EXPECT_TRUE(form->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(form->isModal());
  }
  // OK closes one; the same message may then show again.
  for (TTaskDialogForm* form : shownAside())
    if (form->MessageLabel->text().contains(QStringLiteral("full"))) form->OkButton->click();
  // The form about the file is left, and the message about the disk is free to show again.
  EXPECT_EQ(shownAside().size(), 1U);
  EXPECT_TRUE(full.ShowAside());
  // The same message shown modally takes the place of the one aside.
  EXPECT_TRUE(Run(full, [&](TTaskDialogForm& shown) {
    EXPECT_EQ(shownAside().size(), 2U) << "the modal one and the other message";
    shown.OkButton->click();
  }));
  // The form about the disk that stood aside does not return once the modal one is answered.
  EXPECT_EQ(shownAside().size(), 1U);
  CloseFormsAside();
  EXPECT_TRUE(shownAside().empty());
}

// A modal box blocks every window but its own and its transients: a box aside of another
// message stays within reach while it shows (its OK did nothing, and it seemed to come back),
// and has its own owner again after.
TEST_F(TaskDialogTest, AMessageAsideStaysAnswerableWhileAModalOneShows) {
  TaskDialog words;
  words.SetMessage(QStringLiteral("Your text stays in the editor.")).NoCancelButton();
  ASSERT_TRUE(words.ShowAside());
  // Becomes null by itself if the form is deleted, so the check after the modal box cannot read a
  // dangling pointer.
  QPointer<TTaskDialogForm> aside;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = dynamic_cast<TTaskDialogForm*>(widget); shown && shown->isVisible())
      aside = shown;
  ASSERT_FALSE(aside.isNull());
  QWindow* window = aside->windowHandle();
  // Remembered before the modal box opens, to compare with once it has closed.
  QWindow* owner = window->transientParent();
  int blocked = 0;
  BlockWatch watch(blocked);
  // Installed before the modal box shows, since Qt sends WindowBlocked at the moment a modal
  // window opens.
  window->installEventFilter(&watch);
  TaskDialog question;
  question.SetMessage(QStringLiteral("Quit without it?"));
  Run(question, [&](TTaskDialogForm& shown) {
    // While the question shows, the form aside belongs to the question's window, which keeps it
    // out of the block.
    EXPECT_EQ(window->transientParent(), shown.windowHandle());
    shown.OkButton->click();
  });
  EXPECT_EQ(blocked, 0);
  ASSERT_FALSE(aside.isNull());
  EXPECT_EQ(window->transientParent(), owner);
  window->removeEventFilter(&watch);
  CloseFormsAside();
}

// Boxes aside stand in the top right corner of the window the person works in, one under the
// other, clear of its middle, where the note's text is clicked.
TEST_F(TaskDialogTest, MessagesAsideStandInTheWindowsTopRightCornerOneUnderTheOther) {
  QWidget window;
  window.setGeometry(100, 100, 1000, 700);
  window.show();
  // The forms aside are placed by the active window, so the test needs to know which one that is.
  QApplication::setActiveWindow(&window);
  ASSERT_EQ(QApplication::activeWindow(), &window);
  std::vector<TTaskDialogForm*> forms;
  for (const char* message : {"The disk is full.", "The file is gone."}) {
    TaskDialog aside;
    ASSERT_TRUE(aside.SetMessage(QString::fromLatin1(message)).NoCancelButton().ShowAside());
    // topLevelWidgets promises no order. Picking the one form not seen before after each ShowAside
    // puts them in the order they were shown, which the last comparison relies on.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TTaskDialogForm*>(widget);
          form != nullptr && form->isVisible() &&
          std::find(forms.begin(), forms.end(), form) == forms.end())
        forms.push_back(form);
  }
  ASSERT_EQ(forms.size(), 2U);
  const QRect area = window.geometry();
  for (const TTaskDialogForm* form : forms) {
    const QRect box = form->frameGeometry();
    // Tests the point one pixel in from the box's corner, left and down.
    EXPECT_TRUE(area.contains(box.topRight() - QPoint(1, -1))) << box.x() << "," << box.y();
    // The window spans 100 to 1099, so its centre is at 599; a box 330 wide has to start right of
    // 599 - 165 = 434, where a centred one would stand.
    EXPECT_GT(box.left(), area.center().x() - box.width() / 2);
    EXPECT_FALSE(box.contains(area.center()));
  }
  // bottom() is the last row of the first box, so a strictly greater top means the two do not
  // overlap.
  EXPECT_GT(forms[1]->frameGeometry().top(), forms[0]->frameGeometry().bottom());
  CloseFormsAside();
}

TEST(TaskDialogIconTest, KindsOutsideOneToFourHaveNoPictureAndTheDefaultSound) {
  struct Case {
    int icon;
    int image;
    int beep;
  };
  // Kinds 1 to 4 map to pictures 0 to 3, one less each; 0, 5 and -1 lie just outside that range.
  // Warning and security differ in picture but share a sound.
  for (const Case& c : {Case{0, -1, 0}, Case{1, 0, 0x30}, Case{2, 1, 0x10}, Case{3, 2, 0x40},
                        Case{4, 3, 0x30}, Case{5, -1, 0}, Case{-1, -1, 0}}) {
    EXPECT_EQ(GetTaskDialogImageIndex(c.icon), c.image) << c.icon;
    EXPECT_EQ(GetTaskDialogBeepType(c.icon), c.beep) << c.icon;
  }
}

}  // namespace
}  // namespace Kestrin
