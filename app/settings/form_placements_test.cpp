#include "settings/form_placements.h"

#include <QScreen>
#include <QWidget>

#include "settings/settings_file.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

class FormPlacementsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    EnsureApplication();
    workArea_ = QGuiApplication::primaryScreen()->availableGeometry();
  }
  void TearDown() override { SetMainWindowLookup(nullptr); }

  static QWidget* mainWindow;
  QRect workArea_;
};

QWidget* FormPlacementsTest::mainWindow = nullptr;

TEST_F(FormPlacementsTest, WithoutAnEntryTheMainWindowFillsItsWorkAreaAndDialogsCentreOverIt) {
  Options options;
  QWidget main;
  mainWindow = &main;
  SetMainWindowLookup([] { return mainWindow; });
  options.RestoreFormPlacement(&main, "Main");
  EXPECT_EQ(main.geometry(), QRect(QPoint(workArea_.x() + 6, workArea_.y()),
                                   QSize(workArea_.width() - 12, workArea_.height() - 6)));

  main.setGeometry(100, 100, 400, 300);
  QWidget dialog;
  dialog.resize(200, 100);
  options.RestoreFormPlacement(&dialog, "LinkDialog");
  EXPECT_EQ(dialog.geometry().center(), main.geometry().center());
}

TEST_F(FormPlacementsTest, KeepsARectangleInsideTheWorkArea) {
  const QRect area(0, 0, 800, 600);
  struct Case {
    QRect rect;
    QPoint expected;
  };
  const Case cases[] = {
      {QRect(700, 500, 200, 200), QPoint(600, 400)},
      {QRect(-50, -20, 100, 100), QPoint(0, 0)},
      {QRect(100, 100, 1000, 700), QPoint(0, 0)},
      {QRect(10, 10, 50, 50), QPoint(10, 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepInsideWorkArea(c.rect, area).topLeft(), c.expected);
}

TEST_F(FormPlacementsTest, SavesAndRestoresAnEntryKeepingTheOtherSections) {
  WriteFile(SettingsFile(), "{\"Options\": {\"ShowWelcome\": false}, \"Tips\": {\"A\": false}}");
  Options options;
  QWidget main;
  main.setGeometry(20, 30, 1000, 700);
  options.SaveFormPlacement(&main, "Main");
  EXPECT_EQ(options.GetStoredFormSize("Main"), "1000x700");
  EXPECT_EQ(options.GetStoredFormSize("Other"), "");
  EXPECT_FALSE(options.IsTipEnabled("A"));
  Options reloaded;
  ASSERT_TRUE(reloaded.LoadFromSettingsJson());
  EXPECT_FALSE(reloaded.showWelcome);

  QWidget restored;
  options.RestoreFormPlacement(&restored, "Main");
  EXPECT_EQ(restored.geometry(), QRect(20, 30, 1000, 700));
}

TEST_F(FormPlacementsTest, AMaximisedEntryNeedsAMaximiseButton) {
  WriteFile(SettingsFile(),
            "{\"Dialogs\": {\"Fixed\": {\"left\": 10, \"top\": 10, \"right\": 210, "
            "\"bottom\": 110, \"Maximized\": true}}}");
  Options options;
  QWidget fixed(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  options.RestoreFormPlacement(&fixed, "Fixed");
  EXPECT_FALSE(fixed.isMaximized());
  EXPECT_EQ(fixed.geometry(), QRect(10, 10, 200, 100));
  QWidget sizable(nullptr, Qt::Window | Qt::WindowMaximizeButtonHint);
  options.RestoreFormPlacement(&sizable, "Fixed");
  EXPECT_TRUE(sizable.isMaximized());
}

TEST_F(FormPlacementsTest, TipsAreOnUnlessSwitchedOff) {
  WriteFile(SettingsFile(), "{\"Tips\": {\"AsText\": \"no\"}, \"Dialogs\": {\"Main\": {}}}");
  WriteFile(GetOptionsIniFile(), "[Tips]\nOld=0\n");
  Options options;
  EXPECT_TRUE(options.IsTipEnabled("AsText"));
  EXPECT_TRUE(options.IsTipEnabled("Unknown"));
  EXPECT_FALSE(options.IsTipEnabled("Old"));
  options.SetTipEnabled("Welcome", false);
  EXPECT_FALSE(options.IsTipEnabled("Welcome"));
  EXPECT_TRUE(CoreJsonHasKey(*ReadSettingsSection(SettingsFile(), "Dialogs"), "Main"));
}

}  // namespace
}  // namespace Kestrin
