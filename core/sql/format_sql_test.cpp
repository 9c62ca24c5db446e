/*
 * Checks FormatSql from three sides: exact output for templates with placeholders and values,
 * agreement with Poco's own format for well-typed values, and an exception for values that do not
 * fit. The tests are tables of cases run in a loop, and each case's value list is filled up to
 * eight entries so that it can be passed as the eight arguments. A new rule for specifiers usually
 * needs a row in one of these tables.
 */
#include "sql/format_sql.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <Poco/Format.h>
#include <Poco/Types.h>
#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

using Poco::Any;

// A bare literal put into an Any is stored as const char*, which "%s" refuses; this makes the
// std::string it takes.
std::string S(const char* text) { return std::string(text); }

TEST(FormatSqlTest, ExpandsPlaceholdersAndWritesValues) {
  struct Case {
    std::string sql;
    std::vector<Any> values;
    std::string expected;
  } cases[] = {
      {"SELECT value FROM {config} WHERE key = '%s'",
       {SqlKey{"current_revision"}},
       "SELECT value FROM config WHERE key = 'current_revision'"},
      {"SELECT COUNT(*) FROM {attribute} WHERE origin=%u",
       {1u},
       "SELECT COUNT(*) FROM attribute WHERE origin=1"},
      {"SELECT * FROM {search_note}, {search_note_data}",
       {},
       "SELECT * FROM search_note_vtable, search_note_data"},
      {"{note} {note} {notebook} {note}", {}, "note note notebook note"},
      {"{tag_lineage} {tree_position} {user_note} {unknown} {Note}",
       {},
       "tag_lineage tree_position user_note {unknown} {Note}"},
      {"SELECT 1", {}, "SELECT 1"},
      {"%[0]s, %[0]s, %[1]s", {S("a"), S("b")}, "a, a, b"},
      {"%s %[0]s %s", {S("a"), S("b")}, "a a b"},
      {" AND path LIKE '%s%%'", {S("/x")}, " AND path LIKE '/x%'"},
      {"%d %u %Ld %z", {-7, 7u, Poco::Int64(-9000000000), std::size_t(12)}, "-7 7 -9000000000 12"},
      {"= '%'", {}, "= ''"},
      {"x%", {}, "x"},
      // Values are never read again: their braces and percent signs stay.
      {"(%s) (%s)", {S("{tag}"), S("100% %s %d")}, "({tag}) (100% %s %d)"},
      // Between quotes only an identifier's text or a fixed key.
      {"id='%s'",
       {S("0000000a-0000-4000-8000-00000000000F")},
       "id='0000000a-0000-4000-8000-00000000000F'"},
      // A placeholder made whole by an earlier pass is expanded by a later one.
      {"{{tree}_position}", {}, "tree_position"},
      // Values that no specifier takes are ignored.
      {"WHERE a=%[1]s", {0, S("y"), 0}, "WHERE a=y"},
  };
  for (const Case& c : cases) {
    std::vector<Any> v = c.values;
    // Adds empty values up to eight, so that v[0] to v[7] exist. A specifier that reaches one of
    // them throws, as it does for an argument left at its default.
    v.resize(8);
    EXPECT_EQ(FormatSql(c.sql, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), c.expected)
        << c.sql;
  }
}

// Well-typed values print exactly as Poco's format prints them.
TEST(FormatSqlTest, PrintsLikePocoFormat) {
  // The third row mixes letters that take no value with ones that do: "%5'", "%I" and "%g" leave
  // the order alone, so "%.3s" still takes value 0 and "%ls" value 1. In the fourth row the
  // indexed specifiers do the same, giving "3 1 1 2 2".
  struct Case {
    std::string sql;
    std::vector<Any> values;
  } cases[] = {
      {"%05d|%-4s|%x|%X|%+d|%#x|%o", {-3, S("a"), 255u, 255u, 3, 255u, 8u}},
      {"%.2f %e %hd %lu %?d %b %c", {1.0 / 3, 1.5, short(3), 3ul, 3ul, true, 'c'}},
      {"%5' %I %g %[1]s %.3s %ls", {S("x"), S("abcdef")}},
      {"%[2]d %[0]d %d %d %[1]d", {1, 2, 3}},
      {"100%% %", {}},
  };
  for (const Case& c : cases) {
    std::vector<Any> v = c.values;
    v.resize(8);
    std::string expected;
    // Poco gets the whole template here, while FormatSql hands it one specifier at a time, so this
    // also compares how both choose values and find where a specifier ends.
    Poco::format(expected, c.sql, v);
    EXPECT_EQ(FormatSql(c.sql, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), expected) << c.sql;
  }
}

// The identifier among these cases has 35 characters, one digit short, so it fails on length
// alone. The "%Ld" row stops before the type's name because Poco::Int64 is a different built-in
// type on different platforms.
TEST(FormatSqlTest, MismatchedValuesAreRefused) {
  struct Case {
    std::string sql;
    std::vector<Any> values;
    std::string message;  // a part of the exception's text
  } cases[] = {
      {"WHERE origin=%u", {1}, "%u takes unsigned int, but the value at position 0 is int"},
      {"WHERE id='%s'",
       {static_cast<const char*>("literal")},
       "%s takes std::string, but the value at position 0 is const char*"},
      {"WHERE a=%d AND b=%d", {1}, "%d has no value (position 1 is empty)"},
      {"WHERE a='%s'", {}, "%s has no value"},
      {"WHERE key='%s'", {S("x' OR '1'='1")}, "a quoted %s takes an identifier or a fixed key"},
      {"WHERE id='%s'", {S("0000000a-0000-4000-8000-00000000000")}, "a quoted %s takes"},
      {"WHERE a=%[8]s", {S("x")}, "value index out of range"},
      {"WHERE a=%Ld", {7}, "%Ld takes "},
      {"%*d", {5, 3}, "not supported"},
  };
  for (const Case& c : cases) {
    std::vector<Any> v = c.values;
    v.resize(8);
    try {
      FormatSql(c.sql, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.sql << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.sql << ": " << e.what();
    }
  }
  // Nine specifiers for eight values.
  const Any a(S("a"));
  // After eight values the ninth "%s" has none to take and throws, while "%%" in the same place
  // needs none and prints "%".
  EXPECT_THROW(FormatSql("%s%s%s%s%s%s%s%s%s", a, a, a, a, a, a, a, a), std::invalid_argument);
  EXPECT_EQ(FormatSql("%s%s%s%s%s%s%s%s%%", a, a, a, a, a, a, a, a), "aaaaaaaa%");
}

}  // namespace
}  // namespace KestrinCore
