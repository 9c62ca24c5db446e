// The builders of the built-in attributes: forms and templates name other entities, tags are
// lineages, note content is searched in the full-text index, and the virtual attributes are
// computed from the tree, other values and resources.
#pragma once

#include "criteria/criterion_query_builder.h"

namespace KestrinCore {

class Uuid;

#define KESTRIN_BUILT_IN_BUILDER(Name)                   \
  class Name : public CriterionQueryBuilder {            \
   public:                                               \
    using CriterionQueryBuilder::CriterionQueryBuilder;  \
    void AddJoinClauses(SqlQuery& query) const override; \
    std::string GetWhereClause() const override;         \
    std::string GetValueField() const override;

KESTRIN_BUILT_IN_BUILDER(FormCriterionQueryBuilder)
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
};
KESTRIN_BUILT_IN_BUILDER(TagValueCriterionQueryBuilder)
void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const override;
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
std::string TableAliasForCondition(Condition condition) const override;
std::string TableSuffixForCondition(Condition condition) const override;
}
;
KESTRIN_BUILT_IN_BUILDER(TemplateCriterionQueryBuilder)
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
}
;
KESTRIN_BUILT_IN_BUILDER(HasCommentCriterionQueryBuilder)
}
;
KESTRIN_BUILT_IN_BUILDER(HasFormattingCriterionQueryBuilder)
}
;
KESTRIN_BUILT_IN_BUILDER(HasTagsCriterionQueryBuilder)
private:
std::string TagRowsAlias() const;

public:
void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const override;
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
}
;
KESTRIN_BUILT_IN_BUILDER(IsCloneCriterionQueryBuilder)
}
;
KESTRIN_BUILT_IN_BUILDER(IsTaskCriterionQueryBuilder)
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
}
;
KESTRIN_BUILT_IN_BUILDER(LevelCriterionQueryBuilder)
}
;
KESTRIN_BUILT_IN_BUILDER(NoteIdentityCriterionQueryBuilder)
}
;
KESTRIN_BUILT_IN_BUILDER(ParentTitleCriterionQueryBuilder)
}
;
KESTRIN_BUILT_IN_BUILDER(SizeCriterionQueryBuilder)
void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const override;
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
}
;
KESTRIN_BUILT_IN_BUILDER(TreePositionCriterionQueryBuilder)
void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const override;
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
}
;

#undef KESTRIN_BUILT_IN_BUILDER

// The builders that read a resource value row of a fixed system attribute.
class ResourceAttributeQueryBuilder : public CriterionQueryBuilder {
 public:
  // The resource attribute id is the library's fixed id and outlives the builder.
  ResourceAttributeQueryBuilder(const Criterion& criterion, std::string tableAlias,
                                std::string noteIdExpression, SqlParameters& parameters,
                                const Uuid& resourceAttributeId)
      : CriterionQueryBuilder(criterion, std::move(tableAlias), std::move(noteIdExpression),
                              parameters),
        resourceAttributeId_(resourceAttributeId) {}

 protected:
  std::string ResourceJoin() const;

 private:
  const Uuid& resourceAttributeId_;
};

class NoteContentCriterionQueryBuilder : public ResourceAttributeQueryBuilder {
 public:
  using ResourceAttributeQueryBuilder::ResourceAttributeQueryBuilder;
  void AddJoinClauses(SqlQuery& query) const override;
  std::string GetWhereClause() const override;
  std::string GetValueField() const override;
  void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
};

class HasResourceCriterionQueryBuilder : public ResourceAttributeQueryBuilder {
 public:
  using ResourceAttributeQueryBuilder::ResourceAttributeQueryBuilder;
  void AddJoinClauses(SqlQuery& query) const override;
  std::string GetWhereClause() const override;
  std::string GetValueField() const override;
  void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
};

// The FTS5 string literal of a phrase on the text column: quotes of both kinds doubled, so a
// typed '"' cannot end the phrase and add operators.
std::string Fts5TextPhrase(const std::string& text);

}  // namespace KestrinCore
