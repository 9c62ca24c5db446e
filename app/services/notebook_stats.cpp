/*
 * Gathers the statistics of one notebook through counting queries and combines single statistics
 * over several notebooks. CollectNotebookStats asks NoteCounter for counts of notes and the
 * repositories for the rest, and stores each result through Saturated, so wide or negative numbers
 * become valid 32-bit values. The collection's Sum, Min and Max share one fold over the stored
 * sets, while Average adds up in floating point. Nothing here writes to the notebook.
 */
#include "services/notebook_stats.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/resource_repository.h"
#include "api/section_group.h"
#include "api/system_attributes.h"
#include "api/value.h"
#include "base/exceptions.h"
#include "base/file_utils.h"
#include "sessions/core_session_accessor.h"

namespace Kestrin {
namespace {

using KestrinCore::Condition;
using KestrinCore::CriteriaList;
using KestrinCore::Criterion;
using KestrinCore::DestroyingPtr;
using KestrinCore::Uuid;

constexpr uint32_t kMaxValue = std::numeric_limits<uint32_t>::max();
// The templates every notebook is made with.
constexpr uint32_t kBuiltInTemplates = 4;
// Origins as CountByOrigin takes them: the User statistics ask for 1 alone, while Attributes and
// TextStyles add the counts for 1 and 0.
constexpr int32_t kUserOrigin = 1;
constexpr int32_t kBuiltInOrigin = 0;

// System attributes.
constexpr int32_t kCompletedAt = 4;
constexpr int32_t kExternalContent = 7;
constexpr int32_t kIcon = 11;
constexpr int32_t kIsLocked = 13;
constexpr int32_t kPriority = 19;
constexpr int32_t kReminderAt = 20;
constexpr int32_t kTags = 25;
constexpr int32_t kTemplateName = 27;
constexpr int32_t kUrl = 30;
// Virtual attributes.
constexpr int32_t kHasFormatting = 3;
// Has the same number as kExternalContent, but the two groups are numbered separately: this one
// must go through GetVirtualAttributeId, not GetSystemAttributeId.
constexpr int32_t kIsTask = 7;

// Both priorities are matched by equality, so a note with a value in between, such as 1, is
// counted in neither statistic.
constexpr double kHighPriority = 2.0;
constexpr double kLowPriority = 0.0;

// Clamps to the 32-bit range: -1 gives 0, and 5368709120 gives 4294967295. The minimum is taken in
// 64 bits before the cast; casting first would wrap the second value to 1073741824.
uint32_t Saturated(int64_t value) {
  return value < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(value, kMaxValue));
}

// Counts notes by criteria, with one query per call. It keeps a reference to the accessor, which
// must outlive it.
class NoteCounter {
 public:
  explicit NoteCounter(CoreSessionAccessor& session) : session_(session) {}

  // Notes whose attribute has a value.
  uint32_t WithValue(const Uuid& attribute) {
    // The criterion wants the attribute's value type. If the attribute is not found, a default
    // type is passed instead of following a null pointer, and the query still runs.
    const KestrinCore::Attribute* found = session_.GetAttributeRepository()->Find(attribute);
    const KestrinCore::ValueType type = found ? found->GetValueType() : KestrinCore::ValueType{};
    return Count({DestroyingPtr<Criterion>(
        CreateValuelessCriterion(&attribute, Condition::IsNotEmpty, type))});
  }
  uint32_t IsTrue(const Uuid& attribute) {
    return Count({DestroyingPtr<Criterion>(
        KestrinCore::CreateBooleanCriterion(attribute, Condition::Is, true))});
  }
  uint32_t Equal(const Uuid& attribute, double value) {
    return Count({DestroyingPtr<Criterion>(
        KestrinCore::CreateNumberCriterion(attribute, Condition::Equals, value))});
  }
  // A note must meet all the criteria to count; an empty list counts every note. The callers'
  // criteria are temporaries that live until the calling expression ends, so they outlast both the
  // list and the query.
  uint32_t Count(std::initializer_list<DestroyingPtr<Criterion>> criteria) {
    const DestroyingPtr<CriteriaList> list(CreateCriteriaList());
    for (const auto& criterion : criteria) list->Add(*criterion);
    return session_.GetNoteRepository()->CountNotesMatching(*list);
  }

 private:
  CoreSessionAccessor& session_;
};

// Folds one statistic over the sets. The first value seeds the result, because starting from 0
// would make every minimum 0; the optional tells "no sets yet" from a real 0. GetValue's exception
// for a lacking statistic passes through.
template <class Pick>
uint32_t Aggregate(const std::vector<NotebookStats>& items, NotebookStat stat, Pick pick) {
  std::optional<uint32_t> result;
  for (const NotebookStats& stats : items) {
    const uint32_t value = stats.GetValue(stat);
    result = result ? pick(*result, value) : value;
  }
  return result.value_or(0);
}

}  // namespace

uint32_t NotebookStatsCollection::Sum(NotebookStat stat) const {
  // Adds in 64 bits and clamps after each step: 4000000000 + 1000000000 gives 4294967295, and
  // further sets leave it there.
  return Aggregate(items_, stat, [](uint32_t a, uint32_t b) { return Saturated(int64_t{a} + b); });
}

uint32_t NotebookStatsCollection::Min(NotebookStat stat) const {
  return Aggregate(items_, stat, [](uint32_t a, uint32_t b) { return std::min(a, b); });
}

uint32_t NotebookStatsCollection::Max(NotebookStat stat) const {
  return Aggregate(items_, stat, [](uint32_t a, uint32_t b) { return std::max(a, b); });
}

double NotebookStatsCollection::Average(NotebookStat stat) const {
  if (items_.empty()) return 0;
  // Adds the values itself instead of calling Sum, whose saturation would falsify the result:
  // 4000000000 and 1000000000 average 2500000000, not half of 4294967295. The check for an empty
  // collection avoids dividing zero by zero.
  double sum = 0;
  for (const NotebookStats& stats : items_) sum += stats.GetValue(stat);
  return sum / static_cast<double>(items_.size());
}

NotebookStats CollectNotebookStats(CoreSession& session) {
  CoreSessionAccessor core(&session);
  NoteCounter notes(core);
  NotebookStats stats;
  // Takes 64 bits so that sums, percentages and file sizes arrive whole and are clamped in one
  // place.
  const auto set = [&](NotebookStat stat, int64_t value) {
    stats.SetValue(stat, Saturated(value));
  };
  const auto system = [](int32_t index) -> const Uuid& { return GetSystemAttributeId(index); };
  const auto virtualId = [](int32_t index) -> const Uuid& { return GetVirtualAttributeId(index); };
  using S = NotebookStat;

  set(S::Notes, notes.Count({}));
  set(S::NotesDepth, core.GetNoteRepository()->GetMaxTreeDepth());
  set(S::WebNotes, notes.WithValue(system(kUrl)));
  set(S::DataNotes, notes.WithValue(system(kExternalContent)));
  set(S::LowPriorityNotes, notes.Equal(system(kPriority), kLowPriority));
  set(S::HighPriorityNotes, notes.Equal(system(kPriority), kHighPriority));
  const uint32_t tasks = notes.IsTrue(virtualId(kIsTask));
  set(S::Tasks, tasks);
  // Looked up here as in WithValue, because the query below combines two criteria and cannot go
  // through that method.
  const KestrinCore::ValueType completedType = [&] {
    const KestrinCore::Attribute* found = core.GetAttributeRepository()->Find(system(kCompletedAt));
    return found ? found->GetValueType() : KestrinCore::ValueType{};
  }();
  // Requires the task flag as well as a completion date, which keeps this count within tasks and
  // the percentage at 100 or less. The percentage is cut, not rounded: 3 of 7 gives 300 / 7 = 42.
  // It is 0 without tasks, which avoids a division by zero, and the product is 64-bit because 32
  // bits would overflow above 42949672 completed tasks.
  const uint32_t completed =
      notes.Count({DestroyingPtr<Criterion>(KestrinCore::CreateBooleanCriterion(
                       virtualId(kIsTask), Condition::Is, true)),
                   DestroyingPtr<Criterion>(CreateValuelessCriterion(
                       &system(kCompletedAt), Condition::IsNotEmpty, completedType))});
  set(S::CompletedTasks, completed);
  set(S::CompletedTasksPercent, tasks == 0 ? 0 : int64_t{completed} * 100 / tasks);
  set(S::FormattedNotes, notes.IsTrue(virtualId(kHasFormatting)));
  set(S::ProtectedNotes, notes.IsTrue(system(kIsLocked)));
  set(S::Reminders, notes.WithValue(system(kReminderAt)));
  set(S::StateNotes, notes.WithValue(system(kIcon)));
  set(S::TaggedNotes, notes.WithValue(system(kTags)));
  // Includes the built-in templates, which are then taken off: 6 gives 2. With fewer than 4 the
  // result is 0, where a plain unsigned subtraction would wrap to a huge number.
  const uint32_t templates = notes.WithValue(system(kTemplateName));
  set(S::UserTemplates, templates > kBuiltInTemplates ? templates - kBuiltInTemplates : 0);
  set(S::UserForms, core.GetFormRepository()->CountByOrigin(kUserOrigin));
  set(S::Attachments, core.GetEntityManager()->GetResourceRepository()->CountAttachmentValues());
  // Queried once and used for two statistics; the total is added in 64 bits so that it cannot
  // overflow. The text styles below follow the same pattern.
  const int32_t userAttributes = core.GetAttributeRepository()->CountByOrigin(kUserOrigin);
  set(S::UserAttributes, userAttributes);
  set(S::Attributes,
      int64_t{core.GetAttributeRepository()->CountByOrigin(kBuiltInOrigin)} + userAttributes);
  const int32_t userStyles = core.GetTextStyleRepository()->CountByOrigin(kUserOrigin);
  set(S::UserTextStyles, userStyles);
  set(S::TextStyles,
      int64_t{core.GetTextStyleRepository()->CountByOrigin(kBuiltInOrigin)} + userStyles);
  set(S::Sections, core.GetSectionRepository()->CountSectionsOfGroup(GetUserRootSectionGroupId()));
  set(S::Resources, core.GetEntityManager()->GetResourceRepository()->Count());
  set(S::Tags, core.GetTagRepository()->GetCount());
  set(S::UserPerspectives, core.GetPerspectiveRepository()->CountByOrigin(kUserOrigin));
  set(S::SizeOnDisk, GetFileSize(session.GetFileName()));
  return stats;
}

}  // namespace Kestrin
