#include "panes/note_list_appearance.h"

#include <gtest/gtest.h>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(NoteListAppearanceTest, KindImagesAndOverlays) {
  struct Case {
    NoteKind kind;
    int image;
    int overlay;
    int pickerOverlay;
  };
  // icon, clone, locked, task, completed
  const Case cases[] = {
      {{0, false, false, false, false}, 53, -1, 9},
      {{38, false, false, true, true}, 53 + 36, -1, 9},    // a completed task, plain icon
      {{159, false, false, true, false}, 53 + 38, -1, 9},  // a task, plain icon
      {{7, false, false, true, false}, 60, 6, 9},          // a task keeps its own icon
      {{7, false, false, true, true}, 60, 7, 9},
      {{0, false, true, false, false}, 53, 8, 10},
      {{0, true, false, false, false}, 53, 11, 14},
      {{7, true, false, true, false}, 60, 12, 14},
      {{7, true, false, false, true}, 60, 13, 14},
      {{7, true, true, true, true}, 60, 15, 16},  // a locked clone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNoteTypeImageIndex(c.kind), c.image) << c.kind.icon;
    EXPECT_EQ(GetNoteImageIndex(c.kind, 0), c.overlay) << c.kind.icon << c.kind.clone;
    EXPECT_EQ(GetNoteImageIndex(c.kind, kPickerOverlayMode), c.pickerOverlay) << c.kind.icon;
  }
  EXPECT_EQ(StateToImageIndex(5), 58);
  EXPECT_EQ(ImageIndexToState(58), 5);
  EXPECT_EQ(NotebookIconToImageIndex(3), 22);
}

TEST(NoteListAppearanceTest, CellHintTexts) {
  const QString long3000 = QString(QStringLiteral("word ")).repeated(600);
  const QString hint = MakeValueHintText(long3000);
  QString unwrapped = hint;
  unwrapped.remove(QStringLiteral("\r\n"));
  EXPECT_EQ(unwrapped, long3000.left(1024) + QStringLiteral(".."));
  for (const QString& line : hint.split(QStringLiteral("\r\n"))) EXPECT_LE(line.size(), 100);
  EXPECT_EQ(WrapHintText(QString(150, QLatin1Char('a')), 100),
            QString(100, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(50, QLatin1Char('a')));
  EXPECT_EQ(WrapHintText(QStringLiteral("ab-cd"), 3), QStringLiteral("ab-\r\ncd"));

  EXPECT_EQ(MakeUrlHintText(QString(), false), QStringLiteral("[no URL]"));
  EXPECT_EQ(MakeUrlHintText(QString(), true), QStringLiteral("Stored Content ([no URL])"));
  EXPECT_EQ(MakeUrlHintText(QStringLiteral("http://a"), false), QStringLiteral("http://a"));
  EXPECT_EQ(AppendNotePath(QStringLiteral("A/B"), QStringLiteral("Title")),
            QStringLiteral("Title\nA/B"));
  EXPECT_EQ(AppendNotePath(QString(), QString()), QStringLiteral("[Root]"));
  EXPECT_EQ(FormatTagForHint(QStringLiteral("a b")), QStringLiteral("xa.bx"));
}

TEST(NoteListAppearanceTest, ShortValuesShowNoHintAndTitlesLoseTheImageWidth) {
  EnsureTestApplication();
  TreeList tree;
  const QRect cell(0, 0, 100, 18);
  EXPECT_FALSE(IsValueCutOff(QStringLiteral("short"), 40, cell, true, tree));
  EXPECT_TRUE(IsValueCutOff(QStringLiteral("long"), 140, cell, false, tree));
  tree.SetImages({QPixmap(16, 16)});
  tree.SetStateImages({QPixmap(16, 16)});
  EXPECT_FALSE(IsValueCutOff(QString(), 68, cell, true, tree));
  EXPECT_TRUE(IsValueCutOff(QString(), 69, cell, true, tree));
  EXPECT_FALSE(IsValueCutOff(QString(), 99, cell, false, tree));
}

TEST(NoteListAppearanceTest, HintsNearTheScreenCornerOpenAboveAndToTheLeft) {
  const QRect work(0, 0, 1920, 1080);
  const QSize size(300, 120);
  const QRect middle(500, 400, 200, 18);
  EXPECT_EQ(PlaceCommentHint(middle, size, work), QPoint(500, 418));
  const QRect corner(1800, 1050, 100, 18);
  EXPECT_EQ(PlaceCommentHint(corner, size, work), QPoint(1900 - 300, 1068 - 120 - 18));
  EXPECT_EQ(PlaceTagsHint(middle, size, work, 1), QPoint(699, 400));
  EXPECT_EQ(PlaceTagsHint(corner, size, work, 1), QPoint(1899 - 300 - 100, 1050 + 18 - 120));
}

}  // namespace
}  // namespace Kestrin
