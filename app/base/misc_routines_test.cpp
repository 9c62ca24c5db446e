/*
 * Checks free helper functions against small tables of inputs and against files in temporary
 * folders. The cases sit at the edges: halves, the empty-date limit, a signature with nothing
 * after it, malformed Base64, letter case in switches. The switch test replaces the whole argument
 * list before each group of checks, so their order matters.
 */
#include "base/misc_routines.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/command_line.h"

namespace Kestrin {
namespace {

TEST(MiscRoutinesTest, RoundsHalvesAwayFromZero) {
  // The halves tell this rule from rounding to even, which would turn 2.5 into 2 and -0.5 into 0.
  const std::pair<double, double> cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},
                                             {0.0, 0}, {1.5, 2},   {-0.5, -1}};
  for (auto [input, expected] : cases) EXPECT_EQ(RoundHalfAwayFromZero(input), expected) << input;
  // A date counts as empty at -700000.0 itself, and half a day later no longer does.
  EXPECT_TRUE(IsEmptyDate(DateTime(-700000.0)));
  EXPECT_FALSE(IsEmptyDate(DateTime(-699999.5)));
}

TEST(MiscRoutinesTest, RtfNeedsMoreThanItsSignature) {
  struct Case {
    QByteArray content;
    bool rtf;
  };
  const Case cases[] = {
      {"{\\rtf1", false}, {"{\\rtf1\\ansi}", true}, {"{\\RTF1 x", false}, {"", false}};
  for (const Case& c : cases) {
    // QBuffer needs a modifiable array that outlives it, and the table is const.
    QByteArray content = c.content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    // Starting in the middle shows two things: detection looks at the beginning wherever the
    // stream stands, and it puts the position back. For the six-byte signature that position is 3.
    buffer.seek(content.size() / 2);
    EXPECT_EQ(IsRtfStream(buffer), c.rtf) << c.content.constData();
    EXPECT_EQ(buffer.pos(), content.size() / 2);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.rtf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\\rtf1 hello}");
  // Closing flushes the text to disk before the path is read again.
  file.close();
  EXPECT_TRUE(IsRtfFile(path));
  EXPECT_ANY_THROW(IsRtfFile(dir.filePath(QStringLiteral("missing.rtf"))));
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

TEST(MiscRoutinesTest, WritesTheBase64PartOfADataUrl) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pixel.gif"));
  const QByteArray gif =
      QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
  EXPECT_TRUE(WriteBase64DataToFile(
      "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7", path));
  EXPECT_EQ(ReadAll(path), gif);

  EXPECT_TRUE(WriteBase64DataToFile("aGVsbG8=", path));  // no comma: the whole text
  // The shorter text must replace the picture entirely, with no old bytes left behind it.
  EXPECT_EQ(ReadAll(path), QByteArray("hello"));

  // The "*" lies outside the Base64 alphabet, so the text is refused rather than decoded around
  // it.
  EXPECT_FALSE(WriteBase64DataToFile("data:,aGVs*bG8=", path));
  EXPECT_FALSE(WriteBase64DataToFile("aGVsbG8=", dir.filePath(QStringLiteral("no/such/dir"))));
}

TEST(MiscRoutinesTest, SwitchesAreExactAndPathsAreNotSwitches) {
  SetCommandLineArguments({QStringLiteral("/m"), QStringLiteral("--jq"),
                           QStringLiteral("/home/user/Unfiled Notes.knb"),
                           QStringLiteral("kestrinapp://note-id=x")});
  EXPECT_TRUE(HasCommandLineSwitch(QStringLiteral("/m")));
  // Given as "--jq" and asked for as "/jq": both prefixes name the same switch.
  EXPECT_TRUE(HasCommandLineSwitch(QStringLiteral("/jq")));
  EXPECT_FALSE(HasCommandLineSwitch(QStringLiteral("/ja")));
  EXPECT_EQ(FindFirstNonSwitchArgument(), QStringLiteral("/home/user/Unfiled Notes.knb"));

  SetCommandLineArguments({QStringLiteral("/JA"), QStringLiteral("/jaa")});
  EXPECT_FALSE(HasCommandLineSwitch(QStringLiteral("/ja")));
  // "/JA" differs in case from the known switch, so it is taken as an ordinary argument.
  EXPECT_EQ(FindFirstNonSwitchArgument(), QStringLiteral("/JA"));

  SetCommandLineArguments({});
  EXPECT_TRUE(FindFirstNonSwitchArgument().isEmpty());
}

}  // namespace
}  // namespace Kestrin
