// The counts that describe one notebook, by kind; the notebook properties show a few of them and
// the usage statistics aggregate them over the open notebooks.
#pragma once

#include <cstdint>
#include <map>

namespace Kestrin {

enum class NotebookStat : int {
  Attachments = 0,
  Attributes,
  CompletedTasks,
  CompletedTasksPercent,
  DataNotes,
  FormattedNotes,
  HighPriorityNotes,
  LowPriorityNotes,
  Notes,
  NotesDepth,
  ProtectedNotes,
  Reminders,
  Resources,
  Sections,
  SizeOnDisk,
  StateNotes,
  TaggedNotes,
  Tags,
  Tasks,
  TextStyles,
  UserAttributes,
  UserForms,
  UserPerspectives,
  UserTemplates,
  UserTextStyles,
  WebNotes,
};
inline constexpr int kNotebookStatCount = 26;

class NotebookStats {
 public:
  // Raises NotFoundException for a statistic that was never set.
  uint32_t GetValue(NotebookStat stat) const;
  void SetValue(NotebookStat stat, uint32_t value) { values_[stat] = value; }
  bool HasValue(NotebookStat stat) const { return values_.count(stat) != 0; }

 private:
  std::map<NotebookStat, uint32_t> values_;
};

}  // namespace Kestrin
