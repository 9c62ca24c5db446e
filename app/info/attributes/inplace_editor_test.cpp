/*
 * Drives the popup with simulated keys, the clipboard and changes of active window, and checks
 * what its callback receives. Open starts an edit and records the outcome in ended_, whose call
 * count shows whether the edit has ended and that it did so once. The last test checks the font
 * scaling arithmetic without a popup.
 */
#include "info/attributes/inplace_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>

#include "platform/test_application.h"
#include "settings/options.h"
#include "widgets/auto_complete.h"

namespace Kestrin {
namespace {

struct Ended {
  int calls = 0;
  QString text;
  bool changed = false;
  bool tab = false;
};

class InplaceEditorTest : public ::testing::Test {
 protected:
  // The application comes first because widgets need one. Options exist before the popup and
  // outlive it in TearDown, since its Enter handling reads them.
  void SetUp() override {
    EnsureTestApplication();
    CreateOptions();
    editor_ = std::make_unique<TInplaceEditor>();
  }
  void TearDown() override {
    editor_.reset();
    DestroyOptions();
  }
  // The record is reset before Show. An edit still open would be ended by Show and counted in the
  // new record, so a test ends one edit before opening another. Activating the popup lets a later
  // switch of window count as a deactivation.
  void Open(const QString& text) {
    ended_ = Ended();
    editor_->Show(QPoint(10, 10), text, [this](const QString& t, bool changed, bool tab) {
      ++ended_.calls;
      ended_.text = t;
      ended_.changed = changed;
      ended_.tab = tab;
    });
    QApplication::setActiveWindow(editor_.get());
  }
  QWidget* Input() { return editor_->GetEditor(); }

  std::unique_ptr<TInplaceEditor> editor_;
  Ended ended_;
};

// After 1020 typed characters there is room for four, so the seven pasted ones are cut to "bcde"
// and the keys that follow are dropped.
TEST_F(InplaceEditorTest, TypingAndPastingStopAt1024Characters) {
  Open(QString());
  QTest::keyClicks(Input(), QString(1020, QLatin1Char('a')));
  QApplication::clipboard()->setText(QStringLiteral("bcdefgh"));
  editor_->GetEditor()->paste();
  QTest::keyClicks(Input(), QStringLiteral("xyz"));
  EXPECT_EQ(editor_->GetEditor()->toPlainText(),
            QString(1020, QLatin1Char('a')) + QStringLiteral("bcde"));
  QTest::keyClick(Input(), Qt::Key_Return);
  ASSERT_EQ(ended_.calls, 1);
  EXPECT_TRUE(ended_.changed);
  EXPECT_EQ(ended_.text.size(), 1024);
}

// Room is 1024 - 1500 = -476, so the typed letters are refused and the document stays unmodified.
TEST_F(InplaceEditorTest, ALongerCommentOpenedAndClosedStaysWhole) {
  const QString comment(1500, QLatin1Char('c'));
  Open(comment);
  QTest::keyClicks(Input(), QStringLiteral("more"));
  QTest::keyClick(Input(), Qt::Key_Return);
  ASSERT_EQ(ended_.calls, 1);
  EXPECT_FALSE(ended_.changed);
  EXPECT_EQ(ended_.text, comment);
}

TEST_F(InplaceEditorTest, EnterShiftEnterAndTheOlderShortcutOption) {
  struct Case {
    bool older;
    Qt::KeyboardModifiers newLine;
    Qt::KeyboardModifiers closes;
  };
  // Each case pairs the option with the modifier that breaks the line and the one that closes.
  for (const Case& c : {Case{false, Qt::ShiftModifier, Qt::NoModifier},
                        Case{true, Qt::NoModifier, Qt::ControlModifier}}) {
    GetOptions()->oldInplaceEditorCloseShortcut = c.older;
    Open(QStringLiteral("a"));
    QTest::keyClick(Input(), Qt::Key_Return, c.newLine);
    QTest::keyClicks(Input(), QStringLiteral("b"));
    EXPECT_EQ(ended_.calls, 0) << c.older;
    QTest::keyClick(Input(), Qt::Key_Return, c.closes);
    ASSERT_EQ(ended_.calls, 1) << c.older;
    EXPECT_EQ(ended_.text, QStringLiteral("a\nb")) << c.older;
    EXPECT_FALSE(editor_->isVisible());
  }
}

TEST_F(InplaceEditorTest, TabEscAndTheCloseButton) {
  Open(QStringLiteral("x"));
  QTest::keyClick(Input(), Qt::Key_Tab);
  ASSERT_EQ(ended_.calls, 1);
  EXPECT_TRUE(ended_.tab);
  EXPECT_EQ(ended_.text, QStringLiteral("x"));

  Open(QStringLiteral("x"));
  QTest::keyClicks(Input(), QStringLiteral("y"));
  QTest::keyClick(Input(), Qt::Key_Escape);
  ASSERT_EQ(ended_.calls, 1);
  EXPECT_TRUE(editor_->IsCancelled());
  EXPECT_FALSE(ended_.changed);

  Open(QStringLiteral("x"));
  EXPECT_FALSE(editor_->IsCancelled());
  QTest::keyClicks(Input(), QStringLiteral("y"));
  editor_->GetCloseButton()->click();
  ASSERT_EQ(ended_.calls, 1);
  EXPECT_FALSE(editor_->IsCancelled());
  EXPECT_TRUE(ended_.changed);
  EXPECT_EQ(ended_.text, QStringLiteral("xy"));
}

// First the completion popup becomes active, which must leave the edit open. The editor is then
// made active again, so that the move to a plain widget is a fresh deactivation and ends the edit.
TEST_F(InplaceEditorTest, TheCompletionPopupKeepsTheEditAnotherWindowEndsIt) {
  Open(QStringLiteral("x"));
  TAutoComplete* popup = GetAutoCompleteForm();
  popup->AddItem(QStringLiteral("xylophone"));
  popup->Filter(QStringLiteral("x"), false, nullptr);
  popup->ShowAt(10, 40, QString());
  QApplication::setActiveWindow(popup);
  QCoreApplication::processEvents();
  EXPECT_EQ(ended_.calls, 0);
  EXPECT_TRUE(editor_->IsEditing());
  popup->HideAndClear();
  QApplication::setActiveWindow(editor_.get());
  QWidget noteList;
  noteList.show();
  QApplication::setActiveWindow(&noteList);
  QCoreApplication::processEvents();
  EXPECT_EQ(ended_.calls, 1);
}

// Sizes are doubled, so 30 means 15 points. The zero screen DPI checks that the size comes back
// unchanged instead of being divided.
TEST(InplaceEditorScaling, ATenPointStyleBecomesFifteenAt144DpiAgainst96) {
  EXPECT_EQ(TInplaceEditor::ScaledDoubledSize(20, 144, 96), 30);
  EXPECT_EQ(TInplaceEditor::ScaledDoubledSize(20, 96, 96), 20);
  EXPECT_EQ(TInplaceEditor::ScaledDoubledSize(20, 96, 0), 20);
}

}  // namespace
}  // namespace Kestrin
