// Speed of the full-text index on a plain notebook file of generated notes: how fast rows are
// stored, and what a search-language query costs next to the raw FTS5 MATCH it generates, both
// as search items walked to the end and as a filter session's hit table, with the walk's ratio
// against its aim. It fails when a walk finds other hits than the raw MATCH.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <sqlite3.h>

#include "base/poco_uuid.h"
#include "base/test_support_database.h"
#include "schema/database_schema.h"
#include "schema/system_attributes.h"
#include "search/filter_session_impl.h"
#include "search/fts5_query_generation.h"
#include "search/search_clauses.h"
#include "search/search_index_mapper.h"
#include "search/search_item_enumerator_impl.h"
#include "search/search_query_parser.h"
#include "sql/format_sql.h"
#include "storage/prepared_statement.h"
#include "storage/sqlite_session.h"

using namespace KestrinCore;

namespace {

constexpr int kNotes = 100000;
constexpr int kWordsPerText = 40;
constexpr int kRuns = 7;
// A walk of every hit, title and icon read, against the raw MATCH of the note ids.
constexpr double kItemsAim = 1.5;
constexpr int kFirstRows = 100;
constexpr int kNotesPerIcon = 20000;
const std::string kSection = "5ec00000-0000-4000-8000-000000000001";
const char* const kVocabulary[] = {
    "alpha",   "beta",    "gamma",  "delta",  "report", "project", "plan",    "roadmap",
    "draft",   "meeting", "notes",  "budget", "design", "review",  "release", "customer",
    "invoice", "travel",  "recipe", "garden", "music",  "family",  "weekend", "holiday",
    "server",  "backup",  "kernel", "python", "letter", "summary", "minutes", "idea"};
const char* const kQueries[] = {
    "alpha",
    "title:report* -draft",
    "\"project plan\" OR roadmap",
    "tag:work budget",
    "meeting review release NOT holiday",
};

class Words {
 public:
  std::string Next(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
      if (i > 0) text += ' ';
      text += kVocabulary[(state_ >> 33) % std::size(kVocabulary)];
    }
    return text;
  }

 private:
  uint64_t state_ = 42;
};

double MillisecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The pages the connection read from the file rather than its page cache while the work ran:
// where a walk's time beyond the raw MATCH's goes once the notebook outgrows the cache.
int PagesReadBy(Poco::Data::Session& session, const std::function<void()>& work) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  int misses = 0;
  int highest = 0;
  sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
  work();
  sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
  return misses;
}

double Median(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  return figures[figures.size() / 2];
}

std::string NoteId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e000000-0000-4000-8000-%012d", n);
  return text;
}

// Each note with the values the program gives every note, so that the walk's look-ups of title
// and icon run over a values table of a real notebook's size rather than one that fits in any
// cache: title, comment, created, updated and a legacy id, inserted note by note as made.
void Fill(Poco::Data::Session& session) {
  Words words;
  SearchIndexMapper mapper(session);
  PreparedStatement note(session, "INSERT INTO note (id, section_id, position) VALUES (?, ?, ?)");
  PreparedStatement text(session,
                         "INSERT INTO attribute_value (attribute_id, note_id, text_value) "
                         "VALUES (?, ?, ?)");
  PreparedStatement number(session,
                           "INSERT INTO attribute_value (attribute_id, note_id, "
                           "number_value) VALUES (?, ?, ?)");
  const auto id = [](int32_t attribute) { return UuidToStdString(SystemAttributeIdAt(attribute)); };
  const std::string titleId = id(SystemAttribute::Title);
  const std::string commentId = id(SystemAttribute::Comment);
  const std::string createdId = id(SystemAttribute::Created);
  const std::string updatedId = id(SystemAttribute::Updated);
  const std::string legacyId = id(SystemAttribute::LegacyId);
  const std::string iconId = id(SystemAttribute::Icon);
  constexpr int64_t kCreated = 1797697546;
  Testing::Execute(session, "BEGIN");
  for (int n = 0; n < kNotes; ++n) {
    const std::string noteId = NoteId(n);
    note.Bind(1, noteId).Bind(2, kSection).Bind(3, int64_t{n}).Run();
    IndexRow row;
    row.Title = words.Next(3);
    row.Tags = n % 7 == 0 ? "work,home" : "home";
    row.Text = words.Next(kWordsPerText);
    text.Bind(1, commentId).Bind(2, noteId).Bind(3, "A comment on note " + std::to_string(n)).Run();
    text.Bind(1, titleId).Bind(2, noteId).Bind(3, row.Title).Run();
    number.Bind(1, legacyId).Bind(2, noteId).Bind(3, int64_t{n}).Run();
    number.Bind(1, updatedId).Bind(2, noteId).Bind(3, kCreated + n).Run();
    number.Bind(1, createdId).Bind(2, noteId).Bind(3, kCreated + n).Run();
    // A few notes have an icon of their own, as in a person's notebook.
    if (n % kNotesPerIcon == 0) number.Bind(1, iconId).Bind(2, noteId).Bind(3, int64_t{7}).Run();
    mapper.Save(PocoUuid(noteId), row);
  }
  Testing::Execute(session, "COMMIT");
}

std::string RawMatch(const std::string& query) {
  std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(query);
  Fts5ColumnAliasConverter aliases;
  tree->Accept(aliases);
  return BuildSearchClauses(*tree).MatchText;
}

}  // namespace

int main() {
  Testing::TemporaryFolder folder;
  // The notebook's own session: the search statements call its connection functions. Its page
  // cache is the program's, which a notebook of this size outgrows.
  const std::unique_ptr<Poco::Data::Session> session =
      CreateSqliteSessionForCore(folder.File("bench.knb"));
  CreateDatabaseSchemaForTest(*session);
  SetPageCacheSize(*session);
  Testing::Execute(*session, "PRAGMA foreign_keys = OFF");
  // As a notebook's searches share theirs.
  const auto statements = std::make_shared<StatementPool>(*session);

  const double build = MillisecondsOf([&] { Fill(*session); });
  std::printf(
      "index build: %d notes (%d words each, a note row, five values and its index row) "
      "in %.0f ms, %.0f notes per second\n\n",
      kNotes, kWordsPerText, build, kNotes / build * 1000);

  std::printf(
      "medians of %d runs, taken in turn (raw, items, session) so that all three see the "
      "same load\n",
      kRuns);
  std::printf("%-38s %7s %10s %10s %10s %7s %7s %11s %11s\n", "query", "hits", "items ms",
              "session ms", "raw ms", "items", "session", "items reads", "raw reads");
  int suffix = 0;
  int status = 0;
  double worst = 0;
  for (const char* query : kQueries) {
    const std::string match = RawMatch(query);
    long long rawHits = 0;
    int hits = 0;
    std::vector<double> raw;
    std::vector<double> items;
    std::vector<double> filter;
    int rawReads = 0;
    int itemsReads = 0;
    // One run of each is not counted: it reads the pages the others find cached.
    for (int run = 0; run <= kRuns; ++run) {
      double rawMs = 0;
      rawReads = PagesReadBy(*session, [&] {
        rawMs = MillisecondsOf([&] {
          std::vector<std::string> rawIds;
          std::string bound = match;
          Poco::Data::Statement statement(*session);
          statement << "SELECT note_id FROM search_note_vtable WHERE search_note_vtable MATCH ?",
              Poco::Data::Keywords::useRef(bound), Poco::Data::Keywords::into(rawIds);
          statement.execute();
          rawHits = static_cast<long long>(rawIds.size());
        });
      });
      double itemsMs = 0;
      itemsReads = PagesReadBy(*session, [&] {
        itemsMs = MillisecondsOf([&] {
          hits = 0;
          SearchItemEnumeratorImpl walk(statements, ParseSearchQuery(query), PocoUuid(kSection),
                                        Nullable<int32_t>());
          while (walk.MoveNext()) ++hits;
        });
      });
      const double filterMs = MillisecondsOf([&] {
        FilterSessionImpl hitTable(*session, ParseSearchQuery(query), PocoUuid(kSection),
                                   "bench_" + std::to_string(++suffix));
      });
      if (run == 0) continue;
      raw.push_back(rawMs);
      items.push_back(itemsMs);
      filter.push_back(filterMs);
    }
    const double ratio = Median(items) / Median(raw);
    worst = std::max(worst, ratio);
    std::printf("%-38s %7d %10.2f %10.2f %10.2f %6.2fx %6.2fx %11d %11d\n", query, hits,
                Median(items), Median(filter), Median(raw), ratio, Median(filter) / Median(raw),
                itemsReads, rawReads);
    // A walk that finds other hits than the index measures nothing.
    if (hits != rawHits) {
      std::printf("  FAILED: the raw MATCH found %lld\n", rawHits);
      status = 1;
    }
  }
  std::printf("items walked to the end: at most %.2fx the raw MATCH (aim: at most %.1fx), %s\n",
              worst, kItemsAim, worst <= kItemsAim ? "within the aim" : "ABOVE the aim");
  std::printf(
      "(reads: pages of %d bytes read from the file in the last run, not found in the "
      "page cache of %d KiB)\n",
      kNotebookPageSize, kDefaultPageCacheKiB);
  // A result list shows its first page: the cost of the first rows of many hits.
  std::vector<double> firstRows;
  int hits = 0;
  for (int run = 0; run < kRuns; ++run) {
    firstRows.push_back(MillisecondsOf([&] {
      SearchItemEnumeratorImpl walk(statements, ParseSearchQuery(kQueries[0]), PocoUuid(kSection),
                                    Nullable<int32_t>());
      for (hits = 0; hits < kFirstRows && walk.MoveNext(); ++hits) {
      }
    }));
  }
  std::printf("\nfirst %d items of \"%s\": %.2f ms median (aim: under 50 ms)\n", hits, kQueries[0],
              Median(firstRows));
  return status;
}
