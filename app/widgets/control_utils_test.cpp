#include "widgets/control_utils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "base/exceptions.h"
#include "base/url_utils.h"
#include "interop/core_links.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(ControlUtilsTest, LengthPrefixedLists) {
  // The format is a ";" followed by length, ":" and characters for each string. The length decides
  // where a string ends, so "a;b" becomes "3:a;b" and its own semicolon needs no escaping. Lengths
  // count UTF-16 units, which is why the single emoji has length 2.
  const struct {
    QStringList strings;
    QString text;
  } cases[] = {
      {{QStringLiteral("a;b"), QStringLiteral("c:d")}, QStringLiteral(";3:a;b3:c:d")},
      {{}, QStringLiteral(";")},
      {{QString(), QStringLiteral("x")}, QStringLiteral(";0:1:x")},
      {{QString::fromUtf16(u"\U0001F600")}, QString::fromUtf16(u";2:\U0001F600")},
  };
  // Both directions run on the same pair, so a change to the format has to be made in joining and
  // splitting together.
  for (const auto& c : cases) {
    EXPECT_EQ(JoinStrings(c.strings), c.text);
    EXPECT_EQ(SplitToStrings(c.text), c.strings) << c.text.toStdString();
  }
  // Without ";" the text is read from its start; a length past the end takes what is there.
  EXPECT_EQ(SplitToStrings(QStringLiteral("5:ab")), QStringList{QStringLiteral("ab")});
  // Text before the ";" is skipped, and the trailing "3" is dropped because no ":" follows it.
  EXPECT_EQ(SplitToStrings(QStringLiteral("xx;2:ab3")), QStringList{QStringLiteral("ab")});
  // A negative, a non-numeric and an empty length are refused with an exception, unlike a length
  // that is merely too large.
  for (const char16_t* bad : {u";-3:abc", u";x:abc", u";:abc"})
    EXPECT_THROW(SplitToStrings(QString::fromUtf16(bad)), InvalidArgumentException);
  // Positions count from 1, so "c" in "abc" is at 3 and 0 is free to mean that the text is absent.
  EXPECT_EQ(FindText(QStringLiteral("abc"), QStringLiteral("c")), 3);
  EXPECT_EQ(FindText(QStringLiteral("abc"), QStringLiteral("d")), 0);
}

TEST(ControlUtilsTest, CombosAndKeys) {
  EnsureTestApplication();
  QComboBox combo;
  combo.addItem(QStringLiteral("a"), 10);
  combo.addItem(QStringLiteral("b"), 20);
  combo.addItem(QStringLiteral("c"), 30);
  // One index below the range and one just past the last of three items. The combo is put on 2
  // before each call, so the 0 read afterwards must come from the call.
  for (int index : {-1, 3}) {
    combo.setCurrentIndex(2);
    SetComboItemIndexSafe(&combo, index);
    EXPECT_EQ(combo.currentIndex(), 0);
  }
  SetComboItemIndexSafe(&combo, 1);
  EXPECT_EQ(GetSelectedImageComboTag(&combo).toInt(), 20);
  SelectImageComboItemByTag(&combo, 30);
  EXPECT_EQ(combo.currentIndex(), 2);
  // A tag that no item carries leaves the selection alone, whereas an index out of range falls
  // back to the first item.
  SelectImageComboItemByTag(&combo, 99);
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(GetCheckComboItemsText(&combo), QStringLiteral("a\nb\nc\n"));

  QComboBox checks;
  // The combo is the model's parent and frees it. The cast further down relies on the model being
  // a QStandardItemModel.
  checks.setModel(new QStandardItemModel(&checks));
  // Both kinds of line ending split the text, and the final one adds no empty item. The second
  // call appends to the two items instead of replacing them, so three come back.
  FillCheckComboItems(&checks, QStringLiteral("one\r\ntwo\n"));
  FillCheckComboItems(&checks, QStringLiteral("three"));
  EXPECT_EQ(GetCheckComboItemsText(&checks), QStringLiteral("one\ntwo\nthree\n"));
  EXPECT_TRUE(static_cast<QStandardItemModel*>(checks.model())->item(0)->isCheckable());

  // Down with a modifier is not taken, so the key keeps its value. The key is passed by reference,
  // and a 0 in it afterwards tells the caller that the press was used up, as the last check here
  // expects.
  for (auto modifiers : {Qt::AltModifier, Qt::ControlModifier, Qt::ShiftModifier}) {
    int key = Qt::Key_Down;
    DropDownOnDownKey(&combo, key, modifiers);
    EXPECT_EQ(key, Qt::Key_Down);
  }
  int key = Qt::Key_Up;
  DropDownOnDownKey(&combo, key, Qt::NoModifier);
  EXPECT_EQ(key, Qt::Key_Up);
  combo.show();
  key = Qt::Key_Down;
  DropDownOnDownKey(&combo, key, Qt::NoModifier);
  EXPECT_EQ(key, 0);
  combo.hidePopup();
}

TEST(ControlUtilsTest, BarButtonsAndEditors) {
  EnsureTestApplication();
  // Actions 0 and 1 carry tag 7, actions 2 and 3 carry tag 8, and the four share group 1. The list
  // holds bare pointers; the owner object deletes the actions.
  QList<QAction*> actions;
  QObject owner;
  for (int i = 0; i < 4; ++i) {
    auto* action = new QAction(&owner);
    action->setCheckable(true);
    action->setProperty(kActionTagProperty, i < 2 ? 7 : 8);
    action->setProperty(kActionGroupIndexProperty, 1);
    actions << action;
  }
  // Two actions have tag 8, and the first in list order is the answer.
  EXPECT_EQ(FindBarButtonByTag(actions, 8), actions[2]);
  EXPECT_EQ(FindBarButtonByTag(actions, 9), nullptr);
  // A group without a checked action gives null, just as an unknown group does below.
  EXPECT_EQ(FindDownButtonOfGroup(actions, 1), nullptr);
  actions[3]->setChecked(true);
  EXPECT_EQ(FindDownButtonOfGroup(actions, 1), actions[3]);
  EXPECT_EQ(FindDownButtonOfGroup(actions, 2), nullptr);

  QToolBar bar;
  auto* button = new QToolButton(&bar);
  // QToolButton::setMenu does not take ownership, so the button is made the menu's parent to have
  // it freed.
  auto* menu = new QMenu(button);
  button->setMenu(menu);
  DisableDropDownButtons(&bar);
  EXPECT_FALSE(menu->isEnabled());
  EnableDropDownButtons(&bar);
  EXPECT_TRUE(menu->isEnabled());

  QSpinBox spin;
  // Qt shows the special text while the value equals the minimum, here 0, so a spin box holding 5
  // does not count as empty.
  spin.setSpecialValueText(QStringLiteral("none"));
  spin.setRange(0, 10);
  spin.setValue(5);
  EXPECT_TRUE(IsSpinEdit(&spin));
  EXPECT_TRUE(IsTextEdit(&spin));
  EXPECT_FALSE(IsSpinEditEmpty(&spin));
  ClearSpinEdit(&spin);
  EXPECT_TRUE(IsSpinEditEmpty(&spin));

  QLineEdit line(QStringLiteral("abc"));
  MoveCaretToStart(&line);
  EXPECT_TRUE(IsCaretAtStart(&line));
  MoveCaretToEnd(&line);
  EXPECT_TRUE(IsCaretAtEnd(&line));
  EXPECT_FALSE(IsSpinEdit(&line));

  QPushButton plain(QStringLiteral("Save && Close"));
  // The expected width measures the caption as it is drawn, where "&&" stands for a single "&",
  // and adds the fixed 16 and 44 to it.
  ScaleButtonToCaption(&plain, 2.0);
  EXPECT_EQ(plain.width(),
            plain.fontMetrics().horizontalAdvance(QStringLiteral("Save & Close")) + 16 + 44);
}

TEST(ControlUtilsTest, BarLayoutsTravelThroughTheirSectionsMainGroup) {
  EnsureTestApplication();
  // The folder is declared before the settings so that it is destroyed after them; QSettings may
  // still write its file in its destructor.
  QTemporaryDir folder;
  QSettings ini(folder.filePath(QStringLiteral("layout.ini")), QSettings::IniFormat);
  // QMainWindow matches saved bars to live ones by object name, so both windows must call their
  // bar "Bar" for the state to carry over.
  auto makeWindow = [](Qt::ToolBarArea area) {
    auto window = std::make_unique<QMainWindow>();
    auto* bar = new QToolBar(window.get());
    bar->setObjectName(QStringLiteral("Bar"));
    window->addToolBar(area, bar);
    return window;
  };
  const auto source = makeWindow(Qt::LeftToolBarArea);
  // The section passed in ends with a dot, and "Main" is joined to it to form the settings group
  // that holds the "State" key.
  SaveBarLayout(source.get(), ini, QStringLiteral("Workspace."));
  EXPECT_TRUE(ini.contains(QStringLiteral("Workspace.Main/State")));

  const auto target = makeWindow(Qt::TopToolBarArea);
  auto* bar = target->findChild<QToolBar*>(QStringLiteral("Bar"));
  // A section that holds nothing leaves the bars as they are.
  LoadBarLayout(target.get(), ini, QStringLiteral("Other."));
  EXPECT_EQ(target->toolBarArea(bar), Qt::TopToolBarArea);
  LoadBarLayout(target.get(), ini, QStringLiteral("Workspace."));
  EXPECT_EQ(target->toolBarArea(bar), Qt::LeftToolBarArea);
}

TEST(ControlUtilsTest, NeighbourToSelect) {
  EnsureTestApplication();
  QListWidget list;
  // Rows 1 and 2 are selected together further down, which the default single selection would not
  // permit.
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(FindNeighbourToSelect(&list), nullptr);
  list.addItem(QStringLiteral("only"));
  SelectFirstListItem(&list);
  EXPECT_EQ(list.currentItem(), list.item(0));
  EXPECT_EQ(FindNeighbourToSelect(&list), nullptr);
  list.addItems({QStringLiteral("b"), QStringLiteral("c")});
  // With only row 1 selected the answer is row 2 below it. Once row 2 is selected as well, the
  // search turns to row 0 above. An empty list and a list whose one row is selected both give
  // null.
  list.item(0)->setSelected(false);
  list.item(1)->setSelected(true);
  EXPECT_EQ(FindNeighbourToSelect(&list), list.item(2));
  list.item(2)->setSelected(true);  // the one below is selected too: the one above
  EXPECT_EQ(FindNeighbourToSelect(&list), list.item(0));
}

// Keeps what the link code sends: a caption and target joined by "|" for InsertLink, and the
// decoded markup for InsertHtml. A test can thus tell which of the two routes was taken.
class RecordingTarget : public LinkInsertionTarget {
 public:
  QStringList links;
  QString html;
  void InsertLink(const QString& caption, const QString& target) override {
    links << caption + QLatin1Char('|') + target;
  }
  void InsertHtml(const QByteArray& utf8Html) override { html += QString::fromUtf8(utf8Html); }
};

TEST(ControlUtilsTest, FileLinks) {
  RecordingTarget none;
  InsertFileLinks(none, {}, false, QString());
  EXPECT_TRUE(none.links.isEmpty() && none.html.isEmpty());

  RecordingTarget one;
  // A single file goes through InsertLink, with its file name as the caption and its full path as
  // the URI.
  InsertFileLinks(one, {QStringLiteral("/data/docs/a b.txt")}, false, QString());
  EXPECT_EQ(one.links, QStringList{QStringLiteral("a b.txt|") +
                                   FilePathToUri(QStringLiteral("/data/docs/a b.txt"))});
  EXPECT_TRUE(one.html.isEmpty());

  RecordingTarget several;
  // Several files arrive as one piece of HTML, a paragraph for each. With relative links asked
  // for, paths are taken from the folder of Notes.knb: x.txt lies beside it, while R&D.txt is one
  // level up and becomes "../R&D.txt". The "&" is escaped in the caption as well as in the
  // address.
  InsertFileLinks(several, {QStringLiteral("/data/docs/x.txt"), QStringLiteral("/data/R&D.txt")},
                  true, QStringLiteral("/data/docs/Notes.knb"));
  EXPECT_TRUE(several.links.isEmpty());
  EXPECT_EQ(several.html,
            QStringLiteral("<p><a href=\"%1\">x.txt</a></p><p><a href=\"%2\">R&amp;D.txt</a></p>")
                .arg(FilePathToUri(QStringLiteral("x.txt")).toHtmlEscaped(),
                     FilePathToUri(QStringLiteral("../R&D.txt")).toHtmlEscaped()));
}

}  // namespace
}  // namespace Kestrin
