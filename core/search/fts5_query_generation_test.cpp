/*
 * Checks the generated MATCH and LIKE texts literally and then runs them against a real FTS5 index
 * of six rows. The free helpers parse a query, convert its field names and generate the text; the
 * fixture fills the content table and returns the ids that a text finds. Each case therefore
 * states what is written and what it finds, and a change to the fixture's rows can alter the
 * expected hits of many cases.
 */
#include "search/fts5_query_generation.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <gtest/gtest.h>

#include "base/test_support_database.h"
#include "schema/database_schema.h"
#include "search/search_fields.h"
#include "search/search_query_parser.h"
#include "sql/format_sql.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryColumn;
using Testing::QueryInteger;

const std::string kSlash = SlashSubstitute;
const std::string kAlwaysTrue = std::string(AlwaysTrueColumn) + ":" + AlwaysTrueToken;

// The index's columns with the empty name of a field-less term, as the callers pass them.
std::vector<std::string> IndexColumns() {
  return {"",    "title", "tags",        "template", "comment",  "url",           "custom",
          "has", "text",  "attachments", "filename", "filetype", AlwaysTrueColumn};
}

std::vector<std::string> DateFields() {
  std::vector<std::string> fields;
  for (const auto& entry : GetKnownSearchAttributes()) fields.push_back(entry.first);
  return fields;
}

// Parsed and converted, the way the filter sessions and search items prepare a search.
std::unique_ptr<SearchQueryBase> Converted(const std::string& query) {
  std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(query);
  if (tree) {
    Fts5ColumnAliasConverter converter;
    tree->Accept(converter);
  }
  return tree;
}

std::string Match(const std::string& query) {
  const std::unique_ptr<SearchQueryBase> tree = Converted(query);
  // A marker distinct from the empty text, which means that a tree was there but no term was
  // written.
  if (!tree) return "<no tree>";
  Fts5SearchQueryGenerator generator(tree.get());
  generator.SetKnownFields(IndexColumns());
  generator.SetForbiddenFields(DateFields());
  return generator.GenerateQuery();
}

// The condition and the pattern bound to it.
std::pair<std::string, std::string> Like(const std::string& query) {
  const std::unique_ptr<SearchQueryBase> tree = Converted(query);
  if (!tree) return {"<no tree>", ""};
  Fts5LikeQueryGenerator generator(tree.get());
  // GenerateQuery must run before Pattern() is read, because it fills the pattern.
  std::string condition = generator.GenerateQuery();
  return {condition, generator.Pattern()};
}

// A real index: rows go into the content table and reach the FTS5 table through the triggers.
class Fts5QueryGenerationTest : public testing::Test {
 protected:
  Fts5QueryGenerationTest() : session_(Testing::OpenPlainSession(folder_.File("n.knb"))) {
    CreateDatabaseSchemaForTest(*session_);
    // The rows name notes that are never inserted; with foreign keys off they are accepted
    // whatever the schema declares.
    Execute(*session_, "PRAGMA foreign_keys = OFF");
    // n4 to n6 tell the word endings apart: withabc stands at the end of the column in n4 and
    // before a blank in n5, while in n6 the word goes on as withabcd, so a suffix search must miss
    // it. In n1 abc is only in the title, which a LIKE on the text does not see.
    AddRow("n1", "abc", "Projects" + kSlash + "Work", "att", "alpha beta gamma");
    AddRow("n2", "other", "Home", "", "foo bar");
    AddRow("n3", "", "", "", "bar only");
    AddRow("n4", "", "", "", "foo only\nsecond line withabc");
    AddRow("n5", "", "", "", "a text withabc and 50%_off it's");
    AddRow("n6", "", "", "", "withabcd x");
  }

  void AddRow(const std::string& id, const std::string& title, const std::string& tags,
              const std::string& has, const std::string& text) {
    // Only text is escaped, so the other arguments must hold no single quote. Every row carries
    // the always-true token, without which a search made of negations alone would find nothing.
    Execute(*session_,
            "INSERT INTO search_note_data(note_id, title, tags, template, comment, url, custom, "
            "has, text, attachments, filename, filetype, alwaystrue) VALUES('" +
                id + "', '" + title + "', '" + tags + "', '', '', '', '', '" + has + "', '" +
                EscapeSqliteStringValue(text) + "', '', '', '', '" + AlwaysTrueToken + "')");
  }

  std::vector<std::string> Sorted(std::vector<std::string> ids) {
    // The queries have no ORDER BY, so the ids are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // The MATCH text is bound, as the callers bind it. An FTS5 syntax error reads as the single
  // hit "<error>".
  std::vector<std::string> MatchHits(std::string match) {
    // Returning the failure as a value lets the loop go on to the next case and report the failed
    // one under its query.
    try {
      std::vector<std::string> ids;
      *session_ << ExpandTablePlaceholders(
          "SELECT note_id FROM {search_note} WHERE {search_note} MATCH ?"),
          Poco::Data::Keywords::useRef(match), Poco::Data::Keywords::into(ids),
          Poco::Data::Keywords::now;
      return Sorted(ids);
    } catch (const std::exception&) {
      return {"<error>"};
    }
  }

  std::vector<std::string> LikeHits(const std::string& condition, std::string pattern) {
    // pattern is taken by value because Poco's use needs a non-const object that lives until the
    // statement has run. One binding is enough even where the condition names :like three times.
    std::vector<std::string> ids;
    *session_ << "SELECT note_id FROM search_note_data WHERE " + condition,
        Poco::Data::Keywords::use(pattern), Poco::Data::Keywords::into(ids),
        Poco::Data::Keywords::now;
    return Sorted(ids);
  }

  Testing::TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
};

TEST_F(Fts5QueryGenerationTest, WritesMatchTextsThatTheIndexAnswers) {
  using Ids = std::vector<std::string>;
  struct Case {
    const char* query;
    std::string match;
    Ids hits;
  };
  // The hits follow from the rows: foo is in n2 and n4, and bar in n2 removes it from "foo -bar",
  // which leaves n4. For "NOT foo OR bar" the always-true term finds all six rows, and n2, n3 and
  // n4 are taken away.
  const Case cases[] = {
      {"title:abc", "title:abc", {"n1"}},
      {"alpha OR bar", "alpha OR bar", {"n1", "n2", "n3"}},
      {"foo -bar", "foo NOT bar", {"n4"}},
      {"alpha NEAR beta NEAR gamma", "NEAR(alpha beta gamma)", {"n1"}},
      {"tag:Projects/Work", "tags:\"Projects" + kSlash + "Work\"", {"n1"}},
      {"value:abc*", "{title tags template comment url filename filetype custom}:abc*", {"n1"}},
      {"foo:bar", "bar", {"n2", "n3"}},
      {"has:Attachments", "has:att", {"n1"}},
      {"has:xyz", "has:xyz", {}},
      {"*withabc", "withabc", {"n4", "n5"}},
      // A NOT over an OR negates each of its terms; the text must not open with NOT.
      {"NOT foo OR bar", kAlwaysTrue + " NOT (foo OR bar)", {"n1", "n5", "n6"}},
      {"-foo", kAlwaysTrue + " NOT foo", {"n1", "n3", "n5", "n6"}},
      {"-foo bar", "bar NOT foo", {"n3"}},
      // After a NEAR group the enclosing operator applies again.
      {"alpha NEAR beta gamma", "NEAR(alpha beta) AND gamma", {"n1"}},
      // Groups are bracketed and chains of one operator are one group.
      {"foo OR alpha OR only", "foo OR alpha OR only", {"n1", "n2", "n3", "n4"}},
      {"foo bar OR only", "foo AND (bar OR only)", {"n2", "n4"}},
      {"foo OR bar only OR alpha", "(foo OR bar) AND (only OR alpha)", {"n3", "n4"}},
      // Keywords and characters outside FTS5's barewords are quoted, inner quotes doubled.
      {"\"OR\" \"NOT\"", "\"OR\" AND \"NOT\"", {}},
      {"\"NEAR\" foo", "\"NEAR\" AND foo", {}},
      {"\"^foo\"", "\"^foo\"", {"n2", "n4"}},
      // Date fields are answered in SQL; their groups stay valid without them.
      {"due:2024 OR foo", "foo", {"n2", "n4"}},
      {"due:2024 NEAR foo NEAR bar", "NEAR(foo bar)", {"n2"}},
      {"alpha OR due:2024 NEAR created:2024", "alpha", {"n1"}},
      {"bar OR due:2024 NEAR created:2024 OR alpha", "bar AND alpha", {}},
      {"it's", "its", {}},
      {"\"it's\"", "\"it's\"", {"n5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const std::string match = Match(c.query);
    // Both checks are needed: the hits show that FTS5 accepts the text, and the text shows a
    // change of shape that happens to find the same rows.
    EXPECT_EQ(match, c.match);
    EXPECT_EQ(MatchHits(match), c.hits);
  }
}

TEST_F(Fts5QueryGenerationTest, GivesNothingWithoutAWrittenTerm) {
  // Every term here is on a forbidden field, so the result is empty and not the always-true term,
  // which would find every note. In the NEAR case the group itself must vanish as well.
  EXPECT_EQ(Match("due:2024"), "");
  EXPECT_EQ(Match("due:2024 created:week-1"), "");
  EXPECT_EQ(Match("due:none NEAR created:2024"), "");
}

TEST_F(Fts5QueryGenerationTest, WritesEveryColumnWithoutKnownFieldsAndCanRunTwice) {
  const std::unique_ptr<SearchQueryBase> tree = Converted("foo:bar due:2024");
  // Neither list is set, and an empty list sets no limit: the unknown field foo keeps its prefix
  // and the date term is written like any other.
  Fts5SearchQueryGenerator generator(tree.get());
  EXPECT_EQ(generator.GenerateQuery(), "foo:bar AND due:2024");
  // Equal to the first result only because no frame or part is left over from the run before.
  EXPECT_EQ(generator.GenerateQuery(), "foo:bar AND due:2024");
}

TEST_F(Fts5QueryGenerationTest, DefaultFieldGoesOnlyToTermsWithoutOne) {
  const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery("a title:b");
  // The setter has to run before the converter: "value" is a name that only the converter turns
  // into the column set. The other way round, a would keep the field value, which is not among the
  // known columns, and would search every column.
  Fts5DefaultColumnSetter setter("value");
  tree->Accept(setter);
  Fts5ColumnAliasConverter converter;
  tree->Accept(converter);
  Fts5SearchQueryGenerator generator(tree.get());
  generator.SetKnownFields(IndexColumns());
  EXPECT_EQ(generator.GenerateQuery(),
            "{title tags template comment url filename filetype custom}:a AND title:b");
}

TEST_F(Fts5QueryGenerationTest, WritesLikeConditionsForTheFirstTerm) {
  using Ids = std::vector<std::string>;
  constexpr char kContains[] = "(text LIKE '%'||:like||'%' ESCAPE '\\')";
  struct Case {
    const char* query;
    const char* like;
    const char* pattern;
    Ids hits;
  };
  // The field plays no part in the LIKE condition: title:"it's" finds n5 through its text. In "abc
  // other" only abc is used, and containment also finds n6, which the suffix search leaves out.
  const Case cases[] = {
      {"abc other", kContains, "abc", {"n4", "n5", "n6"}},
      {"*withabc",
       "(text LIKE '%'||:like||' %' ESCAPE '\\' OR text LIKE '%'||:like||char(10)||'%' ESCAPE "
       "'\\' OR text LIKE '%'||:like ESCAPE '\\')",
       "withabc",
       {"n4", "n5"}},
      {"\"50%_off\"", kContains, "50\\%\\_off", {"n5"}},
      // Quotes are the phrase's own, not the statement's.
      {"title:\"it's\"", kContains, "it's", {"n5"}},
      {"\"'); DROP TABLE search_note_data; --\"",
       kContains,
       "'); DROP TABLE search\\_note\\_data; --",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const auto [like, pattern] = Like(c.query);
    EXPECT_EQ(like, c.like);
    EXPECT_EQ(pattern, c.pattern);
    EXPECT_EQ(LikeHits(like, pattern), c.hits);
  }
  // The DROP TABLE phrase was executed as a bound pattern, so all six rows must still be there.
  EXPECT_EQ(QueryInteger(*session_, "SELECT count(*) FROM search_note_data"), 6);
}

}  // namespace
}  // namespace KestrinCore
