/*
 * Checks where forms reopen, what is written for them and how tips are looked up, using real
 * widgets on the primary screen. Expected rectangles are mostly derived from that screen's work
 * area, so the tests do not depend on one resolution. Stored states are written to the settings
 * files as text, and results are read back from widget geometry or through Options.
 */
#include "settings/form_placements.h"

#include <QDir>
#include <QFile>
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
    // The application object must exist before the next line, because there is no primary screen
    // without it.
    EnsureApplication();
    workArea_ = QGuiApplication::primaryScreen()->availableGeometry();
  }

  QRect workArea_;
};

TEST_F(FormPlacementsTest, WithoutAnEntryTheMainWindowFitsItsWorkAreaAndDialogsCentreOverIt) {
  Options options;
  QWidget main;
  MarkAsMainWindow(&main);
  struct Case {
    QSize design;
    QSize expected;
  };
  // Twice the margin of 6 in each direction, which holds at a scale factor of 1.
  const QSize room = workArea_.size() - QSize(12, 12);
  const QSize share(room.width() * kFirstWindowSharePercent / 100,
                    room.height() * kFirstWindowSharePercent / 100);
  // Width and height are judged apart: each takes the larger of the design and the share, up to
  // the room. The second case keeps its width, 4 below the room, and grows only in height; the
  // last two exceed the work area in one direction and are cut to the room there.
  const Case cases[] = {
      // A small design grows to most of the screen.
      {QSize(100, 80), share},
      {QSize(room.width() - 4, 80), QSize(room.width() - 4, share.height())},
      {QSize(workArea_.width() + 100, 80), QSize(room.width(), share.height())},
      {QSize(100, workArea_.height() * 2), QSize(share.width(), room.height())},
  };
  for (const Case& c : cases) {
    // Set anew for each case, because RestoreFormPlacement takes the design size from the form's
    // geometry and the previous round has changed that.
    main.setGeometry(QRect(QPoint(0, 0), c.design));
    options.RestoreFormPlacement(&main, "Main");
    EXPECT_EQ(main.size(), c.expected);
    EXPECT_EQ(main.geometry().center(), workArea_.center());
  }

  // The dialog is smaller than the main window, so centred over it, it spans 200 to 400 across and
  // 200 to 300 down, and lies wholly within the main window.
  main.setGeometry(100, 100, 400, 300);
  QWidget dialog;
  dialog.resize(200, 100);
  options.RestoreFormPlacement(&dialog, "LinkDialog");
  EXPECT_EQ(dialog.geometry().center(), main.geometry().center());
}

TEST_F(FormPlacementsTest, AStoredPlacementComesBackOnTheScreen) {
  // Edges that lie just outside the work area, as in the stored entries, and therefore not
  // QRect::right() and bottom().
  const int right = workArea_.x() + workArea_.width();
  const int bottom = workArea_.y() + workArea_.height();
  struct Case {
    QString entry;
    QRect expected;
  };
  // The first entry is 400 wide (900 - 500) and 300 high (310 - 10) and keeps that size when it is
  // moved back. The second starts at 0, 0 and is cut down to the work area.
  const Case cases[] = {
      // Beyond the right edge, where a screen was.
      {QString("\"left\": %1, \"top\": 10, \"right\": %2, \"bottom\": 310")
           .arg(right + 500)
           .arg(right + 900),
       QRect(right - 400, 10, 400, 300)},
      // Larger than the screen that is left.
      {QString("\"left\": 0, \"top\": 0, \"right\": %1, \"bottom\": %2")
           .arg(right + 800)
           .arg(bottom + 500),
       workArea_},
  };
  for (const Case& c : cases) {
    WriteFile(SettingsFile(), ("{\"Dialogs\": {\"Main\": {" + c.entry + "}}}").toUtf8());
    Options options;
    QWidget main;
    options.RestoreFormPlacement(&main, "Main");
    // The size must match exactly; of the position it is only required that the top left corner
    // lies in the work area.
    EXPECT_EQ(main.size(), c.expected.size()) << c.entry.toStdString();
    EXPECT_TRUE(workArea_.contains(main.geometry().topLeft())) << c.entry.toStdString();
  }
}

TEST_F(FormPlacementsTest, SavesAndRestoresAnEntryKeepingTheOtherSections) {
  // The file starts with two other sections, which the save below must leave as they are.
  WriteFile(SettingsFile(), "{\"Options\": {\"ShowWelcome\": false}, \"Tips\": {\"A\": false}}");
  Options options;
  QWidget main;
  main.setGeometry(20, 30, 600, 400);
  options.SaveFormPlacement(&main, "Main");
  EXPECT_EQ(options.GetStoredFormSize("Main"), "600x400");
  EXPECT_EQ(options.GetStoredFormSize("Other"), "");
  EXPECT_FALSE(options.IsTipEnabled("A"));
  // A second object loads the file from disk, so the check sees what was written and not the state
  // of the first object.
  Options reloaded;
  ASSERT_TRUE(reloaded.LoadFromSettingsJson());
  EXPECT_FALSE(reloaded.showWelcome);

  // A new widget with a geometry of its own, so equal bounds can only come from the stored edges
  // 20, 30, 620 and 430.
  QWidget restored;
  options.RestoreFormPlacement(&restored, "Main");
  EXPECT_EQ(restored.geometry(), QRect(20, 30, 600, 400));
}

TEST_F(FormPlacementsTest, APlaceThatCannotBeWrittenIsDroppedWithoutAThrow) {
  // A folder where the settings file should be refuses every read and write of it.
  QFile::remove(SettingsFile());
  ASSERT_TRUE(QDir().mkpath(SettingsFile()));
  Options options;
  QWidget form;
  form.setGeometry(20, 30, 600, 400);
  EXPECT_NO_THROW(options.SaveFormPlacement(&form, "Main"));
  // The failed save leaves nothing behind, and the lookup survives the unreadable file: it falls
  // through to the legacy store and ends with empty text.
  EXPECT_EQ(options.GetStoredFormSize("Main"), "");
  QDir(SettingsFile()).removeRecursively();
}

TEST_F(FormPlacementsTest, AMaximisedEntryNeedsAMaximiseButton) {
  WriteFile(SettingsFile(),
            "{\"Dialogs\": {\"Fixed\": {\"left\": 10, \"top\": 10, \"right\": 210, "
            "\"bottom\": 110, \"Maximized\": true}}}");
  Options options;
  // CustomizeWindowHint switches off the default title bar hints, so this form has no maximise
  // button hint while the one further down asks for it. Both read the same entry.
  QWidget fixed(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  options.RestoreFormPlacement(&fixed, "Fixed");
  EXPECT_FALSE(fixed.isMaximized());
  EXPECT_EQ(fixed.geometry(), QRect(10, 10, 200, 100));
  QWidget sizable(nullptr, Qt::Window | Qt::WindowMaximizeButtonHint);
  options.RestoreFormPlacement(&sizable, "Fixed");
  EXPECT_TRUE(sizable.isMaximized());
}

TEST_F(FormPlacementsTest, TipsAreOnUnlessSwitchedOff) {
  // Three kinds of tip: "AsText" has a value that is not a boolean, "Old" is switched off only in
  // the INI file, and "Unknown" is in neither.
  WriteFile(SettingsFile(), "{\"Tips\": {\"AsText\": \"no\"}, \"Dialogs\": {\"Main\": {}}}");
  WriteFile(GetOptionsIniFile(), "[Tips]\nOld=0\n");
  Options options;
  EXPECT_TRUE(options.IsTipEnabled("AsText"));
  EXPECT_TRUE(options.IsTipEnabled("Unknown"));
  EXPECT_FALSE(options.IsTipEnabled("Old"));
  options.SetTipEnabled("Welcome", false);
  EXPECT_FALSE(options.IsTipEnabled("Welcome"));
  // Saving a tip rewrites its own section only, so the stored placement is still there.
  EXPECT_TRUE(CoreJsonHasKey(*ReadSettingsSection(SettingsFile(), "Dialogs"), "Main"));
}

}  // namespace
}  // namespace Kestrin
