// The visitors that prepare a parsed search for the full-text index and translate it: a default
// field for field-less terms, the user's field names turned into index columns, the FTS5 MATCH
// text of the whole tree, and the LIKE condition of a suffix search, which MATCH cannot express.
// None owns the tree it visits; each is used by one thread at a time.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "search/search_query_tree.h"

namespace KestrinCore {

// Gives every term without a field the default field; a scoped search runs it first.
class Fts5DefaultColumnSetter : public SearchQueryVisitor {
 public:
  explicit Fts5DefaultColumnSetter(std::string defaultField)
      : defaultField_(std::move(defaultField)) {}
  void Visit(SearchTerm* term) override;

 private:
  std::string defaultField_;
};

// Rewrites aliases into column names or column sets ({a b}), and the word after has into the
// token the index stores (an unknown word is searched lower-cased, as typed).
class Fts5ColumnAliasConverter : public SearchQueryVisitor {
 public:
  void Visit(SearchTerm* term) override;
};

// The LIKE condition on the text column for the tree's first term: a suffix match (the phrase
// at the end of a word) for a phrase with a leading wildcard, containment otherwise. The phrase
// is escaped for LIKE with "\" and for a single-quoted literal.
class Fts5LikeQueryGenerator : public SearchQueryVisitor {
 public:
  explicit Fts5LikeQueryGenerator(SearchQueryBase* query) : query_(query) {}
  std::string GenerateQuery();
  void Visit(SearchTerm* term) override;

 private:
  SearchQueryBase* query_;
  std::string output_;
};

// The FTS5 MATCH text of the tree; empty when no term was written. Groups are not
// parenthesised: the shape reaches the text only through "OR " and "NOT " prefixes and NEAR
// groups. Terms on forbidden fields (the date fields, answered in SQL) are left out without
// disturbing their group, and a text that would open with NOT gets the always-true term in
// front, so the result stays a valid expression.
class Fts5SearchQueryGenerator : public SearchQueryVisitor {
 public:
  explicit Fts5SearchQueryGenerator(SearchQueryBase* query) : query_(query) {}

  // With known fields, a term whose field names another column searches every column.
  void SetKnownFields(const std::vector<std::string>& fields);
  void SetForbiddenFields(const std::vector<std::string>& fields);
  std::string GenerateQuery();

  void Visit(SearchTerm* term) override;
  bool VisitEnter(SearchQuery* query) override;
  bool VisitEnter(UnarySearchQuery* query) override;
  bool VisitEnter(SearchNearGroup* group) override;
  void VisitExit(SearchQuery* query) override;
  void VisitExit(UnarySearchQuery* query) override;
  void VisitExit(SearchNearGroup* group) override;

 private:
  bool AreAllColumnsKnown(const std::string& field) const;
  // Closes the leading run of NOT terms; the joiner goes between it and what follows.
  void CloseLeadingNegation(const char* joiner);

  SearchQueryBase* query_;
  std::string output_;
  std::deque<SearchQueryOperator> operatorStack_;
  std::deque<bool> negationStack_;
  bool atGroupStart_ = false;
  bool negateNextGroup_ = false;
  // The group-start state outside the NEAR group being visited (NEAR groups do not nest).
  bool atGroupStartBeforeNear_ = false;
  // The text opened with "(alwaystrue NOT" and the parenthesis is still open.
  bool inLeadingNegation_ = false;
  std::vector<std::string> knownFields_;
  std::vector<std::string> forbiddenFields_;
};

}  // namespace KestrinCore
