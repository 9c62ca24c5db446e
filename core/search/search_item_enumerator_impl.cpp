#include "search/search_item_enumerator_impl.h"

#include <array>

#include "api/section_group.h"
#include "base/boundary_guard.h"
#include "schema/system_attributes.h"
#include "schema/system_sections.h"
#include "search/fts5_query_generation.h"
#include "search/search_clauses.h"
#include "sql/format_sql.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {
namespace {

// The hits' note ids come from the index's content table by rowid: read through the full-text
// table, every hit would load all of its content columns. Only the id is taken from it, so the
// suffix search's LIKE on "text" still names the full-text table's column. The section test is
// the first join, so hits of other sections cost one index probe and no values or excerpt.
// CROSS JOIN keeps that order: the other way round SQLite may run the MATCH for every note.
constexpr char kSearchColumns[] =
    "                \n"
    "SELECT n.id AS id, n.section_id AS section_id, tav.text_value AS title,\n";
constexpr char kIconColumn[] = "iav.number_value AS icon, d.content_row AS content_row,\n";
constexpr char kNoIconColumn[] = "0 AS icon, d.content_row AS content_row,\n";
// snippet() reads and splits the hit's content. With a MATCH, a row makes its excerpt in the
// statement while the caller asks for every row's, which a result list does: a flag the
// enumerator sets before each step says whether it asked for the last one. A row made without
// takes its excerpt from a second statement of the MATCH alone, stepped only as far as the hits
// whose excerpt is asked for: both give their rows in the index's rowid order. A row it cannot
// reach so is read on its own (the MATCH again, bound to that row). All give the same words.
constexpr char kExcerptColumn[] = "snippet({search_note}, 8, '', '', '...', 10) AS excerpt\n";
constexpr char kWantedExcerptColumn[] =
    "CASE WHEN kestrin_flag(:excerpt_wanted) THEN snippet({search_note}, 8, '', '', '...', 10) "
    "END AS excerpt\n";
constexpr char kNoExcerptColumn[] = "'' AS excerpt\n";
constexpr char kExcerpts[] =
    "SELECT {search_note}.rowid, snippet({search_note}, 8, '', '', '...', 10) FROM "
    "{search_note} WHERE %s";
constexpr char kRowExcerpt[] =
    "SELECT snippet({search_note}, 8, '', '', '...', 10) FROM {search_note} WHERE %s AND "
    "{search_note}.rowid = :row";
// The Updated value is one more index probe and row a hit: left out for callers without dates.
constexpr char kUpdatedColumn[] = "uav.number_value AS updated,\n";
constexpr char kNoUpdatedColumn[] = "0 AS updated,\n";
constexpr char kUpdatedJoin[] =
    "LEFT OUTER JOIN {attribute_value} uav ON uav.note_id = n.id\n"
    "AND uav.attribute_id = '%s'\n";
// Then the scope's condition on the note and the query's joins; then the values' joins; then
// the query's conditions, the one note's clause and the limit.
constexpr char kSearchSource[] =
    "FROM {search_note}\n"
    "CROSS JOIN (SELECT rowid AS content_row, note_id FROM {search_note_data}) d\n"
    "ON d.content_row = {search_note}.rowid\n"
    "CROSS JOIN {note} n ON n.id = d.note_id ";
constexpr char kTitleJoin[] =
    "LEFT OUTER JOIN {attribute_value} tav ON tav.note_id = n.id\n"
    "AND tav.attribute_id = '%s'\n";
constexpr char kIconJoin[] =
    "LEFT OUTER JOIN {attribute_value} iav ON iav.note_id = n.id\n"
    "AND iav.attribute_id = '%s'\n";
// Few notes have an icon of their own: a walk reads them all at its start, in the read of its
// first hit, rather than probing the values' index once a hit, which cost a sixth of a walk
// of many hits. Past this many, or with a note of two icons (which the join gives twice), the
// walk joins them as before.
constexpr int kIconsReadAtStart = 256;
constexpr char kIcons[] =
    "SELECT note_id, number_value FROM {attribute_value} WHERE attribute_id = '%s' LIMIT %d";
constexpr char kOutsideDeletedItems[] =
    "AND n.section_id NOT IN (SELECT id FROM {section} WHERE section_group_id = '%s')";
// One note's hit: the index seeks its row instead of running the whole MATCH.
constexpr char kNoteClause[] =
    "AND {search_note}.rowid = (SELECT rowid FROM {search_note_data} WHERE note_id = :note)";

// The columns of the statement.
enum Column { kId, kSectionId, kTitle, kIcon, kIndexRow, kUpdated, kExcerpt };
enum IconColumn { kIconNoteId, kIconValue };

std::string IdText(int32_t systemIndex) {
  return UuidToStdString(SystemAttributeIdAt(systemIndex));
}

// The statement's text but for the query's clauses, the scope and the limit, written once for
// each choice of columns: written out for every search it cost more than a search's first row.
struct StatementParts {
  // Up to the scope's condition.
  std::string head;
  // The values' joins, up to the WHERE.
  std::string values;
};

enum class Excerpts { None, Always, Wanted };

const StatementParts& PartsOf(bool withUpdated, Excerpts excerpts, bool iconJoin) {
  static const std::array<StatementParts, 12> parts = [] {
    std::array<StatementParts, 12> made;
    constexpr const char* kColumns[] = {kNoExcerptColumn, kExcerptColumn, kWantedExcerptColumn};
    for (size_t choice = 0; choice < made.size(); ++choice) {
      const bool updated = choice % 6 >= 3;
      const bool icons = choice >= 6;
      made[choice].head = ExpandTablePlaceholders(
          std::string(kSearchColumns) + (icons ? kIconColumn : kNoIconColumn) +
          (updated ? kUpdatedColumn : kNoUpdatedColumn) + kColumns[choice % 3] + kSearchSource);
      made[choice].values =
          FormatSql(kTitleJoin, IdText(SystemAttribute::Title)) +
          (icons ? FormatSql(kIconJoin, IdText(SystemAttribute::Icon)) : std::string()) +
          (updated ? FormatSql(kUpdatedJoin, IdText(SystemAttribute::Updated)) : std::string());
    }
    return made;
  }();
  return parts[(iconJoin ? 6 : 0) + (withUpdated ? 3 : 0) + static_cast<size_t>(excerpts)];
}

const std::string& IconsStatement() {
  static const std::string text = ExpandTablePlaceholders(
      FormatSql(kIcons, IdText(SystemAttribute::Icon), kIconsReadAtStart + 1));
  return text;
}

const std::string& OutsideDeletedItems() {
  static const std::string clause =
      FormatSql(kOutsideDeletedItems, UuidToStdString(DeletedItemsSectionGroupId()));
  return clause;
}

}  // namespace

void SearchItemImpl::Set(const PocoUuid& noteId, std::string_view title, int32_t icon,
                         int64_t updated, const PocoUuid& sectionId, std::string_view excerpt) {
  noteId_ = noteId;
  title_ = StringImpl(std::string(title));
  icon_ = icon;
  updated_ = updated;
  sectionId_ = sectionId;
  excerpt_ = StringImpl(std::string(excerpt));
  excerptSource_ = nullptr;
  excerptAsked_ = false;
}

void SearchItemImpl::SetExcerptSource(SearchItemEnumeratorImpl* source, int64_t indexRow) {
  excerptSource_ = source;
  indexRow_ = indexRow;
}

const String& SearchItemImpl::GetExcerpt() const {
  excerptAsked_ = true;
  if (excerptSource_ != nullptr) {
    SearchItemEnumeratorImpl* source = excerptSource_;
    excerptSource_ = nullptr;
    excerpt_ = StringImpl(Guard("SearchItem GetExcerpt", std::string(),
                                [&] { return source->ExcerptOf(indexRow_); }));
  }
  return excerpt_;
}

SearchItemEnumeratorImpl::SearchItemEnumeratorImpl(const std::weak_ptr<StatementPool>& statements,
                                                   std::unique_ptr<SearchQueryBase> query,
                                                   const Uuid& scope,
                                                   const Nullable<int32_t>& limit,
                                                   bool withExcerpts, bool withUpdated,
                                                   const Uuid& noteId)
    : statements_(statements),
      query_(std::move(query)),
      scope_(scope),
      limit_(limit),
      withExcerpts_(withExcerpts),
      withUpdated_(withUpdated),
      noteId_(noteId) {
  if (query_) {
    Fts5ColumnAliasConverter aliases;
    query_->Accept(aliases);
  }
}

SearchItemEnumeratorImpl::~SearchItemEnumeratorImpl() = default;

bool SearchItemEnumeratorImpl::MoveNext() {
  return Guard("SearchItemEnumerator MoveNext", false, [&]() -> bool {
    if (!rows_) return RunSearch();
    // The next row makes its excerpt while the caller keeps asking for them.
    excerptWanted_ = current_ && current_->ExcerptAsked();
    if (more_) more_ = rows_->Step();
    return more_ && ReadRow();
  });
}

bool SearchItemEnumeratorImpl::RunSearch() {
  if (!query_) return false;
  const std::string scopeClause =
      scope_.IsNull() ? OutsideDeletedItems() : std::string("AND n.section_id = :scope");
  const SearchClauses clauses = BuildSearchClauses(*query_);
  if (clauses.FindsNothing()) return false;
  // A negative limit is none, as SQLite reads LIMIT -1.
  const std::string limitClause =
      limit_.IsNull() || limit_.GetValue() < 0
          ? std::string()
          : FormatSql("LIMIT %z", static_cast<std::size_t>(limit_.GetValue()));
  // Ends the WHERE, before the limit.
  const std::string noteClause =
      noteId_.IsNull() ? std::string() : ExpandTablePlaceholders(kNoteClause) + "\n";
  // Without a MATCH, snippet() has no phrases of its own to look for: such a search keeps its
  // excerpts in the statement.
  // One note's hit has its excerpt in the statement too: it is one row.
  const bool lateExcerpts = withExcerpts_ && !clauses.Match.empty() && noteId_.IsNull();
  excerptColumn_ = withExcerpts_ && !lateExcerpts;
  const Excerpts excerpts =
      lateExcerpts ? Excerpts::Wanted : (excerptColumn_ ? Excerpts::Always : Excerpts::None);
  excerptsSql_ = lateExcerpts ? FormatSql(kExcerpts, clauses.Match) : std::string();
  excerptSql_ = lateExcerpts ? FormatSql(kRowExcerpt, clauses.Match) : std::string();
  matchText_ = clauses.MatchText;
  const auto statementText = [&](bool iconJoin) {
    const StatementParts& parts = PartsOf(withUpdated_, excerpts, iconJoin);
    return parts.head + scopeClause + "\n" + clauses.Joins + "\n" + parts.values + "WHERE " +
           clauses.Match + " " + clauses.Conditions + "\n" + noteClause + limitClause + "\n";
  };
  const auto run = [&](LentStatement& rows) {
    if (!scope_.IsNull()) rows->Bind(rows->ParameterIndex(":scope"), UuidToStdString(scope_));
    if (!noteId_.IsNull()) rows->Bind(rows->ParameterIndex(":note"), UuidToStdString(noteId_));
    if (!clauses.Match.empty()) rows->Bind(rows->ParameterIndex(":match"), matchText_);
    if (!clauses.LikePattern.empty())
      rows->Bind(rows->ParameterIndex(kLikeParameter), clauses.LikePattern);
    // Until the caller shows otherwise, it reads the excerpts it asked for.
    excerptWanted_ = true;
    if (lateExcerpts) rows->BindFlag(rows->ParameterIndex(":excerpt_wanted"), &excerptWanted_);
    return rows->Step();
  };
  // One note's hit is one probe of its icon.
  iconJoin_ = !noteId_.IsNull();
  // Kept only once it ran: a search that failed is tried again by the next MoveNext.
  LentStatement rows(statements_, statementText(iconJoin_));
  more_ = run(rows);
  // The icons are read while the first hit's read of the notebook is open, so that they are
  // the hits' own. Too many of them, and the walk starts again with the join.
  if (more_ && !iconJoin_ && !ReadIcons()) {
    iconJoin_ = true;
    rows = LentStatement(statements_, statementText(iconJoin_));
    more_ = run(rows);
  }
  rows_ = std::move(rows);
  return more_ && ReadRow();
}

bool SearchItemEnumeratorImpl::ReadIcons() {
  icons_.clear();
  LentStatement icons(statements_, IconsStatement());
  while (icons->Step()) {
    if (icons_.size() == kIconsReadAtStart) {
      icons->Reset();
      return false;
    }
    const auto [at, added] =
        icons_.emplace(icons->Bytes(kIconNoteId), static_cast<int32_t>(icons->Integer(kIconValue)));
    if (!added) {
      icons->Reset();
      return false;
    }
  }
  return true;
}

int32_t SearchItemEnumeratorImpl::IconOf(const std::string& noteId) const {
  if (icons_.empty()) return 0;
  const auto found = icons_.find(noteId);
  return found == icons_.end() ? 0 : found->second;
}

bool SearchItemEnumeratorImpl::ReadRow() {
  const PreparedStatement& row = *rows_;
  if (!current_) current_ = std::make_unique<SearchItemImpl>();
  // Every column read is a call into SQLite under the connection's lock: the ones left out of
  // the statement are not read, and a run of hits of one section parses its id once.
  idText_.assign(row.Bytes(kId));
  const PocoUuid noteId(idText_);
  const std::string_view section = row.Bytes(kSectionId);
  if (section != sectionText_) {
    sectionText_.assign(section);
    sectionId_ = PocoUuid(sectionText_);
  }
  // The row made its excerpt when the flag was set at its step.
  const bool rowExcerpt = excerptColumn_ || (!excerptSql_.empty() && excerptWanted_);
  const int32_t icon = iconJoin_ ? static_cast<int32_t>(row.Integer(kIcon)) : IconOf(idText_);
  current_->Set(noteId, row.Bytes(kTitle), icon, withUpdated_ ? row.Integer(kUpdated) : 0,
                sectionId_, rowExcerpt ? row.Bytes(kExcerpt) : std::string_view());
  if (!rowExcerpt && !excerptSql_.empty()) current_->SetExcerptSource(this, row.Integer(kIndexRow));
  return true;
}

std::string SearchItemEnumeratorImpl::ExcerptOf(int64_t indexRow) {
  if (!excerptRows_) {
    excerptRows_ = LentStatement(statements_, excerptsSql_);
    excerptRows_->Bind(1, matchText_);
    excerptRowsMore_ = true;
  }
  while (excerptRowsMore_ && (!excerptRowsStepped_ || excerptRowId_ < indexRow)) {
    excerptRowsMore_ = excerptRows_->Step();
    excerptRowsStepped_ = true;
    if (excerptRowsMore_) excerptRowId_ = excerptRows_->Integer(0);
  }
  if (excerptRowsMore_ && excerptRowId_ == indexRow) {
    return excerptRows_->IsNull(1) ? std::string() : excerptRows_->Text(1);
  }
  if (!excerpts_) excerpts_ = LentStatement(statements_, excerptSql_);
  PreparedStatement& excerpt = excerpts_->Bind(1, matchText_).Bind(2, indexRow);
  std::string text;
  if (excerpt.Step()) {
    if (!excerpt.IsNull(0)) text = excerpt.Text(0);
    excerpt.Reset();
  }
  return text;
}

}  // namespace KestrinCore
