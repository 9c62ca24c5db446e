/*
 * Turns a parsed search tree into FTS5 MATCH text or into a LIKE condition with its pattern. Two
 * of the visitors change the terms in place and must run before a generator reads them. The MATCH
 * generator works on a stack of frames: entering a group pushes one, a term adds a part to the top
 * one, and leaving a group hands its finished parts to the frame below. Negation travels as a flag
 * on a part until a group can write it as a binary NOT.
 */
#include "search/fts5_query_generation.h"

#include <algorithm>

#include "base/text_utilities.h"
#include "base/unicode.h"
#include "search/search_fields.h"

namespace KestrinCore {
namespace {

constexpr char kHasField[] = "has";
constexpr char kTagsField[] = "tags";

const std::vector<std::string>& LikeColumns() {
  // Keep this to one column: the LIKE visitor appends the columns' conditions to each other
  // without an operator between them.
  static const std::vector<std::string> columns = {"text"};
  return columns;
}

// A word ends at a blank, at a line feed or at the end of the column.
const std::vector<std::string>& WordEndings() {
  // Each ending is SQL placed behind the parameter and not part of the bound pattern, so its %
  // stays a wildcard while a % in the phrase is escaped.
  static const std::vector<std::string> endings = {"||' %'", "||char(10)||'%'", ""};
  return endings;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text; otherwise replacing "\" by "\\" would find its
  // own output and never end. from must not be empty, since an empty text is found at every
  // position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string EscapeLikePattern(std::string text) {
  // The backslash comes first, or it would double the ones added for % and _. 50%_off becomes
  // 50\%\_off.
  ReplaceAll(text, "\\", "\\\\");
  ReplaceAll(text, "%", "\\%");
  ReplaceAll(text, "_", "\\_");
  return text;
}

std::string SuffixLikeExpression(const std::string& column) {
  std::string result;
  for (const std::string& ending : WordEndings()) {
    if (!result.empty()) result += " OR ";
    // The parameter appears once per ending, but SQLite counts equal names as one parameter, so a
    // single value is bound.
    result += column + " LIKE '%'||" + kLikeParameter + ending + " ESCAPE '\\'";
  }
  return "(" + result + ")";
}

std::string LikeExpression(const std::string& column, const PhraseImpl& phrase) {
  if (phrase.GetWildcardPosition() == WildcardPosition::Leading)
    return SuffixLikeExpression(column);
  return "(" + column + " LIKE '%'||" + kLikeParameter + "||'%' ESCAPE '\\')";
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::string AlwaysTrueTerm() { return std::string(AlwaysTrueColumn) + ":" + AlwaysTrueToken; }

}  // namespace

void Fts5DefaultColumnSetter::Visit(SearchTerm* term) {
  if (term->GetField().empty()) term->SetField(defaultField_);
}

void Fts5ColumnAliasConverter::Visit(SearchTerm* term) {
  if (!term->GetField().empty()) {
    // The alias is resolved first and the column set looked up with the result, so an alias may
    // lead to a set.
    const auto alias = FieldAliases().find(term->GetField());
    if (alias != FieldAliases().end() && alias->second != term->GetField())
      term->SetField(alias->second);
    const auto set = ColumnSets().find(term->GetField());
    if (set != ColumnSets().end() && set->second != term->GetField()) term->SetField(set->second);
  }
  // Tested after the rewriting above, so a field that an alias turns into has is handled too. The
  // word is looked up in lower case: has:Attachments becomes has:att.
  if (term->GetField() == kHasField) {
    const std::string lower = ToLowerCase(term->GetPhrase().Text());
    const auto token = HasTokens().find(lower);
    const std::string text = token != HasTokens().end() ? token->second : lower;
    term->SetPhrase(PhraseImpl(text, term->GetPhrase().GetWildcardPosition()));
  }
}

std::string Fts5LikeQueryGenerator::GenerateQuery() {
  output_.clear();
  pattern_.clear();
  query_->Accept(*this);
  return TrimAsciiWhiteSpace(output_);
}

void Fts5LikeQueryGenerator::Visit(SearchTerm* term) {
  // A non-empty output_ is the mark that the first term has been written; GenerateQuery clears it
  // so that a second run starts afresh.
  if (!output_.empty()) return;
  for (const std::string& column : LikeColumns())
    output_ += LikeExpression(column, term->GetPhrase());
  pattern_ = EscapeLikePattern(term->GetPhrase().Text());
}

void Fts5SearchQueryGenerator::SetKnownFields(const std::vector<std::string>& fields) {
  if (&fields != &knownFields_) knownFields_ = fields;
}

void Fts5SearchQueryGenerator::SetForbiddenFields(const std::vector<std::string>& fields) {
  if (&fields != &forbiddenFields_) forbiddenFields_ = fields;
}

std::string Fts5SearchQueryGenerator::Bracketed(const Part& part) {
  return part.compound ? "(" + part.text + ")" : part.text;
}

std::string Fts5SearchQueryGenerator::Joined(const std::vector<Part>& parts,
                                             const char* separator) {
  std::string text;
  for (const Part& part : parts) {
    if (!text.empty()) text += separator;
    text += Bracketed(part);
  }
  return text;
}

std::vector<Fts5SearchQueryGenerator::Part> Fts5SearchQueryGenerator::Finished(Frame& frame) {
  std::vector<Part>& parts = frame.parts;
  // A group whose terms were all left out ends here, before an empty NEAR() or a NOT without an
  // operand could be written.
  if (parts.empty()) return {};
  switch (frame.op) {
    case SearchQueryOperator::Near: {
      std::string text;
      for (const Part& part : parts) text += (text.empty() ? "" : " ") + part.text;
      return {{"NEAR(" + text + ")"}};
    }
    case SearchQueryOperator::Not: {
      // The operand group gave one part; a negated negation is the expression itself.
      Part part = std::move(parts.front());
      part.negative = !part.negative;
      return {std::move(part)};
    }
    case SearchQueryOperator::Or: {
      if (parts.size() == 1) return std::move(parts);
      // FTS5 has no unary NOT, so a negated child must become a complete expression before it can
      // stand beside OR. For a and a negated b the result is: a OR (always-true term NOT b).
      for (Part& part : parts) {
        if (!part.negative) continue;
        part = {"(" + AlwaysTrueTerm() + " NOT " + Bracketed(part) + ")"};
      }
      return {{Joined(parts, " OR "), true}};
    }
    case SearchQueryOperator::And:
      break;
  }
  std::vector<Part> positive;
  std::vector<Part> negative;
  for (Part& part : parts) (part.negative ? negative : positive).push_back(std::move(part));
  // Without positive children, what is left is the negation of any negated one.
  if (positive.empty()) {
    // Taking away a and taking away b is the same as taking away (a OR b), so several negated
    // children become one negated OR. The flag stays set for the parent to resolve.
    if (negative.size() == 1) return negative;
    return {{Joined(negative, " OR "), true, true}};
  }
  Part result =
      positive.size() == 1 ? std::move(positive.front()) : Part{Joined(positive, " AND "), true};
  // Each round brackets what was built so far. For a, b and the negated c and d it goes from a AND
  // b to (a AND b) NOT c, then to ((a AND b) NOT c) NOT d.
  for (const Part& part : negative) result = {Bracketed(result) + " NOT " + Bracketed(part), true};
  return {std::move(result)};
}

void Fts5SearchQueryGenerator::Enter(SearchQueryOperator op) { frames_.push_back({op, {}}); }

void Fts5SearchQueryGenerator::Exit() {
  // The outermost frame is never popped here; GenerateQuery finishes it after the visit.
  if (frames_.size() < 2) return;
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  Frame& parent = frames_.back();
  // A group inside a group of the same operator is written as part of it.
  const bool merged = frame.op == parent.op &&
                      (frame.op == SearchQueryOperator::And || frame.op == SearchQueryOperator::Or);
  std::vector<Part> parts = merged ? std::move(frame.parts) : Finished(frame);
  if (parent.parts.empty()) {
    parent.parts.swap(parts);
  } else {
    for (Part& part : parts) parent.parts.push_back(std::move(part));
  }
}

std::string Fts5SearchQueryGenerator::GenerateQuery() {
  frames_.clear();
  Enter(SearchQueryOperator::And);
  query_->Accept(*this);
  // The outermost frame is an AND, which finishes to one part or none, so front() below is the
  // whole text.
  std::vector<Part> result = Finished(frames_.front());
  frames_.clear();
  if (result.empty()) return "";
  const Part& part = result.front();
  return part.negative ? AlwaysTrueTerm() + " NOT " + Bracketed(part) : part.text;
}

bool Fts5SearchQueryGenerator::VisitEnter(SearchQuery* query) {
  Enter(query->GetOperator());
  return true;
}

void Fts5SearchQueryGenerator::VisitExit(SearchQuery*) { Exit(); }

bool Fts5SearchQueryGenerator::VisitEnter(UnarySearchQuery*) {
  Enter(SearchQueryOperator::Not);
  return true;
}

void Fts5SearchQueryGenerator::VisitExit(UnarySearchQuery*) { Exit(); }

bool Fts5SearchQueryGenerator::VisitEnter(SearchNearGroup*) {
  Enter(SearchQueryOperator::Near);
  return true;
}

void Fts5SearchQueryGenerator::VisitExit(SearchNearGroup*) { Exit(); }

void Fts5SearchQueryGenerator::Visit(SearchTerm* term) {
  const std::string& field = term->GetField();
  if (!forbiddenFields_.empty() && Contains(forbiddenFields_, field)) return;
  // Inside GenerateQuery a frame is always open; this serves a tree that accepts the visitor
  // directly.
  if (frames_.empty()) Enter(SearchQueryOperator::And);
  std::string text = FormatFts5Phrase(term->GetPhrase());
  if (field == kTagsField) ReplaceAll(text, "/", SlashSubstitute);
  // Column filters stand in front of a NEAR group, not inside it.
  const bool known = knownFields_.empty() || AreAllColumnsKnown(field);
  if (frames_.back().op != SearchQueryOperator::Near && !field.empty() && known)
    text = field + ":" + text;
  frames_.back().parts.push_back({std::move(text)});
}

bool Fts5SearchQueryGenerator::AreAllColumnsKnown(const std::string& field) const {
  std::vector<std::string> columns;
  // A column set such as {title tags} is split into its names, and one unknown name makes the
  // whole set unknown, so the term then loses its column filter.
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
