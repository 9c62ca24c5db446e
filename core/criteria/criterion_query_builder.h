// Turns one criterion, group key or sort key into SQL: the joins it needs, the condition that
// selects matching notes, the expression of its value, its grouping and ordering terms. A
// builder lives for one Add call. Fragments come out with table placeholders already expanded;
// the criterion's texts never enter them but are bound as the query's parameters, so a typed
// "{note}" or quote stays text. A condition the builder does not translate raises
// Poco::InvalidArgumentException.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/criteria.h"
#include "sql/sql_query.h"

namespace KestrinCore {

class CriterionQueryBuilder {
 public:
  // The criterion is borrowed and must outlive the builder; the criterion's texts go into the
  // parameters of the query that the builder adds to, which must outlive it too.
  CriterionQueryBuilder(const Criterion& criterion, std::string tableAlias,
                        std::string noteIdExpression, SqlParameters& parameters);
  virtual ~CriterionQueryBuilder() = default;

  virtual void AddJoinClauses(SqlQuery& query) const;
  // Empty when the criterion adds no condition.
  virtual std::string GetWhereClause() const = 0;
  virtual std::string GetValueField() const = 0;
  virtual void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const;
  virtual void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const;
  virtual void AddOrderingTo(SqlQuery& query, SqlOrder order) const;
  virtual std::string TableAliasForCondition(Condition condition) const;
  virtual std::string TableSuffixForCondition(Condition condition) const;

 protected:
  // The name of the parameter that holds the text, for the clause's text.
  std::string Bound(const std::string& text) const { return parameters_.Add(text); }
  // The same for the text lower-cased by Unicode simple case mapping.
  std::string NormalizedBound(const std::string& text) const;
  SqlParameters& parameters() const { return parameters_; }

  const Criterion& criterion() const { return criterion_; }
  Condition condition() const { return criterion_.GetCondition(); }
  const Value& value() const { return criterion_.GetValue(); }
  const std::string& alias() const { return tableAlias_; }
  const std::string& noteId() const { return noteIdExpression_; }
  std::string AttributeIdText() const;
  // Groups by the value field but orders the groups by another expression (a title, a name).
  void AddGroupingOrderedBy(SqlQuery& query, const std::string& groupName, SqlOrder order,
                            const std::string& orderExpression) const;
  // The base join of the criterion's own value row under the given alias.
  std::string AttributeJoin(const std::string& alias) const;

 private:
  const Criterion& criterion_;
  std::string tableAlias_;
  std::string noteIdExpression_;
  SqlParameters& parameters_;
};

class CriterionQueryBuilderFactory {
 public:
  virtual ~CriterionQueryBuilderFactory() = default;
  // A new builder for the criterion; Poco::NotImplementedException when none fits.
  virtual std::unique_ptr<CriterionQueryBuilder> CreateQueryBuilder(
      const Criterion& criterion, const std::string& tableAlias,
      SqlParameters& parameters) const = 0;
};

// Chooses by built-in attribute first, value type second.
class NoteCriterionQueryBuilderFactory : public CriterionQueryBuilderFactory {
 public:
  std::unique_ptr<CriterionQueryBuilder> CreateQueryBuilder(
      const Criterion& criterion, const std::string& tableAlias,
      SqlParameters& parameters) const override;
};

std::unique_ptr<CriterionQueryBuilderFactory> CreateNoteCriterionQueryBuilderFactory();

// Shared texts of every builder.
inline constexpr const char* kLeftOuterJoin = "LEFT OUTER JOIN";

// The template with its table placeholders expanded, then filled with Poco's format: values
// are inserted after the expansion and never read again.
std::string FillSql(const std::string& sqlTemplate, const std::vector<std::string>& texts);
std::string Fill(const char* sqlTemplate);
std::string Fill(const char* sqlTemplate, const std::string& a);
std::string Fill(const char* sqlTemplate, const std::string& a, const std::string& b);
std::string Fill(const char* sqlTemplate, const std::string& a, const std::string& b,
                 const std::string& c);
std::string Fill(const char* sqlTemplate, const std::string& a, const std::string& b,
                 const std::string& c, const std::string& d);

// Whole seconds of an instant, truncated toward zero.
std::string SecondsText(int64_t microseconds);
// Poco's "%f": six decimals; a value too large for them in the shortest exact form, infinity as
// the literal SQLite reads as infinity, a value that is no number as NULL.
std::string FixedText(double number);
// The number truncated toward zero and held within the 64-bit integers SQLite compares with:
// beyond them it is the nearest end, a value that is no number is 0.
int64_t WholeNumberInRange(double number);

}  // namespace KestrinCore
