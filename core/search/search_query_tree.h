// The tree a search text parses into. A parent owns its children; the caller of the parser owns
// the root. Later stages read a tree only through SearchQueryVisitor; a visitor may rewrite the
// fields and phrases of the terms it visits but never the shape of the tree.
//
// Every word of a long text adds a level (a b c parses into [[a AND b] AND c]), so walking,
// writing and destroying a tree keep their own stack instead of recursing: a pasted page of
// text must not exhaust the thread's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search/phrase_impl.h"

namespace KestrinCore {

enum class SearchQueryOperator : int32_t { And = 0, Or = 1, Not = 2, Near = 3 };

// "AND", "OR", "NOT", "NEAR"; "INVALID ARG" for any other value.
std::string OperatorText(SearchQueryOperator op);

class SearchQuery;
class SearchQueryNode;
class UnarySearchQuery;
class SearchNearGroup;
class SearchTerm;

// A VisitEnter that returns false skips the node's children; VisitExit follows in any case.
class SearchQueryVisitor {
 public:
  virtual ~SearchQueryVisitor() = default;
  virtual void Visit(SearchTerm* term) = 0;
  virtual bool VisitEnter(SearchQuery*) { return true; }
  virtual bool VisitEnter(UnarySearchQuery*) { return true; }
  virtual bool VisitEnter(SearchNearGroup*) { return true; }
  virtual void VisitExit(SearchQuery*) {}
  virtual void VisitExit(UnarySearchQuery*) {}
  virtual void VisitExit(SearchNearGroup*) {}
};

class SearchQueryNode {
 public:
  virtual ~SearchQueryNode() = default;
  virtual void Accept(SearchQueryVisitor& visitor) = 0;
  // "[left OR right]", "[NOT operand]" for operators, the written phrase for terms.
  virtual std::string ToString() const = 0;
};

// The two operator nodes; a parse gives one of them.
class SearchQueryBase : public SearchQueryNode {
 public:
  virtual SearchQueryOperator GetOperator() const = 0;
};

// AND or OR of ordered children.
class SearchQuery : public SearchQueryBase {
 public:
  explicit SearchQuery(SearchQueryOperator op) : operator_(op) {}
  ~SearchQuery() override;

  void Accept(SearchQueryVisitor& visitor) override;
  std::string ToString() const override;
  SearchQueryOperator GetOperator() const override { return operator_; }

  // Room is made before the node is taken, so a failure leaves the caller owning it.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  void AddChild(SearchQueryNode* child);
  const std::vector<std::unique_ptr<SearchQueryNode>>& Children() const { return children_; }

 private:
  friend void DismantleSubtrees(std::vector<std::unique_ptr<SearchQueryNode>>& nodes);

  SearchQueryOperator operator_;
  std::vector<std::unique_ptr<SearchQueryNode>> children_;
};

class UnarySearchQuery : public SearchQueryBase {
 public:
  UnarySearchQuery(SearchQueryOperator op, SearchQueryNode* operand)
      : operator_(op), operand_(operand) {}
  ~UnarySearchQuery() override;

  void Accept(SearchQueryVisitor& visitor) override;
  std::string ToString() const override;
  SearchQueryOperator GetOperator() const override { return operator_; }

  const SearchQueryNode& Operand() const { return *operand_; }
  SearchQueryNode& Operand() { return *operand_; }

 private:
  friend void DismantleSubtrees(std::vector<std::unique_ptr<SearchQueryNode>>& nodes);

  SearchQueryOperator operator_;
  std::unique_ptr<SearchQueryNode> operand_;
};

class SearchTerm : public SearchQueryNode {
 public:
  // The phrase is ParsePhrase of the term text.
  SearchTerm(std::string field, const std::string& termText);

  void Accept(SearchQueryVisitor& visitor) override { visitor.Visit(this); }
  // The field is written in front of the phrase with a colon when there is one.
  std::string ToString() const override;

  const std::string& GetField() const { return field_; }
  void SetField(std::string field) { field_ = std::move(field); }
  const PhraseImpl& GetPhrase() const { return phrase_; }
  void SetPhrase(const Phrase& phrase);

 private:
  std::string field_;
  PhraseImpl phrase_;
};

// Two or more terms that must stand near each other.
class SearchNearGroup : public SearchQueryNode {
 public:
  void Accept(SearchQueryVisitor& visitor) override;
  // The phrases joined by " NEAR "; the terms' fields are not written.
  std::string ToString() const override;

  void ReserveTerms(size_t count) { terms_.reserve(count); }
  void AddTerm(SearchTerm* term);
  const std::vector<std::unique_ptr<SearchTerm>>& Terms() const { return terms_; }

 private:
  std::vector<std::unique_ptr<SearchTerm>> terms_;
};

// The grammar's actions. Each takes its arguments as owned pointers and returns a new owned
// node; when it fails it raises and leaves the arguments with the caller. Nothing is flattened:
// a chain of ORs gives nested nodes of two children.
SearchQueryBase* QueryFromTerm(SearchTerm* term);
SearchQueryBase* QueryFromNearset(SearchNearGroup* group);
SearchQueryBase* CombineAndQueries(SearchQueryBase* left, SearchQueryBase* right);
SearchQueryBase* CombineImplicitAndQueries(SearchQueryBase* left, SearchQueryBase* right);
SearchQueryBase* CombineOrQueries(SearchQueryBase* left, SearchQueryBase* right);
SearchQueryBase* CombineOrTerms(SearchTerm* left, SearchTerm* right);
SearchQueryBase* NotQuery(SearchQueryBase* operand);
SearchNearGroup* NearGroupOfTerms(SearchTerm* first, SearchTerm* second);
// Appends the term to the group and returns the group.
SearchNearGroup* AddTermToNearset(SearchTerm* term, SearchNearGroup* group);

}  // namespace KestrinCore
