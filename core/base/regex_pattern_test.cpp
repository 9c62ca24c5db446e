#include "base/regex_pattern.h"

#include <string>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(RegexPatternTest, MatchesGroupsAndReplaces) {
  const RegexPattern pattern("(a+)(x)?(b)", RegexPattern::kCaseless);
  RegexMatch match;
  ASSERT_TRUE(pattern.FullMatch("AAb", &match));
  EXPECT_EQ(match.Text("AAb", 1), "AA");
  EXPECT_FALSE(match.groups[2].Matched());
  EXPECT_FALSE(pattern.FullMatch("aab "));
  EXPECT_EQ(pattern.ReplaceAll("1ab2aaxb3", "<$3$1$2$$>"), "1<ba$>2<baax$>3");

  std::vector<RegexMatch> all = RegexPattern("o").FindAll("foo boo");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].groups[0].start, 6u);
  // An empty match never stands still.
  EXPECT_EQ(RegexPattern("x*").FindAll("ab").size(), 3u);
}

TEST(RegexPatternTest, KnowsUnicodeAndSurvivesBrokenText) {
  // Letters and digits beyond ASCII, case folded beyond ASCII.
  EXPECT_EQ(RegexPattern("[^\\p{L}\\p{N}]+").ReplaceAll("Über-schrift ٣", "_"), "Über_schrift_٣");
  EXPECT_TRUE(RegexPattern("über", RegexPattern::kCaseless).FullMatch("ÜBER"));
  // Malformed UTF-8 does not match but is no error.
  EXPECT_FALSE(
      RegexPattern("a.b").FullMatch("a\xFF"
                                    "b"));
  EXPECT_TRUE(RegexPattern("b").FullMatch("b"));
  EXPECT_EQ(RegexPattern("b")
                .FindAll("a\xFF\xFE"
                         "b")
                .size(),
            1u);
  EXPECT_THROW(RegexPattern("(unclosed"), RegexError);
  // A long input does not exhaust the stack.
  EXPECT_TRUE(RegexPattern("(?:a|b)*c").FullMatch(std::string(200'000, 'a') + "c"));
}

}  // namespace
}  // namespace KestrinCore
