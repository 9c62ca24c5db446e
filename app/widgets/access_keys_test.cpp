/*
 * Checks the access letters on plain caption lists, without a menu: first reading a letter, then
 * moving the clashing ones.
 */
#include "widgets/access_keys.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(AccessKeysTest, ReadsTheAccessLetter) {
  EXPECT_EQ(AccessLetterOf(QStringLiteral("&File")), QChar(u'f'));
  EXPECT_EQ(AccessLetterOf(QStringLiteral("T&rash")), QChar(u'r'));
  EXPECT_TRUE(AccessLetterOf(QStringLiteral("Salt && Pepper")).isNull());
  EXPECT_EQ(AccessLetterOf(QStringLiteral("Salt && &Pepper")), QChar(u'p'));
  EXPECT_TRUE(AccessLetterOf(QStringLiteral("Plain")).isNull());
}

// In "&Horizontal Line" the h is used and the l belongs to "&Link...", so no word start is left
// and the o is taken. In the last case the second "&Ab" finds only b, the third entry's own; it
// takes it, and "&Bc" moves on to c.
TEST(AccessKeysTest, LaterClashesMoveToAFreeLetter) {
  const struct {
    const char* what;
    QStringList captions;
    QStringList unique;
  } cases[] = {
      {"unique letters stay", {"&File", "&Edit"}, {"&File", "&Edit"}},
      {"a clash takes a free word start",
       {"&Toolbars", "Always on &Top"},
       {"&Toolbars", "&Always on Top"}},
      {"upper and lower case are one letter",
       {"&Refresh Notebook", "T&rash"},
       {"&Refresh Notebook", "&Trash"}},
      {"no free word start: any free letter", {"&Ax", "&Bx", "&Abc"}, {"&Ax", "&Bx", "Ab&c"}},
      {"captions without a letter get none", {"&Open", "Other"}, {"&Open", "Other"}},
      {"no free letter at all: it keeps its own", {"&A", "&A"}, {"&A", "&A"}},
      {"a literal ampersand is never a letter", {"&S", "&S && T"}, {"&S", "S && &T"}},
      {"never in the key after a tab", {"&Ab", "&A\tB"}, {"&Ab", "&A\tB"}},
      {"a moved letter leaves a later entry its own",
       {"C&hild Note", "&Horizontal Line", "&Link..."},
       {"C&hild Note", "H&orizontal Line", "&Link..."}},
      {"a later entry's letter only when no other is free",
       {"&Ab", "&Ab", "&Bc"},
       {"&Ab", "A&b", "B&c"}},
  };
  // The label names the failing case, and the loop still runs the others.
  for (const auto& c : cases) EXPECT_EQ(UniqueAccessLetters(c.captions), c.unique) << c.what;
}

}  // namespace
}  // namespace Kestrin
