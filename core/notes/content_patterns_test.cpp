/*
 * Pins the search date patterns by sample texts and the search constants by their exact bytes.
 */
#include "notes/content_patterns.h"

#include <gtest/gtest.h>

#include <Poco/RegularExpression.h>

namespace KestrinCore {
namespace {

TEST(ContentPatternsTest, SearchDatePatterns) {
  const Poco::RegularExpression full(SearchDatePatterns::YearMonthDay);
  const Poco::RegularExpression month(SearchDatePatterns::YearMonth);
  const Poco::RegularExpression year(SearchDatePatterns::Year);
  const Poco::RegularExpression relative(
      SearchDatePatterns::RelativeDate,
      Poco::RegularExpression::RE_CASELESS | Poco::RegularExpression::RE_UTF8);
  // Each text is tried on all four patterns, so a row also says which must not match. Poco's match
  // with a text alone demands that the whole text fits, even for the relative pattern, which has
  // no anchors.
  struct Case {
    const char* text;
    bool full, month, year, relative;
  };
  // Each dash is optional on its own, so 2024-0131 is a full date, but months and days need two
  // digits: 2024-1-31 fits nothing.
  const Case cases[] = {
      {"20240131", true, false, false, false},   {"2024-01-31", true, false, false, false},
      {"2024-0131", true, false, false, false},  {"202401-31", true, false, false, false},
      {"2024-1-31", false, false, false, false}, {"2024-01", false, true, false, false},
      {"202401", false, true, false, false},     {"2024", false, false, true, false},
      {"Week+2", false, false, false, true},     {"day-10", false, false, false, true},
      {"month+1", false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(full.match(c.text), c.full) << c.text;
    EXPECT_EQ(month.match(c.text), c.month) << c.text;
    EXPECT_EQ(year.match(c.text), c.year) << c.text;
    EXPECT_EQ(relative.match(c.text), c.relative) << c.text;
  }
}

TEST(ContentPatternsTest, SearchIndexConstants) {
  EXPECT_EQ(FindAllQueryText(), "alwaystrue:\xEE\x80\x80");
  EXPECT_EQ(FindNothingQueryText(), "alwaystrue:\xEE\x80\x81");
  EXPECT_STREQ(SearchIndex::ColumnNames.back(), SearchIndex::AlwaysTrueColumn);
  EXPECT_STREQ(SearchIndex::ColumnNames[0], "");
  // The array has no terminating zero, so the length must be given.
  EXPECT_EQ(std::string(SearchIndex::QueryOperatorCharacters.data(), 10), "+=<>~|#$`^");
}

}  // namespace
}  // namespace KestrinCore
