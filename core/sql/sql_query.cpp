/*
 * Builds the text of a SELECT from fragments collected one at a time, and keeps the texts that the
 * statement names as parameters. The adding methods only file a fragment in its set or list; the
 * clauses are put together anew each time the text is asked for, so a query can be printed,
 * extended and printed again. Sets give sorted output and lists keep the order of the calls.
 */
#include "sql/sql_query.h"

#include <algorithm>
#include <cstring>

namespace KestrinCore {

namespace {

// Find compares and skips exactly two characters, so a prefix of another length has to be changed
// there as well.
constexpr char kParameterPrefix[] = ":p";

// A separator goes in only once the result holds something, which relies on the adding methods
// having kept empty texts out.
template <typename Container>
std::string Join(const Container& texts, const std::string& separator) {
  std::string result;
  for (const std::string& text : texts) {
    if (!result.empty()) result += separator;
    result += text;
  }
  return result;
}

}  // namespace

// Adding "a", "b" and "a" again gives ":p1", ":p2" and ":p1". The search is linear, and names stay
// valid because texts are only appended.
std::string SqlParameters::Add(const std::string& text) {
  auto found = std::find(texts_.begin(), texts_.end(), text);
  if (found == texts_.end()) found = texts_.insert(texts_.end(), text);
  return kParameterPrefix + std::to_string(found - texts_.begin() + 1);
}

const std::string* SqlParameters::Find(const char* name) const {
  if (name == nullptr || std::strncmp(name, kParameterPrefix, 2) != 0) return nullptr;
  const char* digits = name + 2;
  // Refuses ":p", ":p0" and ":p01", so each text has one name and number - 1 below cannot wrap
  // around.
  if (*digits < '1' || *digits > '9') return nullptr;
  size_t number = 0;
  for (; *digits != '\0'; ++digits) {
    // Testing the number before it grows keeps a long run of digits from overflowing. With three
    // texts, ":p12" passes here but fails the final comparison.
    if (*digits < '0' || *digits > '9' || number > texts_.size()) return nullptr;
    number = number * 10 + static_cast<size_t>(*digits - '0');
  }
  return number <= texts_.size() ? &texts_[number - 1] : nullptr;
}

void SqlQuery::AddToClauseSet(ClauseSet& set, const std::string& text) {
  if (!text.empty()) set.insert(text);
}

void SqlQuery::AddToClauseList(ClauseList& list, const std::string& text) {
  if (text.empty() || std::find(list.begin(), list.end(), text) != list.end()) return;
  list.push_back(text);
}

void SqlQuery::AddPreSelect(const std::string& statement) {
  AddToClauseList(preSelects_, statement);
}

void SqlQuery::AddSelect(const std::string& expression) { AddToClauseSet(selects_, expression); }

void SqlQuery::AddFrom(const std::string& table) { AddToClauseSet(froms_, table); }

void SqlQuery::AddJoin(const std::string& joinClause) { AddToClauseList(joins_, joinClause); }

void SqlQuery::AddAndWhere(const std::string& condition) {
  AddToClauseSet(andConditions_, condition);
}

void SqlQuery::AddOrWhere(const std::string& condition) {
  AddToClauseSet(orConditions_, condition);
}

void SqlQuery::AddNotWhere(const std::string& condition) {
  AddToClauseSet(notConditions_, condition);
}

void SqlQuery::AddWhere(const std::string& condition, SqlWhereRelation relation) {
  switch (relation) {
    case SqlWhereRelation::Or:
      AddOrWhere(condition);
      break;
    case SqlWhereRelation::Not:
      AddNotWhere(condition);
      break;
    default:
      AddAndWhere(condition);
      break;
  }
}

void SqlQuery::AddOrder(const std::string& expression, SqlOrder order) {
  AddOrderWithCollation(expression, order, "");
}

void SqlQuery::AddOrderWithCollation(const std::string& expression, SqlOrder order,
                                     const std::string& collation) {
  // Has to be tested before the direction is appended, since the term is not empty afterwards.
  // Duplicates are judged by the whole term, so "name ASC" and "name DESC" can both be kept.
  if (expression.empty()) return;
  std::string term = expression;
  if (!collation.empty()) term += " COLLATE " + collation;
  term += order == SqlOrder::Ascending ? " ASC" : " DESC";
  AddToClauseList(orderTerms_, term);
}

std::string SqlQuery::GenerateJoins() const { return Join(joins_, " "); }

// AND binds tighter than OR in SQL, so an OR part beside another part needs parentheses.
// Conditions c and d in the OR set give "c OR d" alone, "a AND (c OR d)" after an AND condition,
// and "(c OR d) AND NOT x" before a NOT one that follows without AND conditions, with parentheses
// around the NOT part as well.
std::string SqlQuery::GenerateConditions() const {
  const std::string andPart = Join(andConditions_, " AND ");
  const std::string orPart = Join(orConditions_, " OR ");
  const std::string notPart =
      notConditions_.empty() ? "" : "NOT " + Join(notConditions_, " AND NOT ");

  std::string result = andPart;
  for (const std::string* part : {&orPart, &notPart}) {
    if (part->empty()) continue;
    if (result.empty()) {
      // An OR part that leads still gets its parentheses when a NOT part follows it.
      result = (part == &orPart && !notPart.empty()) ? "(" + orPart + ")" : *part;
    } else {
      result += " AND (" + *part + ")";
    }
  }
  return result;
}

std::string SqlQuery::SelectText() const {
  std::string text = distinct_ ? "SELECT DISTINCT " : "SELECT ";
  // Without select expressions the statement still parses and yields one NULL per row, which is
  // enough for an EXISTS query.
  text += selects_.empty() ? "NULL" : Join(selects_, ", ");
  if (!froms_.empty()) text += " FROM " + Join(froms_, ", ");
  const std::string joins = GenerateJoins();
  if (!joins.empty()) text += " " + joins;
  const std::string conditions = GenerateConditions();
  if (!conditions.empty()) text += " WHERE " + conditions;
  if (!orderTerms_.empty()) text += " ORDER BY " + Join(orderTerms_, ", ");
  // The wrapping comes before the ";" is added, because a semicolon inside the parentheses would
  // be a syntax error.
  if (exists_) text = "SELECT EXISTS (" + text + ")";
  return text + ";";
}

std::vector<std::string> SqlQuery::Statements() const {
  // Works on a copy, so the SELECT is not added to the query's own pre-select list and repeated
  // calls give the same result.
  std::vector<std::string> statements = preSelects_;
  statements.push_back(SelectText());
  return statements;
}

std::string SqlQuery::ToString() const { return Join(Statements(), "\n"); }

}  // namespace KestrinCore
