#include "search/fts5_query_generation.h"

#include <algorithm>

#include "base/text_utilities.h"
#include "base/unicode.h"
#include "search/search_fields.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

constexpr char kHasField[] = "has";
constexpr char kTagsField[] = "tags";

const std::vector<std::string>& LikeColumns() {
  static const std::vector<std::string> columns = {"text"};
  return columns;
}

// A word ends at a blank, at a line feed (the literal is closed for char(10)) or at the end of
// the column.
const std::vector<std::string>& WordEndings() {
  static const std::vector<std::string> endings = {" %", "'||char(10)||'%", ""};
  return endings;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string EscapeLikePattern(std::string text) {
  ReplaceAll(text, "\\", "\\\\");
  ReplaceAll(text, "%", "\\%");
  ReplaceAll(text, "_", "\\_");
  return text;
}

std::string SuffixLikeExpression(const std::string& column, const std::string& escaped) {
  std::string result;
  for (const std::string& ending : WordEndings()) {
    if (!result.empty()) result += " OR ";
    result += column + " LIKE '%" + escaped + ending + "' ESCAPE '\\'";
  }
  return "(" + result + ")";
}

std::string LikeExpression(const std::string& column, const PhraseImpl& phrase) {
  const std::string escaped = EscapeSqliteStringValue(EscapeLikePattern(phrase.Text()));
  if (phrase.GetWildcardPosition() == WildcardPosition::Leading)
    return SuffixLikeExpression(column, escaped);
  return "(" + column + " LIKE '%" + escaped + "%' ESCAPE '\\')";
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

void TrimTrailingWhiteSpace(std::string& text) {
  while (!text.empty() && IsAsciiWhiteSpace(text.back())) text.pop_back();
}

}  // namespace

void Fts5DefaultColumnSetter::Visit(SearchTerm* term) {
  if (term->GetField().empty()) term->SetField(defaultField_);
}

void Fts5ColumnAliasConverter::Visit(SearchTerm* term) {
  if (!term->GetField().empty()) {
    const auto alias = FieldAliases().find(term->GetField());
    if (alias != FieldAliases().end() && alias->second != term->GetField())
      term->SetField(alias->second);
    const auto set = ColumnSets().find(term->GetField());
    if (set != ColumnSets().end() && set->second != term->GetField()) term->SetField(set->second);
  }
  if (term->GetField() == kHasField) {
    const std::string lower = ToLowerCase(term->GetPhrase().Text());
    const auto token = HasTokens().find(lower);
    const std::string text = token != HasTokens().end() ? token->second : lower;
    term->SetPhrase(PhraseImpl(text, term->GetPhrase().GetWildcardPosition()));
  }
}

std::string Fts5LikeQueryGenerator::GenerateQuery() {
  output_.clear();
  query_->Accept(*this);
  return TrimAsciiWhiteSpace(output_);
}

void Fts5LikeQueryGenerator::Visit(SearchTerm* term) {
  if (!output_.empty()) return;
  for (const std::string& column : LikeColumns()) output_ += LikeExpression(column, term->GetPhrase());
}

void Fts5SearchQueryGenerator::SetKnownFields(const std::vector<std::string>& fields) {
  if (&fields != &knownFields_) knownFields_ = fields;
}

void Fts5SearchQueryGenerator::SetForbiddenFields(const std::vector<std::string>& fields) {
  if (&fields != &forbiddenFields_) forbiddenFields_ = fields;
}

std::string Fts5SearchQueryGenerator::GenerateQuery() {
  output_.clear();
  operatorStack_.clear();
  negationStack_.clear();
  inLeadingNegation_ = false;
  query_->Accept(*this);
  CloseLeadingNegation("");
  return TrimAsciiWhiteSpace(output_);
}

bool Fts5SearchQueryGenerator::VisitEnter(SearchQuery* query) {
  if (!negateNextGroup_) operatorStack_.push_back(query->GetOperator());
  atGroupStart_ = true;
  negationStack_.push_back(negateNextGroup_);
  negateNextGroup_ = false;
  return true;
}

void Fts5SearchQueryGenerator::VisitExit(SearchQuery*) {
  if (!negationStack_.empty() && !negationStack_.back() && !operatorStack_.empty())
    operatorStack_.pop_back();
  if (!negationStack_.empty()) negationStack_.pop_back();
}

bool Fts5SearchQueryGenerator::VisitEnter(UnarySearchQuery* query) {
  operatorStack_.push_back(query->GetOperator());
  negationStack_.push_back(false);
  atGroupStart_ = true;
  negateNextGroup_ = true;
  return true;
}

void Fts5SearchQueryGenerator::VisitExit(UnarySearchQuery*) {
  if (!operatorStack_.empty()) operatorStack_.pop_back();
  if (!negationStack_.empty()) negationStack_.pop_back();
}

bool Fts5SearchQueryGenerator::VisitEnter(SearchNearGroup*) {
  operatorStack_.push_back(SearchQueryOperator::Near);
  atGroupStartBeforeNear_ = atGroupStart_;
  atGroupStart_ = true;
  return true;
}

void Fts5SearchQueryGenerator::VisitExit(SearchNearGroup*) {
  // Still at the start: every term was forbidden and "NEAR(" was never written.
  if (atGroupStart_) {
    atGroupStart_ = atGroupStartBeforeNear_;
  } else {
    TrimTrailingWhiteSpace(output_);
    output_ += ")";
  }
  if (!operatorStack_.empty()) operatorStack_.pop_back();
}

void Fts5SearchQueryGenerator::Visit(SearchTerm* term) {
  const std::string& field = term->GetField();
  // A left-out term keeps the group's start, so the next term opens the group in its place.
  if (!forbiddenFields_.empty() && Contains(forbiddenFields_, field)) return;
  const SearchQueryOperator op =
      operatorStack_.empty() ? SearchQueryOperator::And : operatorStack_.back();

  std::string text = FormatPhrase(term->GetPhrase(), WildcardSupport::TrailingOnly) + " ";
  if (field == kTagsField) ReplaceAll(text, "/", SlashSubstitute);
  std::string prefix = field.empty() ? std::string() : field + ":";
  if (!knownFields_.empty() && !AreAllColumnsKnown(field)) prefix.clear();
  if (op != SearchQueryOperator::Near) text = prefix + text;

  switch (op) {
    case SearchQueryOperator::Near:
      if (atGroupStart_) text = "NEAR(" + text;
      break;
    case SearchQueryOperator::Not:
      text = "NOT " + text;
      break;
    case SearchQueryOperator::Or:
      if (!atGroupStart_) text = "OR " + text;
      break;
    case SearchQueryOperator::And:
      break;
  }
  if (op != SearchQueryOperator::Not)
    CloseLeadingNegation(text.rfind("OR ", 0) == 0 ? " " : " AND ");
  // FTS5's NOT is binary and binds looser than juxtaposition: a text that opens with NOT gets a
  // left side that every note matches, and the run of NOT terms is closed in parentheses before
  // the next term, which FTS5 joins to a parenthesis only through an explicit operator
  // (-foo bar is (alwaystrue NOT foo) AND bar, not alwaystrue NOT (foo bar)).
  if (op == SearchQueryOperator::Not && output_.empty()) {
    text = "(" + std::string(AlwaysTrueColumn) + ":" + AlwaysTrueToken + " " + text;
    inLeadingNegation_ = true;
  }
  output_ += text;
  atGroupStart_ = false;
}

void Fts5SearchQueryGenerator::CloseLeadingNegation(const char* joiner) {
  if (!inLeadingNegation_) return;
  TrimTrailingWhiteSpace(output_);
  output_ += ")";
  output_ += joiner;
  inLeadingNegation_ = false;
}

bool Fts5SearchQueryGenerator::AreAllColumnsKnown(const std::string& field) const {
  std::vector<std::string> columns;
  if (field.size() >= 2 && field.front() == '{' && field.back() == '}') {
    const std::set<std::string> names = ExplodeStrings(field.substr(1, field.size() - 2), " ");
    columns.assign(names.begin(), names.end());
  } else {
    columns.push_back(field);
  }
  for (const std::string& column : columns)
    if (!Contains(knownFields_, column)) return false;
  return true;
}

}  // namespace KestrinCore
