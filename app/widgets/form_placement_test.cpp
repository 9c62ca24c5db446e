/*
 * Checks that a placement keeps its edges as given, and which main window a dialog opens over as
 * windows are shown and activated. The second test is one sequence: marks, visibility and the
 * active window build up from step to step, so its steps can't be reordered.
 */
#include "widgets/form_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(FormPlacementTest, PlacementsAreNotClamped) {
  FormPlacement placement;
  // The right edge lies 40 left of the left edge: 60 - 100 gives a width of -40, neither clamped
  // nor swapped.
  placement.left = DIP(100);
  placement.right = DIP(60);
  placement.top = DIP(10);
  placement.bottom = DIP(30);
  EXPECT_EQ(placement.GetWidth().Value(), -40);
  EXPECT_EQ(placement.GetHeight().Value(), 20);
  EXPECT_TRUE(placement.maximized.IsNull());
}

TEST(FormPlacementTest, DialogsOpenOverTheMainWindowTheActiveWindowBelongsTo) {
  EnsureTestApplication();
  // Holds only while nothing earlier in the process has left a main window marked.
  EXPECT_EQ(GetMainWindowForDialogs(), nullptr);
  QWidget first;
  MarkAsMainWindow(&first);
  // Before any is shown, the one being placed.
  EXPECT_EQ(GetMainWindowForDialogs(), &first);
  QWidget second;
  MarkAsMainWindow(&second);
  QWidget other;
  second.show();
  other.show();
  // The active window is neither marked nor a child of a marked one, and first is marked but still
  // hidden, so the visible second wins over the earlier mark.
  QApplication::setActiveWindow(&other);
  // Another top-level window is active: a shown main window.
  EXPECT_EQ(GetMainWindowForDialogs(), &second);
  first.show();
  // The dialog itself is not marked; its parent leads to first, although second is visible too.
  QDialog dialog(&first);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  EXPECT_EQ(GetMainWindowForDialogs(), &first);
  QApplication::setActiveWindow(&second);
  EXPECT_EQ(GetMainWindowForDialogs(), &second);
  QDialog unowned;
  EXPECT_EQ(GetDialogOwner(&unowned), &second);
  // A parent decides before the active window does: second is active here, yet the dialog still
  // belongs to first.
  EXPECT_EQ(GetDialogOwner(&dialog), &first);
  QApplication::setActiveWindow(nullptr);
}

}  // namespace
}  // namespace Kestrin
