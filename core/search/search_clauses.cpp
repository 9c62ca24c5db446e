/*
 * Turns a query tree into the SQL pieces of a search and binds their texts. A query that is one
 * non-standard phrase becomes a LIKE condition and returns early. Any other yields a full-text
 * MATCH, date joins with conditions, or both.
 */
#include "search/search_clauses.h"

#include <Poco/Data/Statement.h>

#include "base/unicode.h"
#include "search/fts5_query_generation.h"
#include "search/search_fields.h"
#include "search/single_non_standard_phrase_finder.h"
#include "search/sql_search_query_generator.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

constexpr char kMatchClause[] = "{search_note} MATCH :match";

// The date fields are searched through SQL joins, so the full-text generator is told to keep them
// out of its expression.
std::vector<std::string> ForbiddenFields() {
  std::vector<std::string> fields;
  for (const auto& [name, attribute] : GetKnownSearchAttributes()) fields.push_back(name);
  return fields;
}

}  // namespace

const std::vector<std::string>& SearchNoteColumns() {
  // The order must stay that of the full-text table's columns, as a name's place here is its
  // column position.
  static const std::vector<std::string> columns = {
      "",    "title", "tags",        "template", "comment",  "url",       "custom",
      "has", "text",  "attachments", "filename", "filetype", "alwaystrue"};
  return columns;
}

// useRef keeps references to the strings, so this object must outlive the statement's execution
// unchanged.
void SearchClauses::Bind(Poco::Data::Statement& statement) const {
  if (!Match.empty()) statement, Poco::Data::Keywords::useRef(MatchText);
  if (!LikePattern.empty()) statement, Poco::Data::Keywords::useRef(LikePattern);
}

SearchClauses BuildSearchClauses(SearchQueryBase& query) {
  SearchClauses clauses;
  const bool single = SingleNonStandardPhraseFinder(&query).HasSingleNonStandardPhrase();
  if (!single) {
    Fts5SearchQueryGenerator generator(&query);
    generator.SetKnownFields(SearchNoteColumns());
    generator.SetForbiddenFields(ForbiddenFields());
    const std::string expression = generator.GenerateQuery();
    if (!expression.empty()) {
      clauses.Match = ExpandTablePlaceholders(kMatchClause);
      // The indexed text went through Unaccent as well; without it here an accented term would
      // miss its notes.
      clauses.MatchText = Unaccent(expression);
    }
  }
  if (single) {
    Fts5LikeQueryGenerator like(&query);
    clauses.Conditions = like.GenerateQuery();
    if (!clauses.Conditions.empty()) clauses.LikePattern = Unaccent(like.Pattern());
    return clauses;
  }
  const SqlQuery sql = SqlSearchQueryGenerator(&query, GetKnownSearchAttributes()).GenerateQuery();
  clauses.Conditions = ExpandTablePlaceholders(sql.GenerateConditions());
  if (!clauses.Conditions.empty()) {
    clauses.Joins = ExpandTablePlaceholders(sql.GenerateJoins()) + " ";
    // Conditions follow Match in the WHERE clause, so the AND is added only when there is a MATCH
    // to join to.
    if (!IsEmptyOrWhiteSpace(clauses.Match)) clauses.Conditions = " AND " + clauses.Conditions;
  }
  return clauses;
}

}  // namespace KestrinCore
