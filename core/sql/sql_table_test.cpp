/*
 * Compares the text of columns, foreign keys and whole tables with exact strings. Columns and keys
 * are checked through lists of built objects with their expected text, and the table tests then
 * put such pieces together to check separators and line breaks. The last test shows that tables
 * hold their own copies of what they are given.
 */
#include "sql/sql_table.h"

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(SqlColumnTest, PrintsSettingsInFixedOrder) {
  struct Case {
    SqlColumn column;
    const char* expected;
  };
  // The setters are called in mixed orders to show that the output order is fixed. The double
  // space in "c  DEFAULT 0" comes from the empty type: one space follows the name and another
  // opens the DEFAULT clause. 4294967295 is the largest uint32_t and must not print as a negative
  // number.
  const Case cases[] = {
      {SqlColumn("id").Type("CHAR(36)").PrimaryKey().NotNull(), "id CHAR(36) PRIMARY KEY NOT NULL"},
      {SqlColumn("origin").Type("INTEGER").NotNull().Default(1),
       "origin INTEGER NOT NULL DEFAULT 1"},
      {SqlColumn("id").Type("INTEGER").AutoIncrement().NotNull().PrimaryKey(),
       "id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"},
      // Auto increment alone prints nothing.
      {SqlColumn("n").Type("INTEGER").AutoIncrement(), "n INTEGER"},
      {SqlColumn("t").Type("TEXT").NotNull().Null(), "t TEXT NULL"},
      {SqlColumn("t").Collate("KX_CI").Unique().Type("TEXT").Null(),
       "t TEXT NULL UNIQUE COLLATE KX_CI"},
      {SqlColumn("c").Default(4294967295u), "c  DEFAULT 4294967295"},
      {SqlColumn("c").Default(0), "c  DEFAULT 0"},
      {SqlColumn("c"), "c "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.column.ToString(), c.expected);
}

TEST(SqlForeignKeyTest, PrintsActionsAndDeferral) {
  struct Case {
    SqlForeignKey key;
    const char* expected;
  };
  // The first case sets everything and so fixes the clause order: update, delete, deferral. The
  // second sets no action and prints no clause, unlike the explicit NoAction case.
  const Case cases[] = {
      {SqlForeignKey("parent_id")
           .References("note", "id")
           .OnUpdate(ReferentialAction::Cascade)
           .OnDelete(ReferentialAction::SetNull)
           .Deferred(),
       "FOREIGN KEY(parent_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE SET NULL "
       "DEFERRABLE INITIALLY DEFERRED"},
      {SqlForeignKey("a").References("t", "b"), "FOREIGN KEY(a) REFERENCES t(b)"},
      {SqlForeignKey("a").References("t", "b").OnDelete(ReferentialAction::Restrict),
       "FOREIGN KEY(a) REFERENCES t(b) ON DELETE RESTRICT"},
      {SqlForeignKey("a").References("t", "b").OnUpdate(ReferentialAction::NoAction),
       "FOREIGN KEY(a) REFERENCES t(b) ON UPDATE NO ACTION"},
      {SqlForeignKey("a").References("t", "b").OnUpdate(ReferentialAction::SetDefault),
       "FOREIGN KEY(a) REFERENCES t(b) ON UPDATE SET DEFAULT"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key.ToString(), c.expected);
}

TEST(SqlTableTest, JoinsColumnsThenKeysOnTheirOwnLines) {
  SqlTable table("t");
  table << SqlColumn("c").Type("INTEGER");
  EXPECT_EQ(table.ToString(), "CREATE TABLE t(\nc INTEGER\n);");

  SqlTable withKeys("u");
  // The key is added before either column and must still print last.
  withKeys.AddForeignKey(SqlForeignKey("a").References("t", "c"));
  withKeys << SqlColumn("a").Type("INTEGER").NotNull() << SqlColumn("b").Type("TEXT");
  EXPECT_EQ(withKeys.ToString(),
            "CREATE TABLE u(\na INTEGER NOT NULL,\nb TEXT,\nFOREIGN KEY(a) REFERENCES t(c)\n);");

  // With nothing to list, the line breaks inside the parentheses go too.
  EXPECT_EQ(SqlTable("empty").ToString(), "CREATE TABLE empty();");
}

TEST(SqlTableTest, IsACopyableValue) {
  SqlColumn column("c");
  column.Type("INTEGER");
  SqlTable table("t");
  table << column;
  column.NotNull();  // the table keeps its own copy
  // Taken before d is added; if the copy shared its column list with the original, d would show up
  // in the text below.
  const SqlTable copy = table;
  table << SqlColumn("d").Type("TEXT");
  EXPECT_EQ(copy.ToString(), "CREATE TABLE t(\nc INTEGER\n);");
}

}  // namespace
}  // namespace KestrinCore
