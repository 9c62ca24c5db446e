#include "panes/tag_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

class TagEditorControlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    editor_.resize(400, 60);
    editor_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor_));
    editor_.Events().tagsAdded = [this](const QStringList& names) {
      added_ << names;
      return !refusing_;
    };
    editor_.Events().tagRemoved = [this](const QString& tag) { removed_ << tag; };
  }
  QPoint BoxPoint(int index, bool closeMark) const {
    const TagBox& box = editor_.GetBoxLayout().boxes.at(static_cast<size_t>(index));
    const int x = closeMark ? box.closeLeft + 2 : box.left + 2;
    return QPoint(x, box.top + 2 - editor_.ScrollPosition());
  }

  TTagEditor editor_;
  QStringList added_;
  QStringList removed_;
  // The owner's answer: its notebook refuses the names.
  bool refusing_ = false;
};

TEST_F(TagEditorControlTest, TypedNamesAreReportedWithoutThoseAlreadyThereAndEmptyPieces) {
  editor_.SetTags({QStringLiteral("b")});
  editor_.SetCommaAccepts(false);
  editor_.SetSpaceAccepts(false);
  editor_.ShowEditor();
  QLineEdit* edit = editor_.GetInplaceEditor();
  ASSERT_TRUE(editor_.IsEditorVisible());
  QTest::keyClicks(edit, QStringLiteral("a, b,,a"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(added_, QStringList({"a", "a"}));
  // The control adds nothing itself; the owner refills the tags.
  EXPECT_EQ(editor_.GetTags(), QStringList({"b"}));
  // Only repeats: a beep and no report; blank: the editor just closes.
  added_.clear();
  editor_.ShowEditor();
  QTest::keyClicks(edit, QStringLiteral("B"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(added_.isEmpty());
  EXPECT_FALSE(editor_.IsEditorVisible());
  editor_.ShowEditor();
  QTest::keyClicks(edit, QStringLiteral("  "));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(added_.isEmpty());
  EXPECT_FALSE(editor_.IsEditorVisible());
}

TEST_F(TagEditorControlTest, ACommaEndsATagAndBackspaceInAnEmptyEditorRemovesTheLastEvenSorted) {
  editor_.SetSorted(true);
  editor_.SetTags(
      {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("A")});
  EXPECT_EQ(editor_.GetTags(), QStringList({"a", "B", "c"}));
  editor_.ShowEditor();
  QLineEdit* edit = editor_.GetInplaceEditor();
  QTest::keyClicks(edit, QStringLiteral("d,"));
  EXPECT_EQ(added_, QStringList({"d"}));
  ASSERT_TRUE(editor_.IsEditorVisible());
  EXPECT_TRUE(edit->text().isEmpty());
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(removed_, QStringList({"c"}));
  EXPECT_EQ(editor_.GetTags(), QStringList({"a", "B"}));
}

// A menu or another window takes the keys for a while: the editor keeps them coming back to it
// (closed, it would hand the focus to the next control), and the typed names are reported at
// once. Any other leaving closes it.
TEST_F(TagEditorControlTest, LosingTheKeysToAMenuOrAnotherWindowKeepsTheEditorOpen) {
  struct Case {
    Qt::FocusReason reason;
    QString typed;
    QStringList added;
    bool open;
  };
  const Case cases[] = {
      {Qt::PopupFocusReason, QString(), {}, true},
      {Qt::PopupFocusReason, QStringLiteral("soon"), {"soon"}, true},
      {Qt::ActiveWindowFocusReason, QStringLiteral("later"), {"later"}, true},
      {Qt::MouseFocusReason, QStringLiteral("now"), {"now"}, false},
      {Qt::TabFocusReason, QString(), {}, false},
  };
  QLineEdit* edit = editor_.GetInplaceEditor();
  for (const Case& c : cases) {
    added_.clear();
    editor_.ShowEditor();
    QTest::keyClicks(edit, c.typed);
    QFocusEvent out(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(added_, c.added) << c.reason;
    EXPECT_EQ(editor_.IsEditorVisible(), c.open) << c.reason;
    if (c.open) {
      EXPECT_TRUE(edit->text().isEmpty()) << c.reason;
    }
  }
  // The editor's own context menu is part of the typing.
  editor_.ShowEditor();
  QTest::keyClicks(edit, QStringLiteral("hal"));
  added_.clear();
  QMenu own(edit);
  own.addAction(QStringLiteral("Paste"));
  own.popup(edit->mapToGlobal(QPoint()));
  ASSERT_EQ(QApplication::activePopupWidget(), &own);
  QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(edit, &out);
  own.close();
  EXPECT_TRUE(added_.isEmpty());
  EXPECT_EQ(edit->text(), QStringLiteral("hal"));
  EXPECT_TRUE(editor_.IsEditorVisible());
}

// Names the owner could not store stay typed, with the keys, for Enter to try again: after
// Enter or a comma, and while a menu or another window has the keys; leaving the editor, the
// person leaves them.
TEST_F(TagEditorControlTest, RefusedNamesStayTypedWhileThePersonIsInTheEditor) {
  refusing_ = true;
  QLineEdit* edit = editor_.GetInplaceEditor();
  editor_.ShowEditor();
  QTest::keyClicks(edit, QStringLiteral("later"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(added_, QStringList({"later"}));
  ASSERT_TRUE(editor_.IsEditorVisible());
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), QStringLiteral("later"));
  EXPECT_TRUE(editor_.GetTags().isEmpty());
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("home,"));
  EXPECT_EQ(edit->text(), QStringLiteral("home"));

  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(edit, &away);
  EXPECT_TRUE(editor_.IsEditorVisible());
  EXPECT_EQ(edit->text(), QStringLiteral("home"));

  // Taken once the owner can store them.
  refusing_ = false;
  added_.clear();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(added_, QStringList({"home"}));
  EXPECT_TRUE(edit->text().isEmpty());

  refusing_ = true;
  added_.clear();
  QTest::keyClicks(edit, QStringLiteral("work"));
  QFocusEvent left(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(edit, &left);
  EXPECT_EQ(added_, QStringList({"work"}));
  EXPECT_FALSE(editor_.IsEditorVisible());
  EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(TagEditorControlTest, PasteAddsDelimitedTagsAndAReadOnlyControlRefusesPasteClearAndTyping) {
  editor_.SetTags({QStringLiteral("Home Office")});
  editor_.setFocus();
  editor_.CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\"Home Office\""));
  QApplication::clipboard()->setText(QStringLiteral("x, y"));
  editor_.SetReadOnly(true);
  QTest::keyClick(&editor_, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&editor_, Qt::Key_Delete);
  QTest::keyClicks(&editor_, QStringLiteral("z"));
  EXPECT_EQ(editor_.GetTags(), QStringList({"Home Office"}));
  EXPECT_FALSE(editor_.IsEditorVisible());
  // Editable: the old tags and the pasted text go through the list's delimited form.
  editor_.SetReadOnly(false);
  int changes = 0;
  editor_.Events().change = [&changes] { ++changes; };
  QTest::keyClick(&editor_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor_.GetTags(), QStringList({"Home Office", "x", "y"}));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(added_.isEmpty());
  QTest::keyClick(&editor_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(editor_.GetTags().isEmpty());
  EXPECT_EQ(TagsFromDelimitedText(QApplication::clipboard()->text()),
            QStringList({"Home Office", "x", "y"}));
}

TEST_F(TagEditorControlTest, CloseMarksAskTheConfirmationAndTheBodyReportsAClick) {
  editor_.SetTags({QStringLiteral("alpha"), QStringLiteral("parent/child")});
  QStringList clicked;
  editor_.Events().tagClick = [&clicked](int, const QString& tag) { clicked << tag; };
  bool asked = false;
  editor_.Events().removeConfirm = [&asked](int, const QString&, bool&) { asked = true; };
  QTest::mouseClick(editor_.viewport(), Qt::LeftButton, {}, BoxPoint(0, true));
  EXPECT_TRUE(asked);
  EXPECT_EQ(editor_.GetTags().size(), 2);
  editor_.Events().removeConfirm = [](int, const QString&, bool& canRemove) { canRemove = true; };
  QTest::mouseClick(editor_.viewport(), Qt::LeftButton, {}, BoxPoint(0, true));
  EXPECT_EQ(removed_, QStringList({"alpha"}));
  QTest::mouseClick(editor_.viewport(), Qt::LeftButton, {}, BoxPoint(0, false));
  EXPECT_EQ(clicked, QStringList({"parent/child"}));
  // A nested tag hints at its whole path.
  QTest::mouseMove(editor_.viewport(), BoxPoint(0, false) + QPoint(10, 0));
  EXPECT_EQ(editor_.viewport()->toolTip(), QStringLiteral("parent/child"));
  // Read-only: the close mark is plain body.
  editor_.SetReadOnly(true);
  QTest::mouseClick(editor_.viewport(), Qt::LeftButton, {}, BoxPoint(0, true));
  EXPECT_EQ(editor_.GetTags(), QStringList({"parent/child"}));
}

TEST_F(TagEditorControlTest, DraggingABoxReordersAndItsOwnPlaceChangesNothing) {
  editor_.SetReorderTags(true);
  editor_.SetTags({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
  const QPoint start = BoxPoint(0, false);
  const auto drag = [this, start](const QPoint& to) {
    QTest::mousePress(editor_.viewport(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), editor_.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor_.viewport(), &move);
    QTest::mouseRelease(editor_.viewport(), Qt::LeftButton, {}, to);
  };
  const TagBox& second = editor_.GetBoxLayout().boxes[1];
  drag(QPoint(second.left + 2, start.y()));
  EXPECT_EQ(editor_.GetTags(), QStringList({"one", "two", "three"}));
  const TagBox& last = editor_.GetBoxLayout().boxes[2];
  drag(QPoint(last.left + last.width + 2, start.y()));
  EXPECT_EQ(editor_.GetTags(), QStringList({"two", "three", "one"}));
}

TEST_F(TagEditorControlTest, WrappedAutoHeightStopsAtTheMaximum) {
  editor_.SetMultiLine(true);
  editor_.SetAutoHeight(true);
  editor_.SetTagHeight(20);
  editor_.SetSpacing(3);
  editor_.SetMaxHeight(80);
  editor_.SetTags({QStringLiteral("a")});
  EXPECT_EQ(editor_.height(), editor_.GetBoxLayout().desiredHeight);
  QStringList many;
  for (int i = 0; i < 60; ++i) many << QStringLiteral("tag number %1").arg(i);
  editor_.SetTags(many);
  EXPECT_EQ(editor_.height(), 80);
  EXPECT_GT(editor_.GetBoxLayout().desiredHeight, 80);
}

}  // namespace
}  // namespace Kestrin
