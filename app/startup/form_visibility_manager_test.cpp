/*
 * Runs the manager on real widgets: a main window, a second window, a dialog owned by each, one
 * window never shown and one that bypasses the window manager. The tests follow visibility and the
 * hide count through minimising, nested requests and a disabled main window.
 */
#include "startup/form_visibility_manager.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Made before the windows of the fixture.
struct WithApplication {
  // A base class is constructed before the members of the fixture, and a QWidget cannot be made
  // without an application object.
  WithApplication() { EnsureTestApplication(); }
};

class FormVisibilityManagerTest : public ::testing::Test, private WithApplication {
 protected:
  void SetUp() override {
    main_.show();
    other_.show();
    dialog_.show();
    otherDialog_.show();
    trayIcon_.show();
  }

  QWidget main_;
  QWidget other_;          // another window of the program
  QWidget alreadyHidden_;  // never shown
  // The dialogs are declared after their owners and so destroyed before them; a parent destroyed
  // first would delete a child that is not on the heap.
  QDialog dialog_{&main_};
  QDialog otherDialog_{&other_};
  // The tray icon's own window, which the window manager does not manage.
  QWidget trayIcon_{nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint};
};

TEST_F(FormVisibilityManagerTest, HidesTheOtherWindowsWithTheMainWindowAndShowsThemAgain) {
  FormVisibilityManager manager(main_);
  manager.Restore();  // not minimised: nothing
  EXPECT_EQ(manager.GetHideCount(), 0);
  manager.Minimize();
  EXPECT_TRUE(main_.isMinimized());
  EXPECT_FALSE(other_.isVisible());
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_FALSE(otherDialog_.isVisible());
  EXPECT_TRUE(trayIcon_.isVisible());
  manager.Minimize();  // minimised already: neither hides nor counts
  EXPECT_EQ(manager.GetHideCount(), 1);
  manager.Restore();
  EXPECT_FALSE(main_.isMinimized());
  EXPECT_TRUE(other_.isVisible());
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_TRUE(otherDialog_.isVisible());
  // Restoring shows what was hidden, not every window there is.
  EXPECT_FALSE(alreadyHidden_.isVisible());
  EXPECT_EQ(manager.GetHideCount(), 0);
}

TEST_F(FormVisibilityManagerTest, NestedHideRequestsNeedAsManyShowRequests) {
  FormVisibilityManager manager(main_);
  manager.SetOtherWindowsVisible(false);
  manager.SetOtherWindowsVisible(false);
  manager.SetOtherWindowsVisible(true);
  // One request is still open here: the count went from 2 to 1.
  EXPECT_FALSE(other_.isVisible());
  manager.SetOtherWindowsVisible(true);
  EXPECT_TRUE(other_.isVisible());
  EXPECT_TRUE(dialog_.isVisible());
  manager.SetOtherWindowsVisible(true);  // nothing hidden: no effect
  EXPECT_EQ(manager.GetHideCount(), 0);
}

TEST_F(FormVisibilityManagerTest, ADisabledMainWindowIsEnabledWhileMinimised) {
  FormVisibilityManager manager(main_);
  main_.setEnabled(false);
  manager.Minimize();
  EXPECT_TRUE(main_.isEnabled());
  manager.Restore();
  EXPECT_FALSE(main_.isEnabled());
  main_.setEnabled(true);
}

}  // namespace
}  // namespace Kestrin
