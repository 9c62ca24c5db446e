// One SELECT statement assembled from its clauses. Select expressions, tables and conditions are
// kept sorted (byte order) and unique, so the order in which callers add them never changes the
// text; joins, order terms and pre-select statements keep the caller's order. Nothing is
// checked or escaped: fragments are copied byte for byte, and a value reaches them only as the
// name of one of the query's parameters.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace KestrinCore {

// The texts that a statement names by parameter instead of holding them: the text added n-th
// first is bound to ":p<n>" (":p1" first). The same text added again answers the same name, so
// that equal clauses stay equal and are kept once.
class SqlParameters {
 public:
  // The parameter's name, for the statement's text.
  std::string Add(const std::string& text);
  // The text of ":p<n>" at n - 1.
  const std::vector<std::string>& Texts() const { return texts_; }
  // The text a parameter's name stands for; null for a name of another form or beyond the texts.
  const std::string* Find(const char* name) const;

 private:
  std::vector<std::string> texts_;
};

// Any value but Ascending counts as descending.
enum class SqlOrder : uint32_t { Ascending = 0, Descending = 1 };

// Any value but Or and Not counts as And.
enum class SqlWhereRelation : uint32_t { And = 0, Or = 1, Not = 2 };

class SqlQuery {
 public:
  using ClauseSet = std::set<std::string>;
  using ClauseList = std::vector<std::string>;

  // Every adding operation ignores an empty text and a text it already holds.
  void AddPreSelect(const std::string& statement);  // one complete statement with its own ";"
  void AddSelect(const std::string& expression);
  void AddFrom(const std::string& table);
  void AddJoin(const std::string& joinClause);  // the whole clause with its ON condition
  void AddAndWhere(const std::string& condition);
  void AddOrWhere(const std::string& condition);
  void AddNotWhere(const std::string& condition);
  void AddWhere(const std::string& condition, SqlWhereRelation relation);
  void AddOrder(const std::string& expression, SqlOrder order);
  void AddOrderWithCollation(const std::string& expression, SqlOrder order,
                             const std::string& collation);

  void MakeDistinctSelect() { distinct_ = true; }
  bool IsDistinctSelect() const { return distinct_; }
  void MakeExistsQuery() { exists_ = true; }

  // The joins separated by single spaces.
  std::string GenerateJoins() const;
  // "a AND b AND (c OR d) AND (NOT x AND NOT y)"; empty without conditions. A condition that
  // holds OR and goes into the AND or NOT set must carry its own parentheses.
  std::string GenerateConditions() const;
  // The pre-select statements in order, then the SELECT: one statement per text.
  std::vector<std::string> Statements() const;
  // The statements on lines of their own.
  std::string ToString() const;
  // What the statements' parameters are bound to.
  SqlParameters& Parameters() { return parameters_; }
  const SqlParameters& Parameters() const { return parameters_; }

  static void AddToClauseSet(ClauseSet& set, const std::string& text);
  static void AddToClauseList(ClauseList& list, const std::string& text);

 private:
  std::string SelectText() const;

  bool exists_ = false;
  bool distinct_ = false;
  ClauseList preSelects_;
  ClauseSet selects_;
  ClauseSet froms_;
  ClauseList joins_;
  ClauseSet andConditions_;
  ClauseSet orConditions_;
  ClauseSet notConditions_;
  ClauseList orderTerms_;
  SqlParameters parameters_;
};

}  // namespace KestrinCore
