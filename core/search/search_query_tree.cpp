/*
 * Builds, walks, writes and destroys the query trees that the grammar's actions put together. The
 * factory functions at the end take raw pointers, as the parser's stack holds them, and return a
 * new or extended node that owns its parts. Each combination puts a new node above the old ones,
 * so a tree can be as deep as the search has words. Walking, writing and destroying therefore keep
 * their pending work in a vector instead of recursing.
 */
#include "search/search_query_tree.h"

#include <utility>

namespace KestrinCore {
namespace {

constexpr const char* kNearSeparator = " NEAR ";

// Both children are taken only once the node exists and has room for them.
SearchQueryBase* Combined(SearchQueryOperator op, SearchQueryNode* left, SearchQueryNode* right) {
  auto query = std::make_unique<SearchQuery>(op);
  query->ReserveChildren(2);
  query->AddChild(left);
  query->AddChild(right);
  return query.release();
}

// And is just a filler here: an operator is written between children, so a single child foo gives
// "[foo]".
SearchQueryBase* QueryOf(SearchQueryNode* child) {
  auto query = std::make_unique<SearchQuery>(SearchQueryOperator::And);
  query->AddChild(child);
  return query.release();
}

// One pending step of a walk: a node to enter, or a node whose children are done.
struct WalkStep {
  SearchQueryNode* node;
  // Stays false for a term, which gets one Visit and no exit step.
  bool exit;
};

// The calls a recursive walk makes, in the same order: VisitEnter, the children if it said so,
// then VisitExit.
void Walk(SearchQueryNode* root, SearchQueryVisitor& visitor) {
  std::vector<WalkStep> steps{{root, false}};
  const auto enter = [&steps](SearchQueryNode* node, bool descend, const auto& children) {
    // The exit step goes in first and so comes out after all the children, which are pushed from
    // last to first. Children a and b leave the stack as exit, b, a, and a is visited next.
    // VisitExit follows even when VisitEnter declined the children.
    steps.push_back({node, true});
    if (!descend) return;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      steps.push_back({child->get(), false});
    }
  };
  while (!steps.empty()) {
    // Copied before the pop, because the pushes below may move the vector's storage. The steps
    // hold plain pointers, so a visitor must not destroy a node that is still waiting here.
    const WalkStep step = steps.back();
    steps.pop_back();
    if (auto* term = dynamic_cast<SearchTerm*>(step.node)) {
      visitor.Visit(term);
    } else if (auto* query = dynamic_cast<SearchQuery*>(step.node)) {
      if (step.exit) {
        visitor.VisitExit(query);
      } else {
        enter(query, visitor.VisitEnter(query), query->Children());
      }
    } else if (auto* unary = dynamic_cast<UnarySearchQuery*>(step.node)) {
      if (step.exit) {
        visitor.VisitExit(unary);
      } else {
        steps.push_back({unary, true});
        if (visitor.VisitEnter(unary)) {
          steps.push_back({&unary->Operand(), false});
        }
      }
    } else if (auto* group = dynamic_cast<SearchNearGroup*>(step.node)) {
      if (step.exit) {
        visitor.VisitExit(group);
      } else {
        enter(group, visitor.VisitEnter(group), group->Terms());
      }
    }
  }
}

// A piece of a tree's text still to be written: a node, or a fixed text.
struct TextStep {
  const SearchQueryNode* node;
  std::string text;
};

std::string Written(const SearchQueryNode& root) {
  std::string out;
  std::vector<TextStep> steps;
  steps.push_back({&root, {}});
  while (!steps.empty()) {
    // Moved out before the pop, which destroys the entry; the pushes below then cannot touch the
    // step in hand.
    TextStep step = std::move(steps.back());
    steps.pop_back();
    if (step.node == nullptr) {
      out += step.text;
    } else if (const auto* query = dynamic_cast<const SearchQuery*>(step.node)) {
      // Pushed backwards: "[", the children with the operator between them, "]".
      const auto& children = query->Children();
      // For [foo] and [bar] under And the pushes are "]", [bar], " AND ", [foo], "[", which come
      // off as "[[foo] AND [bar]]".
      steps.push_back({nullptr, "]"});
      for (size_t i = children.size(); i-- > 0;) {
        steps.push_back({children[i].get(), {}});
        if (i > 0) steps.push_back({nullptr, " " + OperatorText(query->GetOperator()) + " "});
      }
      steps.push_back({nullptr, "["});
    } else if (const auto* unary = dynamic_cast<const UnarySearchQuery*>(step.node)) {
      // The operand lands between the two fixed texts: NOT over [foo] becomes "[NOT [foo]]".
      steps.push_back({nullptr, "]"});
      steps.push_back({&unary->Operand(), {}});
      steps.push_back({nullptr, "[" + OperatorText(unary->GetOperator()) + " "});
    } else {
      out += step.node->ToString();  // a term or a group, which hold no operators
    }
  }
  return out;
}

}  // namespace

// Takes the children of every operator node in the list, so that each node goes without a
// subtree. When there is no room for more, the rest go the recursive way.
void DismantleSubtrees(std::vector<std::unique_ptr<SearchQueryNode>>& nodes) {
  try {
    while (!nodes.empty()) {
      std::unique_ptr<SearchQueryNode> node = std::move(nodes.back());
      nodes.pop_back();
      // A node emptied here still holds null pointers, and its destructor calls this function
      // again with them. Both casts give null for those, so they are simply popped and the nesting
      // of calls stays shallow.
      if (auto* query = dynamic_cast<SearchQuery*>(node.get())) {
        for (auto& child : query->children_) nodes.push_back(std::move(child));
      } else if (auto* unary = dynamic_cast<UnarySearchQuery*>(node.get())) {
        nodes.push_back(std::move(unary->operand_));
      }
    }
  } catch (...) {
    // This runs inside destructors, so a failed allocation must not get out as an exception.
    nodes.clear();
  }
}

// Hands over its own child list, which serves as the work list and needs no first allocation.
SearchQuery::~SearchQuery() { DismantleSubtrees(children_); }

UnarySearchQuery::~UnarySearchQuery() {
  // A single operand has no list to hand over, so one is made, and that allocation can fail.
  std::vector<std::unique_ptr<SearchQueryNode>> nodes;
  try {
    nodes.push_back(std::move(operand_));
  } catch (...) {
    return;  // the operand goes the recursive way
  }
  DismantleSubtrees(nodes);
}

void SearchQuery::Accept(SearchQueryVisitor& visitor) { Walk(this, visitor); }
std::string SearchQuery::ToString() const { return Written(*this); }
void UnarySearchQuery::Accept(SearchQueryVisitor& visitor) { Walk(this, visitor); }
std::string UnarySearchQuery::ToString() const { return Written(*this); }
void SearchNearGroup::Accept(SearchQueryVisitor& visitor) { Walk(this, visitor); }

std::string OperatorText(SearchQueryOperator op) {
  switch (op) {
    case SearchQueryOperator::And:
      return "AND";
    case SearchQueryOperator::Or:
      return "OR";
    case SearchQueryOperator::Not:
      return "NOT";
    case SearchQueryOperator::Near:
      return "NEAR";
  }
  // Reached by a value outside the enum; without a default label, compilers can warn when a new
  // operator lacks its case.
  return "INVALID ARG";
}

void SearchQuery::AddChild(SearchQueryNode* child) {
  // Room is made before the pointer is taken. If the allocation fails, the child still belongs to
  // the caller; once there is room, emplace_back cannot fail and lose it.
  children_.reserve(children_.size() + 1);
  children_.emplace_back(child);
}

SearchTerm::SearchTerm(std::string field, const std::string& termText)
    : field_(std::move(field)), phrase_(ParsePhrase(termText)) {}

std::string SearchTerm::ToString() const {
  const std::string phrase = FormatPhrase(phrase_, WildcardSupport::Full);
  return field_.empty() ? phrase : field_ + ":" + phrase;
}

void SearchTerm::SetPhrase(const Phrase& phrase) {
  // Replaces the phrase from its text and wildcard position, without the ParsePhrase step of the
  // constructor. The field stays as it was.
  phrase_ = PhraseImpl(AsStdString(phrase.GetText()), phrase.GetWildcardPosition());
}

void SearchNearGroup::AddTerm(SearchTerm* term) {
  terms_.reserve(terms_.size() + 1);
  terms_.emplace_back(term);
}

std::string SearchNearGroup::ToString() const {
  std::string text;
  for (size_t i = 0; i < terms_.size(); ++i) {
    if (i > 0) text += kNearSeparator;
    // Writes the phrase alone, so title:a NEAR b reads "a NEAR b", although the first term still
    // keeps its field.
    text += FormatPhrase(terms_[i]->GetPhrase(), WildcardSupport::Full);
  }
  return text;
}

SearchQueryBase* QueryFromTerm(SearchTerm* term) { return QueryOf(term); }
SearchQueryBase* QueryFromNearset(SearchNearGroup* group) { return QueryOf(group); }

SearchQueryBase* CombineAndQueries(SearchQueryBase* left, SearchQueryBase* right) {
  // Nothing is flattened: a, b and c combined in turn give [[[a] AND [b]] AND [c]], one level more
  // for each word.
  return Combined(SearchQueryOperator::And, left, right);
}

SearchQueryBase* CombineImplicitAndQueries(SearchQueryBase* left, SearchQueryBase* right) {
  return CombineAndQueries(left, right);
}

SearchQueryBase* CombineOrQueries(SearchQueryBase* left, SearchQueryBase* right) {
  return Combined(SearchQueryOperator::Or, left, right);
}

SearchQueryBase* CombineOrTerms(SearchTerm* left, SearchTerm* right) {
  // The terms become children directly, without a query around each, which is why a OR b reads "[a
  // OR b]" and not "[[a] OR [b]]".
  return Combined(SearchQueryOperator::Or, left, right);
}

SearchQueryBase* NotQuery(SearchQueryBase* operand) {
  return new UnarySearchQuery(SearchQueryOperator::Not, operand);
}

SearchNearGroup* NearGroupOfTerms(SearchTerm* first, SearchTerm* second) {
  auto group = std::make_unique<SearchNearGroup>();
  // With room for both terms up front, neither AddTerm needs to allocate after the first term has
  // been taken.
  group->ReserveTerms(2);
  group->AddTerm(first);
  group->AddTerm(second);
  return group.release();
}

SearchNearGroup* AddTermToNearset(SearchTerm* term, SearchNearGroup* group) {
  // Appends at the end and returns the same group, so the terms keep the order in which they are
  // added.
  group->AddTerm(term);
  return group;
}

}  // namespace KestrinCore
