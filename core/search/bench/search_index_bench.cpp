// Speed of the full-text index on a plain notebook file of generated notes: how fast rows are
// stored, and what a search-language query costs next to the raw FTS5 MATCH it generates, both
// as search items walked to the end and as a filter session's hit table.
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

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
constexpr int kRuns = 5;
constexpr int kFirstRows = 100;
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

// The fastest of a few runs, so a cold cache does not count.
double BestOf(const std::function<void()>& work) {
  double best = MillisecondsOf(work);
  for (int run = 1; run < kRuns; ++run) best = std::min(best, MillisecondsOf(work));
  return best;
}

std::string NoteId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e000000-0000-4000-8000-%012d", n);
  return text;
}

void Fill(Poco::Data::Session& session) {
  Words words;
  SearchIndexMapper mapper(session);
  const std::string titleId = UuidToStdString(SystemAttributeIdAt(SystemAttribute::Title));
  Testing::Execute(session, "BEGIN");
  for (int n = 0; n < kNotes; ++n) {
    const std::string id = NoteId(n);
    Testing::Execute(session, FormatSql("INSERT INTO note (id, section_id, position) VALUES "
                                        "('%s', '%s', %d)",
                                        id, kSection, n));
    IndexRow row;
    row.Title = words.Next(3);
    row.Tags = n % 7 == 0 ? "work,home" : "home";
    row.Text = words.Next(kWordsPerText);
    Poco::Data::Statement value(session);
    value << FormatSql("INSERT INTO attribute_value (attribute_id, note_id, text_value) VALUES "
                       "('%s', '%s', :title)",
                       titleId, id),
        Poco::Data::Keywords::useRef(row.Title);
    value.execute();
    mapper.Save(PocoUuid(id), row);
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
  // The notebook's own session: the search statements call its connection functions.
  const std::unique_ptr<Poco::Data::Session> session =
      CreateSqliteSessionForCore(folder.File("bench.knb"));
  CreateDatabaseSchemaForTest(*session);
  Testing::Execute(*session, "PRAGMA foreign_keys = OFF");
  // As a notebook's searches share theirs.
  const auto statements = std::make_shared<StatementPool>(*session);

  const double build = MillisecondsOf([&] { Fill(*session); });
  std::printf("index build: %d notes (%d words each, a note row, its title and its index row) "
              "in %.0f ms, %.0f notes per second\n\n",
              kNotes, kWordsPerText, build, kNotes / build * 1000);

  std::printf("%-38s %7s %12s %12s %12s %7s %7s\n", "query", "hits", "items ms", "session ms",
              "raw ms", "items", "session");
  int suffix = 0;
  int status = 0;
  for (const char* query : kQueries) {
    const std::string match = RawMatch(query);
    std::vector<std::string> rawIds;
    const double raw = BestOf([&] {
      rawIds.clear();
      std::string bound = match;
      Poco::Data::Statement statement(*session);
      statement << "SELECT note_id FROM search_note_vtable WHERE search_note_vtable MATCH ?",
          Poco::Data::Keywords::useRef(bound), Poco::Data::Keywords::into(rawIds);
      statement.execute();
    });
    const auto rawHits = static_cast<long long>(rawIds.size());
    int hits = 0;
    const double items = BestOf([&] {
      hits = 0;
      SearchItemEnumeratorImpl walk(statements, ParseSearchQuery(query), PocoUuid(kSection),
                                    Nullable<int32_t>());
      while (walk.MoveNext()) ++hits;
    });
    const double filter = BestOf([&] {
      FilterSessionImpl hitTable(*session, ParseSearchQuery(query), PocoUuid(kSection),
                                 "bench_" + std::to_string(++suffix));
    });
    std::printf("%-38s %7d %12.2f %12.2f %12.2f %6.1fx %6.1fx\n", query, hits, items, filter,
                raw, items / raw, filter / raw);
    // A walk that finds other hits than the index measures nothing.
    if (hits != rawHits) {
      std::printf("  FAILED: the raw MATCH found %lld\n", rawHits);
      status = 1;
    }
  }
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
  std::sort(firstRows.begin(), firstRows.end());
  std::printf("\nfirst %d items of \"%s\": %.2f ms median (aim: under 50 ms)\n", hits,
              kQueries[0], firstRows[firstRows.size() / 2]);
  return status;
}
