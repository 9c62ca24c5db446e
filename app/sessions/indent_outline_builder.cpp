#include "sessions/indent_outline_builder.h"

#include "api/core_values.h"
#include "bridge/auto_uuid.h"

namespace Kestrin {

IndentOutlineBuilder::IndentOutlineBuilder(KestrinCore::Outline& outline,
                                           KestrinCore::Note& startNote,
                                           const KestrinCore::Uuid& templateId)
    : builder_(CreateOutlineBuilderWithDefaultTemplate(&outline, templateId)),
      current_(&startNote),
      firstNoteId_(CloneUuid(*GetNullUuid())) {}

KestrinCore::Note* IndentOutlineBuilder::AddAtLevel(int level) {
  if (level < 0) level = 0;
  KestrinCore::Note* added = nullptr;
  const int currentLevel = current_->GetLevel();
  if (level == currentLevel) {
    added = builder_->AddAfter(current_);
  } else if (level < currentLevel) {
    KestrinCore::Note* sibling = current_;
    while (level < sibling->GetLevel()) sibling = sibling->GetParent();
    added = builder_->AddAfter(sibling);
  } else {
    added = builder_->AddLastChild(current_);
  }
  current_ = added;
  if (firstNoteId_->IsNull()) firstNoteId_.reset(CloneUuid(added->GetId()));
  return added;
}

}  // namespace Kestrin
