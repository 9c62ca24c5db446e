/*
 * Tries the helpers on small widgets, lists and files that each test builds for itself; the tests
 * share just the test application. Placement is checked to the exact pixel. The focus test needs a
 * shown and active window, and it lets the event loop run after each change of focus before
 * asking. Help is checked through a launcher whose list of opened addresses shows what was
 * requested.
 */
#include "widgets/widget_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/test_application.h"
#include "widgets/recording_launcher_test_support.h"

namespace Kestrin {
namespace {

class WidgetUtilsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(WidgetUtilsTest, AncestorsAndLayout) {
  QWidget form;
  QWidget* panel = new QWidget(&form);
  QWidget* edit = new QWidget(panel);
  EXPECT_FALSE(IsAncestorControl(edit, edit));
  EXPECT_TRUE(IsAncestorControl(edit, &form));
  panel->hide();
  EXPECT_TRUE(HasHiddenAncestor(edit));
  EXPECT_FALSE(HasHiddenAncestor(&form));

  QWidget* label = new QWidget(&form);
  label->setGeometry(10, 0, 50, 20);
  // Gives the edit the same parent as the label, so that both positions are in the same
  // coordinates.
  edit->setParent(&form);
  edit->setGeometry(100, 0, 40, 20);  // right edge 140
  // The label ends at 10 + 50 = 60, so the edit moves to 60 + 5 = 65. Keeping its right edge would
  // leave 140 - 65 = 75, less than the minimum of 200, so the minimum wins.
  PlaceRightOfAndStretch(edit, label, 5, 200);
  EXPECT_EQ(edit->x(), 65);
  EXPECT_EQ(edit->width(), 200);
  // The last call moved and widened the edit, so its right edge has to be put back to 140. With a
  // minimum of 10 the width of 75 stands.
  edit->setGeometry(100, 0, 40, 20);
  PlaceRightOfAndStretch(edit, label, 5, 10);
  EXPECT_EQ(edit->width(), 75);
  // x is (30 - 50) / 2 = -10 and y is (100 - 20) / 2 = 40.
  CenterControl(label, QRect(0, 0, 30, 100), CenterMode::Both);
  EXPECT_EQ(label->pos(), QPoint(-10, 40));

  QWidget hidden;
  SetFormTopMost(&hidden, true);
  EXPECT_TRUE(hidden.isHidden());
  EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A menu opened from the keyboard takes the focus; commands still belong to the control the
// person was in, and to whatever takes the focus next.
TEST_F(WidgetUtilsTest, CommandFocusStaysWithTheControlWhileAMenuHoldsTheKeyboard) {
  QMainWindow window;
  auto* panel = new QWidget(&window);
  auto* editor = new QLineEdit(panel);
  auto* list = new QLineEdit(panel);
  list->move(0, 40);
  window.setCentralWidget(panel);
  window.menuBar()->addMenu(QStringLiteral("Format"));
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  editor->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), editor);
  // Asking now also makes sure the tracker exists while the editor has the focus. If the first
  // question came with the menu bar focused, there would be nothing to remember.
  EXPECT_EQ(CommandFocusWidget(), editor);

  window.menuBar()->setFocus(Qt::MenuBarFocusReason);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), window.menuBar());
  EXPECT_EQ(CommandFocusWidget(), editor);

  list->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(CommandFocusWidget(), list);
}

TEST_F(WidgetUtilsTest, ListsModifiersAndPictures) {
  // The empty last line goes first, leaving one line, and three fillers bring the list to four.
  QStringList lines{QStringLiteral("a"), QString()};
  PadStringsToCount(lines, 4, QStringLiteral("-"));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("-"),
                                QStringLiteral("-")}));
  // The match is exact: Shift spoils Ctrl, the keypad flag is ignored, and 3 stands for no
  // modifier.
  EXPECT_FALSE(IsShortCutModifierMatch(Qt::ShiftModifier | Qt::ControlModifier, 2));
  EXPECT_TRUE(IsShortCutModifierMatch(Qt::ControlModifier | Qt::KeypadModifier, 2));
  EXPECT_FALSE(IsShortCutModifierMatch(Qt::ShiftModifier, 3));
  EXPECT_EQ(MakeIntRange(3, 5), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(IsHiddenSearchEntry(QFileInfo(QStringLiteral("/x/.git"))));

  QBuffer junk;
  junk.setData("no picture");
  junk.open(QIODevice::ReadOnly);
  QImage image;
  EXPECT_FALSE(TryLoadGraphicFromStream(image, junk));

  QTemporaryDir dir;
  QPixmap red(16, 16);
  red.fill(Qt::red);
  // The folder "sub" does not exist yet, so saving also has to create it. Three pictures 16 wide
  // give a strip of 48 by 16.
  const QString file = dir.filePath(QStringLiteral("sub/images.bmp"));
  SaveImageListToBitmap({red, red, red}, file);
  QImage saved(file);
  EXPECT_EQ(saved.size(), QSize(48, 16));
  QFile bmp(file);
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  EXPECT_TRUE(TryLoadGraphicFromStream(image, bmp));
}

TEST_F(WidgetUtilsTest, HelpOpensTheOnlineManual) {
  RecordingLauncher launcher;
  ShowHelpContents(launcher);
  ShowHelpTopic(QString(), launcher);
  ShowHelpTopic(QStringLiteral("sort-dialog"), launcher);
  // The list keeps the order of the calls, so entries 0 and 1 compare the contents page with an
  // empty topic, and entry 2 is the named topic.
  ASSERT_EQ(launcher.opened.size(), 3);
  EXPECT_EQ(launcher.opened[0], launcher.opened[1]);
  EXPECT_TRUE(launcher.opened[2].endsWith(QStringLiteral("#sort-dialog")));
}

}  // namespace
}  // namespace Kestrin
