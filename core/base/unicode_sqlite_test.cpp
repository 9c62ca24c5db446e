/*
 * Checks the Unicode extension through real SQLite connections, and the text rules and entry
 * points directly. The base fixture registers the extension and then opens a database file, so its
 * functions, collations and tokenizer are there when a test runs its SQL. Results are held against
 * fixed answers or against an independent reference: plain unicode61, a scan without the index, or
 * the C++ comparison behind a collation. The list of automatic extensions belongs to the whole
 * process, so a test that empties it has to fill it again.
 */
#include "base/unicode_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/unicode.h"

namespace KestrinCore {
namespace {

// A notebook-like database file in a fresh folder, opened after the extension is registered.
class UnicodeSqliteTest : public testing::Test {
 protected:
  // Registration has to come before sqlite3_open, because SQLite runs automatic extensions only
  // while a connection is being opened.
  void SetUp() override {
    RegisterUnicodeExtension(0);
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and a random number keep tests and repeated runs out of each other's
    // folders.
    folder_ =
        std::filesystem::temp_directory_path() / (std::string("kestrin-unicode-") + info->name() +
                                                  "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_);
    // An automatic extension that fails makes the open fail too, so this also shows that every
    // registration succeeded.
    ASSERT_EQ(sqlite3_open((folder_ / "test.knb").string().c_str(), &db_), SQLITE_OK);
  }
  // The connection goes first, since some systems refuse to delete an open file. sqlite3_close
  // answers SQLITE_BUSY while a statement is still alive, which is why tests finalize theirs.
  void TearDown() override {
    sqlite3_close(db_);
    std::filesystem::remove_all(folder_);
  }

  // A failed assertion leaves only this helper: the failure is recorded, and the calling test goes
  // on with its next line.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
  }

  // The first column of every row; NULL reads as "<null>".
  std::vector<std::string> Column(const std::string& sql) {
    // Stays null when the statement does not compile, which skips the loop below and gives an
    // empty list.
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_);
    std::vector<std::string> rows;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      // Copied at once, because SQLite's pointer is valid only until the next step. The copy ends
      // at the first NUL byte.
      rows.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
    }
    sqlite3_finalize(stmt);
    return rows;
  }

  std::string Scalar(const std::string& sql) {
    const std::vector<std::string> rows = Column(sql);
    return rows.empty() ? "<none>" : rows.front();
  }

  std::filesystem::path folder_;
  // Null until SetUp opens it; sqlite3_close accepts null, so TearDown works even when the open
  // was never reached.
  sqlite3* db_ = nullptr;
};

// Each expression is evaluated by a SELECT of its own. For 'ac' LIKE 'a_c', "a" matches, "_" takes
// the "c" and the pattern's own "c" is left over, so the answer is 0. A LIKE operand that is not
// text, NULL included, gives 0 rather than NULL, while upper, lower and unaccent give NULL.
TEST_F(UnicodeSqliteTest, FunctionsAndCollationsAnswerAsUnicodeAware) {
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"'ÄBC' LIKE 'äb%'", "1"},
      {"'abc' LIKE 'a_c'", "1"},
      {"'ac' LIKE 'a_c'", "0"},
      {"'Straße' LIKE '%SSE'", "0"},  // simple folding: ß stays one code point
      {"'ΣΊΣΥΦΟΣ' LIKE 'σίσυφος'", "1"},
      {"'abc' LIKE '%%b%'", "1"},
      {"'' LIKE '%'", "1"},
      {"'' LIKE '_'", "0"},
      {"5 LIKE '5'", "0"},
      {"'5' LIKE 5", "0"},
      {"NULL LIKE 'x'", "0"},
      {"'a%c' LIKE 'a\\%c' ESCAPE '\\'", "1"},  // three arguments: SQLite's own
      {"upper(5)", "<null>"},
      {"lower(NULL)", "<null>"},
      {"lower('ÄÖÜ')", "äöü"},
      {"upper('straße ǆ')", "STRAßE Ǆ"},
      {"lower('ΟΔΟΣ')", "οδοσ"},  // no final-sigma rule
      {"unaccent('Crème brûlée')", "Creme brulee"},
      {"unaccent('Ångström, naïve, Dvořák')", "Angstrom, naive, Dvorak"},
      {"unaccent('cafe' || char(769))", "cafe"},
      {"unaccent('日本語')", "日本語"},
      {"unaccent(3)", "<null>"},
      {"'abc' = 'ABC' COLLATE KX_CI", "1"},
      {"'abc' = 'ABC' COLLATE NU1000_NOCASE", "1"},
      {"'Ärger' = 'äRGER' COLLATE KX_CI", "1"},
      {"'abc' = 'ABC' COLLATE KX_CS", "0"},
      {"'abc' = 'ABC' COLLATE NU1000", "0"},
      {"'abc' = 'abc' COLLATE KX_CS", "1"},
      {"'b' > 'Ä' COLLATE KX_CS", "1"},  // a collation, not byte order
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scalar(std::string("SELECT ") + c.expression), c.expected) << c.expression;
  }
}

// The UNIQUE constraint's index takes over the column's collation, so two spellings that differ
// only in case collide as one key.
TEST_F(UnicodeSqliteTest, CaseInsensitiveUniqueIndexRejectsOtherCase) {
  Exec("CREATE TABLE tag (name TEXT NOT NULL COLLATE KX_CI UNIQUE)");
  Exec("INSERT INTO tag VALUES ('Ärger')");
  sqlite3_stmt* stmt = nullptr;
  // Prepared by hand because Exec expects success, while here the step itself has to fail.
  ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT INTO tag VALUES ('äRGER')", -1, &stmt, nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_CONSTRAINT);
  sqlite3_finalize(stmt);
  // The comparison uses the column's collation, so a third spelling finds the row, and the answer
  // is the spelling first stored.
  EXPECT_EQ(Scalar("SELECT name FROM tag WHERE name = 'ärger'"), "Ärger");
}

// Words chosen to sit close together in a sort: case variants, accents written composed and with a
// combining mark, several sigmas, ligatures, digits, the empty string and a control character. No
// two are the same bytes, so ordering ties by bytes leaves one possible list.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = {"apple",
                                                 "Apple",
                                                 "APPLE",
                                                 "äpfel",
                                                 "Äpfel",
                                                 "zebra",
                                                 "Zürich",
                                                 "zurich",
                                                 "ábc",
                                                 "abc",
                                                 "ABC",
                                                 "a",
                                                 "",
                                                 " ",
                                                 "10",
                                                 "9",
                                                 "ß",
                                                 "ss",
                                                 "SS",
                                                 "ǆ",
                                                 "Ǆ",
                                                 "ǅ",
                                                 "Ωμέγα",
                                                 "ωμέγα",
                                                 "ΩΜΈΓΑ",
                                                 "σ",
                                                 "ς",
                                                 "Σ",
                                                 "Москва",
                                                 "москва",
                                                 "МОСКВА",
                                                 "日本",
                                                 "日本語",
                                                 "中文",
                                                 "한국어",
                                                 "עברית",
                                                 "العربية",
                                                 "हिन्दी",
                                                 "ไทย",
                                                 "café",
                                                 "cafe\xCC\x81",
                                                 "CAFÉ",
                                                 "ǰ",
                                                 "İstanbul",
                                                 "istanbul",
                                                 "ı",
                                                 "I",
                                                 "i",
                                                 "ﬁ",
                                                 "fi",
                                                 "😀",
                                                 "Ⅻ",
                                                 "ⅻ",
                                                 "x\x01"};
  return words;
}

// SQLite's b-trees need a total preorder: sorting must not depend on the input order, and the
// sorted list must be in order for every pair, not only neighbours.
TEST_F(UnicodeSqliteTest, OrdersAreStableTotalPreorders) {
  for (const char* collation : {"KX_CI", "KX_CS"}) {
    // The second collation reuses the table name, so the table of the first one has to go.
    Exec("DROP TABLE IF EXISTS word");
    Exec(std::string("CREATE TABLE word (w TEXT COLLATE ") + collation + ")");
    std::vector<std::string> shuffled = Words();
    // A fixed seed makes a failure repeatable. The generator runs on through both rounds, so the
    // second shuffle is not a replay of the first.
    std::mt19937 random(7);
    std::vector<std::vector<std::string>> sortings;
    for (int round = 0; round < 2; ++round) {
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      Exec("DELETE FROM word");
      sqlite3_stmt* insert = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT INTO word VALUES (?)", -1, &insert, nullptr),
                SQLITE_OK);
      for (const std::string& w : shuffled) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds because shuffled
        // is not changed again until the statement is finalized.
        sqlite3_bind_text(insert, 1, w.data(), static_cast<int>(w.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // A statement that has been stepped must be reset before it takes the next binding.
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
      // Ties broken by bytes so that equal-ranked words have one place.
      sortings.push_back(Column("SELECT w FROM word ORDER BY w, CAST(w AS BLOB)"));
    }
    EXPECT_EQ(sortings[0], sortings[1]) << collation;

    // The same function that the SQL collation calls, so the loops below test the very order that
    // SQLite sorted by.
    const auto compare = std::string(collation) == "KX_CI" ? CompareTexts : CompareStrings;
    const std::vector<std::string>& sorted = sortings[0];
    // Without this an empty result would pass, as both sortings would be equal and the loops would
    // have nothing to compare.
    ASSERT_EQ(sorted.size(), Words().size());
    for (size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_EQ(compare(sorted[i], sorted[i]), Ordering::Equal);
      for (size_t j = i + 1; j < sorted.size(); ++j) {
        const Ordering forward = compare(sorted[i], sorted[j]);
        EXPECT_NE(forward, Ordering::Greater)
            << collation << ": " << sorted[i] << " / " << sorted[j];
        // Swapping the arguments must flip the sign: -1 becomes 1 and a tie stays 0. This relies
        // on the values of Ordering being mirrored around zero.
        EXPECT_EQ(static_cast<int>(compare(sorted[j], sorted[i])), -static_cast<int>(forward));
      }
    }
  }
}

// A collation that contradicted itself would send a delete or a lookup to the wrong place in the
// index and leave it out of step with the table. Thousands of mixed inserts and deletes give that
// a chance to show.
TEST_F(UnicodeSqliteTest, CaseInsensitiveIndexStaysIntactUnderRandomChanges) {
  Exec("CREATE TABLE note (id INTEGER PRIMARY KEY, title TEXT NOT NULL COLLATE KX_CI)");
  Exec("CREATE INDEX note_title ON note (title)");
  std::mt19937 random(42);
  const std::vector<std::string>& words = Words();
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT INTO note (title) VALUES (?)", -1, &insert, nullptr),
            SQLITE_OK);
  // Picks its victim by rank in title order, so deletions fall all over the sorted range and not
  // just at the newest rows.
  ASSERT_EQ(sqlite3_prepare_v2(db_,
                               "DELETE FROM note WHERE id IN "
                               "(SELECT id FROM note ORDER BY title LIMIT 1 OFFSET ?)",
                               -1, &remove, nullptr),
            SQLITE_OK);
  // One transaction for the whole run, as a commit for every step would be far slower.
  Exec("BEGIN");
  int rows = 0;
  for (int step = 0; step < 3000; ++step) {
    // The check on rows comes first, so an empty table always gets an insert and the modulo below
    // never divides by zero. Otherwise about one step in three deletes.
    if (rows > 0 && random() % 3 == 0) {
      // The offset runs from 0 to rows - 1, so it always points at an existing row.
      sqlite3_bind_int(remove, 1, static_cast<int>(random() % rows));
      ASSERT_EQ(sqlite3_step(remove), SQLITE_DONE);
      sqlite3_reset(remove);
      // Counts what SQLite really deleted, so the total compared at the end follows the table and
      // not an assumption.
      rows -= sqlite3_changes(db_);
    } else {
      std::string title = words[random() % words.size()];
      // Half of the titles get a second word, which gives longer keys that share their beginning
      // with others.
      if (random() % 2) title += " " + words[random() % words.size()];
      // SQLITE_TRANSIENT makes SQLite take a copy: title ends with this branch, while the
      // statement keeps its binding until the next one.
      sqlite3_bind_text(insert, 1, title.data(), static_cast<int>(title.size()), SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
      sqlite3_reset(insert);
      ++rows;
    }
  }
  Exec("COMMIT");
  sqlite3_finalize(insert);
  sqlite3_finalize(remove);
  // Compares the index with the table entry by entry and checks the key order, using the
  // registered collation to do so.
  EXPECT_EQ(Scalar("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM note"), std::to_string(rows));
  // The index finds every spelling of a word that the table holds.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM note INDEXED BY note_title WHERE title = 'APPLE'"),
            Scalar("SELECT COUNT(*) FROM note NOT INDEXED WHERE title = 'apple'"));
}

// Needs no database: it calls the decoding's users directly. The bytes C3 28 show the rule: C3
// asks for a continuation byte, 28 is not one, so C3 alone becomes "?" and 28 is read afresh as
// "(".
TEST(UnicodeTextTest, UndecodableBytesBecomeQuestionMarks) {
  struct Case {
    std::string text;
    std::string lower;
  };
  // The first literal is split because a hex escape takes in every hex digit that follows, so the
  // "b" would become part of it.
  const Case cases[] = {
      {"a\x80"
       "b",
       "a?b"},                            // a stray continuation byte
      {"\xC3", "?"},                      // cut short by the end
      {"\xC3(", "?("},                    // broken off: the next byte stands for itself
      {"\xC0\xAF", "??"},                 // an overlong "/"
      {"\xED\xA0\x80", "???"},            // a surrogate
      {"\xF8\x88\x80\x80\x80", "?????"},  // no lead byte at all
      {"\xC3\x84\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToLowerCase(c.text), c.lower) << c.text;
    // A NUL would cut the text short wherever it is read as a C string, so bad bytes must not turn
    // into one.
    EXPECT_EQ(Unaccent(c.text).find('\0'), std::string::npos) << c.text;
  }
  // A well-formed letter directly before a stray byte: the letter still loses its accent, and only
  // the stray byte becomes "?".
  EXPECT_EQ(Unaccent("\xC3\x84"
                     "\x80"),
            "A?");
}

// A full-text table over the given texts (rowid = position + 1) with the word tokenizer and,
// beside it, one with plain unicode61, both with the notebook's arguments.
class WordTokenizerTest : public UnicodeSqliteTest {
 protected:
  // Both tables get the same texts in the same order, so a rowid means the same text in each. The
  // texts are pasted between single quotes and must not contain one.
  void Fill(const std::vector<std::string>& texts) {
    const std::string arguments = " remove_diacritics 2 tokenchars '_\xA7'";
    Exec(std::string("CREATE VIRTUAL TABLE words USING fts5(body, tokenize = \"") +
         kWordTokenizerName + arguments + "\")");
    Exec("CREATE VIRTUAL TABLE plain USING fts5(body, tokenize = \"unicode61" + arguments + "\")");
    for (const std::string& text : texts) {
      Exec("INSERT INTO words(body) VALUES ('" + text + "')");
      Exec("INSERT INTO plain(body) VALUES ('" + text + "')");
    }
  }
  // Answers the matching rowids in ascending order, joined by commas, or an empty string when
  // nothing matches. FTS5 lets the table's own name stand before MATCH to search all its columns.
  // The query, too, must not hold a single quote.
  std::string Found(const std::string& table, const std::string& query) {
    std::string rows;
    for (const std::string& row : Column("SELECT rowid FROM " + table + " WHERE " + table +
                                         " MATCH '" + query + "' ORDER BY rowid")) {
      rows += (rows.empty() ? "" : ",") + row;
    }
    return rows;
  }
};

TEST_F(WordTokenizerTest, OneCjkLetterFindsTheWordsThatHoldIt) {
  // Rowids count from 1, so the third text, which mixes a Latin word with CJK letters and no
  // space, is row 3.
  Fill({"東京タワーに行く", "京都", "Tokyo東京", "東", "서울특별시", "北京大学"});
  // A run of CJK letters in a query becomes a phrase: 東京 is 東 followed at once by 京, which rows 1
  // and 3 hold. A space joins terms with AND instead, so "京 大学" finds row 6, while "東 大学" finds
  // nothing because no row has both.
  struct Case {
    const char* query;
    const char* rows;
  } cases[] = {
      {"東", "1,3,4"},
      {"東京", "1,3"},
      {"\"東京\"", "1,3"},
      {"京", "1,2,3,6"},
      // The letters of a word must stand side by side, in order.
      {"京東", ""},
      {"北京", "6"},
      {"東*", "1,3,4"},
      {"タワー", "1"},
      {"ワ", "1"},
      {"tokyo", "3"},
      {"울", "5"},
      {"東 大学", ""},
      {"京 大学", "6"},
  };
  for (const Case& c : cases) EXPECT_EQ(Found("words", c.query), c.rows) << c.query;
  // The excerpt marks the letter in the text as written.
  EXPECT_EQ(Scalar("SELECT highlight(words, 0, '[', ']') FROM words WHERE words MATCH '京' AND "
                   "rowid = 3"),
            "Tokyo東[京]");
  // The two letters are separate tokens but one phrase match, so they share a single pair of
  // brackets.
  EXPECT_EQ(Scalar("SELECT highlight(words, 0, '[', ']') FROM words WHERE words MATCH '東京' "
                   "AND rowid = 1"),
            "[東京]タワーに行く");
}

// However long the run of ASCII before it, and wherever it ends, a CJK letter is a word.
TEST_F(WordTokenizerTest, ACjkLetterAfterAnyRunOfAsciiIsAWordOfItsOwn) {
  std::vector<std::string> texts;
  std::string expected;
  // The tokenizer skips ASCII eight bytes at a time, so lengths 0 to 17 put the letter at every
  // position within such a block, right at the ends of the first and second block, and just past
  // them. The tail of 0 to 8 letters varies how many bytes follow.
  for (size_t run = 0; run <= 17; ++run) {
    texts.push_back(std::string(run, 'a') + "\xE6\x9D\xB1" + std::string(run % 9, 'b'));
    // Every text has to be found, so the expected list grows with each one, from "1" up to "18".
    expected += (expected.empty() ? "" : ",") + std::to_string(texts.size());
  }
  Fill(texts);
  EXPECT_EQ(Found("words", "\xE6\x9D\xB1"), expected);
  // The ASCII run before the letter must remain one whole token. Sixteen letters are text 17, as
  // the runs start at 0, and the run of seventeen is a different word.
  EXPECT_EQ(Found("words", std::string(16, 'a')), "17");
}

TEST_F(WordTokenizerTest, TextWithoutCjkGivesUnicode61Tokens) {
  // None of these texts holds a CJK letter, yet the last has lead bytes EF and E3, which are above
  // the tokenizer's quick limit of E1. Its characters therefore reach the real letter test and
  // must be turned down there.
  Fill({"Caf\xC3\xA9 au_lait, na\xC3\xAFve R\xC3\xA9SUM\xC3\xA9",
        "snake_case \xC2\xA7"
        "12 and 3.14 x-ray",
        "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
        "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xB2\xE0\xA5\x8D"
        "\xE0\xA4\xB2\xE0\xA5\x80",
        "\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3 \xE3\x80\x81\xE3\x80\x82 done"});
  // An instance table lists every occurrence of a term with its row and its position, so moved
  // tokens show up as well as changed ones.
  Exec("CREATE VIRTUAL TABLE words_terms USING fts5vocab(words, instance)");
  Exec("CREATE VIRTUAL TABLE plain_terms USING fts5vocab(plain, instance)");
  // Writes each token as row:term@position, with %s standing for the table. The inner ORDER BY
  // feeds the tokens to group_concat in text order, so equal token streams give equal strings.
  const std::string terms =
      "SELECT group_concat(doc || ':' || term || '@' || offset, ' ') FROM "
      "(SELECT * FROM %s ORDER BY doc, offset)";
  auto of = [&](const std::string& table) {
    std::string sql = terms;
    sql.replace(sql.find("%s"), 2, table);
    return Scalar(sql);
  };
  EXPECT_EQ(of("words_terms"), of("plain_terms"));
  // Two empty lists would also be equal; this shows that real tokens were compared and that the
  // accent was removed.
  EXPECT_NE(of("words_terms").find("1:cafe@0"), std::string::npos);
}

// A long text changed again and again, as a note is saved while it is typed: the old text's
// terms go as the row changes, though they come from what the tokenizer remembers of the text
// it split last rather than from a new split.
TEST_F(WordTokenizerTest, LongTextChangedAgainKeepsTheIndexExact) {
  const std::string arguments = " remove_diacritics 2 tokenchars '_\xA7'";
  Exec("CREATE TABLE notes(body TEXT)");
  for (const char* table : {"words", "plain"}) {
    const std::string name = table;
    // With content='notes' the index keeps no text of its own and reads a row's body from notes
    // when it needs it.
    Exec("CREATE VIRTUAL TABLE " + name + " USING fts5(body, content='notes', tokenize = \"" +
         (name == "words" ? kWordTokenizerName : "unicode61") + arguments + "\")");
    // Must run before the update: FTS5 fetches the old body from notes to know which terms to
    // remove, and afterwards only the new body would be there.
    Exec("CREATE TRIGGER " + name + "_bu BEFORE UPDATE ON notes BEGIN DELETE FROM " + name +
         " WHERE rowid = old.rowid; END");
    Exec("CREATE TRIGGER " + name + "_au AFTER UPDATE ON notes BEGIN INSERT INTO " + name +
         "(rowid, body) VALUES(new.rowid, new.body); END");
    Exec("CREATE TRIGGER " + name + "_ai AFTER INSERT ON notes BEGIN INSERT INTO " + name +
         "(rowid, body) VALUES(new.rowid, new.body); END");
  }
  // Well above the 16384 bytes from which the tokenizer remembers a split, so the updates below go
  // through the remembered tokens.
  std::string text;
  while (text.size() < 40000) text += "Caf\xC3\xA9 paragraph with words and line ";
  Exec("INSERT INTO notes(body) VALUES('" + text + "')");
  const char* words[] = {"zebraa", "zebrab", "zebrac", "zebrab"};
  // Each round replaces the first "line" still left, so the text grows by two bytes and differs
  // from the one before, and the remembered split of the older text must not be used for it.
  for (const char* word : words) {
    // A word put in and, in another place, the one before taken out; the same text twice too.
    text.replace(text.find("line"), 4, word);
    // The old body is removed from remembered tokens, while the new one has to be split and is
    // remembered in its turn.
    Exec("UPDATE notes SET body = '" + text + "'");
    // Old and new body are now the same bytes, so the removal and the insert can both replay one
    // remembered split.
    Exec("UPDATE notes SET body = '" + text + "'");
    for (const char* table : {"words", "plain"}) {
      // FTS5 takes commands as inserts into a column named after the table. The rank of 1 makes
      // the check compare the index with the text in notes, which it otherwise leaves out for an
      // external-content table.
      Exec(std::string("INSERT INTO ") + table + "(" + table +
           ", rank) VALUES('integrity-check', 1)");
    }
    EXPECT_EQ(Found("words", word), "1") << word;
  }
  EXPECT_EQ(Found("words", "zebrad"), "");
  // Too short to be remembered, so the new text is split directly, while the long one still has to
  // leave the index completely.
  Exec("UPDATE notes SET body = 'short text now'");
  EXPECT_EQ(Found("words", "zebraa"), "");
  EXPECT_EQ(Found("words", "short"), "1");
  Exec("CREATE VIRTUAL TABLE words_terms USING fts5vocab(words, row)");
  Exec("CREATE VIRTUAL TABLE plain_terms USING fts5vocab(plain, row)");
  // Term by term with its count, both indexes must end up alike. Only the short text is left, so
  // each side should read "now1 short1 text1".
  EXPECT_EQ(Scalar("SELECT group_concat(term || cnt, ' ') FROM words_terms"),
            Scalar("SELECT group_concat(term || cnt, ' ') FROM plain_terms"));
}

TEST(UnicodeExtensionTest, VerboseRegistrationWritesItsVersionLines) {
  // Each capture ends when its text is fetched, so the silent call below needs a new one.
  testing::internal::CaptureStderr();
  RegisterUnicodeExtension(1);
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "nunicode version: custom\nnunicode unicode: 1200\nnunicode sqlite3 extension: custom\n");
  testing::internal::CaptureStderr();
  RegisterUnicodeExtension(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(UnicodeExtensionTest, SecondEntryPointRegistersTheSameSet) {
  // Empties the process-wide list, so that the set can reach the new connection only through the
  // second entry point.
  sqlite3_reset_auto_extension();
  // SQLite declares the parameter as a function without arguments but calls it with the three of
  // an extension entry point, hence the cast.
  sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(sqlite3_nusqlite_init));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT 'ABC' = 'abc' COLLATE NU1000_NOCASE, lower('Ä')", -1,
                               &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "ä");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  // Puts the usual registration back for whatever runs later in this process.
  sqlite3_reset_auto_extension();
  RegisterUnicodeExtension(0);
  // The missing routine table is noticed before db is used, so a null connection is acceptable
  // here.
  EXPECT_EQ(sqlite3_nunicode_init(nullptr, nullptr, nullptr), SQLITE_MISUSE);
}

}  // namespace
}  // namespace KestrinCore
