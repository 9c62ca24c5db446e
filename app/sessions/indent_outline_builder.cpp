#include "sessions/indent_outline_builder.h"

#include "api/core_values.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

IndentOutlineBuilder::IndentOutlineBuilder(KestrinCore::Outline& outline,
                                           KestrinCore::Note& startNote,
                                           const KestrinCore::Uuid& templateId)
    : builder_(CreateOutlineBuilderWithDefaultTemplate(&outline, templateId)),
      start_(&startNote),
      firstNoteId_(CloneUuid(*GetNullUuid())) {}

KestrinCore::Note* IndentOutlineBuilder::AddAtLevel(int level) {
  if (level < 0) level = 0;
  if (path_.empty()) path_.push_back({start_, start_->GetLevel()});
  KestrinCore::Note* added = nullptr;
  if (level > path_.back().level) {
    added = builder_->AddLastChild(path_.back().note);
    path_.push_back({added, path_.back().level + 1});
  } else {
    while (path_.size() > 1 && level < path_.back().level) path_.pop_back();
    if (level < path_.back().level) {
      // Above the start note: its ancestors were never on the path.
      KestrinCore::Note* sibling = path_.back().note;
      while (level < sibling->GetLevel()) sibling = sibling->GetParent();
      path_.back() = {sibling, level};
    }
    added = builder_->AddAfter(path_.back().note);
    path_.back().note = added;
  }
  if (firstNoteId_->IsNull()) firstNoteId_.reset(CloneUuid(added->GetId()));
  return added;
}

}  // namespace Kestrin
