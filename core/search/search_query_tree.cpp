#include "search/search_query_tree.h"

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

SearchQueryBase* QueryOf(SearchQueryNode* child) {
  auto query = std::make_unique<SearchQuery>(SearchQueryOperator::And);
  query->AddChild(child);
  return query.release();
}

}  // namespace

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
  return "INVALID ARG";
}

void SearchQuery::AddChild(SearchQueryNode* child) {
  children_.reserve(children_.size() + 1);
  children_.emplace_back(child);
}

void SearchQuery::Accept(SearchQueryVisitor& visitor) {
  if (visitor.VisitEnter(this)) {
    for (const auto& child : children_) child->Accept(visitor);
  }
  visitor.VisitExit(this);
}

std::string SearchQuery::ToString() const {
  std::string text = "[";
  for (size_t i = 0; i < children_.size(); ++i) {
    text += children_[i]->ToString();
    // The operator stands between the children: "[a OR b]".
    if (i + 1 < children_.size()) text += " " + OperatorText(operator_) + " ";
  }
  return text + "]";
}

void UnarySearchQuery::Accept(SearchQueryVisitor& visitor) {
  if (visitor.VisitEnter(this)) operand_->Accept(visitor);
  visitor.VisitExit(this);
}

std::string UnarySearchQuery::ToString() const {
  return "[" + OperatorText(operator_) + " " + operand_->ToString() + "]";
}

SearchTerm::SearchTerm(std::string field, const std::string& termText)
    : field_(std::move(field)), phrase_(ParsePhrase(termText)) {}

std::string SearchTerm::ToString() const {
  const std::string phrase = FormatPhrase(phrase_, WildcardSupport::Full);
  return field_.empty() ? phrase : field_ + ":" + phrase;
}

void SearchTerm::SetPhrase(const Phrase& phrase) {
  phrase_ = PhraseImpl(AsStdString(phrase.GetText()), phrase.GetWildcardPosition());
}

void SearchNearGroup::AddTerm(SearchTerm* term) {
  terms_.reserve(terms_.size() + 1);
  terms_.emplace_back(term);
}

void SearchNearGroup::Accept(SearchQueryVisitor& visitor) {
  if (visitor.VisitEnter(this)) {
    for (const auto& term : terms_) term->Accept(visitor);
  }
  visitor.VisitExit(this);
}

std::string SearchNearGroup::ToString() const {
  std::string text;
  for (size_t i = 0; i < terms_.size(); ++i) {
    if (i > 0) text += kNearSeparator;
    text += FormatPhrase(terms_[i]->GetPhrase(), WildcardSupport::Full);
  }
  return text;
}

SearchQueryBase* QueryFromTerm(SearchTerm* term) { return QueryOf(term); }
SearchQueryBase* QueryFromNearset(SearchNearGroup* group) { return QueryOf(group); }

SearchQueryBase* CombineAndQueries(SearchQueryBase* left, SearchQueryBase* right) {
  return Combined(SearchQueryOperator::And, left, right);
}

SearchQueryBase* CombineImplicitAndQueries(SearchQueryBase* left, SearchQueryBase* right) {
  return CombineAndQueries(left, right);
}

SearchQueryBase* CombineOrQueries(SearchQueryBase* left, SearchQueryBase* right) {
  return Combined(SearchQueryOperator::Or, left, right);
}

SearchQueryBase* CombineOrTerms(SearchTerm* left, SearchTerm* right) {
  return Combined(SearchQueryOperator::Or, left, right);
}

SearchQueryBase* NotQuery(SearchQueryBase* operand) {
  return new UnarySearchQuery(SearchQueryOperator::Not, operand);
}

SearchNearGroup* NearGroupOfTerms(SearchTerm* first, SearchTerm* second) {
  auto group = std::make_unique<SearchNearGroup>();
  group->ReserveTerms(2);
  group->AddTerm(first);
  group->AddTerm(second);
  return group.release();
}

SearchNearGroup* AddTermToNearset(SearchTerm* term, SearchNearGroup* group) {
  group->AddTerm(term);
  return group;
}

}  // namespace KestrinCore
