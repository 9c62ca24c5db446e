// The WHERE parts of a search over the full-text table, shared by the filter session and the
// search items: a MATCH on the index, or the LIKE condition of a lone suffix search, and the
// joins and conditions of the date fields. The MATCH text and the LIKE pattern are the user's
// and are always bound, as the parameters :match and :like, never written into the statement.
#pragma once

#include <string>
#include <vector>

#include "search/search_query_tree.h"

namespace Poco::Data {
class Statement;
}

namespace KestrinCore {

// The columns of {search_note} by position; position 0, the unindexed note_id, is empty.
const std::vector<std::string>& SearchNoteColumns();

struct SearchClauses {
  // "{search_note} MATCH :match" with the placeholder expanded, or empty.
  std::string Match;
  // What :match is bound to when Match is not empty.
  std::string MatchText;
  // Expanded joins followed by a blank, or empty.
  std::string Joins;
  // Led by " AND " when Match is not empty too.
  std::string Conditions;
  // What :like is bound to when Conditions is a lone suffix search's LIKE; else empty. Never
  // both a MATCH and a LIKE.
  std::string LikePattern;

  bool FindsNothing() const { return Match.empty() && Conditions.empty(); }
  // Binds MatchText when the statement has a MATCH, LikePattern when it has a LIKE.
  void Bind(Poco::Data::Statement& statement) const;
};

// The query must have been through the column alias converter.
SearchClauses BuildSearchClauses(SearchQueryBase& query);

}  // namespace KestrinCore
