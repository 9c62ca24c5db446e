// The visitors that prepare a parsed search for the full-text index and translate it: a default
// field for field-less terms, the user's field names turned into index columns, the FTS5 MATCH
// text of the whole tree, and the LIKE condition of a suffix search, which MATCH cannot express.
// None owns the tree it visits; each is used by one thread at a time.
#pragma once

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

// The parameter that the LIKE condition of a suffix search takes its pattern from.
inline constexpr const char* kLikeParameter = ":like";

// The LIKE condition on the text column for the tree's first term: a suffix match (the phrase
// at the end of a word) for a phrase with a leading wildcard, containment otherwise. The phrase
// never enters the condition's text: the condition reads it from kLikeParameter, which is to be
// bound to Pattern(), the phrase escaped for LIKE with "\".
class Fts5LikeQueryGenerator : public SearchQueryVisitor {
 public:
  explicit Fts5LikeQueryGenerator(SearchQueryBase* query) : query_(query) {}
  std::string GenerateQuery();
  // After GenerateQuery: what kLikeParameter takes; empty when the condition is.
  const std::string& Pattern() const { return pattern_; }
  void Visit(SearchTerm* term) override;

 private:
  SearchQueryBase* query_;
  std::string output_;
  std::string pattern_;
};

// The FTS5 MATCH text of the tree, to be bound as a parameter; empty when no term was written.
// Every group of more than one written child is bracketed and its children joined by explicit
// AND and OR: FTS5 binds juxtaposition tighter than OR and joins a bracket to nothing else, so
// the tree's shape must be spelled out. Nested groups of one operator are written as one group.
// A negation becomes FTS5's binary NOT: the negated children of an AND group follow its other
// children, and a negation with nothing to take from gets the always-true term in front. Terms
// on forbidden fields (the date fields, answered in SQL) are left out, and a group left without
// children disappears with them.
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
  // What a child wrote: an expression, or one to be taken away (a negation's operand).
  // A compound text needs brackets wherever it joins others.
  struct Part {
    std::string text;
    bool compound = false;
    bool negative = false;
  };
  // A group being written: its operator and what its children wrote, in order.
  struct Frame {
    SearchQueryOperator op;
    std::vector<Part> parts;
  };

  static std::string Bracketed(const Part& part);
  static std::string Joined(const std::vector<Part>& parts, const char* separator);
  // What a finished group gives its parent; nothing when its children wrote nothing.
  static std::vector<Part> Finished(Frame& frame);

  bool AreAllColumnsKnown(const std::string& field) const;
  void Enter(SearchQueryOperator op);
  void Exit();

  SearchQueryBase* query_;
  std::vector<Frame> frames_;
  std::vector<std::string> knownFields_;
  std::vector<std::string> forbiddenFields_;
};

}  // namespace KestrinCore
