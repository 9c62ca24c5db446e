/*
 * Moves the focus, types text and sets placeholders, then checks what the painter leaves in the
 * edit. The fixture puts an edit and a button on a form; the button is there to take the focus
 * away from the edit. Tests that look the painter up on the form call Show() first, because it is
 * attached when the form shows. The test for an edit without a hint uses two loose edits instead
 * and compares their pictures.
 */
#include "widgets/text_hint_painter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/test_application.h"
#include "widgets/base_form.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

class TextHintPainterTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    // The form owns the layout, and adding the edit and the button to it makes them children of
    // the form, so the raw pointers need no delete.
    layout_ = new QVBoxLayout(&form_);
    edit_ = new QLineEdit();
    edit_->setPlaceholderText(QStringLiteral("Filter notes"));
    other_ = new QPushButton(QStringLiteral("Other"));
    layout_->addWidget(edit_);
    layout_->addWidget(other_);
  }
  void Show() {
    form_.show();
    QApplication::setActiveWindow(&form_);
    // Without this the edit could hold the focus from the start, and its hint would be hidden.
    other_->setFocus();
  }

  BaseForm form_;
  QVBoxLayout* layout_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* other_ = nullptr;
};

TEST_F(TextHintPainterTest, TheHintShowsOnlyWhileTheEditIsEmptyAndUnfocused) {
  Show();
  TextHintPainter* painter = FindTextHintPainter(edit_);
  ASSERT_NE(painter, nullptr) << "the form attaches one when it shows";
  EXPECT_TRUE(painter->IsHintShown());
  EXPECT_EQ(edit_->placeholderText(), QStringLiteral("Filter notes"));

  edit_->setFocus();
  ASSERT_TRUE(edit_->hasFocus());
  EXPECT_FALSE(painter->IsHintShown());
  EXPECT_TRUE(edit_->placeholderText().isEmpty());

  QTest::keyClicks(edit_, QStringLiteral("a"));
  other_->setFocus();
  EXPECT_FALSE(painter->IsHintShown()) << "text hides the hint after leaving too";

  // The edit still holds "a". Backspace empties it, but the focus alone keeps the hint away until
  // the button takes over.
  edit_->setFocus();
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_FALSE(painter->IsHintShown());
  other_->setFocus();
  EXPECT_TRUE(painter->IsHintShown());
  EXPECT_EQ(edit_->placeholderText(), QStringLiteral("Filter notes"));

  // Text set without focus: typing's change notice alone removes the hint, deleting brings it back.
  edit_->setText(QStringLiteral("x"));
  EXPECT_FALSE(painter->IsHintShown());
  edit_->clear();
  EXPECT_TRUE(painter->IsHintShown());
}

TEST_F(TextHintPainterTest, AHintSetLaterBecomesTheOnlyHint) {
  Show();
  TextHintPainter* painter = FindTextHintPainter(edit_);
  ASSERT_NE(painter, nullptr);
  edit_->setFocus();
  edit_->setPlaceholderText(QStringLiteral("Search"));
  // The new placeholder sends no event that the painter handles by itself; the paint event is
  // where the difference from given_ is noticed.
  edit_->repaint();
  QApplication::processEvents();
  EXPECT_TRUE(edit_->placeholderText().isEmpty()) << "no native hint while focused";
  other_->setFocus();
  EXPECT_EQ(painter->GetHint(), QStringLiteral("Search"));
  EXPECT_EQ(edit_->placeholderText(), QStringLiteral("Search"));
  // Attaching again keeps the one painter.
  EXPECT_EQ(AttachTextHintPainter(edit_), painter);
  EXPECT_EQ(edit_->findChildren<QObject*>(painter->objectName()).size(), 1);
}

TEST_F(TextHintPainterTest, AnEditWithoutHintLooksAsWithoutAPainter) {
  QLineEdit plain;
  QLineEdit painted;
  // Both edits need the same size, or their pictures could not be equal.
  for (QLineEdit* edit : {&plain, &painted}) edit->resize(160, 24);
  AttachTextHintPainter(&painted);
  EXPECT_FALSE(FindTextHintPainter(&painted)->IsHintShown());
  EXPECT_EQ(plain.grab().toImage(), painted.grab().toImage());
}

TEST_F(TextHintPainterTest, TheHintTakesTheSkinsSoftTextColour) {
  Show();
  const QColor soft = GetSkinNamedColor().ToQColor();
  EXPECT_EQ(edit_->palette().color(QPalette::PlaceholderText), soft);
}

}  // namespace
}  // namespace Kestrin
