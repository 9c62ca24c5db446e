// Criteria built from the program's optional values, the tag filter of a list perspective, new
// section perspectives with the program's defaults, and the questions the perspective windows
// ask of a perspective. What a Make... or Create... function returns is the caller's; a new
// perspective belongs to the repository it was added to. Nothing here commits.
#pragma once

#include <QString>
#include <optional>
#include <set>

#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/value.h"
#include "platform/date_time.h"

namespace Kestrin {

using CriterionPtr = KestrinCore::DestroyingPtr<KestrinCore::Criterion>;

// The program's perspective images.
inline constexpr int kTreePerspectiveImage = 1;
inline constexpr int kListPerspectiveImage = 7;

// An absent value gives the null value of the attribute kind's value type.
CriterionPtr MakeBooleanCriterion(const KestrinCore::Uuid& attributeId,
                                  KestrinCore::Condition condition, std::optional<bool> value);
CriterionPtr MakeDateTimeCriterion(const KestrinCore::Uuid& attributeId,
                                   KestrinCore::Condition condition, std::optional<DateTime> value);
CriterionPtr MakeNoteCriterion(const KestrinCore::Uuid& attributeId,
                               KestrinCore::Condition condition, const KestrinCore::Uuid* noteId);
CriterionPtr MakeNumberCriterion(const KestrinCore::Uuid& attributeId,
                                 KestrinCore::Condition condition, std::optional<double> value);
CriterionPtr MakeTextCriterion(const KestrinCore::Uuid& attributeId,
                               KestrinCore::Condition condition, std::optional<QString> value);
// A local date as a stored date; the null date value when absent.
KestrinCore::DestroyingPtr<KestrinCore::Value> CreateDateTimeValueOrNull(
    std::optional<DateTime> value);
// The null value of attachment attributes.
CriterionPtr MakeAttachmentCriterion(const KestrinCore::Uuid& attributeId,
                                     KestrinCore::Condition condition);

// Replaces the list with one "has all of" criterion on Tags; no tags leave the list empty.
void SetTagCriteria(KestrinCore::CriteriaList& criteria, const std::set<QString>& tags);

// A new "Tree" or "List" perspective of the section, titled uniquely in it, showing Title; a list
// perspective is sorted by Title and holds one empty "contains" criterion on Title.
KestrinCore::Perspective* AddNewSectionPerspective(KestrinCore::PerspectiveRepository& repository,
                                                   KestrinCore::PerspectiveType type,
                                                   const KestrinCore::Uuid& sectionId);

// 1 for a tree, 7 for a list, 0 for any other type.
int GetPerspectiveImageIndex(const KestrinCore::Perspective& perspective);
// Ungrouped, and filtering nothing but perhaps by an empty Title (under any condition).
bool CanBeDefaultPerspective(const KestrinCore::Perspective& perspective);
bool HasOnlyEmptyTitleCriterion(const KestrinCore::Perspective& perspective);
// A list perspective whose criteria must all hold.
bool CanFilterByTags(const KestrinCore::Perspective& perspective);
bool IsEmptyValue(const KestrinCore::Value& value);
// Empty, or a single empty "contains" criterion on Title.
bool IsUnfilteredCriteriaList(const KestrinCore::CriteriaList& criteria);

}  // namespace Kestrin
