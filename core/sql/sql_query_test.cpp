/*
 * Each test builds a query call by call and compares the printed SQL with an exact string, so
 * spacing, clause order and the closing semicolon all count. Select and from terms are expected in
 * sorted order, while joins and order terms keep the order of the calls. Conditions go in as And,
 * Or and Not texts, and the tests fix how the three groups are bracketed when they meet.
 */
#include "sql/sql_query.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(SqlQueryTest, EmptyQuerySelectsNull) { EXPECT_EQ(SqlQuery().ToString(), "SELECT NULL;"); }

TEST(SqlQueryTest, SetsAreSortedByUnsignedBytesAndDropRepeats) {
  SqlQuery query;
  query.AddSelect("b");
  query.AddSelect("a");
  query.AddSelect("a");
  // An empty term must leave no trace: it would sort first and open the list with a stray comma.
  query.AddSelect("");
  query.AddSelect("\xC3\xA9");  // above every ASCII byte when compared unsigned
  query.AddSelect("ab");
  query.AddFrom("t2");
  query.AddFrom("t1");
  EXPECT_EQ(query.ToString(), "SELECT a, ab, b, \xC3\xA9 FROM t1, t2;");
}

TEST(SqlQueryTest, ListsKeepCallerOrderAndDropRepeats) {
  SqlQuery query;
  query.AddSelect("n.id");
  query.AddFrom("note n");
  query.AddJoin("JOIN b ON b.id = n.id");
  query.AddJoin("JOIN a ON a.id = n.id");
  query.AddJoin("JOIN b ON b.id = n.id");
  query.AddJoin("");
  // The two title terms differ in collation and direction, so both stay; only the exact repeat of
  // the plain ascending one is dropped.
  query.AddOrderWithCollation("title", SqlOrder::Descending, "KX_CI");
  query.AddOrder("title", SqlOrder::Ascending);
  query.AddOrder("title", SqlOrder::Ascending);
  // The cast value 7 is expected to print as DESC, not to fail.
  query.AddOrder("position", static_cast<SqlOrder>(7));
  EXPECT_EQ(query.GenerateJoins(), "JOIN b ON b.id = n.id JOIN a ON a.id = n.id");
  EXPECT_EQ(query.ToString(),
            "SELECT n.id FROM note n JOIN b ON b.id = n.id JOIN a ON a.id = n.id "
            "ORDER BY title COLLATE KX_CI DESC, title ASC, position DESC;");
}

TEST(SqlQueryTest, ConditionsCombineAndOrNotParts) {
  struct Case {
    std::vector<std::string> andConditions, orConditions, notConditions;
    const char* expected;
  };
  // A group standing alone prints bare, as in c OR d. Beside another group, Or and Not are
  // bracketed even with a single term, as in a AND (c), while And terms stay bare in front.
  const Case cases[] = {
      {{}, {}, {}, ""},
      {{"b", "a"}, {}, {}, "a AND b"},
      {{}, {"d", "c"}, {}, "c OR d"},
      {{}, {}, {"x"}, "NOT x"},
      {{"a"}, {}, {"y", "x"}, "a AND (NOT x AND NOT y)"},
      {{"a", "b"}, {"c", "d"}, {"x"}, "a AND b AND (c OR d) AND (NOT x)"},
      {{}, {"c", "d"}, {"x"}, "(c OR d) AND (NOT x)"},
      {{"a"}, {"c"}, {}, "a AND (c)"},
  };
  for (const Case& c : cases) {
    SqlQuery query;
    for (const auto& text : c.andConditions) query.AddWhere(text, SqlWhereRelation::And);
    for (const auto& text : c.orConditions) query.AddWhere(text, SqlWhereRelation::Or);
    for (const auto& text : c.notConditions) query.AddNotWhere(text);
    EXPECT_EQ(query.GenerateConditions(), c.expected);
  }
  SqlQuery query;
  // The cast value 9 counts as And: z prints bare ahead of the bracketed Or group.
  query.AddWhere("z", static_cast<SqlWhereRelation>(9));
  query.AddOrWhere("o");
  EXPECT_EQ(query.ToString(), "SELECT NULL WHERE z AND (o);");
}

TEST(SqlQueryTest, ExistsDistinctAndPreSelects) {
  SqlQuery exists;
  exists.AddSelect("x");
  exists.AddFrom("t");
  exists.MakeExistsQuery();
  EXPECT_EQ(exists.ToString(), "SELECT EXISTS (SELECT x FROM t);");

  SqlQuery query;
  EXPECT_FALSE(query.IsDistinctSelect());
  query.MakeDistinctSelect();
  EXPECT_TRUE(query.IsDistinctSelect());
  query.AddSelect("x");
  query.AddFrom("t");
  query.AddAndWhere("x > 1");
  query.AddOrder("x", SqlOrder::Ascending);
  // Pre-selects stay outside the EXISTS wrapper, in call order, each on its own line with its own
  // semicolon.
  query.AddPreSelect("CREATE TEMPORARY TABLE t AS SELECT 1;");
  query.AddPreSelect("DELETE FROM t;");
  query.MakeExistsQuery();
  EXPECT_EQ(query.ToString(),
            "CREATE TEMPORARY TABLE t AS SELECT 1;\nDELETE FROM t;\n"
            "SELECT EXISTS (SELECT DISTINCT x FROM t WHERE x > 1 ORDER BY x ASC);");
  // Printing must not use up or alter the query's state.
  EXPECT_EQ(query.ToString(), query.ToString());
}

}  // namespace
}  // namespace KestrinCore
