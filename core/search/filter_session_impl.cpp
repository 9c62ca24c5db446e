/*
 * Copies the note ids that a search finds in one section into a temporary table and answers
 * membership questions from that copy. The constructor does all the searching: it checks the name,
 * rewrites the tree's field names, clears the table's name and fills the table, in that order.
 * Later lookups read only the copy, so notes changed afterwards do not alter the answers.
 */
#include "search/filter_session_impl.h"

#include <algorithm>

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "search/fts5_query_generation.h"
#include "search/search_clauses.h"
#include "search/search_fields.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

constexpr char kTablePrefix[] = "filter_";
constexpr char kTempSchema[] = "temp.";

bool IsIdentifierChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string CheckedName(const std::string& suffix) {
  // A table name cannot be bound as a parameter, so the suffix is checked before it enters the SQL
  // text. An empty suffix passes and gives "filter_".
  if (!std::all_of(suffix.begin(), suffix.end(), IsIdentifierChar)) {
    throw InvalidArgumentException("a filter session's name holds letters, digits and _ only");
  }
  return kTablePrefix + suffix;
}

}  // namespace

FilterSessionImpl::FilterSessionImpl(Poco::Data::Session& session,
                                     std::unique_ptr<SearchQueryBase> query, const Uuid& sectionId,
                                     const std::string& suffix)
    : session_(session),
      query_(std::move(query)),
      name_(CheckedName(suffix)),
      tableName_(kTempSchema + name_) {
  if (!query_) throw InvalidArgumentException("a filter session needs a query");
  Fts5ColumnAliasConverter aliases;
  query_->Accept(aliases);
  // Sessions alive together on one connection need different suffixes: a second one with the same
  // name would drop the first one's table here.
  session_ << FormatSql("DROP TABLE IF EXISTS %s;", tableName_), now;
  CreateResultTable(sectionId);
}

FilterSessionImpl::~FilterSessionImpl() {
  Guard("FilterSession destructor",
        [&] { session_ << FormatSql("DROP TABLE IF EXISTS %s;", tableName_), now; });
}

void FilterSessionImpl::CreateResultTable(const Uuid& sectionId) {
  SearchClauses clauses = BuildSearchClauses(*query_);
  if (clauses.FindsNothing()) {
    // No note carries the never-true token, so the table stays empty.
    clauses.Match = ExpandTablePlaceholders("{search_note} MATCH :match");
    clauses.MatchText = std::string(AlwaysTrueColumn) + ":" + NeverTrueToken;
  }
  Poco::Data::Statement create(session_);
  // An index row without a note has no section_id to compare, so it drops out despite the outer
  // join. Conditions must be empty or open with its own AND.
  create << FormatSql(
      "CREATE TEMPORARY TABLE %[0]s AS SELECT {search_note}.note_id FROM "
      "{search_note} LEFT OUTER JOIN {note} n ON n.id = {search_note}.note_id "
      "%[2]sWHERE %[1]s %[3]s AND n.section_id = :section;",
      tableName_, clauses.Match, clauses.Joins, clauses.Conditions);
  clauses.Bind(create);
  // Poco binds by position, so :section, last in the text, is bound last. bind copies the
  // temporary string, which is gone before execute runs.
  create, Poco::Data::Keywords::bind(UuidToStdString(sectionId));
  create.execute();
  // SQLite takes the schema on the index name and wants the table name bare: temp.filter_x_note_id
  // ON filter_x.
  session_ << FormatSql("CREATE INDEX %s%s_note_id ON %s(note_id);", std::string(kTempSchema),
                        name_, name_),
      now;
}

bool FilterSessionImpl::ContainsNote(const Uuid& noteId) {
  int found = 0;
  session_ << FormatSql("SELECT 1 FROM %s WHERE note_id = :note", tableName_),
      Poco::Data::Keywords::bind(UuidToStdString(noteId)), into(found), now;
  return found != 0;
}

}  // namespace KestrinCore
