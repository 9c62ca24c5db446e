// Prints the cost of the Unicode collations: direct comparisons, and building an SQLite index
// with KX_CI against SQLite's own NOCASE.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "base/unicode_sqlite.h"

namespace {

constexpr int kWords = 20000;
constexpr int kComparisons = 1000000;

// Makes titles of one to four words, since random() % 4 adds zero to three words to the first. The
// words mix plain ASCII with accented Latin, Cyrillic, Greek and Japanese.
std::vector<std::string> Titles() {
  const char* parts[] = {"Note",  "Meeting", "Äpfel", "zürich", "Москва", "日本語",
                         "Crème", "brûlée",  "ΣΟΦΙΑ", "list",   "2024",   "TODO"};
  // The constant seed gives the same titles in each run, so runs can be compared.
  std::mt19937 random(1);
  std::vector<std::string> titles;
  for (int i = 0; i < kWords; ++i) {
    std::string t = parts[random() % 12];
    for (int k = random() % 4; k > 0; --k) t += std::string(" ") + parts[random() % 12];
    titles.push_back(t);
  }
  return titles;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the CREATE INDEX statement alone, on a table filled beforehand. The collation is declared
// on the column and the index takes it from there.
double IndexBuild(const std::vector<std::string>& titles, const char* collation) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, (std::string("CREATE TABLE t (title TEXT COLLATE ") + collation + ")").c_str(),
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?)", -1, &insert, nullptr);
  // One transaction around the inserts avoids a commit for each row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const std::string& t : titles) {
    // SQLITE_STATIC makes SQLite use the text in place, which holds because titles outlives the
    // statement.
    sqlite3_bind_text(insert, 1, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  // An unfinalized statement would keep sqlite3_close from closing the database.
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const auto start = std::chrono::steady_clock::now();
  sqlite3_exec(db, "CREATE INDEX ti ON t (title)", nullptr, nullptr, nullptr);
  const double seconds = Seconds(start);
  sqlite3_close(db);
  return seconds;
}

}  // namespace

int main() {
  // Comes before the first database is opened, because IndexBuild itself does nothing to add KX_CS
  // and KX_CI to its connection.
  KestrinCore::RegisterUnicodeExtension(0);
  const std::vector<std::string> titles = Titles();
  int sink = 0;
  for (auto compare : {KestrinCore::CompareStrings, KestrinCore::CompareTexts}) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kComparisons; ++i) {
      // The two positions differ by 6i + 1, which is odd, while kWords is even, so no title is
      // compared with its own position: i = 1 pairs 1 with 8.
      sink += static_cast<int>(compare(titles[i % kWords], titles[(i * 7 + 1) % kWords]));
    }
    std::printf("%s: %.0f ns per comparison\n",
                compare == KestrinCore::CompareStrings ? "CompareStrings" : "CompareTexts",
                Seconds(start) * 1e9 / kComparisons);
  }
  for (const char* collation : {"NOCASE", "KX_CS", "KX_CI"}) {
    std::printf("index of %d titles with %s: %.1f ms\n", kWords, collation,
                IndexBuild(titles, collation) * 1e3);
  }
  // Letting the exit code depend on sink keeps the comparisons from being optimised away.
  return sink == 42 ? 1 : 0;
}
