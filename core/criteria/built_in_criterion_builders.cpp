/*
 * Builds the SQL fragments that filter, group and order notes by built-in criteria such as form,
 * tags, level or size. The methods write into a shared SqlQuery: AddJoinClauses brings in tables
 * under chosen aliases, and GetWhereClause and GetValueField then name columns of those aliases,
 * so an alias must change in all of them together. The joins are left outer joins, which keep a
 * note that lacks the value and show it as NULL. Where a join can repeat a note, several builders
 * ask for a distinct select. Size also needs a computed column, and tree position a temporary
 * table made before the select runs.
 */
#include "criteria/built_in_criterion_builders.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "api/object_deleter.h"
#include "api/search.h"
#include "api/string.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "criteria/value_criterion_builders.h"
#include "schema/built_in_tables.h"
#include "schema/system_attributes.h"
#include "search/search_texts.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

namespace SA = SystemAttribute;

std::string SystemIdText(int32_t index) { return UuidToStdString(SystemAttributeIdAt(index)); }

// A whole number of a Number value for the "%u" slots; empty without a value.
std::string UnsignedText(const Value& value) {
  // Negative numbers are raised to 0, so -5 gives "0" and no minus sign reaches the SQL.
  if (value.IsNull()) return "";
  return std::to_string(std::max<int64_t>(0, WholeNumberInRange(AsNumber(value))));
}

// "LEFT OUTER JOIN {attribute_value} A ON A.note_id = N AND A.attribute_id = 'X' "
std::string FixedAttributeJoin(const std::string& alias, const std::string& noteId,
                               const std::string& attributeId) {
  // The attribute test belongs in the ON part. In a WHERE it would drop the notes without this
  // attribute, and the tests for a missing value would have no NULL row to find.
  return std::string(kLeftOuterJoin) +
         Fill(" {attribute_value} %s ON %s.note_id = %s", alias, alias, noteId) +
         Fill(" AND %s.attribute_id = '%s' ", alias, attributeId);
}

// Reduces a column to 0 for missing and 1 for present, so notes fall into two groups whatever the
// value itself is.
std::string CaseGroup(const std::string& field, const std::string& groupName) {
  return "CASE WHEN " + field + " IS NULL THEN 0 ELSE 1 END AS " + groupName;
}

// Adds up the sizes of the resources that a note's values point to, counting attributes of type 0.
// The sum of no rows is NULL, which COALESCE turns into 0, so a note without resources compares as
// a number. Two resources of 300 and 200 bytes give 500. The one slot takes the note id.
const char* const kSizeExpression =
    "(SELECT COALESCE(SUM(r.data_size), 0) FROM {resource} r         LEFT OUTER JOIN "
    "attribute_value av ON av.resource_id_value = r.id         LEFT OUTER JOIN attribute a ON "
    "a.id = av.attribute_id         WHERE r.id = av.resource_id_value AND a.type = 0 AND "
    "av.note_id = %s)";

// Two statements, one text each: the runner takes one statement per text.
const char* const kTreePositionDrop = "DROP TABLE IF EXISTS {tree_position};";
// SQLite numbers the rows of a table created this way from 1 in the order of the select. The ORDER
// BY therefore makes rowid a running position, with the rows of one section next to each other;
// the position conditions rest on that.
const char* const kTreePositionCreate =
    "CREATE TEMP TABLE {tree_position} AS SELECT id, section_id, path FROM tree ORDER BY "
    "section_id, path;";

// The drop has to come first: a temporary table lives as long as its connection, so one left by an
// earlier query would make the create fail, and its positions could be out of date.
void AddTreePositionTable(SqlQuery& query) {
  query.AddPreSelect(Fill(kTreePositionDrop));
  query.AddPreSelect(Fill(kTreePositionCreate));
}

}  // namespace

// Wraps the text as one quoted FTS5 phrase limited to the text column, so words like OR or a star
// in it are not read as query operators. Quotes are doubled, as FTS5 expects: say "hi" becomes
// text:"say ""hi""".
std::string Fts5TextPhrase(const std::string& text) {
  std::string phrase;
  for (char c : text) {
    if (c == '"') phrase += '"';
    phrase += c;
  }
  return "text:\"" + phrase + "\"";
}

// Form

void FormCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  CriterionQueryBuilder::AddJoinClauses(query);
  // The note's form id is read once more under the fixed alias fv, to reach the form's row as f.
  // Grouping and ordering need f.title from there, while the filter compares the id under the
  // criterion's own alias.
  query.AddJoin(FixedAttributeJoin("fv", noteId(), SystemIdText(SA::Form)) + kLeftOuterJoin + " " +
                Fill("{form} f ON f.id = fv.text_value "));
}

std::string FormCriterionQueryBuilder::GetWhereClause() const {
  return IdWhere(GetValueField(), condition(), value(), parameters());
}

std::string FormCriterionQueryBuilder::GetValueField() const { return alias() + ".text_value"; }

void FormCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                              SqlOrder order) const {
  // The title is passed as the sort key because the value field is an id, whose order would mean
  // nothing to a reader.
  AddGroupingOrderedBy(query, groupName, order, "f.title");
}

void FormCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  // The joins must be added here as well, since f exists in the query only through them.
  AddJoinClauses(query);
  query.AddOrder("f.title", order);
}

// Note content and the resource flags

std::string ResourceAttributeQueryBuilder::ResourceJoin() const {
  // Joins on the resource attribute this builder holds, under the criterion's alias, and is shared
  // by the content and has-resource builders below.
  return FixedAttributeJoin(alias(), noteId(), UuidToStdString(resourceAttributeId_));
}

void NoteContentCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  // The text conditions go through the full-text index in a subquery of their own, which also
  // works under OR; only the emptiness tests read the value row.
  if (condition() == Condition::IsEmpty || condition() == Condition::IsNotEmpty) {
    query.AddJoin(ResourceJoin());
  }
}

std::string NoteContentCriterionQueryBuilder::GetWhereClause() const {
  const std::string text = value().IsNull() ? "" : AsText(value());
  // Receives the full-text query. For milk it is text:"milk" under Contains; under DoesNotContain
  // the same phrase follows NOT, which in FTS5 takes two operands and so needs a term on its left.
  // The emptiness conditions return before it is used.
  std::string match;
  switch (condition()) {
    case Condition::Contains:
      match = Fts5TextPhrase(text);
      break;
    case Condition::DoesNotContain:
      // Negative by construction: the always-true term always goes in front, whatever the text
      // (an empty one or one of quotes would not read as a negative-only search text).
      match = FindAllText() + " NOT " + Fts5TextPhrase(text);
      break;
    case Condition::IsEmpty:
      return alias() + ".resource_id_value IS NULL";
    case Condition::IsNotEmpty:
      return alias() + ".resource_id_value IS NOT NULL";
    default:
      ThrowUnsupportedCondition();
  }
  // The query text is bound rather than written into the SQL, so quotes in it cannot end the
  // literal. A note without a row in the search table meets neither text condition, as both ask
  // for membership in the result.
  return Fill("%s IN (SELECT note_id FROM {search_note} WHERE {search_note} MATCH %s)", noteId(),
              Bound(match));
}

std::string NoteContentCriterionQueryBuilder::GetValueField() const {
  return alias() + ".text_value";
}

void NoteContentCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  AddJoinClauses(query);
  // Trailing spaces are cut so that they do not affect the order. The case-insensitive collation
  // decides first, and the case-sensitive one then settles texts that differ only in case, such as
  // Apple and apple.
  const std::string trimmed = "rtrim(" + GetValueField() + ")";
  query.AddOrder(trimmed + " COLLATE " + BuiltInTables::CaseInsensitiveCollation, order);
  query.AddOrder(trimmed + " COLLATE " + BuiltInTables::CaseSensitiveCollation, order);
}

void HasResourceCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  // Added under each condition, unlike the content builder's join, because the WHERE clause here
  // reads the joined column throughout.
  query.AddJoin(ResourceJoin());
}

std::string HasResourceCriterionQueryBuilder::GetWhereClause() const {
  return FlagWhere(GetValueField(), condition(), value());
}

std::string HasResourceCriterionQueryBuilder::GetValueField() const {
  return alias() + ".resource_id_value";
}

void HasResourceCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                     SqlOrder order) const {
  query.AddSelect(CaseGroup(GetValueField(), groupName));
  // Several value rows of the attribute on one note would give the same 0 or 1 each time; the
  // distinct select folds such equal rows into one.
  query.MakeDistinctSelect();
  AddJoinClauses(query);
  query.AddOrder(groupName, order);
}

// Tags

std::string TagValueCriterionQueryBuilder::TableSuffixForCondition(Condition condition) const {
  // The suffix keeps the joins for empty, not empty and the other conditions apart. One query can
  // then hold nt_e, nt_ne and nt side by side, with the tag tables t_e, t_ne and t to match.
  if (condition == Condition::IsEmpty) return "_e";
  if (condition == Condition::IsNotEmpty) return "_ne";
  return "";
}

std::string TagValueCriterionQueryBuilder::TableAliasForCondition(Condition condition) const {
  return "nt" + TableSuffixForCondition(condition);
}

void TagValueCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  const std::string t = TableAliasForCondition(condition());
  const std::string s = TableSuffixForCondition(condition());
  std::string join = std::string(kLeftOuterJoin) +
                     Fill(" {attribute_value} %[0]s ON %[0]s.note_id = %[1]s", t, noteId());
  // The emptiness test must see rows of the tag attribute alone. Without this, a note's title row,
  // which has no tag id, would make a tagged note look untagged. The not-empty test needs no such
  // limit, since rows without a tag id fail it anyway.
  if (condition() == Condition::IsEmpty) {
    join += Fill(" AND %s.attribute_id = %s", t, Bound(AttributeIdText()));
  }
  join += std::string(" ") + kLeftOuterJoin +
          Fill(" {tag} t%[0]s ON t%[0]s.id = %[1]s.tag_id_value", s, t);
  query.AddJoin(join);
}

std::string TagValueCriterionQueryBuilder::GetValueField() const {
  return "t" + TableSuffixForCondition(condition()) + ".id";
}

std::string TagValueCriterionQueryBuilder::GetWhereClause() const {
  using C = Condition;
  // True when a tag row of the note leads to a lineage row with the given path. Being a subquery,
  // it does not multiply the outer rows, and it does not depend on the aliases from
  // AddJoinClauses.
  const char* const has =
      "EXISTS (SELECT NULL FROM {attribute_value} nt JOIN {tag_lineage} tl ON tl.id = "
      "nt.tag_id_value WHERE tl.path IN (%s) AND nt.note_id = %s GROUP BY nt.note_id HAVING "
      "COUNT(DISTINCT tl.normalized_name) = 1)";
  // There is no HAVING here: a single matching row is enough to rule the note out, and a note with
  // no tags at all passes.
  const char* const lacks =
      "NOT EXISTS (SELECT NULL FROM {attribute_value} nt JOIN {tag_lineage} tl ON tl.id = "
      "nt.tag_id_value WHERE tl.path IN (%s) AND nt.note_id = %s GROUP BY nt.note_id)";
  // The arguments follow the order of the slots in both templates, first the bound path and then
  // the note id. Swapping them would still build valid SQL that compares the wrong things.
  const auto clause = [&](const char* sqlTemplate, const std::string& text) {
    return Fill(sqlTemplate, NormalizedBound(text), noteId());
  };
  switch (condition()) {
    case C::Is:
      return clause(has, value().IsNull() ? "" : AsText(value()));
    case C::IsNot:
      return clause(lacks, value().IsNull() ? "" : AsText(value()));
    case C::IsEmpty:
      // The alias is spelled out here and in the next case, so both must stay equal to what
      // TableAliasForCondition returns.
      return "nt_e.tag_id_value IS NULL";
    case C::IsNotEmpty:
      return "nt_ne.tag_id_value IS NOT NULL";
    case C::HasAllOf:
    case C::HasAnyOf:
    case C::HasNoneOf: {
      std::vector<std::string> clauses;
      // The set drops duplicates and fixes the order: work, home, work gives two clauses, home
      // before work.
      const std::set<std::string> elements =
          value().IsNull() ? std::set<std::string>() : AsTextSet(value());
      for (const std::string& element : elements) {
        clauses.push_back(clause(condition() == C::HasNoneOf ? lacks : has, element));
      }
      // For home and work, HasAnyOf joins two has-clauses with OR and HasAllOf joins them with
      // AND. HasNoneOf joins two lacks-clauses with AND, because a note must be free of each tag.
      return JoinedInParentheses(clauses, condition() == C::HasAnyOf ? " OR " : " AND ");
    }
    default:
      ThrowUnsupportedCondition();
  }
}

void TagValueCriterionQueryBuilder::AddFilteringTo(SqlQuery& query,
                                                   SqlWhereRelation relation) const {
  // The join yields a row for each value row of a note, so a note with a title and three tags
  // would otherwise come back four times.
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddFilteringTo(query, relation);
}

void TagValueCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddOrderingTo(query, order);
}

void TagValueCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                  SqlOrder order) const {
  query.MakeDistinctSelect();
  // Keeps rows of this criterion's attribute alone, as the join mostly does not, so the note's
  // other values form no group of their own. It also leaves out notes without such a row. A note
  // with two tags still appears in two groups, because the tag id is part of the distinct row.
  query.AddAndWhere(
      Fill("%s.attribute_id = %s", TableAliasForCondition(condition()), Bound(AttributeIdText())));
  query.AddSelect(GetValueField() + " AS " + groupName);
  AddJoinClauses(query);
  // Groups are identified by tag id but sorted by the normalized name, selected under a name of
  // its own for the ORDER BY.
  query.AddSelect("t" + TableSuffixForCondition(condition()) + ".normalized_name AS group_order");
  query.AddOrder("group_order", order);
}

// Template

void TemplateCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  CriterionQueryBuilder::AddJoinClauses(query);
  // Two steps lead to the template's name: ntv is the note's template value, whose note_id_value
  // is the template's own note id, and nttv is the name value stored on that note. A note without
  // a template gets NULL in both.
  query.AddJoin(FixedAttributeJoin("ntv", noteId(), SystemIdText(SA::Template)) + kLeftOuterJoin +
                Fill(" {attribute_value} nttv ON nttv.note_id = ntv.note_id_value ") +
                Fill(" AND nttv.attribute_id = '%s' ", SystemIdText(SA::TemplateName)));
}

std::string TemplateCriterionQueryBuilder::GetWhereClause() const {
  return IdWhere(GetValueField(), condition(), value(), parameters());
}

std::string TemplateCriterionQueryBuilder::GetValueField() const {
  return alias() + ".note_id_value";
}

void TemplateCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                  SqlOrder order) const {
  // The value field identifies the template by id, so the name is given separately as the sort
  // key. It comes from nttv, which AddJoinClauses provides.
  AddGroupingOrderedBy(query, groupName, order, "nttv.text_value");
}

void TemplateCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  AddJoinClauses(query);
  query.AddOrder("nttv.text_value", order);
}

// Comment, formatting, clone

void HasCommentCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  // This builder and the next two rest on whether the note has a value for one fixed system
  // attribute. Each uses an alias of its own, so the three can stand in one query.
  query.AddJoin(FixedAttributeJoin("hc", noteId(), SystemIdText(SA::Comment)));
}
std::string HasCommentCriterionQueryBuilder::GetWhereClause() const {
  return FlagWhere(GetValueField(), condition(), value());
}
std::string HasCommentCriterionQueryBuilder::GetValueField() const { return "hc.text_value"; }

void HasFormattingCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  query.AddJoin(FixedAttributeJoin("hf", noteId(), SystemIdText(SA::Formatting)));
}
std::string HasFormattingCriterionQueryBuilder::GetWhereClause() const {
  return FlagWhere(GetValueField(), condition(), value());
}
std::string HasFormattingCriterionQueryBuilder::GetValueField() const { return "hf.text_value"; }

void IsCloneCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  query.AddJoin(FixedAttributeJoin("ic", noteId(), SystemIdText(SA::CloneGroup)));
}
std::string IsCloneCriterionQueryBuilder::GetWhereClause() const {
  return FlagWhere(GetValueField(), condition(), value());
}
std::string IsCloneCriterionQueryBuilder::GetValueField() const { return "ic.text_value"; }

// Has Tags. Its alias is "htg": "ht" is Has Text's, and a list holding both must stay valid SQL.

namespace {

// Asking for notes without tags must look at tag rows only: any other value row of a tagged note
// would otherwise read as "no tag". That join gets an alias of its own, so a list that also asks
// for tagged notes keeps two distinct joins.
bool AsksForAbsentTags(Condition condition, const Value& value) {
  // Three ways of asking for untagged notes count: is empty, is false, and is not true. Is or is
  // not without a value does not count, and the null test also comes before AsBool reads the
  // value.
  return condition == Condition::IsEmpty ||
         (condition == Condition::Is && !value.IsNull() && !AsBool(value)) ||
         (condition == Condition::IsNot && !value.IsNull() && AsBool(value));
}

}  // namespace

// The join and the value field both take their alias from here, which keeps the column in the
// WHERE clause tied to the join that was added.
std::string HasTagsCriterionQueryBuilder::TagRowsAlias() const {
  return AsksForAbsentTags(condition(), value()) ? "htg_e" : "htg";
}

void HasTagsCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  const std::string joinAlias = TagRowsAlias();
  std::string join = std::string(kLeftOuterJoin) +
                     Fill(" {attribute_value} %[0]s ON %[0]s.note_id = %[1]s", joinAlias, noteId());
  if (AsksForAbsentTags(condition(), value())) {
    join += Fill(" AND %s.attribute_id = '%s'", joinAlias, SystemIdText(SA::Tags));
  }
  query.AddJoin(join);
}

std::string HasTagsCriterionQueryBuilder::GetWhereClause() const {
  return FlagWhere(GetValueField(), condition(), value());
}

std::string HasTagsCriterionQueryBuilder::GetValueField() const {
  return TagRowsAlias() + ".tag_id_value";
}

void HasTagsCriterionQueryBuilder::AddFilteringTo(SqlQuery& query,
                                                  SqlWhereRelation relation) const {
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddFilteringTo(query, relation);
}

void HasTagsCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                 SqlOrder order) const {
  AddJoinClauses(query);
  query.AddSelect(CaseGroup(GetValueField(), groupName));
  query.MakeDistinctSelect();
  query.AddOrder(groupName, order);
}

void HasTagsCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  query.MakeDistinctSelect();
  AddJoinClauses(query);
  // The expression gives 0 or 1, so the notes are ordered by whether a tag is present and not by
  // the tag ids.
  query.AddOrder(GetValueField() + " IS NOT NULL", order);
}

// Is Task

void IsTaskCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  const std::string n = noteId();
  // Four things are looked up: a value that points to one particular system template, under
  // whichever attribute it is stored, and the start, due and completion dates. Being outer joins,
  // they leave a note with none of these in the result, with NULL in all four places.
  query.AddJoin(std::string(kLeftOuterJoin) +
                Fill(" {attribute_value} nte ON nte.note_id = %s", n) +
                Fill(" AND nte.note_id_value = '%s' ", UuidToStdString(GetSystemTemplateId(3))) +
                FixedAttributeJoin("sd", n, SystemIdText(SA::StartedAt)) +
                FixedAttributeJoin("dd", n, SystemIdText(SA::DueDate)) + kLeftOuterJoin +
                Fill(" {attribute_value} cd ON cd.note_id = %s", n) +
                Fill(" AND cd.attribute_id = '%s'", SystemIdText(SA::CompletedAt)));
}

std::string IsTaskCriterionQueryBuilder::GetWhereClause() const {
  using C = Condition;
  // Finds out whether the note's template itself carries one of the three dates. For a note
  // without a template the inner select yields NULL, the comparison matches no row, and EXISTS is
  // false. It names n.id directly, so the outer query must call the note table n.
  const std::string sub = Fill(
      "SELECT 1 FROM {attribute_value} WHERE (attribute_id = '%s' OR attribute_id = '%s' OR "
      "attribute_id = '%s') AND note_id = (SELECT note_id_value FROM {attribute_value} WHERE "
      "note_id = n.id AND attribute_id = '%s')",
      SystemIdText(SA::StartedAt), SystemIdText(SA::DueDate), SystemIdText(SA::CompletedAt),
      SystemIdText(SA::Template));
  const std::string isTask =
      "(nte.note_id_value IS NOT NULL OR sd.number_value IS NOT NULL OR dd.number_value IS NOT "
      "NULL OR cd.number_value IS NOT NULL OR EXISTS(" +
      sub + "))";
  // The exact opposite of isTask: each test is negated and OR becomes AND. IS NULL and EXISTS
  // never yield NULL themselves, so each note meets exactly one of the two; a new sign of a task
  // must go into both.
  const std::string isNoTask =
      "(nte.note_id_value IS NULL AND sd.number_value IS NULL AND dd.number_value IS NULL AND "
      "cd.number_value IS NULL AND NOT EXISTS(" +
      sub + "))";
  switch (condition()) {
    case C::Is:
      return AsBool(value()) ? isTask : isNoTask;
    case C::IsNot:
      // Is not true gives the same clause as is false, and is not false the same as is true.
      return AsBool(value()) ? isNoTask : isTask;
    case C::IsEmpty:
    case C::IsNotEmpty:
      // A constant true term, so the emptiness conditions filter nothing out.
      return "1";
    default:
      ThrowUnsupportedCondition();
  }
}

std::string IsTaskCriterionQueryBuilder::GetValueField() const { return alias() + ".number_value"; }

namespace {
// Reads the note's own three dates through sd, dd and cd, so AddJoinClauses must run for the same
// query. The template plays no part in this expression.
const char* const kTaskDates =
    "CASE WHEN sd.number_value IS NOT NULL OR dd.number_value IS NOT NULL OR cd.number_value IS "
    "NOT NULL THEN 1 ELSE 0 END";
}

void IsTaskCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                SqlOrder order) const {
  query.AddSelect(std::string(kTaskDates) + " AS " + groupName);
  AddJoinClauses(query);
  query.AddOrder(groupName, order);
}

void IsTaskCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  AddJoinClauses(query);
  query.AddOrder(kTaskDates, order);
}

// Level

void LevelCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  query.AddJoin(std::string(kLeftOuterJoin) + Fill(" {tree} ON {tree}.id = n.id"));
}

std::string LevelCriterionQueryBuilder::GetWhereClause() const {
  // Level 1 is depth 0. A level below 1 matches no note; it is written as a signed depth rather
  // than wrapping round as an unsigned number.
  std::string depth = "NULL";
  // The fraction is cut before 1 is taken away. Level 3 becomes depth 2, and 2.7 becomes 1. For
  // 0.5 this gives -1, which matches nothing; cutting after the subtraction would give 0 and match
  // the top level.
  if (!value().IsNull())
    depth = std::to_string(WholeNumberInRange(std::trunc(AsNumber(value())) - 1));
  return NumberWhere(GetValueField(), condition(), depth, true, false);
}

std::string LevelCriterionQueryBuilder::GetValueField() const { return Fill("{tree}.depth"); }

// Note identity

void NoteIdentityCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  switch (condition()) {
    case Condition::ParentOf:
      // Parent of is the one condition that needs another table: the note's children are joined so
      // that one of them can be compared with the given id. The other three read columns of n
      // itself.
      query.AddJoin(std::string(kLeftOuterJoin) + Fill(" {note} child ON child.parent_id = n.id"));
      return;
    case Condition::Is:
    case Condition::IsNot:
    case Condition::ChildOf:
      return;
    default:
      ThrowUnsupportedCondition();
  }
}

std::string NoteIdentityCriterionQueryBuilder::GetWhereClause() const {
  // Bound once ahead of the switch, and each supported condition uses it in one place. With P the
  // parent of C, child of P finds C, and parent of C finds P.
  const std::string id = Bound(IdValueText(value()));
  switch (condition()) {
    case Condition::Is:
      return "n.id = " + id;
    case Condition::IsNot:
      return "n.id <> " + id;
    case Condition::ChildOf:
      return "n.parent_id = " + id;
    case Condition::ParentOf:
      return "child.id = " + id;
    default:
      ThrowUnsupportedCondition();
  }
}

// An identity has no column to show as a value, so a constant stands in its place.
std::string NoteIdentityCriterionQueryBuilder::GetValueField() const { return "NULL"; }

// Parent title

void ParentTitleCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  // Goes from the note to its parent and from there to the parent's title. A note at the top has
  // no parent id, so both joins stay empty and the title is NULL.
  query.AddJoin(std::string(kLeftOuterJoin) + Fill(" {note} ph ON ph.id = n.parent_id") + " " +
                kLeftOuterJoin +
                Fill(" {attribute_value} pv ON pv.note_id = ph.id AND pv.attribute_id = '%s'",
                     SystemIdText(SA::Title)));
}

std::string ParentTitleCriterionQueryBuilder::GetWhereClause() const {
  // A missing value is compared as an empty text.
  return TextWhere(GetValueField(), condition(), value().IsNull() ? "" : AsText(value()),
                   parameters());
}

std::string ParentTitleCriterionQueryBuilder::GetValueField() const { return "pv.text_value"; }

// Size

void SizeCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  query.AddJoin(std::string(kLeftOuterJoin) + Fill(" {note} ON {note}.id = %s ", noteId()));
}

std::string SizeCriterionQueryBuilder::GetWhereClause() const {
  switch (condition()) {
    // The total is never NULL, because a note without resources sums to 0, so emptiness is a
    // comparison with 0 and not a NULL test.
    case Condition::IsEmpty:
      return "total_size = 0";
    case Condition::IsNotEmpty:
      return "total_size <> 0";
    default:
      return NumberWhere("total_size", condition(), UnsignedText(value()), !value().IsNull(),
                         false);
  }
}

std::string SizeCriterionQueryBuilder::GetValueField() const { return "total_size"; }

void SizeCriterionQueryBuilder::AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const {
  // The WHERE clause refers to total_size, which SQLite allows for a column named in the select
  // list. The column must therefore be added whenever the clause is used; without it the name
  // would be unknown.
  query.AddSelect(Fill(kSizeExpression, noteId()) + " AS total_size");
  AddJoinClauses(query);
  query.AddWhere(GetWhereClause(), relation);
}

void SizeCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                              SqlOrder order) const {
  // The sum is named after the group here, so the ORDER BY uses groupName and not total_size.
  query.AddSelect(Fill(kSizeExpression, noteId()) + " AS " + groupName);
  AddJoinClauses(query);
  query.AddOrder(groupName, order);
}

void SizeCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  query.AddSelect(Fill(kSizeExpression, noteId()) + " AS total_size");
  AddJoinClauses(query);
  query.AddOrder("total_size", order);
}

// Tree position

void TreePositionCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  // Works only once the temporary table exists, which is why the filtering, grouping and ordering
  // methods each prepare it before they go on.
  query.AddJoin(std::string(kLeftOuterJoin) +
                Fill(" {tree_position} ON {tree_position}.id = n.id"));
}

std::string TreePositionCriterionQueryBuilder::GetWhereClause() const {
  // Turns the running rowid into a position within the note's section, starting at 1. If a section
  // holds rowids 8 to 12, the row with 10 gives 10 - (8 - 1) = 3. This depends on a section's rows
  // being numbered without gaps, as the sorted create ensures.
  const std::string field = Fill(
      "{tree_position}.rowid - (SELECT MIN(rowid) - 1 FROM {tree_position} WHERE section_id = "
      "n.section_id)");
  // A negative position is raised to 0, which equals no note's position, since counting starts at
  // 1.
  return NumberWhere(field, condition(), UnsignedText(value()), !value().IsNull(), false);
}

// The plain rowid runs across sections, so sorting by it puts notes in order of section id and
// then of path.
std::string TreePositionCriterionQueryBuilder::GetValueField() const {
  return Fill("{tree_position}.rowid");
}

void TreePositionCriterionQueryBuilder::AddFilteringTo(SqlQuery& query,
                                                       SqlWhereRelation relation) const {
  // The table is made anew for the query, so positions reflect the tree at that time and not at an
  // earlier search.
  AddTreePositionTable(query);
  CriterionQueryBuilder::AddFilteringTo(query, relation);
}

void TreePositionCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                      SqlOrder order) const {
  AddTreePositionTable(query);
  CriterionQueryBuilder::AddGroupingTo(query, std::move(groupName), order);
}

void TreePositionCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  // Ordering may be asked for without a position filter, so it cannot count on AddFilteringTo
  // having prepared the table.
  AddTreePositionTable(query);
  CriterionQueryBuilder::AddOrderingTo(query, order);
}

}  // namespace KestrinCore
