/*
 * Tests the shared hint window through real Qt widgets and simulated mouse events, with a skin
 * switched on where colours matter. Each test fills the window through one of two fixture helpers,
 * then checks its height, text, colours or visibility. The window is a singleton that outlives a
 * test, so set-up fixes its size and tear-down hides it and drops the skin.
 */
#include "panes/tree_editor_hint.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "panes/note_list_appearance.h"
#include "platform/test_application.h"
#include "widgets/look_and_feel.h"
#include "widgets/skin.h"

namespace Kestrin {
namespace {

class TreeEditorHintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object must exist before the first widget, and the getter may create the
    // window. The fixed width matters because text wraps to it, and the wrapping decides the
    // fitted height.
    EnsureTestApplication();
    hint = GetTreeEditorHint();
    hint->resize(300, 50);
  }
  void TearDown() override {
    hint->HideHintWindow();
    SetActiveSkin(nullptr);
  }
  void FillComment(const QString& text) {
    hint->Clear();
    hint->AddCaption(QStringLiteral("Comment:"));
    hint->AddText(text);
    hint->SetHideOnMouseMove(true);
    hint->Format();
  }
  // Shows the window as well, unlike the comment helper, because chip hit tests and mouse events
  // need a laid-out, exposed viewer.
  void FillTags(const QStringList& tags, std::function<void(const QString&)> handler) {
    hint->Clear();
    hint->AddCaption(QStringLiteral("Tags:"));
    hint->AddChips(tags, FormatTagForHint);
    hint->SetHideOnMouseMove(false);
    hint->SetLinkHandler(std::move(handler));
    hint->Format();
    hint->ShowHintWindow();
    (void)QTest::qWaitForWindowExposed(hint);
  }
  TreeEditorHint* hint = nullptr;
};

TEST_F(TreeEditorHintTest, OneWindowWhoseHeightFollowsTheTextUpToTheLimit) {
  EXPECT_EQ(GetTreeEditorHint(), hint);
  FillComment(QStringLiteral("short"));
  const int shortHeight = hint->height();
  const int document = static_cast<int>(std::ceil(hint->GetViewer()->document()->size().height()));
  // The 8 is the extra height below the text. The frame counts twice, for top and bottom.
  EXPECT_EQ(shortHeight, document + hint->GetViewer()->frameWidth() * 2 + 8);
  EXPECT_LT(shortHeight, 100);
  // 200 lines exceed the limit of 400, so the height stops there and the rest is reached by
  // scrolling.
  FillComment(QString(QStringLiteral("line\n")).repeated(200));
  EXPECT_EQ(hint->height(), 400);
  hint->ShowHintWindow();
  (void)QTest::qWaitForWindowExposed(hint);
  EXPECT_TRUE(hint->GetViewer()->verticalScrollBar()->isVisible());
}

TEST_F(TreeEditorHintTest, MarkupInATextShowsAsText) {
  FillComment(QStringLiteral("<b>x</b>"));
  EXPECT_TRUE(hint->GetViewer()->toPlainText().contains(QStringLiteral("<b>x</b>")));
  FillTags({QStringLiteral("<i>t</i>")}, nullptr);
  EXPECT_TRUE(hint->GetViewer()->toPlainText().contains(QStringLiteral("x<i>t</i>x")));
}

TEST_F(TreeEditorHintTest, ThemesGiveTheirColoursAndOnlyTheDarkOneAFrame) {
  SetActiveSkin(nullptr);
  hint->ApplyThemeColors();
  EXPECT_FALSE(hint->GetFrameColor().isValid());
  // The stored 15856113 is 0xF1F1F1, thus 241 per channel, and 13355979 is 0xCBCBCB, thus 203.
  EXPECT_EQ(hint->GetChipColors(false).fill, QColor(241, 241, 241));
  EXPECT_EQ(hint->GetChipColors(false).frame, QColor(203, 203, 203));
  EXPECT_EQ(hint->GetChipColors(false).text, QColor(Qt::black));

  SetActiveSkin(CreateBuiltInSkin(DarkSkinName));
  FillComment(QStringLiteral("dark"));
  hint->ShowHintWindow();
  (void)QTest::qWaitForWindowExposed(hint);
  const QColor frame = hint->GetFrameColor();
  ASSERT_TRUE(frame.isValid());
  // The frame of the skin's own hints.
  EXPECT_EQ(frame, GetActiveSkin()->FindColor(QStringLiteral("ContainerBorderColor"))->ToQColor());
  EXPECT_EQ(hint->GetChipColors(false).fill, GetSkinSelectionColor().ToQColor());
  EXPECT_EQ(hint->GetChipColors(true).fill, GetFaintSelectionColor().ToQColor());
  const QImage picture = hint->GetViewer()->viewport()->grab().toImage();
  // Samples the middle of the left and top edges, where the frame occupies the outermost pixels.
  EXPECT_EQ(QColor(picture.pixel(0, picture.height() / 2)), frame);
  EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, 0)), frame);
}

TEST_F(TreeEditorHintTest, CommentHintClosesOnTheFirstMouseMove) {
  FillComment(QStringLiteral("a comment"));
  hint->ShowHintWindow();
  (void)QTest::qWaitForWindowExposed(hint);
  QTest::mouseMove(hint->GetViewer()->viewport(), QPoint(20, 10));
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(TreeEditorHintTest, TagHintStaysOverItsChipsAndRunsAChipAfterClosing) {
  QString clicked;
  // Starts as true, so the later check also fails if the handler never runs.
  bool visibleWhenRun = true;
  FillTags({QStringLiteral("alpha"), QStringLiteral("beta two")}, [&](const QString& tag) {
    clicked = tag;
    visibleWhenRun = hint->isVisible();
  });
  QWidget* port = hint->GetViewer()->viewport();
  // Find the second chip by walking the text's line.
  QPoint chip;
  for (int x = 2; x < port->width() && chip.isNull(); ++x) {
    for (int y = 2; y < port->height(); ++y) {
      const QString anchor = hint->GetChipAt(QPoint(x, y));
      // Anchors end in the chip's zero-based index, so 1 is the second tag. Stepping two pixels in
      // from the first hit keeps the mouse off the chip's border.
      if (anchor.endsWith(QLatin1Char('1'))) {
        chip = QPoint(x + 2, y + 2);
        break;
      }
    }
  }
  ASSERT_FALSE(chip.isNull());
  QTest::mouseMove(port, chip);
  EXPECT_TRUE(hint->isVisible());
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, chip);
  EXPECT_EQ(clicked, QStringLiteral("beta two"));
  EXPECT_FALSE(visibleWhenRun);
  EXPECT_FALSE(hint->isVisible());

  // Reaching the edge closes it.
  FillTags({QStringLiteral("alpha")}, nullptr);
  QTest::mouseMove(port, QPoint(10, 5));
  EXPECT_TRUE(hint->isVisible());
  QTest::mouseMove(port, QPoint(port->width() - 1, 5));
  EXPECT_FALSE(hint->isVisible());
}

}  // namespace
}  // namespace Kestrin
