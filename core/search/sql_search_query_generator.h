// The SQL half of a search: terms on the date fields (due:2024-05, created:week-2, due:none)
// become a join of the attribute value table and a lower bound on the stored seconds. Every
// other term is left to the full-text index. The texts keep the {attribute_value} placeholder
// for FormatSql. The joins take the note's id from the note table joined before them as "n":
// through the full-text table every hit would load all of its indexed texts.
#pragma once

#include <deque>
#include <map>
#include <string>

#include <Poco/RegularExpression.h>
#include <Poco/Timestamp.h>

#include "api/nullable.h"
#include "search/search_fields.h"
#include "search/search_query_tree.h"
#include "sql/sql_query.h"

namespace KestrinCore {

// One parsed date term: notes with a stored date on or after Since, or without one (NoValue).
struct DateFilter {
  std::string Field;
  Poco::Timestamp Since;
  bool NoValue = true;
};

class SqlSearchQueryGenerator : public SearchQueryVisitor {
 public:
  // The callers pass GetKnownSearchAttributes.
  SqlSearchQueryGenerator(SearchQueryBase* query,
                          const std::map<std::string, SearchAttribute>& attributes);

  SqlQuery GenerateQuery();

  void Visit(SearchTerm* term) override;
  bool VisitEnter(SearchQuery* query) override;
  bool VisitEnter(UnarySearchQuery* query) override;
  // The terms of a NEAR group are never dates.
  bool VisitEnter(SearchNearGroup*) override { return false; }
  void VisitExit(SearchQuery* query) override;
  void VisitExit(UnarySearchQuery* query) override;

 private:
  // Null when the phrase is no date (or an impossible one, such as 2023-02-30).
  Nullable<DateFilter> ParseTerm(const SearchTerm& term) const;
  std::string GenerateSqlFilter(const DateFilter& filter) const;
  std::string GenerateSqlJoin(const DateFilter& filter) const;
  bool IsSupportedField(const std::string& field) const;

  SearchQueryBase* query_;
  const std::map<std::string, SearchAttribute>& attributes_;
  std::deque<SearchQueryOperator> operatorStack_;
  std::deque<bool> negationStack_;
  bool negateNextGroup_ = false;
  SqlQuery result_;
  const Poco::RegularExpression& datePattern_;
  const Poco::RegularExpression& monthPattern_;
  const Poco::RegularExpression& yearPattern_;
  const Poco::RegularExpression& relativeDatePattern_;
};

}  // namespace KestrinCore
