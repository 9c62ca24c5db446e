// One SQL statement over the note table from a criteria list, optionally grouped and ordered by
// orderings: counts, an existence test, or the ids of the matching notes. ToScript gives the
// statements ready to run: table placeholders expanded, the pre-select statements (if any)
// first, one statement per text, and the criteria's texts as the script's parameters, never in
// the statements; ToString the same statements on lines of their own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/criteria.h"
#include "api/order_spec.h"
#include "api/perspective.h"
#include "base/poco_uuid.h"
#include "criteria/criterion_query_builder.h"
#include "storage/select_statement.h"

namespace KestrinCore {

class FilterQueryBuilder {
 public:
  virtual ~FilterQueryBuilder() = default;
  // Only the notes of the section; the null id (the default) for the notes of every section.
  void SetSection(const Uuid& sectionId) { section_ = PocoUuid(sectionId); }
  // Errors of the criterion builders pass unchanged.
  SqlScript ToScript() const;
  std::string ToString() const;

 protected:
  // The list, grouping and orderings are borrowed and must outlive the builder.
  FilterQueryBuilder(const CriteriaList* criteria,
                     std::unique_ptr<CriterionQueryBuilderFactory> factory);
  FilterQueryBuilder(const CriteriaList* criteria, const OrderSpec* groupSpec,
                     std::vector<const OrderSpec*> orderSpecs,
                     std::unique_ptr<CriterionQueryBuilderFactory> factory);
  virtual void PrepareQuery(SqlQuery& query) const = 0;
  const CriteriaList& Criteria() const { return *criteria_; }

 private:
  SqlQuery Build() const;
  std::string AliasFor(const Uuid& attributeId, uint32_t index) const;

  const CriteriaList* criteria_;
  const OrderSpec* groupSpec_ = nullptr;
  std::vector<const OrderSpec*> orderSpecs_;
  std::unique_ptr<CriterionQueryBuilderFactory> factory_;
  std::map<std::string, std::string> aliasNumbers_;
  PocoUuid section_{NullUuid()};
};

class CountNotesFromCriteriaQuery : public FilterQueryBuilder {
 public:
  explicit CountNotesFromCriteriaQuery(const CriteriaList* criteria);

 protected:
  void PrepareQuery(SqlQuery& query) const override;
};

class ExistNotesFromCriteriaQuery : public FilterQueryBuilder {
 public:
  explicit ExistNotesFromCriteriaQuery(const CriteriaList* criteria);

 protected:
  void PrepareQuery(SqlQuery& query) const override;
};

class SelectNotesFromCriteriaQuery : public FilterQueryBuilder {
 public:
  explicit SelectNotesFromCriteriaQuery(const CriteriaList* criteria);

 protected:
  void PrepareQuery(SqlQuery& query) const override;
};

// The ids of a perspective's notes: its effective criteria, its grouping, then the extra
// ordering (when given) and its sort order.
class SelectNotesFromPerspectiveQuery : public FilterQueryBuilder {
 public:
  SelectNotesFromPerspectiveQuery(const CriteriaList* criteria, const OrderSpec* groupSpec,
                                  std::vector<const OrderSpec*> orderSpecs);
  // The perspective's effective criteria, grouping and sort order, the ordering (when not
  // null) before the sort order. The perspective and the ordering must outlive the builder.
  explicit SelectNotesFromPerspectiveQuery(const Perspective* perspective,
                                           const OrderSpec* orderSpec = nullptr);

 protected:
  void PrepareQuery(SqlQuery& query) const override;
};

}  // namespace KestrinCore
