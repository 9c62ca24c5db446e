/*
 * Runs the tag parser and the caret functions over small tables of texts, with no notebook
 * involved. The first tests cover the two ways into the list, cleaned through AddTags and
 * unchecked through the constructor, and the later ones the span at the caret and the list of
 * other tags.
 */
#include "sessions/tag_parser.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(TagParserTest, CleaningSplittingAndDuplicates) {
  // text1 is what GetText must give for the parsed tags, joined by ", " whatever kind split them.
  // Kind 7 has no separator, so "x, y" stays one name, and the double blank in the kind 2 case
  // adds no empty name.
  struct Case {
    QString text;
    int kind;
    QStringList tags;
    QString text1;
  };
  const Case cases[] = {
      {QStringLiteral(" work, Urgent ,work,  urgent "),
       0,
       {QStringLiteral("work"), QStringLiteral("Urgent")},
       QStringLiteral("work, Urgent")},
      {QStringLiteral("a=b,\r\nc"),
       0,
       {QStringLiteral("ab"), QStringLiteral("c")},
       QStringLiteral("ab, c")},
      {QStringLiteral(", ,  one ,,"), 0, {QStringLiteral("one")}, QStringLiteral("one")},
      {QStringLiteral("red green  blue"),
       2,
       {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")},
       QStringLiteral("red, green, blue")},
      {QStringLiteral("x, y"), 7, {QStringLiteral("x, y")}, QStringLiteral("x, y")},
      {QString(), 0, {}, QString()},
  };
  for (const Case& c : cases) {
    TagParser parser(QString(), 1);
    parser.AddTags(c.text, c.kind);
    EXPECT_EQ(parser.GetTags(), c.tags) << c.text.toStdString();
    EXPECT_EQ(parser.GetText(), c.text1);
    EXPECT_EQ(parser.IsEmpty(), c.tags.isEmpty());
  }
}

TEST(TagParserTest, ConstructorKeepsTheTextAsItStands) {
  const TagParser twice(QStringLiteral("a=1, a=1"), 0);
  // The blank after the comma is gone, while "=" and the repeated name stay.
  EXPECT_EQ(twice.GetTags(), (QStringList{QStringLiteral("a=1"), QStringLiteral("a=1")}));
  EXPECT_EQ(twice.ToText(0), QStringLiteral("a=1,a=1"));
  EXPECT_EQ(twice.ToText(2), QStringLiteral("a=1 a=1"));
  EXPECT_EQ(twice.ToText(9), QStringLiteral("a=1a=1"));

  TagParser parser(QStringLiteral("Work"), 0);
  EXPECT_TRUE(parser.Contains(QStringLiteral("WORK")));
  parser.AddTag(QStringLiteral("work"));
  EXPECT_EQ(parser.GetTags().size(), 1);
  parser.SetAllowDuplicates(true);
  parser.AddTag(QStringLiteral("work"));
  // The list is "Work", "work" at this point. The "work" left over shows that the first match
  // went, not the one added last.
  parser.Remove(QStringLiteral("wOrK"));
  EXPECT_EQ(parser.GetTags(), QStringList{QStringLiteral("work")});
  parser.Remove(QStringLiteral("none"));
  QStringList target{QStringLiteral("first")};
  parser.AppendTo(target);
  EXPECT_EQ(target, (QStringList{QStringLiteral("first"), QStringLiteral("work")}));
}

// The span from start to end is what autocompletion replaces: the whole tag, never a comma.
TEST(TagParserTest, TagAtTheCaret) {
  // start and end are the untrimmed span, tag is the trimmed text. In "abc, de" the comma at 3
  // gives start 4, which is the blank, yet the tag is "de". "abc," with caret 4 has an empty span
  // after its last comma.
  struct Case {
    QString text;
    int caret;
    int start;
    int end;
    QString tag;
  };
  const Case cases[] = {
      {QStringLiteral("alpha"), 5, 0, 5, QStringLiteral("alpha")},
      {QStringLiteral("alpha"), 2, 0, 5, QStringLiteral("alpha")},
      {QStringLiteral("abc, de"), 7, 4, 7, QStringLiteral("de")},
      {QStringLiteral("abc, de, fg"), 6, 4, 7, QStringLiteral("de")},
      {QStringLiteral("abc, de, fg"), 1, 0, 3, QStringLiteral("abc")},
      {QStringLiteral("abc,"), 4, 4, 4, QString()},
      {QStringLiteral("ab,cd,ef"), 3, 3, 5, QStringLiteral("cd")},
      {QStringLiteral("ab, cd,"), 5, 3, 6, QStringLiteral("cd")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.caret));
    EXPECT_EQ(FindTagStart(c.text, c.caret), c.start);
    EXPECT_EQ(FindTagEnd(c.text, c.caret), c.end);
    EXPECT_EQ(GetTagAtCaret(c.text, c.caret), c.tag);
    EXPECT_FALSE(c.text.mid(c.start, c.end - c.start).contains(u','));
  }
  // Blanks do not divide tags here: "a b c" is one tag from every caret position, 0 to 5.
  for (int caret = 0; caret <= 5; ++caret)
    EXPECT_EQ(FindTagStart(QStringLiteral("a b c"), caret), 0);
}

TEST(TagParserTest, OtherTagsAreSortedWithoutTheCurrentOne) {
  // The current tag comes with leading blanks and must still match "a".
  EXPECT_EQ(GetOtherTags(QStringLiteral("b, a, c"), QStringLiteral("  a")),
            (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
  // A case-sensitive sort would put "B" and "Zed" before "a". "b" and "B" compare equal, so they
  // keep their typed order.
  EXPECT_EQ(GetOtherTags(QStringLiteral("b, B, a, Zed, c"), QStringLiteral("c")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"),
                         QStringLiteral("Zed")}));
}

}  // namespace
}  // namespace Kestrin
