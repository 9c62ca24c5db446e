/*
 * Checks the base form's help limit, caption help, layout on show and saved placement. Help goes
 * to a recording launcher and the timed test uses a fake clock, so no test waits for real time.
 */
#include "widgets/base_form.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "platform/test_application.h"
#include "widgets/recording_launcher_test_support.h"

namespace Kestrin {
namespace {

// HelpClock is a plain function pointer and cannot capture, so the time lives at file level and
// SetUp resets it before each test.
int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }

class LayoutCountingForm : public BaseForm {
 public:
  void UpdateDpiLayout() override { ++layouts; }
  int layouts = 0;
};

class BaseFormTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override { fakeNow = 1'000'000; }
  RecordingLauncher launcher;
};

TEST_F(BaseFormTest, HelpOpensTheTopicAtMostOnceASecond) {
  struct Case {
    int64_t gapMs;
    int opened;
  };
  // The gaps sit on both sides of the limit: 1000 ms is still dropped and 1001 opens help again.
  for (const Case& c : {Case{0, 1}, Case{500, 1}, Case{1000, 1}, Case{1001, 2}, Case{1500, 2}}) {
    launcher.opened.clear();
    // A new form for each case brings a new gate, so the previous case's accepted request has no
    // effect even though the fake time runs on.
    BaseDialog form(nullptr, {}, &FakeClock);
    form.SetHelpLauncher(launcher);
    form.SetHelpKeyword(QStringLiteral("options-dialog"));
    // The first request right after the form opens is never dropped.
    EXPECT_TRUE(form.FormHelp());
    fakeNow += c.gapMs;
    EXPECT_TRUE(form.FormHelp());
    EXPECT_EQ(launcher.opened.size(), c.opened) << c.gapMs;
    ASSERT_FALSE(launcher.opened.empty());
    EXPECT_EQ(QUrl(launcher.opened.front()).fragment(), QStringLiteral("options-dialog"));
  }
}

TEST_F(BaseFormTest, TheCaptionHelpButtonOpensHelpInsteadOfWhatsThis) {
  BaseForm form;
  form.SetHelpLauncher(launcher);
  QEvent whatsThis(QEvent::EnterWhatsThisMode);
  QCoreApplication::sendEvent(&form, &whatsThis);
  EXPECT_EQ(launcher.opened.size(), 1);
}

TEST_F(BaseFormTest, ShowingLaysTheFormOutForItsScreen) {
  LayoutCountingForm form;
  form.show();
  // Exactly one: showEvent lays out once, and following the screen only connects signals for later
  // changes.
  EXPECT_EQ(form.layouts, 1);
}

TEST_F(BaseFormTest, PlacementKnowsMaximizedOnlyWithAMaximizeButton) {
  BaseForm fixed(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  fixed.setGeometry(10, 20, 300, 200);
  const FormPlacement placement = GetFormPlacement(&fixed);
  EXPECT_TRUE(placement.maximized.IsNull());
  EXPECT_EQ(placement.left, DIP(10));
  // The bottom is the top plus the height, 20 + 200.
  EXPECT_EQ(placement.bottom, DIP(220));

  BaseForm sizable(nullptr, Qt::Window | Qt::WindowMaximizeButtonHint);
  sizable.setGeometry(10, 20, 300, 200);
  EXPECT_FALSE(GetFormPlacement(&sizable).maximized.GetValue());
  // The form is never shown; GetFormPlacement reads the window state and flags, which are set
  // without showing.
  sizable.setWindowState(Qt::WindowMaximized);
  EXPECT_TRUE(GetFormPlacement(&sizable).maximized.GetValue());
  // Minimized from the maximized state it restores to maximized.
  sizable.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
  EXPECT_TRUE(GetFormPlacement(&sizable).maximized.GetValue());
}

// Run with the screen at 144 dots per inch and Qt's own scaling off (see CMakeLists.txt).
TEST(DISABLED_BaseFormDensityTest, LengthsFollowTheScreensDensity) {
  EnsureTestApplication();
  BaseForm form;
  EXPECT_DOUBLE_EQ(form.GetScaleFactor().Ratio(), 1.5);
  EXPECT_EQ(form.SizeToDip(150), DIP(100));
  EXPECT_EQ(form.DipToSize(DIP(100)), 150);
  form.setGeometry(150, 300, 450, 600);
  const FormPlacement placement = GetFormPlacement(&form);
  EXPECT_EQ(placement.left, DIP(100));
  // The right edge is (150 + 450) / 1.5 = 400.
  EXPECT_EQ(placement.right, DIP(400));
}

}  // namespace
}  // namespace Kestrin
