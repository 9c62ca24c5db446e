/*
 * Builds one SELECT over the note table from a criteria list, an optional group key and optional
 * sort keys. The constructor numbers the attributes for their join aliases. Build lets the
 * subclass's PrepareQuery choose the selected column, then has a newly made criterion builder add
 * the SQL of each criterion and key. Build must count positions exactly as the constructor does.
 * ToScript and ToString each build anew, so the section may be changed between calls.
 */
#include "criteria/filter_queries.h"

#include "api/object_deleter.h"
#include "api/system_attributes.h"
#include "base/poco_uuid.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

constexpr const char* kGroupName = "g1";

bool IsTagsAttribute(const Uuid& id) {
  return PocoValueOf(id) == PocoValueOf(SystemAttributeIdAt(SystemAttribute::Tags));
}

SqlOrder OrderOf(const OrderSpec& order) {
  return order.GetDirection() != 0 ? SqlOrder::Descending : SqlOrder::Ascending;
}

// The extra ordering comes first and so outranks the perspective's own sort order; a null one is
// left out.
std::vector<const OrderSpec*> OrderSpecsOf(const Perspective& perspective,
                                           const OrderSpec* orderSpec) {
  std::vector<const OrderSpec*> orders;
  if (orderSpec != nullptr) orders.push_back(orderSpec);
  if (const OrderSpec* sortSpec = perspective.GetSortSpec()) orders.push_back(sortSpec);
  return orders;
}

}  // namespace

FilterQueryBuilder::FilterQueryBuilder(const CriteriaList* criteria,
                                       std::unique_ptr<CriterionQueryBuilderFactory> factory)
    : FilterQueryBuilder(criteria, nullptr, {}, std::move(factory)) {}

FilterQueryBuilder::FilterQueryBuilder(const CriteriaList* criteria, const OrderSpec* groupSpec,
                                       std::vector<const OrderSpec*> orderSpecs,
                                       std::unique_ptr<CriterionQueryBuilderFactory> factory)
    : criteria_(criteria),
      groupSpec_(groupSpec),
      orderSpecs_(std::move(orderSpecs)),
      factory_(std::move(factory)) {
  // The list is read here already, so it must not be null, and its criteria must stay the same
  // until the query is built.
  const uint32_t count = criteria_->GetCount();
  // Virtual attributes get no number because AliasFor gives them no alias. emplace keeps an
  // attribute's first number, so later keys on it share that alias: criteria on A and B, grouping
  // by A and sorting by C give A 1, B 2 and C 5.
  const auto enter = [&](const Uuid& id, uint32_t index) {
    if (HoldsVirtualAttributeId(id)) return;
    aliasNumbers_.emplace(UuidToStdString(id), std::to_string(index + 1));
  };
  for (uint32_t i = 0; i < count; ++i) enter(criteria_->GetItem(i).GetAttributeId(), i);
  if (groupSpec_ != nullptr) enter(groupSpec_->GetAttributeId(), count + 1);
  uint32_t next = groupSpec_ != nullptr ? count + 2 : count + 1;
  for (const OrderSpec* order : orderSpecs_) enter(order->GetAttributeId(), next++);
}

std::string FilterQueryBuilder::AliasFor(const Uuid& attributeId, uint32_t index) const {
  // Tags are numbered by position instead of attribute, so two tag criteria get separate aliases
  // such as t1 and t2.
  if (IsTagsAttribute(attributeId)) return "t" + std::to_string(index + 1);
  if (HoldsVirtualAttributeId(attributeId)) return "";
  auto found = aliasNumbers_.find(UuidToStdString(attributeId));
  return "v" + (found == aliasNumbers_.end() ? std::string() : found->second);
}

SqlQuery FilterQueryBuilder::Build() const {
  SqlQuery query;
  PrepareQuery(query);
  // Added first, so the section is :p1. It is joined with AND even when the criteria are joined
  // with OR: section AND (a OR b).
  if (!section_.IsNull()) {
    query.AddAndWhere("n.section_id = " + query.Parameters().Add(UuidToStdString(section_)));
  }
  const SqlWhereRelation relation = criteria_->GetMatching() != CriteriaMatching::All
                                        ? SqlWhereRelation::Or
                                        : SqlWhereRelation::And;
  const uint32_t count = criteria_->GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    const Criterion& criterion = criteria_->GetItem(i);
    factory_
        ->CreateQueryBuilder(criterion, AliasFor(criterion.GetAttributeId(), i), query.Parameters())
        ->AddFilteringTo(query, relation);
  }
  if (groupSpec_ != nullptr) {
    // This criterion only carries the attribute and value type by which the factory chooses a
    // builder. AddFilteringTo is not called for it, so its condition filters nothing.
    DestroyingPtr<Criterion> key(CreateEmptyCriterion(
        groupSpec_->GetAttributeId(), Condition::IsNotEmpty, groupSpec_->GetValueType()));
    factory_
        ->CreateQueryBuilder(*key, AliasFor(groupSpec_->GetAttributeId(), count + 1),
                             query.Parameters())
        ->AddGroupingTo(query, kGroupName, OrderOf(*groupSpec_));
  }
  // The same start as in the constructor: with two criteria, 4 after a group key and 3 without
  // one.
  uint32_t index = groupSpec_ != nullptr ? count + 2 : count + 1;
  for (const OrderSpec* order : orderSpecs_) {
    DestroyingPtr<Criterion> key(CreateEmptyCriterion(
        order->GetAttributeId(), Condition::IsNotEmpty, order->GetValueType()));
    factory_
        ->CreateQueryBuilder(*key, AliasFor(order->GetAttributeId(), index++), query.Parameters())
        ->AddOrderingTo(query, OrderOf(*order));
  }
  return query;
}

SqlScript FilterQueryBuilder::ToScript() const {
  // Statements and parameters must come from one Build, because names such as :p1 refer to that
  // query's own list.
  SqlQuery query = Build();
  return SqlScript(query.Statements(), query.Parameters());
}

std::string FilterQueryBuilder::ToString() const { return Build().ToString(); }

CountNotesFromCriteriaQuery::CountNotesFromCriteriaQuery(const CriteriaList* criteria)
    : FilterQueryBuilder(criteria, CreateNoteCriterionQueryBuilderFactory()) {}

void CountNotesFromCriteriaQuery::PrepareQuery(SqlQuery& query) const {
  // Tag, multi-select and flag joins give a note one row per joined value: count notes, not rows.
  query.AddSelect("COUNT(DISTINCT n.id)");
  // The alias n is fixed: the section condition and the builders' joins refer to it.
  query.AddFrom(ExpandTablePlaceholders("{note} n"));
}

ExistNotesFromCriteriaQuery::ExistNotesFromCriteriaQuery(const CriteriaList* criteria)
    : FilterQueryBuilder(criteria, CreateNoteCriterionQueryBuilderFactory()) {}

void ExistNotesFromCriteriaQuery::PrepareQuery(SqlQuery& query) const {
  // The result is a single row holding 1 or 0, whatever the number of matching notes.
  query.MakeExistsQuery();
  query.AddSelect("1");
  query.AddFrom(ExpandTablePlaceholders("{note} n"));
}

SelectNotesFromCriteriaQuery::SelectNotesFromCriteriaQuery(const CriteriaList* criteria)
    : FilterQueryBuilder(criteria, CreateNoteCriterionQueryBuilderFactory()) {}

void SelectNotesFromCriteriaQuery::PrepareQuery(SqlQuery& query) const {
  query.AddSelect("n.id");
  query.AddFrom(ExpandTablePlaceholders("{note} n"));
}

SelectNotesFromPerspectiveQuery::SelectNotesFromPerspectiveQuery(
    const CriteriaList* criteria, const OrderSpec* groupSpec,
    std::vector<const OrderSpec*> orderSpecs)
    : FilterQueryBuilder(criteria, groupSpec, std::move(orderSpecs),
                         CreateNoteCriterionQueryBuilderFactory()) {}

SelectNotesFromPerspectiveQuery::SelectNotesFromPerspectiveQuery(const Perspective* perspective,
                                                                 const OrderSpec* orderSpec)
    : SelectNotesFromPerspectiveQuery(&perspective->GetEffectiveCriteria(),
                                      perspective->GetGroupSpec(),
                                      OrderSpecsOf(*perspective, orderSpec)) {}

void SelectNotesFromPerspectiveQuery::PrepareQuery(SqlQuery& query) const {
  // A group key adds g1 as a second column, so readers should fetch the id by name.
  query.AddSelect("n.id");
  query.AddFrom(ExpandTablePlaceholders("{note} n"));
}

}  // namespace KestrinCore
