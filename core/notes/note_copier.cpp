#include "notes/note_copier.h"

#include <cstdint>
#include <vector>

#include <Poco/Exception.h>

#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/tree_item.h"
#include "base/poco_uuid.h"
#include "notes/note_values_copier.h"
#include "notes/outline_impl.h"

namespace KestrinCore {
namespace {

struct Placed {
  Note* note;
  int32_t level;
};

Note* CreateAt(Note& anchor, NoteDestination destination) {
  Outline* outline = anchor.GetOutline();
  if (outline == nullptr) throw InvalidArgumentException();
  return AddAtDestination(*outline, anchor, destination);
}

}  // namespace

Note* NoteCopier::CopyNotes(Enumerator<const TreeItem*>& items, Note* target,
                            NoteDestination destination, CopyDepth depth) const {
  if (target == nullptr || sourceManager_ == nullptr) throw InvalidArgumentException();
  if (!items.MoveNext()) return nullptr;
  const NoteValuesCopier values(sourceManager_->GetAttributeRepository(),
                                sourceManager_->GetNoteService(), resources_, resolver_);
  NoteRepository* sources = sourceManager_->GetNoteRepository();
  if (sources == nullptr) throw InvalidOperationException();

  // The top level has no siblings of the root: whatever was asked, branches go last there, one
  // level below the root, so that their inner structure stays.
  if (target->IsRoot()) destination = NoteDestination::LastChild;
  const int32_t firstDepth = items.GetCurrent()->GetDepth();
  const int32_t targetLevel = target->GetLevel();
  const int32_t offset = targetLevel + NoteDestinationLevelAdjustment(destination) - firstDepth;

  // The chain from the target down to the latest copy, with the levels the copies are made at
  // (a copy not yet written cannot tell its own level).
  std::vector<Placed> chain{{target, targetLevel}};
  Note* first = nullptr;
  Note* lastBranch = nullptr;
  do {
    const TreeItem* item = items.GetCurrent();
    Note* source = sources->Find(item->GetId());
    if (source == nullptr) throw InvalidArgumentException();
    const bool startsBranch = item->GetDepth() <= firstDepth;
    const int32_t level = (startsBranch ? firstDepth : item->GetDepth()) + offset;
    while (!chain.empty() && chain.back().level >= level) chain.pop_back();

    Note* copy = nullptr;
    if (startsBranch) {
      // Each further branch follows the one before, so the list keeps its order wherever it
      // goes; the first goes to the place asked for.
      copy = lastBranch ? CreateAt(*lastBranch, NoteDestination::After)
                        : CreateAt(*target, destination);
      lastBranch = copy;
    } else {
      copy = CreateAt(chain.empty() ? *target : *chain.back().note, NoteDestination::LastChild);
    }
    if (copy == nullptr) throw InvalidOperationException();
    {
      NoteUpdateBatch batch(*copy);
      values.CopyValues(*source, *copy);
    }
    chain.push_back({copy, level});
    if (listener_ != nullptr) listener_->OnNoteCopied(source->GetId(), copy->GetId());
    if (first == nullptr) first = copy;
  } while (depth != CopyDepth::NoteOnly && items.MoveNext());
  return first;
}

}  // namespace KestrinCore
