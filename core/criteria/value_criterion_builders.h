// The builders chosen by a criterion's value type: they compare one column of the criterion's
// own value row, joined under the caller's alias.
#pragma once

#include "criteria/criterion_query_builder.h"

namespace KestrinCore {

#define KESTRIN_VALUE_BUILDER(Name)                     \
  class Name : public CriterionQueryBuilder {           \
   public:                                              \
    using CriterionQueryBuilder::CriterionQueryBuilder; \
    std::string GetWhereClause() const override;        \
    std::string GetValueField() const override;

KESTRIN_VALUE_BUILDER(BooleanValueCriterionQueryBuilder)
};
KESTRIN_VALUE_BUILDER(DateTimeValueCriterionQueryBuilder)
}
;
KESTRIN_VALUE_BUILDER(DurationValueCriterionQueryBuilder)
}
;
KESTRIN_VALUE_BUILDER(NumberValueCriterionQueryBuilder)
}
;
KESTRIN_VALUE_BUILDER(TextValueCriterionQueryBuilder)
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
}
;
KESTRIN_VALUE_BUILDER(UuidValueCriterionQueryBuilder)
}
;
KESTRIN_VALUE_BUILDER(NoteValueCriterionQueryBuilder)
void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const override;
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
}
;
KESTRIN_VALUE_BUILDER(ResourceValueCriterionQueryBuilder)
void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const override;
}
;
KESTRIN_VALUE_BUILDER(MultiSelectCriterionQueryBuilder)
void AddJoinClauses(SqlQuery& query) const override;
void AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const override;
void AddGroupingTo(SqlQuery& query, std::string groupName, SqlOrder order) const override;
void AddOrderingTo(SqlQuery& query, SqlOrder order) const override;
std::string TableAliasForCondition(Condition condition) const override;
}
;

#undef KESTRIN_VALUE_BUILDER

// Shared WHERE shapes of the value and built-in builders.
// Numbers: "=", "<>", "<", ">", "<=", ">=" with V; a missing value tests IS NULL / IS NOT NULL
// for equality, and drops an ordering comparison. keepEmptyOnNot writes the negations as
// "(F IS NULL OR F <> V)".
std::string NumberWhere(const std::string& field, Condition condition, const std::string& number,
                        bool hasValue, bool keepEmptyOnNot);
// Texts: LIKE and equality tests on the text, bound as one of the parameters; the negations
// keep notes without one.
std::string TextWhere(const std::string& field, Condition condition, const std::string& text,
                      SqlParameters& parameters);
// The text of an id value (a Uuid, a note or a note collection); empty when null.
// Poco::InvalidArgumentException for a value of any other kind.
std::string IdValueText(const Value& value);
// Ids: "= V", "<> V", IS NULL, IS NOT NULL with V the parameter bound to IdValueText of the
// value.
std::string IdWhere(const std::string& field, Condition condition, const Value& value,
                    SqlParameters& parameters);
// Presence: Is true means a value is there.
std::string FlagWhere(const std::string& field, Condition condition, const Value& value);
// "(a JOIN b JOIN c)"; empty without clauses.
std::string JoinedInParentheses(const std::vector<std::string>& clauses, const char* separator);
[[noreturn]] void ThrowUnsupportedCondition();

}  // namespace KestrinCore
