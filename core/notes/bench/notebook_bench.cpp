// Notebooks of 10,000 and 100,000 notes in 20 sections, trees up to 8 deep and a few values per
// note, built through the library as the program builds it (outline builder, one commit), next
// to raw SQLite inserting rows of the same shape through statements compiled once, with the
// same schema and pragmas; then the same notes with 40 words of content through the note
// service, the index rebuilt over them, five searches and a filter session each against the
// raw MATCH they generate (the items walked as the results list walks them, with and without
// dates, and with every excerpt read, against the raw MATCH making the same snippets), and the
// opening, plain and encrypted, up to the first section's outline, each in a fresh process so that
// its peak memory is its own, with the walk of that outline (every note read as the tree view reads
// it, under one lock of the file as the program reads it) on its own, and the same walk as a
// library caller makes it without a read transaction, each read a statement of its own (the walks'
// ratios are of the best of a few processes each, as one walk lasts only milliseconds). Every
// figure is also given as a ratio. Arguments set other numbers of notes; "--searches FILE NOTES"
// runs the searches alone on a notebook with content, made at the first run and kept;
// "--rebuilds FILE NOTES" the index rebuild alone on it, a few times.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "api/attribute_value_map.h"
#include "api/connection.h"
#include "api/digests.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/tree_item.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "schema/built_in_tables.h"
#include "schema/system_attributes.h"
#include "search/filter_session_impl.h"
#include "search/fts5_query_generation.h"
#include "search/search_clauses.h"
#include "search/search_query_parser.h"
#include "storage/poco_large_object.h"
#include "storage/prepared_statement.h"
#include "storage/sqlite_session.h"

using namespace KestrinCore;

namespace {

constexpr int kSections = 20;
constexpr int kMaxDepth = 8;
constexpr int kContentWords = 40;
constexpr int kRuns = 5;
constexpr int kRebuildRuns = 3;
// Runs of each build of the notes without content.
constexpr int kBuildRuns = 3;
// Processes that walk the first outline, for each file and way of reading.
constexpr int kWalkRuns = 5;

// How a child process reads: opens and walks under one read transaction, printing its figures,
// or walks only, under one read transaction or without.
enum class ChildWalk { OpenAndWalk, Walk, WalkWithoutTransaction };
// Rows read of a search with many hits, as a result list shows its first page, and the runs of
// it: a millisecond each, so enough for a median that other work on the machine does not move.
constexpr int kFirstRows = 100;
constexpr int kFirstRowsRuns = 21;
// Notes a section; set for each size measured.
int kNotesPerSection = 500;
const char* const kPassword = "bench password";
const char* const kVocabulary[] = {
    "alpha",   "beta",    "gamma",  "delta",  "report", "project", "plan",    "roadmap",
    "draft",   "meeting", "notes",  "budget", "design", "review",  "release", "customer",
    "invoice", "travel",  "recipe", "garden", "music",  "family",  "weekend", "holiday",
    "server",  "backup",  "kernel", "python", "letter", "summary", "minutes", "idea"};
// Every tenth note holds it: 10,000 hits in 100,000 notes.
const char* const kTenthWord = "quarterly";
const char* const kQueries[] = {
    "alpha",
    "title:note* -draft",
    "\"project plan\" OR roadmap",
    "quarterly budget",
    "meeting review release NOT holiday",
};

int TotalNotes() { return kSections * kNotesPerSection; }

// The markup of a note's 40 words.
std::string ContentOf(int n) {
  uint64_t state = static_cast<uint64_t>(n) * 2654435761ULL + 1;
  std::string text = "<p>";
  if (n % 10 == 0) text += std::string(kTenthWord) + ' ';
  for (int word = 0; word < kContentWords; ++word) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    text += kVocabulary[(state >> 33) % std::size(kVocabulary)];
    text += ' ';
  }
  return text + "</p>";
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MillisecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

DestroyingPtr<EntityManager> Open(const std::string& file, const std::string& password) {
  const StringImpl name(file);
  const StringImpl key(password);
  DestroyingPtr<Fallible<Connection>> connection(CreateDatabaseFileConnection(&name, &key));
  if (!connection || !connection->IsValid()) return nullptr;
  DestroyingPtr<Fallible<EntityManager>> manager(
      GetEntityManagerFactory()->Create(connection->GetValue(), 2));
  if (!manager || !manager->IsValid()) return nullptr;
  return DestroyingPtr<EntityManager>(manager->GetValue());
}

// The depth of each next note: a walk that goes down, stays or climbs, never below 8 levels.
class Shape {
 public:
  int NextDepth(int depth) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const unsigned roll = (state_ >> 33) % 10;
    if (roll < 4 && depth + 1 < kMaxDepth) return depth + 1;
    if (roll < 8) return depth;
    return depth > 2 ? depth - 3 : 0;
  }

 private:
  uint64_t state_ = 7;
};

std::vector<PocoUuid> CreateSections(EntityManager& manager) {
  std::vector<PocoUuid> ids;
  manager.BeginTransaction();
  for (int s = 0; s < kSections; ++s) {
    Section* section = manager.GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), StringImpl("Section " + std::to_string(s)),
        PerspectiveType::Tree, ids.empty() ? NullUuid() : ids.back());
    ids.emplace_back(section->GetId());
  }
  manager.Commit();
  return ids;
}

// Title, comment and a number besides the Created and Updated that every note gets.
void GiveValues(Note& note, int n) {
  note.SetTitle(StringImpl("Note " + std::to_string(n)));
  note.SetComment(StringImpl("A comment on note " + std::to_string(n)));
  note.GetAttributeValueMap().SetSystemValue(*DestroyingPtr<Value>(CreateNumberValue(n)),
                                             SystemAttribute::LegacyId);
}

// The walk down and up the trees that both builds follow: the depth of each next note.
template <class AddNote>
void WalkTrees(int sectionCount, AddNote add) {
  for (int s = 0, n = 0; s < sectionCount; ++s) {
    Shape shape;
    int depth = 0;
    int pathLength = 0;
    for (int i = 0; i < kNotesPerSection; ++i, ++n) {
      depth = i == 0 ? 0 : shape.NextDepth(depth);
      if (depth > pathLength) depth = pathLength;
      add(s, n, depth);
      pathLength = depth + 1;
    }
  }
}

// Through the library: the outline builder, the values, and with content the note's markup
// through the note service, all in one transaction.
bool BuildThroughLibrary(const std::string& file, const std::string& password, bool content,
                         double& ms) {
  DestroyingPtr<EntityManager> manager = Open(file, password);
  if (!manager) return false;
  const std::vector<PocoUuid> sections = CreateSections(*manager);
  NoteService& notes = *manager->GetNoteService();
  const Uuid& contentId = GetSystemAttributeId(SystemAttribute::NoteContent);
  ErrorCode result = ErrorCode::Success;
  ms = MillisecondsOf([&] {
    manager->BeginTransaction();
    std::vector<DestroyingPtr<OutlineBuilder>> builders;
    for (const PocoUuid& id : sections) {
      builders.emplace_back(CreateOutlineBuilder(manager->GetOutline(id)));
    }
    std::vector<Note*> path;
    WalkTrees(kSections, [&](int s, int n, int depth) {
      path.resize(depth);
      OutlineBuilder& builder = *builders[s];
      Note* note = depth == 0 ? builder.AddTopLevelNote() : builder.AddLastChild(path.back());
      GiveValues(*note, n);
      if (content) notes.SetAttributeText(note, StringImpl(ContentOf(n)), contentId);
      path.push_back(note);
    });
    result = manager->Commit();
  });
  if (result != ErrorCode::Success) {
    std::printf("  (the commit failed: %s)\n", manager->GetLastErrorText().c_str());
  }
  return result == ErrorCode::Success;
}

// The same rows the library writes: a note row and one value row per value; with content a
// resource row, its bytes and the note's content value besides.
bool BuildRaw(const std::string& file, bool content, double& ms) {
  {
    DestroyingPtr<EntityManager> manager = Open(file, "");
    if (!manager) return false;
    CreateSections(*manager);
  }
  std::unique_ptr<Poco::Data::Session> session = Testing::OpenPlainSession(file);
  ConfigureSession(*session);
  SetPageCacheSize(*session);
  const std::vector<std::string> sections =
      Testing::QueryColumn(*session, "SELECT id FROM section WHERE title LIKE 'Section %'");
  const std::string title = UuidToStdString(GetSystemAttributeId(SystemAttribute::Title));
  const std::string comment = UuidToStdString(GetSystemAttributeId(SystemAttribute::Comment));
  const std::string created = UuidToStdString(GetSystemAttributeId(SystemAttribute::Created));
  const std::string updated = UuidToStdString(GetSystemAttributeId(SystemAttribute::Updated));
  const std::string legacy = UuidToStdString(GetSystemAttributeId(SystemAttribute::LegacyId));
  const std::string markup = UuidToStdString(GetSystemAttributeId(SystemAttribute::NoteContent));
  ms = MillisecondsOf([&] {
    Testing::Execute(*session, "BEGIN");
    PreparedStatement note(*session,
                           "INSERT INTO note (id, section_id, parent_id, position) VALUES (?, "
                           "?, nullif(?, ''), ?)");
    PreparedStatement text(*session,
                           "INSERT INTO attribute_value (attribute_id, note_id, text_value) "
                           "VALUES (?, ?, ?)");
    PreparedStatement number(*session,
                             "INSERT INTO attribute_value (attribute_id, note_id, number_value) "
                             "VALUES (?, ?, ?)");
    PreparedStatement resource(*session, std::string("INSERT INTO resource (") +
                                             BuiltInTables::ResourceColumns +
                                             ") VALUES (?, ?, ?, 0, 0, '', 'nodus', '', 0, 0)");
    PreparedStatement bytes(*session, "INSERT OR IGNORE INTO resource_data VALUES (?, ?)");
    PreparedStatement resourceValue(*session,
                                    "INSERT INTO attribute_value (attribute_id, note_id, "
                                    "resource_id_value) VALUES (?, ?, ?)");
    std::vector<std::string> path;
    std::vector<uint64_t> lastPosition(kMaxDepth + 1, 0);
    WalkTrees(kSections, [&](int s, int n, int depth) {
      path.resize(depth);
      // A new parent starts its children's positions afresh.
      lastPosition[depth + 1] = 0;
      if (n % kNotesPerSection == 0) std::fill(lastPosition.begin(), lastPosition.end(), 0);
      const std::string id = PocoUuid().ToStdString();
      note.Bind(1, id).Bind(2, sections[s]).Bind(3, depth == 0 ? std::string() : path.back());
      note.Bind(4, lastPosition[depth] += 1024).Run();
      text.Bind(1, title).Bind(2, id).Bind(3, "Note " + std::to_string(n)).Run();
      text.Bind(1, comment).Bind(2, id).Bind(3, "A comment on note " + std::to_string(n)).Run();
      text.Bind(1, created).Bind(2, id).Bind(3, std::string("2026-12-16 01:00:00")).Run();
      text.Bind(1, updated).Bind(2, id).Bind(3, std::string("2026-12-16 01:00:00")).Run();
      number.Bind(1, legacy).Bind(2, id).Bind(3, static_cast<double>(n)).Run();
      if (content) {
        const std::string markupText = ContentOf(n);
        const PocoLargeObject data(reinterpret_cast<const uint8_t*>(markupText.data()),
                                   markupText.size());
        const DestroyingPtr<String> sha1(Sha1HashFromObject(data));
        const std::string resourceId = PocoUuid().ToStdString();
        resource.Bind(1, resourceId).Bind(2, static_cast<int64_t>(markupText.size()));
        resource.Bind(3, std::string(sha1->c_str())).Run();
        bytes.Bind(1, std::string(sha1->c_str()));
        bytes.BindBlob(2, markupText.data(), markupText.size()).Run();
        resourceValue.Bind(1, markup).Bind(2, id).Bind(3, resourceId).Run();
      }
      path.push_back(id);
    });
    Testing::Execute(*session, "COMMIT");
  });
  return true;
}

std::string RawMatch(const std::string& query) {
  std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(query);
  Fts5ColumnAliasConverter aliases;
  tree->Accept(aliases);
  return BuildSearchClauses(*tree).MatchText;
}

// The index rebuilt over the notebook with content, then the searches of kQueries through
// SearchItems (every hit read) and filter sessions, each against its raw MATCH; and the first
// rows of the search with a tenth of the notes as hits.
// The processor time of this thread, in milliseconds: less shaken than the clock by the other
// programs of a busy machine.
double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

double MeasureRebuild(EntityManager& manager) {
  const double cpuBefore = ThreadCpuMilliseconds();
  const double rebuild = MillisecondsOf([&] { manager.GetIndexService()->RebuildIndex(); });
  const double cpu = ThreadCpuMilliseconds() - cpuBefore;
  std::printf(
      "  RebuildIndex               %9.1f ms  %7.0f notes/s (aim: at least 25,000); calling "
      "thread's processor %7.1f ms\n",
      rebuild, TotalNotes() / rebuild * 1000, cpu);
  return rebuild;
}

// The rebuild alone, a few times, each on the file opened afresh: a second rebuild through the
// same manager would find every note already loaded.
bool MeasureRebuilds(const std::string& file) {
  std::vector<double> rebuilds;
  for (int run = 0; run < kRebuildRuns; ++run) {
    DestroyingPtr<EntityManager> manager = Open(file, "");
    if (!manager) return false;
    rebuilds.push_back(MeasureRebuild(*manager));
  }
  std::printf("  RebuildIndex median of %d  %9.1f ms  %7.0f notes/s\n", kRebuildRuns,
              Median(rebuilds), TotalNotes() / Median(rebuilds) * 1000);
  return true;
}

bool MeasureSearches(const std::string& file) {
  DestroyingPtr<EntityManager> manager = Open(file, "");
  if (!manager) return false;
  MeasureRebuild(*manager);
  // The raw MATCH and the filter sessions on a connection of their own to the same file.
  const std::unique_ptr<Poco::Data::Session> own = Testing::OpenPlainSession(file);
  Poco::Data::Session& session = *own;
  NoteRepository& notes = *manager->GetNoteRepository();
  std::printf("  %-38s %7s %9s %9s %9s %9s %9s %7s %7s %7s\n", "search", "hits", "items ms",
              "dated ms", "shown ms", "raw ms", "snippet", "items", "shown", "filter");
  int suffix = 0;
  for (const char* query : kQueries) {
    const std::string match = RawMatch(query);
    size_t rawHits = 0;
    const auto rawWalk = [&](const char* columns) {
      std::vector<std::string> ids;
      std::string bound = match;
      Poco::Data::Statement statement(session);
      statement << std::string("SELECT ") + columns +
                       " FROM search_note_vtable WHERE search_note_vtable MATCH ?",
          Poco::Data::Keywords::useRef(bound), Poco::Data::Keywords::into(ids);
      statement.execute();
      rawHits = ids.size();
    };
    int hits = 0;
    // Every hit as the results list walks it: title, icon and section, dates only when grouped
    // by them.
    const auto walk = [&](bool dated) {
      hits = 0;
      DestroyingPtr<Enumerator<const SearchItem*>> items(
          notes.SearchItemsWithoutExcerpts(StringImpl(query), NullUuid(), -1, dated));
      while (items->MoveNext()) ++hits;
    };
    // Every hit read with its excerpt, which the list does only for the rows it shows.
    const auto shownWalk = [&] {
      DestroyingPtr<Enumerator<const SearchItem*>> walk(
          notes.SearchItems(StringImpl(query), NullUuid(), -1, false));
      size_t characters = 0;
      while (walk->MoveNext()) {
        characters += walk->GetCurrent()->GetTitle().GetSize();
        characters += walk->GetCurrent()->GetExcerpt().GetSize();
      }
      if (characters == 0) std::printf("    (no titles or excerpts)\n");
    };
    // Each figure is the median of runs taken in turn, so that a walk and the raw MATCH it is
    // set against see the same load.
    std::vector<double> raw, rawSnippets, items, dated, shown, filter;
    for (int run = 0; run < kRuns; ++run) {
      raw.push_back(MillisecondsOf([&] { rawWalk("note_id"); }));
      items.push_back(MillisecondsOf([&] { walk(false); }));
      dated.push_back(MillisecondsOf([&] { walk(true); }));
      // The excerpts' own cost: snippet() reads and splits every hit's text.
      rawSnippets.push_back(
          MillisecondsOf([&] { rawWalk("snippet(search_note_vtable, 8, '', '', '...', 10)"); }));
      shown.push_back(MillisecondsOf(shownWalk));
      filter.push_back(MillisecondsOf([&] {
        FilterSessionImpl hitTable(session, ParseSearchQuery(query), NullUuid(),
                                   "bench_" + std::to_string(++suffix));
      }));
    }
    std::printf("  %-38s %7d %9.2f %9.2f %9.2f %9.2f %9.2f %6.2fx %6.2fx %6.2fx\n", query, hits,
                Median(items), Median(dated), Median(shown), Median(raw), Median(rawSnippets),
                Median(items) / Median(raw), Median(shown) / Median(rawSnippets),
                Median(filter) / Median(raw));
    if (static_cast<size_t>(hits) != rawHits) std::printf("    (raw MATCH: %zu)\n", rawHits);
  }
  std::printf(
      "  (medians of %d runs taken in turn; aims: items at most 1.5x the raw MATCH of "
      "the ids, shown at most 1.5x the raw MATCH with its snippets)\n",
      kRuns);
  std::vector<double> firstRows;
  std::vector<double> datedFirstRows;
  std::vector<double> rawFirstRows;
  const std::string tenthMatch = RawMatch(kTenthWord);
  PreparedStatement rawExcerpts(
      session,
      "SELECT note_id, title, snippet(search_note_vtable, 8, '', '', '...', 10) FROM "
      "search_note_vtable WHERE search_note_vtable MATCH ?");
  // Each row as the list shows it: without dates unless it groups by them.
  const auto readFirstRows = [&](bool dated) {
    DestroyingPtr<Enumerator<const SearchItem*>> walk(
        notes.SearchItems(StringImpl(kTenthWord), NullUuid(), -1, dated));
    for (int row = 0; row < kFirstRows && walk->MoveNext(); ++row) {
      walk->GetCurrent()->GetTitle();
      walk->GetCurrent()->GetIcon();
      walk->GetCurrent()->GetExcerpt();
      if (dated) walk->GetCurrent()->GetUpdated();
    }
  };
  for (int run = 0; run < kFirstRowsRuns; ++run) {
    firstRows.push_back(MillisecondsOf([&] { readFirstRows(false); }));
    datedFirstRows.push_back(MillisecondsOf([&] { readFirstRows(true); }));
    rawFirstRows.push_back(MillisecondsOf([&] {
      rawExcerpts.Bind(1, tenthMatch);
      size_t characters = 0;
      for (int row = 0; row < kFirstRows && rawExcerpts.Step(); ++row) {
        characters += rawExcerpts.Text(1).size() + rawExcerpts.Text(2).size();
      }
      rawExcerpts.Reset();
      if (characters == 0) std::printf("    (no raw excerpts)\n");
    }));
  }
  std::printf(
      "  first %d items of \"%s\" (%d hits) %6.2f ms median (aim: under 50 ms), raw "
      "MATCH %6.2f ms, %5.2fx (aim: at most 1.5x)\n",
      kFirstRows, kTenthWord, TotalNotes() / 10, Median(firstRows), Median(rawFirstRows),
      Median(firstRows) / Median(rawFirstRows));
  std::printf("  the same grouped by date, with Updated  %6.2f ms median, %5.2fx raw\n",
              Median(datedFirstRows), Median(datedFirstRows) / Median(rawFirstRows));
  return true;
}

// The file of the notes with content and their index, against the bytes of the texts it holds
// (titles, comments and markup), with the tables and indexes that take most of it.
void MeasureFileSize(const std::string& file) {
  uint64_t textBytes = 0;
  for (int n = 0; n < TotalNotes(); ++n) {
    textBytes += ("Note " + std::to_string(n)).size() +
                 ("A comment on note " + std::to_string(n)).size() + ContentOf(n).size();
  }
  const auto fileBytes = std::filesystem::file_size(file);
  std::printf("  file with content         %9.1f MB  %5.2fx the bytes of the notes' texts\n",
              fileBytes / 1048576.0, static_cast<double>(fileBytes) / textBytes);
  const std::unique_ptr<Poco::Data::Session> session = Testing::OpenPlainSession(file);
  PreparedStatement largest(*session,
                            "SELECT name, SUM(pgsize) FROM dbstat GROUP BY name ORDER BY 2 DESC "
                            "LIMIT 8");
  while (largest.Step()) {
    std::printf("    %-36s %8.1f MB\n", largest.Text(0).c_str(), largest.Integer(1) / 1048576.0);
  }
}

// In the child process: open, take the first section's outline and walk its tree, reading
// each note as the tree view shows it, under one read transaction or each read on its own; the
// walk's milliseconds go to the parent through fd.
int MeasureOpening(const std::string& file, const std::string& password, int fd, ChildWalk how) {
  const bool readTransaction = how != ChildWalk::WalkWithoutTransaction;
  size_t shown = 0;
  bool opened = false;
  double walkMs = 0;
  const double ms = MillisecondsOf([&] {
    DestroyingPtr<EntityManager> manager = Open(file, password);
    if (!manager) return;
    opened = true;
    DestroyingPtr<DestroyableList<Section*>> sections(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    if (!sections || sections->GetCount() == 0) return;
    const PocoUuid first(sections->Get(0)->GetId());
    manager->GetOutline(first);
    NoteRepository& notes = *manager->GetNoteRepository();
    walkMs = MillisecondsOf([&] {
      if (readTransaction) BeginConnectionReads(manager->GetConnection());
      DestroyingPtr<Enumerator<const TreeItem*>> items(notes.GetTreeItems(first, NullUuid()));
      while (items->MoveNext()) {
        if (notes.Find(items->GetCurrent()->GetId()) != nullptr) ++shown;
      }
      if (readTransaction) EndConnectionReads(manager->GetConnection());
    });
  });
  // The peak of this process image: ru_maxrss would carry the builder's peak over the exec.
  double peakMb = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) peakMb = std::atof(line.c_str() + 6) / 1024.0;
  }
  if (how == ChildWalk::OpenAndWalk) {
    std::printf(
        "  open %-9s to the first outline (%zu notes) %8.1f ms  walk %7.1f ms  peak RSS "
        "%6.1f MB%s\n",
        password.empty() ? "plain" : "encrypted", shown, ms, walkMs, peakMb,
        opened ? "" : "  (did not open)");
  } else if (!opened) {
    std::printf("  %s did not open\n", file.c_str());
  }
  if (write(fd, &walkMs, sizeof walkMs) != static_cast<ssize_t>(sizeof walkMs)) return 1;
  return opened && shown == static_cast<size_t>(kNotesPerSection) ? 0 : 1;
}

const char* ChildSwitch(ChildWalk how) {
  switch (how) {
    case ChildWalk::OpenAndWalk:
      return "--open";
    case ChildWalk::Walk:
      return "--walk";
    case ChildWalk::WalkWithoutTransaction:
      return "--walk-without-transaction";
  }
  return "--open";
}

// The child's exit code; walkMs is its walk.
int RunChild(const char* self, const std::string& file, const std::string& password, double& walkMs,
             ChildWalk how = ChildWalk::OpenAndWalk) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return 1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const std::string perSection = std::to_string(kNotesPerSection);
    const std::string fd = std::to_string(pipeFds[1]);
    execl(self, self, ChildSwitch(how), file.c_str(), password.c_str(), perSection.c_str(),
          fd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  walkMs = 0;
  if (read(pipeFds[0], &walkMs, sizeof walkMs) != static_cast<ssize_t>(sizeof walkMs)) walkMs = 0;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The shortest walk of a few child processes (the first one's given, for OpenAndWalk); the
// child's exit codes are or-ed into failed.
double BestWalk(const char* self, const std::string& file, const std::string& password,
                ChildWalk how, double first, int& failed) {
  double best = first;
  for (int run = first > 0 ? 1 : 0; run < kWalkRuns; ++run) {
    double walkMs = 0;
    failed |= RunChild(self, file, password, walkMs,
                       how == ChildWalk::OpenAndWalk ? ChildWalk::Walk : how);
    if (walkMs > 0 && (best == 0 || walkMs < best)) best = walkMs;
  }
  return best;
}

// What one size costs a note, for the comparison of the sizes.
struct PerNote {
  int notes = 0;
  double plainMs = 0;
  double contentMs = 0;
};

bool MeasureSize(const char* self, PerNote& perNote) {
  Testing::TemporaryFolder folder;
  const std::string raw = folder.File("raw.knb");
  const std::string rawContent = folder.File("raw-content.knb");
  const std::string plain = folder.File("plain.knb");
  const std::string encrypted = folder.File("encrypted.knb");
  const std::string content = folder.File("content.knb");
  std::printf("%d notes in %d sections, up to %d deep, 5 values each, one commit\n", TotalNotes(),
              kSections, kMaxDepth);
  // The three builds take turns, each into a new file, and each figure is the best of its
  // runs: a run on a busy machine varies by a tenth or more, which one run each would put into
  // the ratios.
  double rawMs = 0;
  double plainMs = 0;
  double encryptedMs = 0;
  for (int run = 0; run < kBuildRuns; ++run) {
    for (const std::string& file : {raw, plain, encrypted}) std::filesystem::remove(file);
    double rawRun = 0;
    double plainRun = 0;
    double encryptedRun = 0;
    if (!BuildRaw(raw, false, rawRun)) return false;
    if (!BuildThroughLibrary(plain, "", false, plainRun)) return false;
    if (!BuildThroughLibrary(encrypted, kPassword, false, encryptedRun)) return false;
    rawMs = run == 0 ? rawRun : std::min(rawMs, rawRun);
    plainMs = run == 0 ? plainRun : std::min(plainMs, plainRun);
    encryptedMs = run == 0 ? encryptedRun : std::min(encryptedMs, encryptedRun);
  }
  std::printf("  raw SQLite rows            %9.1f ms  (best of %d, in turn with the library)\n",
              rawMs, kBuildRuns);
  std::printf("  library, plain             %9.1f ms  %5.2fx raw (aim: at most 1.3x)\n", plainMs,
              plainMs / rawMs);
  std::printf(
      "  library, encrypted         %9.1f ms  %5.2fx raw, %5.2fx plain (aim: at most "
      "1.3x plain)\n",
      encryptedMs, encryptedMs / rawMs, encryptedMs / plainMs);
  double rawContentMs = 0;
  double contentMs = 0;
  if (!BuildRaw(rawContent, true, rawContentMs)) return false;
  std::printf("  raw rows with %d words     %9.1f ms\n", kContentWords, rawContentMs);
  if (!BuildThroughLibrary(content, "", true, contentMs)) return false;
  std::printf("  content via note service   %9.1f ms  %5.2fx raw (aim: at most 3x)\n", contentMs,
              contentMs / rawContentMs);
  if (!MeasureSearches(content)) return false;
  MeasureFileSize(content);
  std::printf("  opening (aim: encrypted under 200 ms besides the key derivation, 100 MB)\n");
  double plainWalk = 0;
  double encryptedWalk = 0;
  int failed = RunChild(self, plain, "", plainWalk);
  failed |= RunChild(self, encrypted, kPassword, encryptedWalk);
  plainWalk = BestWalk(self, plain, "", ChildWalk::OpenAndWalk, plainWalk, failed);
  encryptedWalk =
      BestWalk(self, encrypted, kPassword, ChildWalk::OpenAndWalk, encryptedWalk, failed);
  std::printf(
      "  walk of the first outline, best of %d: plain %.1f ms, encrypted %.1f ms, %5.2fx "
      "plain (aim: at most 1.3x)\n",
      kWalkRuns, plainWalk, encryptedWalk, plainWalk > 0 ? encryptedWalk / plainWalk : 0.0);
  const double plainLone = BestWalk(self, plain, "", ChildWalk::WalkWithoutTransaction, 0, failed);
  const double encryptedLone =
      BestWalk(self, encrypted, kPassword, ChildWalk::WalkWithoutTransaction, 0, failed);
  std::printf(
      "  library walk without a read transaction, best of %d: plain %.1f ms, encrypted "
      "%.1f ms, %5.2fx plain (aim: at most 1.3x, as in one); against the walk in one: "
      "plain %.2fx, encrypted %.2fx\n",
      kWalkRuns, plainLone, encryptedLone, plainLone > 0 ? encryptedLone / plainLone : 0.0,
      plainWalk > 0 ? plainLone / plainWalk : 0.0,
      encryptedWalk > 0 ? encryptedLone / encryptedWalk : 0.0);
  perNote = {TotalNotes(), plainMs / TotalNotes(), contentMs / TotalNotes()};
  return failed == 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (const ChildWalk how :
       {ChildWalk::OpenAndWalk, ChildWalk::Walk, ChildWalk::WalkWithoutTransaction}) {
    if (argc == 6 && std::string(argv[1]) == ChildSwitch(how)) {
      kNotesPerSection = std::atoi(argv[4]);
      return MeasureOpening(argv[2], argv[3], std::atoi(argv[5]), how);
    }
  }
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc == 4 && std::string(argv[1]) == "--searches") {
    // The searches alone, on a notebook with content kept from an earlier run.
    kNotesPerSection = std::max(1, std::atoi(argv[3]) / kSections);
    double contentMs = 0;
    if (!std::filesystem::exists(argv[2]) && !BuildThroughLibrary(argv[2], "", true, contentMs))
      return 1;
    return MeasureSearches(argv[2]) ? 0 : 1;
  }
  if (argc == 4 && std::string(argv[1]) == "--rebuilds") {
    kNotesPerSection = std::max(1, std::atoi(argv[3]) / kSections);
    double contentMs = 0;
    if (!std::filesystem::exists(argv[2]) && !BuildThroughLibrary(argv[2], "", true, contentMs))
      return 1;
    return MeasureRebuilds(argv[2]) ? 0 : 1;
  }
  std::vector<int> sizes = {10000, 100000};
  if (argc > 1) sizes.clear();
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(kSections, std::atoi(argv[i])));
  std::vector<PerNote> measured;
  for (const int size : sizes) {
    kNotesPerSection = size / kSections;
    PerNote perNote;
    if (!MeasureSize(argv[0], perNote)) return 1;
    measured.push_back(perNote);
    std::printf("\n");
  }
  const PerNote& first = measured.front();
  for (const PerNote& later : measured) {
    if (later.notes == first.notes) continue;
    std::printf(
        "per note at %d against %d notes: library %5.2fx, with content %5.2fx "
        "(aim: at most 1.3x)\n",
        later.notes, first.notes, later.plainMs / first.plainMs, later.contentMs / first.contentMs);
  }
  return 0;
}
