/*
 * Checks the names and roles a screen reader would get from real Qt widgets, after the namer has
 * been installed for the whole test program. The fixture gives each test a fresh window with a
 * vertical layout; a test fills it, shows it, then asks Qt's accessibility interface for the
 * result. Showing comes after the widgets are set up because the namer works when a control is
 * polished, shown or given another tooltip. The tooltip parser is tested apart, as a plain
 * function on strings that needs no window.
 */
#include "widgets/accessible_names.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "platform/test_application.h"
#include "platform/test_printers.h"

namespace Kestrin {
namespace {

// Reads through the accessibility interface rather than accessibleName(), so names Qt derives
// itself count too. A widget without an interface gives a marker text, which keeps that failure
// distinct from a control that is merely unnamed and gives "".
QString AccessibleText(QWidget* widget, QAccessible::Text kind = QAccessible::Name) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(kind) : QStringLiteral("<no interface>");
}

class AccessibleNamesTest : public testing::Test {
 protected:
  // Runs once before the suite's first test. The application must exist before qApp is
  // dereferenced, and the installation outlasts the suite because it belongs to the application.
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InstallAccessibleNames(*qApp);
  }
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    layout_ = new QVBoxLayout(window_.get());
  }
  // Hands back the widget with its own type, so a caller can create, add and go on configuring in
  // one expression. The layout belongs to window_, which becomes the parent of what is added and
  // deletes it at the end of the test.
  template <class Widget>
  Widget* Add(Widget* widget) {
    layout_->addWidget(widget);
    return widget;
  }

  std::unique_ptr<QWidget> window_;
  QVBoxLayout* layout_ = nullptr;
};

TEST(TooltipNameTextTest, DropsMarkupFurtherLinesAndATrailingShortcut) {
  struct Case {
    const char* tooltip;
    const char* expected;
  };
  // Only a trailing parenthesis that reads as keys is cut: "Bold (Ctrl+K, Ctrl+B)" holds two
  // chords and becomes "Bold", while "Notes (3)" stays whole. "(Ctrl+B)" alone also stays, as
  // cutting it would leave no name.
  const Case cases[] = {
      {"Filter Notes (Ctrl+Shift+F)", "Filter Notes"},
      {"Rename (F2)", "Rename"},
      {"Bold (Ctrl+K, Ctrl+B)", "Bold"},
      {"<b>Font</b>", "Font"},
      {"Clear\nEmpties the box", "Clear"},
      // Parentheses that name no keys are part of the name.
      {"Notes (3)", "Notes (3)"},
      {"Search (Title Only)", "Search (Title Only)"},
      {"(Ctrl+B)", "(Ctrl+B)"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TooltipNameText(QString::fromUtf8(c.tooltip)), QString::fromUtf8(c.expected))
        << c.tooltip;
}

TEST_F(AccessibleNamesTest, ControlsAreNamedByTheirLabelTooltipOrHint) {
  auto* nameLabel = Add(new QLabel(QStringLiteral("&Name:")));
  auto* nameEdit = Add(new QLineEdit);
  nameLabel->setBuddy(nameEdit);
  // A list takes no name from a sibling label in Qt; the namer gives it one.
  auto* listLabel = Add(new QLabel(QStringLiteral("From &Template:")));
  auto* list = Add(new QListWidget);
  listLabel->setBuddy(list);
  // The label sits in another container than its field.
  auto* row = Add(new QWidget);
  auto* rowLayout = new QHBoxLayout(row);
  // In label text "&&" is a literal ampersand and a single "&" marks the mnemonic, so "Save &&
  // &Close:" must come out as "Save & Close:".
  auto* farLabel = new QLabel(QStringLiteral("Save && &Close:"));
  layout_->addWidget(farLabel);
  auto* farEdit = new QLineEdit;
  rowLayout->addWidget(farEdit);
  farLabel->setBuddy(farEdit);
  auto* tipButton = Add(new QToolButton);
  tipButton->setToolTip(QStringLiteral("Bold (Ctrl+B)"));
  auto* hintEdit = Add(new QLineEdit);
  hintEdit->setPlaceholderText(QStringLiteral("Search Notes (Ctrl+Shift+S)"));
  auto* named = Add(new QToolButton);
  named->setAccessibleName(QStringLiteral("Kept"));
  named->setToolTip(QStringLiteral("Tooltip"));
  auto* texted = Add(new QToolButton);
  texted->setText(QStringLiteral("Print"));
  texted->setToolTip(QStringLiteral("Print the note"));
  // A list's tooltip tells about the item under the mouse.
  auto* hintedList = Add(new QListWidget);
  hintedList->setToolTip(QStringLiteral("Revert to revision"));
  // Has no text, tooltip or label, so its name must stay empty rather than be made up.
  auto* bare = Add(new QToolButton);
  auto* glyph = Add(new QToolButton);
  glyph->setText(QStringLiteral("\u00D7"));
  glyph->setToolTip(QStringLiteral("Close Notebooks Pane"));
  auto* keysLabel = Add(new QLabel(QStringLiteral("&Shortcut:")));
  auto* keys = Add(new QKeySequenceEdit);
  // The buddy is the outer key sequence widget, but the focus goes to the line edit inside it; the
  // table below therefore looks up that inner edit and expects the label's text there.
  keysLabel->setBuddy(keys);
  auto* pane = new QDockWidget(QStringLiteral("Tags"));
  layout_->addWidget(pane);
  auto* paneList = new QListWidget;
  pane->setWidget(paneList);
  auto* bar = Add(new QToolBar);
  auto* group = Add(new QGroupBox(QStringLiteral("&Compatibility")));
  // Parented to the group box without a layout or label, so the box's title is its one source of a
  // name; the mnemonic's "&" must be gone from it.
  auto* groupList = new QListWidget(group);
  auto* check = Add(new QCheckBox(QStringLiteral("&Compact notebook when it will save more than")));
  auto* spin = Add(new QSpinBox);
  NameAfterButton(spin, check);
  window_->show();

  struct Case {
    QWidget* widget;
    const char* expected;
  };
  // The overflow button is found by the object name Qt gives it. Should a lookup here return null,
  // AccessibleText answers with its marker and the case fails instead of crashing.
  const Case cases[] = {
      {nameEdit, "Name:"},
      {list, "From Template:"},
      {farEdit, "Save & Close:"},
      {tipButton, "Bold"},
      {hintEdit, "Search Notes"},
      {named, "Kept"},
      {texted, "Print"},
      {hintedList, ""},
      {bare, ""},
      {glyph, "Close Notebooks Pane"},
      {keys->findChild<QLineEdit*>(), "Shortcut:"},
      {paneList, "Tags"},
      {groupList, "Compatibility"},
      {spin, "Compact notebook when it will save more than"},
      {bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")), "More Buttons"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AccessibleText(c.widget), QString::fromUtf8(c.expected)) << c.expected;
  // The text read above was right, yet the property is empty: the namer leaves alone what Qt
  // already names, and doesn't store a copy that could go stale.
  EXPECT_TRUE(nameEdit->accessibleName().isEmpty())
      << "Qt names a field by its sibling label itself";
  EXPECT_TRUE(texted->accessibleName().isEmpty());
}

TEST_F(AccessibleNamesTest, AGivenNameFollowsTheTooltipAndYieldsToOneSetInCode) {
  auto* button = Add(new QToolButton);
  button->setToolTip(QStringLiteral("Pin"));
  window_->show();
  EXPECT_EQ(AccessibleText(button), QStringLiteral("Pin"));

  // The window is already shown, so these changes reach the namer through the tooltip alone. An
  // emptied tooltip must take the given name away again, not leave "Unpin" behind.
  button->setToolTip(QStringLiteral("Unpin (Ctrl+P)"));
  EXPECT_EQ(AccessibleText(button), QStringLiteral("Unpin"));
  button->setToolTip(QString());
  EXPECT_EQ(AccessibleText(button), QString());

  // The tooltip goes back to "Pin", a name the namer gave earlier, to show that it doesn't mistake
  // the name set in code for one of its own.
  button->setAccessibleName(QStringLiteral("Pin Pane"));
  button->setToolTip(QStringLiteral("Pin"));
  EXPECT_EQ(AccessibleText(button), QStringLiteral("Pin Pane"));
}

TEST_F(AccessibleNamesTest, AComboBoxIsNamedApartFromItsValueAndItsEditTakesTheName) {
  auto* zoom = Add(new QComboBox);
  zoom->setEditable(true);
  zoom->addItems({QStringLiteral("100%"), QStringLiteral("50%")});
  zoom->setAccessibleName(QStringLiteral("Zoom"));
  auto* styleLabel = Add(new QLabel(QStringLiteral("&Style:")));
  auto* style = Add(new QComboBox);
  style->addItems({QStringLiteral("Normal"), QStringLiteral("Heading 1")});
  styleLabel->setBuddy(style);
  auto* plain = Add(new QComboBox);
  plain->addItem(QStringLiteral("Anywhere"));
  window_->show();

  EXPECT_EQ(AccessibleText(zoom), QStringLiteral("Zoom"));
  EXPECT_EQ(AccessibleText(zoom, QAccessible::Value), QStringLiteral("100%"));
  EXPECT_EQ(AccessibleText(zoom->lineEdit()), QStringLiteral("Zoom"));
  // The drop-down list is asked for its name while open, since opening is what shows it.
  zoom->showPopup();
  EXPECT_EQ(AccessibleText(zoom->view()), QStringLiteral("Zoom"));
  zoom->hidePopup();
  EXPECT_EQ(AccessibleText(style), QStringLiteral("Style:"));
  EXPECT_EQ(AccessibleText(style, QAccessible::Value), QStringLiteral("Normal"));
  EXPECT_EQ(AccessibleText(plain), QStringLiteral("Anywhere")) << "unnamed, Qt's own name stays";

  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(zoom);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role(), QAccessible::ComboBox);
  // Asserted rather than expected, because the lines below dereference both children. The order is
  // fixed: the list at 0, the edit at 1, and indexOfChild must agree with child.
  ASSERT_EQ(box->childCount(), 2);
  EXPECT_EQ(box->child(0)->object(), zoom->view());
  EXPECT_EQ(box->child(1)->object(), zoom->lineEdit());
  EXPECT_EQ(box->indexOfChild(box->child(1)), 1);
  EXPECT_TRUE(box->state().editable);
}

// A tool window is part of another and keeps Qt's role.
TEST_F(AccessibleNamesTest, AWindowOfAPlainWidgetIsAFrameOrADialogAndItsPartsStayAsTheyAre) {
  struct Case {
    Qt::WindowType type;
    QAccessible::Role role;
  };
  for (const Case& c :
       {Case{Qt::Window, QAccessible::Window}, Case{Qt::Dialog, QAccessible::Dialog},
        Case{Qt::Tool, QAccessible::Client}}) {
    QWidget window(nullptr, c.type);
    window.setWindowTitle(QStringLiteral("1 reminder"));
    // A child without a window type, owned by the window on the stack; it must keep the Client
    // role even inside a frame or dialog.
    auto* part = new QWidget(&window);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role) << c.type;
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("1 reminder"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(part)->role(), QAccessible::Client);
  }
}

TEST_F(AccessibleNamesTest, AShownMenuIsNamedByItsTitleOrTheButtonThatDropsItDown) {
  auto* titled = new QMenu(QStringLiteral("&Section"), window_.get());
  auto* pushed = new QMenu(window_.get());
  // The menu has no title of its own, so "More" can come only from the button it is attached to.
  Add(new QPushButton(QStringLiteral("&More")))->setMenu(pushed);
  auto* dropped = new QMenu(window_.get());
  auto* action = new QAction(QStringLiteral("New Note"), window_.get());
  action->setMenu(dropped);
  // Here the link is indirect: the menu hangs on the action, and the tool button gets both through
  // its default action.
  Add(new QToolButton)->setDefaultAction(action);
  auto* own = new QMenu(QStringLiteral("Title"), window_.get());
  own->setAccessibleName(QStringLiteral("Set In Code"));
  auto* loose = new QMenu(window_.get());
  window_->show();
  struct Case {
    QMenu* menu;
    const char* expected;
  };
  for (const Case& c : {Case{titled, "Section"}, Case{pushed, "More"}, Case{dropped, "New Note"},
                        Case{own, "Set In Code"}, Case{loose, ""}}) {
    c.menu->addAction(QStringLiteral("Entry"));
    // popup() returns at once, unlike exec(), so the name can be read while the menu is open;
    // hiding it then clears the way for the next case.
    c.menu->popup(QPoint(0, 0));
    EXPECT_EQ(AccessibleText(c.menu), QString::fromUtf8(c.expected));
    c.menu->hide();
  }
}

}  // namespace
}  // namespace Kestrin
